#pragma once
// What the windows show of the reader session, held as values: for each
// reading surface (the main window's pages and the full-screen window's),
// the two page texts, the measured size of a page, a selection and the
// navigation controls; and the status line, busy pointer and caption.
#include <QSizeF>
#include <QString>

#include <array>

namespace quillon {

// The window whose pages show the book.
enum class ReadingWindow { Main, FullScreen };

// Characters selected on one page of a spread (pager 0 left, 1 right).
struct PageSelection {
    int pager = -1; // none
    int start = 0;
    int length = 0;

    bool operator==(const PageSelection&) const = default;
};

// The page-turning buttons, the page slider and the labels beneath the pages.
struct NavigationState {
    std::array<bool, 2> turnPageVisible{}; // 0 back, 1 forward
    bool sliderVisible = false;
    QString pageLabel;
    bool pageLabelVisible = false;
    bool gotoLabelsVisible = false;
    QString gotoPage;
};

// One window's two facing pages.
struct SurfaceState {
    QSizeF pageSize; // of one page, as the window last measured it
    QString left;
    QString right;
    PageSelection selection;
    NavigationState navigation;
};

struct StatusState {
    QString processLabel; // the status line; empty when nothing is going on
    bool busy = false;    // the busy mouse pointer is shown
    QString bookCaption;  // the book's part of the window caption; empty with no book
};

struct DisplayState {
    std::array<SurfaceState, 2> surfaces; // indexed by ReadingWindow
    StatusState status;

    SurfaceState& surface(ReadingWindow window) { return surfaces[std::size_t(window)]; }
    const SurfaceState& surface(ReadingWindow window) const { return surfaces[std::size_t(window)]; }
};

} // namespace quillon
