#pragma once
// BookmarkList: the named bookmarks of the open book and everything the
// "Bookmarks" dialog does with them: adding one for the page on display,
// moving it there, renaming, deleting, going to one, the notes of each, and
// the page of each after every pagination. It keeps the dialog's state
// (shown, the selected entry, the notes field and whose notes are being
// typed); the dialog shows that state and forwards its controls.
//
// A bookmark keeps its place as an offset into the book's text, page
// decorations left out, so it stays with the same text when the pages are
// made anew for another font or size, however many pages there are now.
// Its CharPos is kept in step with the current pages, as the preference
// file stores it. A bookmark read from the file has only its CharPos: its
// page comes from that once, and its offset from its page.
// QtCore and QtGui only.
#include "engine/reader_state.h"
#include "session/book_lifecycle.h"

#include <QString>

namespace quillon {

class InputBox;
class MessageBox;
class PageDisplay;
class Pagination;
class SessionView;

// The dialog's own state, kept while it is hidden.
struct BookmarkDialogState {
    bool shown = false;
    int selected = -1;       // the entry selected in the name list, or -1
    QString BookmarkText;    // the notes field
    bool notesEnabled = false;
    qint16 NotesOwner = -1;  // the entry whose notes are being typed, or -1
};

class BookmarkList : public BookLifecycle {
public:
    BookmarkList(BookmarkState& bookmarks, const PageState& pages, const Pagination& pagination,
                 PageDisplay& display, SessionView& view, MessageBox& messages, InputBox& input);

    const QList<BookmarkRecord>& Bookmarks() const { return m_bookmarks.Bookmarks; }
    qsizetype BookmarkCount() const { return m_bookmarks.Bookmarks.size(); }
    const BookmarkDialogState& dialog() const { return m_dialog; }
    // "Add current page", or "Move Mark Here" while an entry is selected.
    QString addButtonCaption() const;
    // Go, Rename and Delete need a selected entry.
    bool hasSelection() const { return isEntry(m_dialog.selected); }

    // The page of every bookmark for the pages just made, and its CharPos
    // for them. Run after every load and every new pagination.
    void placeBookmarks();

    // The dialog.
    void showDialog();
    // An entry of the name list was selected; -1 for none.
    void select(int position);
    // Adds a bookmark for the page on display, or moves the selected one
    // there.
    void AddButtonClick();
    // Shows the selected bookmark's spread and closes the dialog.
    void GoButtonClick();
    void RenButtonClick();
    void DeleteButtonClick();
    // The reader changed the text of the notes field.
    void notesEdited(const QString& text);
    // The notes field lost the keyboard focus: typed notes are stored.
    void notesFocusLost();
    void ExitButtonClick();
    // The dialog stopped being the active window: it hides, keeping its
    // selection and fields; typed notes are stored.
    void dialogDeactivated();
    // The book was closed: no bookmarks, and the dialog starts afresh.
    void bookClosed() override;

    // Asks for a name and appends a bookmark on page TPage at position Count;
    // true when one was added.
    bool AddToBookmarkList(qint32 TPage, qint32 Count);
    // Deletes the bookmark at list position WhichOne.
    void RemoveMark(qint16 WhichOne);

private:
    bool isEntry(qsizetype position) const { return position >= 0 && position < BookmarkCount(); }
    bool pageIsMarked(qint32 page) const;
    // The page the reader is on, within the book.
    qint32 currentPage() const;
    void addBookmark();
    void moveBookmark();
    void storePendingNotes();
    void Close();
    void clearSelection();
    // The page holding CharPos among the stored page texts.
    qint32 pageOfPosition(qint32 CharPos) const;
    void changed();

    BookmarkState& m_bookmarks;
    const PageState& m_pages;
    const Pagination& m_pagination;
    PageDisplay& m_display;
    SessionView& m_view;
    MessageBox& m_messages;
    InputBox& m_input;
    BookmarkDialogState m_dialog;
};

} // namespace quillon
