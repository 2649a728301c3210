/*
 * Drives the reader's pagination without a window and times it against two baselines.
 * HeadlessReader wires PageState, SessionView, PageDisplay and Pagination to the given font and
 * page size. paginateFile times LoadBook alone and then moves the page array out. paragraphsOfFile
 * and referenceMilliseconds read the book through BookPieceReader before any timer starts, so
 * reading is not counted. layoutPassMilliseconds times plain line breaking, and peakResidentKib
 * reads the Linux process status file.
 */
#include "bench_pagination.h"

#include "engine/book_reader.h"
#include "engine/page_layout.h"
#include "reference_paginator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextLayout>

namespace quillon::bench {

HeadlessReader::HeadlessReader(const QFont& font, const QSizeF& page)
{
    displayFont.name = font.family();
    displayFont.size = font.pointSizeF();
    view.setPageSize(ReadingWindow::Main, page);
}

PaginationRun paginateFile(const QString& path, const QSizeF& page, const QFont& font, const QString& cacheDirectory)
{
    HeadlessReader reader(font, page);
    // Set before LoadBook, so the load can take its breaks from this directory or store them
    // there.
    reader.pagination.setPageBreakCacheDirectory(cacheDirectory);
    PaginationRun run;
    qint32 numberOfPages = 0;
    QElapsedTimer timer;
    timer.start();
    run.loaded = reader.pagination.LoadBook(path, FileTypeCode::Text, numberOfPages);
    run.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    run.pages = numberOfPages;
    // Moved rather than copied, since the reader is destroyed on return; reopen compares these
    // arrays between the cold and warm runs.
    run.pageArray = std::move(reader.pages.PageArray);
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
    // lines can never be negative, so this always returns elapsed; the sum makes the result depend
    // on every layout.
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
    // Clamped to at least one line, so a page shorter than one line still gets a line.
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
    // A status file without a VmHWM line also gives 0.
    return 0;
}

} // namespace quillon::bench
