#include "bench_pagination.h"

#include "engine/book_reader.h"
#include "engine/page_display.h"
#include "engine/page_layout.h"
#include "engine/pagination.h"
#include "engine/reading_view.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_file_system.h"
#include "reference_paginator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextLayout>

namespace quillon::bench {

namespace {

// A reading window without widgets: pages of a fixed size, nothing shown.
class HeadlessView : public ReadingView {
public:
    explicit HeadlessView(const QSizeF& page)
        : m_page(page)
    {
    }
    QSizeF pageSize(ReadingWindow) const override { return m_page; }
    void showPages(ReadingWindow, const QString&, const QString&) override {}
    void clearMainPages() override {}
    QString pageText(int) const override { return {}; }
    void selectOnPage(int, int, int) override {}
    void setTurnPageVisible(int, bool) override {}
    void setSliderVisible(bool) override {}
    void setPageLabel(const QString&) override {}
    void setPageLabelVisible(bool) override {}
    void setGotoLabelsVisible(bool) override {}
    void setGotoPage(const QString&) override {}
    void disableButtons() override {}
    void enableButtons() override {}
    void updateProcessLabel(const QString&) override {}
    void setBusyCursor(bool) override {}

private:
    QSizeF m_page;
};

} // namespace

PaginationRun paginateFile(const QString& path, const QSizeF& page, const QFont& font)
{
    PageState pages;
    BookState book;
    DisplayFont displayFont;
    displayFont.name = font.family();
    displayFont.size = font.pointSizeF();
    HeadlessView view(page);
    QtEventPump events;
    EngineHooks hooks;
    QtFileSystem files;
    PageDisplay display(pages, book, view, events);
    Pagination pagination(pages, book, displayFont, view, display, events, hooks, files);

    PaginationRun run;
    qint32 numberOfPages = 0;
    QElapsedTimer timer;
    timer.start();
    run.loaded = pagination.LoadBook(path, FileTypeCode::Text, numberOfPages);
    run.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    run.pages = numberOfPages;
    return run;
}

QStringList paragraphsOfFile(const QString& path)
{
    QtFileSystem files;
    BookPieceReader reader(files);
    QString text;
    if (reader.open(path, DoWeNeedLineFeeds(files, path))) {
        while (!reader.atEnd())
            text += reader.nextPiece();
    }
    QStringList paragraphs;
    for (const ParagraphSpan& span : splitParagraphs(text))
        paragraphs.append(text.mid(span.start, span.length));
    return paragraphs;
}

double layoutPassMilliseconds(const QStringList& paragraphs, const QFont& font, double width)
{
    QElapsedTimer timer;
    timer.start();
    int lines = 0;
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph);
        configurePageLayout(layout, font);
        layout.setCacheEnabled(false);
        breakPageLines(layout, width, font);
        lines += layout.lineCount();
    }
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    return lines >= 0 ? elapsed : 0;
}

double referenceMilliseconds(const QString& path, const QSizeF& page, const QFont& font, int* pages)
{
    QtFileSystem files;
    BookPieceReader reader(files);
    QStringList pieces;
    if (reader.open(path, DoWeNeedLineFeeds(files, path))) {
        while (!reader.atEnd())
            pieces.append(reader.nextPiece());
    }
    const int lines = std::max(1, int(linesForPage(page.height(), pageLineHeight(font))));
    QElapsedTimer timer;
    timer.start();
    *pages = int(test::referencePages(pieces, font, page.width(), lines).size());
    return double(timer.nsecsElapsed()) / 1e6;
}

long peakResidentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return 0;
}

} // namespace quillon::bench
