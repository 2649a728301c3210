/*
 * Holds the Contents dialog's state for the open book. showDialog finds the headings in the
 * counted pages only once, then maps each entry's book offset to a page in the current pagination.
 * bookPaginated redoes just that mapping, and opening or closing a book clears the state. Every
 * change is reported to the view as Change::Contents.
 */
#include "book_contents.h"

#include "contents/heading_finder.h"
#include "session/page_display.h"
#include "session/session_view.h"

namespace quillon {

QString ContentsEntry::caption() const
{
    if (title.isEmpty())
        return heading;
    // "Chapter XII." runs on into its title; "CHAPTER 12" takes a colon.
    const bool punctuated = !heading.isEmpty() && (heading.back() == u'.' || heading.back() == u':');
    return heading + (punctuated ? QStringLiteral(" ") : QStringLiteral(": ")) + title;
}

BookContents::BookContents(const PageState& pages, const BookState& book, PageDisplay& display, SessionView& view)
    : m_pages(pages)
    , m_book(book)
    , m_display(display)
    , m_view(view)
{
}

void BookContents::run(Command command)
{
    if (command == Command::Contents)
        showDialog();
}

void BookContents::showDialog()
{
    if (!m_book.BookIsOpen || m_pages.LoadRunning || m_pages.countedPages() == 0)
        return;
    if (!m_state.listed)
        findEntries();
    // Pages kept from an earlier pagination may have been put back since.
    findPages();
    m_state.shown = true;
    changed();
}

void BookContents::closeDialog()
{
    if (!m_state.shown)
        return;
    m_state.shown = false;
    changed();
}

void BookContents::goToEntry(qsizetype row)
{
    if (row < 0 || row >= m_state.entries.size() || m_pages.LoadRunning)
        return;
    closeDialog();
    qint32 page = m_state.entries.at(row).page;
    // Only a positive page is displayed; an entry with page 0 just closes the dialog.
    if (page > 0)
        m_display.DisplayPages(page);
}

void BookContents::setEntries(QList<ContentsEntry> entries)
{
    m_state.entries = std::move(entries);
    // Marked listed, so showDialog keeps these entries instead of searching the book's text.
    m_state.listed = true;
    findPages();
    changed();
}

void BookContents::bookPaginated()
{
    // Until the list has been made there are no entries to place and no change to report.
    if (!m_state.listed)
        return;
    findPages();
    changed();
}

void BookContents::bookClosed()
{
    forget();
}

void BookContents::findEntries()
{
    m_state.entries.clear();
    for (const Heading& heading : findHeadings(m_pages.PageArray, m_pages.countedPages()))
        m_state.entries.append({heading.bookOffset, heading.text, heading.title, 0});
    m_state.listed = true;
}

void BookContents::findPages()
{
    const qint32 count = m_pages.countedPages();
    for (ContentsEntry& entry : m_state.entries)
        entry.page = m_pages.PageArray.pageOfBookOffset(entry.bookOffset, count);
}

void BookContents::forget()
{
    // Notifies only if the dialog was up or a list was made, so clearing an already empty state
    // stays silent.
    const bool had = m_state.shown || m_state.listed;
    m_state = ContentsState();
    if (had)
        changed();
}

void BookContents::changed()
{
    m_view.notify(Change::Contents);
}

} // namespace quillon
