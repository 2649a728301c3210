#pragma once
// How windows learn what changed in the reader session. Any number of
// observers register with the session; each notice names the kinds of
// state that changed, and the observer reads the new state from the session.
#include <QFlags>

namespace quillon {

enum class Change : unsigned {
    Pages = 1u << 0,      // PageArray and PageCount: a pagination ended, or the book closed
    Spread = 1u << 1,     // the texts shown on a reading surface
    Navigation = 1u << 2, // turn buttons, slider, page label and "Go to:" labels
    Selection = 1u << 3,  // characters selected on a page
    Book = 1u << 4,       // a book was opened, closed or put on the shelf
    Busy = 1u << 5,       // long work started or ended: the busy pointer
    Status = 1u << 6,     // the status line's text
    Shelf = 1u << 7,      // the shelf table
    Commands = 1u << 8,   // which commands are enabled and react
    Caption = 1u << 9,    // the window caption
    Font = 1u << 10,      // the display font
    Index = 1u << 11,     // the index lines, the selected line, its "Go to:" pages
    FullScreen = 1u << 12, // the reading window: the main window or the full-screen window
    Search = 1u << 13,    // the search dialog: shown, origin, options, strings found
    Bookmarks = 1u << 14, // the bookmark table and the bookmark dialog
    Contents = 1u << 15,  // the contents dialog: shown, its entries and their pages
    Style = 1u << 16,     // the reading style (page colours and layout) and its dialog
};
Q_DECLARE_FLAGS(Changes, Change)
Q_DECLARE_OPERATORS_FOR_FLAGS(Changes)

class SessionObserver {
public:
    virtual ~SessionObserver() = default;

    // Called after the state named by changes has changed. An observer may
    // read any state of the session, but must not start new work from here.
    virtual void sessionChanged(Changes changes) = 0;
};

} // namespace quillon
