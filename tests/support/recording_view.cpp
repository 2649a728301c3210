/*
 * Observes a SessionView and copies what the windows would show into public fields that tests
 * read. The constructor sets fixed page sizes for both windows and then registers itself, and the
 * destructor unregisters it. On each notice only the groups whose Change flag is set are
 * refreshed. Labels and captions are kept as histories.
 */
#include "recording_view.h"

namespace quillon::test {

RecordingView::RecordingView(SessionView& view)
    : m_view(view)
{
    // The sizes are set before registering, so no notice arrives during setup.
    m_view.setPageSize(ReadingWindow::Main, QSizeF(400, 300));
    m_view.setPageSize(ReadingWindow::FullScreen, QSizeF(600, 800));
    m_view.addObserver(this);
}

RecordingView::~RecordingView()
{
    // Unregisters so the view never calls an observer that has been destroyed.
    m_view.removeObserver(this);
}

void RecordingView::sessionChanged(Changes changes)
{
    const DisplayState& display = m_view.display();
    const SurfaceState& main = display.surface(ReadingWindow::Main);
    const SurfaceState& full = display.surface(ReadingWindow::FullScreen);
    // Fields whose flag is absent keep their previous values.
    if (changes & Change::Spread) {
        left = main.left;
        right = main.right;
        fullLeft = full.left;
        fullRight = full.right;
    }
    if (changes & Change::Selection) {
        selectedPager = main.selection.pager;
        selectedStart = main.selection.start;
        selectedLength = main.selection.length;
    }
    if (changes & Change::Navigation) {
        const NavigationState& navigation = main.navigation;
        turnVisible[0] = navigation.turnPageVisible[0];
        turnVisible[1] = navigation.turnPageVisible[1];
        sliderVisible = navigation.sliderVisible;
        pageLabelVisible = navigation.pageLabelVisible;
        gotoVisible = navigation.gotoLabelsVisible;
        gotoPage = navigation.gotoPage;
        // A label is recorded only when it changes, except the first one, which is always
        // recorded.
        if (navigation.pageLabel != pageLabel || pageLabelHistory.isEmpty())
            pageLabelHistory.append(navigation.pageLabel);
        pageLabel = navigation.pageLabel;
    }
    // Status and caption are appended on every notice, so repeated values appear more than once.
    if (changes & Change::Status)
        statusHistory.append(display.status.processLabel);
    if (changes & Change::Caption)
        captions.append(display.status.bookCaption);
    if (changes & Change::Pages)
        ++pagesNotices;
}

} // namespace quillon::test
