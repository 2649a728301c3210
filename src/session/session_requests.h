#pragma once
// SessionRequests: the few things a unit asks of the reader session that
// owns it. A unit is given this and the state and services it uses, never
// the whole session.
#include "library/preference_file.h"
#include "library/shelf_list.h"

#include <QString>
#include <QtGlobal>

namespace quillon {

// Whether closing a book asks "Close the current book?" first.
enum class CloseQuestion { Ask, DontAsk };

class SessionRequests {
public:
    // True while a load or the index's search for pages runs: commands that
    // would change the pages wait or are refused.
    virtual bool longWorkRunning() const = 0;
    // Runs work that waited for long work to end.
    virtual void runWaitingWork() = 0;
    // Where the reader is, in book text.
    virtual qint64 readingPlace() const = 0;
    // Paginates again and shows the spread holding bookOffset.
    virtual void repaginateShowing(qint64 bookOffset) = 0;
    // Whether the last load or re-pagination failed (the pages held stayed).
    virtual bool lastPaginationFailed() const = 0;

    // Opening and closing books.
    // Closes the book being read (its place and preferences written when it
    // is listed), asking first when question says so. False on No.
    virtual bool CloseCurrentBook(CloseQuestion question) = 0;
    // Loads and paginates the book file, with its preferences when it is
    // listed. True when it is shown.
    virtual bool LoadBookWithPreferences(const QString& path, qint16 fileType, ChangeFonts fonts) = 0;
    // Tells the reader why the book at path could not be opened.
    virtual void tellWhyBookDidNotOpen(const QString& path) = 0;
    // Shows the caption of the book being read.
    virtual void showBookCaption() = 0;
    // Marks the open listed book's preference file as in use until it closes.
    virtual void holdListedBookFile() = 0;
    // Puts the open book on the shelf under a title the reader gives.
    virtual AddToShelfResult addToShelf() = 0;

protected:
    ~SessionRequests() = default;
};

} // namespace quillon
