#pragma once
// Pagination of the open book: measures the reading area, reads the book
// file piece by piece into the measuring page, stores each page taken in
// PageArray with its decorations, and shows the spread of the reading
// position. Also re-paginates the open book and computes reading positions.
// Progress goes to the page label; events are processed in time slices so
// the window stays responsive.
#include "engine_hooks.h"
#include "reader_state.h"
#include "reading_view.h"

#include <QObject>
#include <QString>

#include <functional>

namespace quillon {

class EventPump;
class FileSystem;
class PageDisplay;

// Largest number of pages a book may have.
constexpr qint32 MaxPageCount = 32767;

// The stored text of page `number`: two empty lines, the book text, two line
// breaks, then SpaceString and the page number as the last line.
QString storedPageText(const QString& bookText, const QString& SpaceString, qint32 number);

// Display lines of book text on a page of pageHeight, given the height of
// one line: the nearest whole number of lines less the four lines of
// decoration and one spare.
qint16 linesForPage(double pageHeight, double lineHeight);

// Smallest run of spaces after which "10" reaches half of pageWidth.
QString spacesToMiddle(const QFont& font, double pageWidth);

class Pagination {
public:
    using Reopen = std::function<bool(const QString& path, qint16 fileType, bool changeFonts)>;

    // files reads the book files.
    Pagination(PageState& pages, BookState& book, DisplayFont& font, ReadingView& view,
               PageDisplay& display, EventPump& events, EngineHooks& hooks, FileSystem& files);

    // How a re-pagination opens the book again (the book loader).
    void setReopen(Reopen reopen) { m_reopen = std::move(reopen); }

    bool LoadBook(const QString& NameOfBookFile, qint16 FileType, qint32& NumberOfPages);
    void GetPageDim(qint16& Lines, qint16& CharPerLine, QString& Spaces);
    void CleanUpModGUI(qint16 BeforeAfter, qint16& AllowableLines, QString& SpaceString);
    // Paginates the open book again; asked for while a load runs, it is done
    // once, after that load.
    void ReloadPageArray();
    void RememberReadingPosition();

    // Total length of the stored texts of pages 1 .. pageNumber - 1.
    qint32 positionOfPage(qint32 pageNumber) const;
    // Number of the page whose stored text holds position, or 0.
    qint32 findPageOfPosition(qint32 position) const;

    // Book text (decorations left out) before page pageNumber.
    qint64 bookOffsetOfPage(qint32 pageNumber) const;
    // Number of the page whose book text holds the character at offset, or
    // the last page for an offset beyond the book; 0 without pages.
    qint32 findPageOfBookOffset(qint64 offset) const;

    // Paginates the open book again and shows the spread that holds the
    // first character of the left page the reader was on. When a load is
    // running, it is done once, after that load.
    void repaginateKeepingPlace();

private:
    void finishLoad();
    void endOfLoadToolbar();

    PageState& m_pages;
    BookState& m_book;
    DisplayFont& m_font;
    ReadingView& m_view;
    PageDisplay& m_display;
    EventPump& m_events;
    EngineHooks& m_hooks;
    FileSystem& m_files;
    Reopen m_reopen;
    // A re-pagination asked for while a load ran, done after it.
    enum class Waiting { Nothing, Reload, KeepingPlace };
    Waiting m_repaginationWaiting = Waiting::Nothing;
    QObject m_deferredWork; // owns the queued re-pagination
};

} // namespace quillon
