#pragma once
// What the book text engine needs of the windows that show the pages. The
// main window (and later the full-screen window) implements it; tests use a
// recording double. The engine never touches a widget directly.
#include <QSizeF>
#include <QString>

namespace quillon {

enum class ReadingWindow { Main, FullScreen };

class ReadingView {
public:
    virtual ~ReadingView() = default;

    // Size of a page of the given window, in the units the page text is laid
    // out in (device-independent pixels).
    virtual QSizeF pageSize(ReadingWindow window) const = 0;

    // Shows two page texts on the left and right page of a window.
    virtual void showPages(ReadingWindow window, const QString& left, const QString& right) = 0;
    // Empties the main window's pages (and the measuring page).
    virtual void clearMainPages() = 0;
    // Text shown on a page of the main window (0 left, 1 right).
    virtual QString pageText(int pager) const = 0;
    // Selects characters on a page of the main window (0 left, 1 right).
    virtual void selectOnPage(int pager, int start, int length) = 0;

    // Navigation controls of the main window.
    virtual void setTurnPageVisible(int index, bool visible) = 0;
    virtual void setSliderVisible(bool visible) = 0;
    virtual void setPageLabel(const QString& caption) = 0;
    virtual void setPageLabelVisible(bool visible) = 0;
    virtual void setGotoLabelsVisible(bool visible) = 0;
    virtual void setGotoPage(const QString& caption) = 0;

    // Toolbar and status, during long work.
    virtual void disableButtons() = 0;
    virtual void enableButtons() = 0;
    virtual void updateProcessLabel(const QString& text) = 0;
    virtual void setBusyCursor(bool busy) = 0;
};

} // namespace quillon
