#pragma once
// BookLifecycle: what a unit that keeps something of the open book hears of
// that book's life. The reader session tells every unit on its list, in the
// order they are listed, so that opening, paginating and closing a book
// never name the units one by one.
#include <functional>
#include <utility>

namespace quillon {

class BookLifecycle {
public:
    virtual ~BookLifecycle() = default;
    // A book was loaded with its preferences and paginated for the first
    // time; its bookmarks have their pages.
    virtual void bookOpened() {}
    // The open book's pages were made anew (a font change, a new page
    // size, a full-screen switch); page numbers found before are stale.
    virtual void bookPaginated() {}
    // The book was closed: anything kept of it goes.
    virtual void bookClosed() {}
};

// For a unit that keeps something of the open book without being a
// BookLifecycle itself: what it does when the book closes.
class OnBookClosed final : public BookLifecycle {
public:
    explicit OnBookClosed(std::function<void()> closed)
        : m_closed(std::move(closed))
    {
    }
    void bookClosed() override { m_closed(); }

private:
    std::function<void()> m_closed;
};

} // namespace quillon
