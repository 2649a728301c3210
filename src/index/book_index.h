#pragma once
// BookIndex: the index of the open listed book, the words the reader picked
// with the pages that hold them. It runs the index dialog's commands (add,
// remove, update, go to a page), adds a word selected on a page, fills the
// index when a book opens and finds the pages of its words anew after every
// new pagination. The words reach the preference file when the book's
// preferences are written, and when an entry is removed.
//
// Finding pages lets window events through; meanwhile IndexState::Updating
// is set, the other commands wait, and the computation works on a snapshot
// of the words and pages, so neither changes under it.
#include "engine/reader_state.h"
#include "library/library_context.h"
#include "session/book_lifecycle.h"

#include <QString>
#include <QStringList>

namespace quillon {

class EventPump;
class InputBox;
class MessageBox;
class PageDisplay;
class SessionRequests;
class SessionView;

class BookIndex : public BookLifecycle {
public:
    // index is the state this unit keeps; the book, its pages and its
    // preference file are reached through context. session is asked whether
    // long work runs, to run the work that waited for it and to put a book
    // on the shelf before its index is saved.
    BookIndex(IndexState& index, LibraryContext& context, SessionView& view, PageDisplay& display,
              MessageBox& messages, InputBox& inputBox, EventPump& eventPump, SessionRequests& session);

    // True while the index belongs to an open listed book and no
    // computation runs: only then do the commands act.
    bool available() const;

    // The dialog's commands.
    void addCommand();
    void removeSelection();
    void removeAll();
    void updateSelection();
    void updateAll();
    // A click on an entry: its "Go to:" pages.
    void selectEntry(qsizetype row);
    // A double click on a "Go to:" page: its spread, the word selected.
    void goToPage(qsizetype pageRow);
    // A mouse press on a page with selectedText selected offers it as a word.
    void offerWordFromPage(const QString& selectedText);

    // The pages of TheWord as an index line in ReturnedLine; returns how
    // many pages hold it (0 after telling the reader it was not found).
    qint32 AddAWord(const QString& TheWord, QString& ReturnedLine);
    // Adds the entry of a word, or replaces it when the reader agrees.
    void BackGroundAddAWord(const QString& AddString);
    // True when an entry's word is TheWord, letter case ignored; WordLine
    // is then its row. The entry found, or else the last, is selected.
    bool ThisWordIsListed(const QString& TheWord, qint16& WordLine);
    // Finds the pages of the entry at WhichLine anew; an entry whose word is
    // no longer found, or that has no word, is dropped.
    void UpdateOneSelection(qint16 WhichLine);
    // Finds the pages of every entry anew.
    void UpdateAllWords();
    // Writes the words of the index into the book's preference file. True
    // when they were written.
    bool SaveListToPrfFile();

    // A listed book was opened: its words from the preference file, each
    // with its pages (found once).
    void LoadPreviousIndex();
    // The book was paginated anew: the words held now get their new pages,
    // none of them asked about again.
    void findPagesAgain();
    // Empties the index.
    void clear();
    // The book closed: its index goes.
    void bookClosed() override { clear(); }

private:
    // The pages of words, each as a line, in the index's order; the words
    // no page holds are reported and left out.
    QStringList linesOf(const QStringList& words);
    QList<qint32> pagesOf(const QString& word);
    void setIndexList(const QStringList& lines);
    void deselect();
    void changed();
    QStringList words() const;

    // The index lines found for a set of words on a pagination.
    struct FoundLines {
        QStringList pages; // the pagination's stored page texts (shared)
        QStringList words;
        QStringList lines;
    };
    // Lines found before for these words on the pages shown now, or null.
    const QStringList* foundBefore(const QStringList& words);
    void rememberFound(const QStringList& words, const QStringList& lines);

    IndexState& m_index;
    LibraryContext& m_context;
    SessionView& m_view;
    PageDisplay& m_display;
    MessageBox& m_messages;
    InputBox& m_inputBox;
    EventPump& m_eventPump;
    SessionRequests& m_session;
    QStringList m_foldedPages; // the pages folded for the computation that runs
    // The lines of the last few paginations, the most recent first: pages
    // kept from an earlier pagination and shown again (full screen and back)
    // get their lines back without a search.
    QList<FoundLines> m_foundLines;
};

} // namespace quillon
