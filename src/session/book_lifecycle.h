#pragma once
// BookLifecycle: what a unit that keeps something of the open book hears of
// that book's life. The reader session tells every unit on its list, in the
// order they are listed, so that opening, paginating and closing a book
// never name the units one by one.
namespace quillon {

class BookLifecycle {
public:
    virtual ~BookLifecycle() = default;
    // A book was loaded and its first spread is shown.
    virtual void bookOpened() {}
    // The open book's pages were made anew (a font change, a new page
    // size, a full-screen switch); page numbers found before are stale.
    virtual void bookPaginated() {}
    // The book was closed: anything kept of it goes.
    virtual void bookClosed() {}
};

} // namespace quillon
