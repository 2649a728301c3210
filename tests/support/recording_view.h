#pragma once
// A ReadingView for engine tests: pages of a fixed size, and a record of what
// the engine showed.
#include "engine/reading_view.h"

#include <QStringList>

namespace quillon::test {

class RecordingView : public ReadingView {
public:
    QSizeF mainPage{400, 300};
    QSizeF fullScreenPage{600, 800};

    QString left, right;             // main window pages
    QString fullLeft, fullRight;     // full-screen pages
    bool turnVisible[2] = {false, false};
    bool sliderVisible = false;
    bool pageLabelVisible = false;
    bool gotoVisible = false;
    QString pageLabel;
    QString gotoPage;
    QStringList pageLabelHistory;
    QStringList statusHistory;
    int selectedPager = -1, selectedStart = -1, selectedLength = -1;
    int enableCalls = 0, disableCalls = 0;

    QSizeF pageSize(ReadingWindow window) const override
    {
        return window == ReadingWindow::Main ? mainPage : fullScreenPage;
    }
    void showPages(ReadingWindow window, const QString& l, const QString& r) override
    {
        (window == ReadingWindow::Main ? left : fullLeft) = l;
        (window == ReadingWindow::Main ? right : fullRight) = r;
    }
    void clearMainPages() override { left.clear(), right.clear(); }
    QString pageText(int pager) const override { return pager == 0 ? left : right; }
    void selectOnPage(int pager, int start, int length) override
    {
        selectedPager = pager, selectedStart = start, selectedLength = length;
    }
    void setTurnPageVisible(int index, bool visible) override { turnVisible[index] = visible; }
    void setSliderVisible(bool visible) override { sliderVisible = visible; }
    void setPageLabel(const QString& caption) override
    {
        pageLabel = caption;
        pageLabelHistory.append(caption);
    }
    void setPageLabelVisible(bool visible) override { pageLabelVisible = visible; }
    void setGotoLabelsVisible(bool visible) override { gotoVisible = visible; }
    void setGotoPage(const QString& caption) override { gotoPage = caption; }
    void disableButtons() override { ++disableCalls; }
    void enableButtons() override { ++enableCalls; }
    void updateProcessLabel(const QString& text) override { statusHistory.append(text); }
    void setBusyCursor(bool) override {}
};

} // namespace quillon::test
