/*
 * Keeps the open book's bookmark records and the Bookmarks dialog's state, and applies each dialog
 * action to them. Every change is reported through changed(), which notifies the session view with
 * Change::Bookmarks. Pages come from PageState and Pagination: placeBookmarks maps each record to
 * a page after a pagination, while adding and moving take the CharPos, page and offset from the
 * current page. Notes typed in the dialog are held in the dialog state. storePendingNotes writes
 * them to their owning record, and selection, deletion, closing and deactivation call it before
 * changing the selection or the list, so the text goes to the entry it was typed for.
 */
#include "bookmark_list.h"

#include "session/page_display.h"
#include "session/session_pagination.h"
#include "library/line_file.h"
#include "platform/help_contexts.h"
#include "platform/input_box.h"
#include "platform/message_box.h"
#include "session/session_view.h"

#include <algorithm>

namespace quillon {

namespace {

// Says that no more bookmarks can be placed. A file written by hand may
// hold more than the limit; all of them are kept.
QString limitMessage(qsizetype count, qint16 limit)
{
    // Within the limit, only the limit is named. A longer list read from a file asks for enough
    // deletions to fall one below the limit: 55 bookmarks with a limit of 50 asks for 55 − 50 + 1
    // = 6.
    if (count <= limit) {
        return QStringLiteral("%1 bookmarks are already placed in this book, the most it can have.\r"
                              "Delete one to make room for a new one.")
            .arg(limit);
    }
    return QStringLiteral("%1 bookmarks are already placed in this book, more than the %2 it can have.\r"
                          "Delete %3 of them to make room for a new one.")
        .arg(count)
        .arg(limit)
        .arg(count - limit + 1);
}

} // namespace

BookmarkList::BookmarkList(BookmarkState& bookmarks, const PageState& pages, const Pagination& pagination,
                           PageDisplay& display, SessionView& view, MessageBox& messages, InputBox& input)
    : m_bookmarks(bookmarks)
    , m_pages(pages)
    , m_pagination(pagination)
    , m_display(display)
    , m_view(view)
    , m_messages(messages)
    , m_input(input)
{
}

QString BookmarkList::addButtonCaption() const
{
    return hasSelection() ? QStringLiteral("Move Mark Here") : QStringLiteral("Add current page");
}

qint32 BookmarkList::pageOfPosition(qint32 CharPos) const
{
    // pageReachingPosition searches only the first countedPages stored page texts.
    return m_pages.PageArray.pageReachingPosition(CharPos, m_pages.countedPages());
}

void BookmarkList::placeBookmarks()
{
    // countedPages, not PageCount, decides whether there is anything to place a bookmark on.
    const bool hasPages = m_pages.countedPages() > 0;
    for (BookmarkRecord& record : m_bookmarks.Bookmarks) {
        if (!hasPages) {
            // Nothing to place it on; its position is kept as it is.
            record.PageNo = 0;
            continue;
        }
        // A negative offset marks a record read from the file with only its CharPos. Its page is
        // found from the CharPos once, and its offset is then taken from that page, so later
        // paginations go by the offset alone.
        if (record.bookOffset < 0) {
            record.PageNo = pageOfPosition(record.CharPos);
            record.bookOffset = m_pagination.bookOffsetOfPage(record.PageNo);
        } else {
            // The offset alone picks the page, so the bookmark follows its text across fonts and
            // sizes.
            record.PageNo = m_pagination.findPageOfBookOffset(record.bookOffset);
        }
        // CharPos stays as the bookmark was read or set: the pages it was
        // set on are where the book reopens, whatever size it is closed at.
    }
    // The change is notified even when there are no records.
    changed();
}

bool BookmarkList::pageIsMarked(qint32 page) const
{
    for (const BookmarkRecord& record : m_bookmarks.Bookmarks) {
        if (record.PageNo == page)
            return true;
    }
    return false;
}

qint32 BookmarkList::currentPage() const
{
    // Clamps into 1..PageCount. When PageCount is 0 or less, the range becomes 1..1, so the result
    // is 1.
    return std::clamp<qint32>(m_pages.CurrentPage, 1, std::max<qint32>(1, m_pages.PageCount));
}

void BookmarkList::showDialog()
{
    m_dialog.shown = true;
    changed();
}

void BookmarkList::select(int position)
{
    // The notes typed for the previously selected entry are stored before BookmarkText is replaced
    // by the new entry's notes.
    storePendingNotes();
    if (isEntry(position)) {
        m_dialog.selected = position;
        m_dialog.BookmarkText = m_bookmarks.Bookmarks.at(position).Notes;
        m_dialog.notesEnabled = true;
    } else {
        // Any position outside the list, including -1, clears the selection but leaves
        // BookmarkText as it was.
        m_dialog.selected = -1;
        m_dialog.notesEnabled = false;
    }
    changed();
}

void BookmarkList::AddButtonClick()
{
    // A page is placed by the pages as they are; none while they are made.
    if (m_pages.LoadRunning || m_pages.PageCount <= 0)
        return;
    // A selection turns Add into a move, matching addButtonCaption.
    if (hasSelection())
        moveBookmark();
    else
        addBookmark();
}

void BookmarkList::addBookmark()
{
    // The test is >=, so once a file has brought in more than the limit, nothing can be added
    // until enough bookmarks are deleted.
    if (BookmarkCount() >= m_bookmarks.BookmarkLimit) {
        m_messages.show(limitMessage(BookmarkCount(), m_bookmarks.BookmarkLimit), MessageButtons::Ok, ProgramName,
                        HelpContext::Bookshelf);
        return;
    }
    const qint32 page = currentPage();
    // A page that is already marked needs an explicit Yes; any other answer adds nothing.
    if (pageIsMarked(page)
        && m_messages.show(QStringLiteral("This page is already marked, add it anyway?"), MessageButtons::YesNo,
                           ProgramName, HelpContext::AddingBookmarks)
            != MessageAnswer::Yes)
        return;
    // The stored CharPos is Pagination's position of the following page, the same value
    // moveBookmark stores.
    AddToBookmarkList(page, m_pagination.positionOfPage(page + 1));
}

bool BookmarkList::AddToBookmarkList(qint32 TPage, qint32 Count)
{
    const QString name =
        m_input.ask(QStringLiteral("Enter a name for this bookmark."), ProgramName, QStringLiteral("Unnamed"));
    // A name of blanks alone would be dropped when the file is read again.
    if (trimBlanks(name).isEmpty())
        return false;
    BookmarkRecord record;
    record.CharPos = Count;
    record.PageNo = TPage;
    record.Name = name;
    record.bookOffset = m_pagination.bookOffsetOfPage(TPage);
    m_bookmarks.Bookmarks.append(record);
    // Close stores pending notes, hides the dialog and notifies the change.
    Close();
    return true;
}

void BookmarkList::moveBookmark()
{
    const qint32 page = currentPage();
    // Moving onto a page that already holds a bookmark does nothing, without asking.
    if (pageIsMarked(page))
        return;
    const int position = m_dialog.selected;
    const QString question = QStringLiteral("Would you like to move \"") + m_bookmarks.Bookmarks.at(position).Name
        + QStringLiteral("\" to this page?");
    // isEntry is tested after the answer, so a position no longer in the list is left alone.
    if (m_messages.show(question, MessageButtons::YesNo, ProgramName, HelpContext::OpeningBooks)
            != MessageAnswer::Yes
        || !isEntry(position))
        return;
    BookmarkRecord& record = m_bookmarks.Bookmarks[position];
    record.CharPos = m_pagination.positionOfPage(page + 1);
    record.PageNo = page;
    record.bookOffset = m_pagination.bookOffsetOfPage(page);
    changed();
}

void BookmarkList::GoButtonClick()
{
    if (!hasSelection() || m_pages.LoadRunning)
        return;
    qint32 page = m_bookmarks.Bookmarks.at(m_dialog.selected).PageNo;
    // A page below 1, as placeBookmarks gives when no pages are counted, shows nothing, but the
    // dialog still closes.
    if (page >= 1)
        m_display.DisplayPages(page);
    Close();
}

void BookmarkList::RenButtonClick()
{
    if (!hasSelection())
        return;
    const int position = m_dialog.selected;
    const QString current = m_bookmarks.Bookmarks.at(position).Name;
    const QString answer =
        m_input.ask(QStringLiteral("What would you like to call this bookmark?"), ProgramName, current);
    // A blank name, an unchanged name, or a position gone from the list leaves the record as it
    // is.
    if (trimBlanks(answer).isEmpty() || answer == current || !isEntry(position))
        return;
    m_bookmarks.Bookmarks[position].Name = answer;
    changed();
}

void BookmarkList::DeleteButtonClick()
{
    if (hasSelection())
        RemoveMark(qint16(m_dialog.selected));
}

void BookmarkList::RemoveMark(qint16 WhichOne)
{
    if (!isEntry(WhichOne))
        return;
    // Typed notes go to their own bookmark before the entries move up.
    storePendingNotes();
    // The later entries move up one place, so the selection is cleared rather than left on the
    // next record.
    m_bookmarks.Bookmarks.removeAt(WhichOne);
    m_dialog.selected = -1;
    m_dialog.BookmarkText.clear();
    m_dialog.notesEnabled = false;
    changed();
}

void BookmarkList::notesEdited(const QString& text)
{
    m_dialog.BookmarkText = text;
    // Without a selection, the text stays in the field but is written to no record.
    if (hasSelection())
        m_dialog.NotesOwner = qint16(m_dialog.selected);
}

void BookmarkList::notesFocusLost()
{
    storePendingNotes();
}

void BookmarkList::storePendingNotes()
{
    if (isEntry(m_dialog.NotesOwner))
        m_bookmarks.Bookmarks[m_dialog.NotesOwner].Notes = m_dialog.BookmarkText;
    // The owner is cleared every time, so the same text is not written to that entry again after
    // the selection moves.
    m_dialog.NotesOwner = -1;
}

void BookmarkList::ExitButtonClick()
{
    Close();
}

void BookmarkList::Close()
{
    storePendingNotes();
    m_dialog.selected = -1;
    m_dialog.shown = false;
    m_dialog.BookmarkText.clear();
    m_dialog.notesEnabled = false;
    changed();
}

void BookmarkList::dialogDeactivated()
{
    // Only a shown dialog is hidden. Unlike Close, the selection and fields stay for the next
    // showing.
    if (!m_dialog.shown)
        return;
    storePendingNotes();
    m_dialog.shown = false;
    changed();
}

void BookmarkList::bookClosed()
{
    m_bookmarks.Bookmarks.clear();
    // The dialog state is reset without storing notes, since the records are already gone.
    m_dialog = BookmarkDialogState();
    changed();
}

void BookmarkList::changed()
{
    m_view.notify(Change::Bookmarks);
}

} // namespace quillon
