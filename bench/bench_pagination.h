#pragma once
// Paginating a book file headless, exactly as the reader does for a page of a
// given size and font, and the plain layout pass it is measured against.
#include "session/page_display.h"
#include "session/session_pagination.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_file_system.h"
#include "session/session_view.h"

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace quillon::bench {

// The reader's pages and the units that make and show them, without a
// window: what would be shown goes nowhere.
struct HeadlessReader {
    HeadlessReader(const QFont& font, const QSizeF& page);

    PageState pages;
    BookState book;
    DisplayFont displayFont;
    QtEventPump events;
    SessionView view{book, pages, events};
    QtFileSystem files;
    PageDisplay display{pages, book, view, events};
    Pagination pagination{pages, displayFont, view, display, events, files};
};

struct PaginationRun {
    bool loaded = false;
    int pages = 0;
    double milliseconds = 0;
    QStringList pageArray;
};

// Runs the reader's own loader (reading, measuring, storing pages). The page
// breaks are kept in and taken from cacheDirectory; with none, every run
// measures.
PaginationRun paginateFile(const QString& path, const QSizeF& page, const QFont& font,
                           const QString& cacheDirectory = QString());

// The book's running text split into paragraphs, as the pages lay them out.
QStringList paragraphsOfFile(const QString& path);

// Milliseconds for one QTextLayout pass over the paragraphs at the width.
double layoutPassMilliseconds(const QStringList& paragraphs, const QFont& font, double width);

// Milliseconds the straightforward measuring page (everything it holds laid
// out again after every piece) takes to cut the same pages; sets pages.
double referenceMilliseconds(const QString& path, const QSizeF& page, const QFont& font, int* pages);

// Peak resident memory of this process so far, in KiB (0 when unknown).
long peakResidentKib();

} // namespace quillon::bench
