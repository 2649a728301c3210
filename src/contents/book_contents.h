#pragma once
// BookContents: the Contents command. It lists the chapter headings of the
// open book with their pages and shows the spread of the one the reader
// picks. The headings are looked for in the book's text the first time the
// list is asked for (HeadingFinder), by book offset, so their pages are found
// again, without reading the text, after every new pagination. A book that
// brings a contents list of its own hands it over instead (setEntries).
//
// Nothing of it is stored: the list lives while the book is open. QtCore and
// QtGui only; the dialog shows this state and forwards the reader's choice.
#include "engine/reader_state.h"
#include "session/book_lifecycle.h"
#include "session/command_unit.h"

#include <QList>
#include <QString>

namespace quillon {

class PageDisplay;
class SessionView;

struct ContentsEntry {
    qint64 bookOffset = 0; // where the heading starts in the book text
    QString heading;       // "CHAPTER 12"
    QString title;         // the title line after it, or empty
    qint32 page = 0;       // its page in the current pagination
    bool operator==(const ContentsEntry&) const = default;

    // The heading with its title: "CHAPTER 12: The Return", "Chapter XII. Home".
    QString caption() const;
};

struct ContentsState {
    bool shown = false;            // the dialog is up
    bool listed = false;           // the entries belong to the open book
    QList<ContentsEntry> entries;  // in the order of the book
};

class BookContents : public BookLifecycle, public CommandUnit {
public:
    BookContents(const PageState& pages, const BookState& book, PageDisplay& display, SessionView& view);

    const ContentsState& state() const { return m_state; }

    bool runs(Command command) const override { return command == Command::Contents; }
    void run(Command command) override;

    // The dialog comes up with the entries of the open book, found now if
    // they have not been yet. Nothing happens without an open book or
    // while a load runs.
    void showDialog();
    // The dialog goes.
    void closeDialog();
    // The reader picked an entry: the dialog goes and the spread with its
    // page is shown.
    void goToEntry(qsizetype row);

    // A book with a contents list of its own: its entries (book offsets,
    // headings and titles) stand for the headings in its text until it
    // closes. Give them once the book is open.
    void setEntries(QList<ContentsEntry> entries);

    // The entries' pages in the pagination in place now.
    void bookPaginated() override;
    void bookOpened() override { forget(); }
    void bookClosed() override;

private:
    void findEntries();
    void findPages();
    void forget();
    void changed();

    const PageState& m_pages;
    const BookState& m_book;
    PageDisplay& m_display;
    SessionView& m_view;
    ContentsState m_state;
};

} // namespace quillon
