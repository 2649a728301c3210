#pragma once
// An observer for engine and session tests: what the windows would show,
// copied from the session's view at every notice, with a history of the
// page label and the status line.
#include "session/session_view.h"

#include <QStringList>

namespace quillon::test {

class RecordingView : public SessionObserver {
public:
    // Observes view; the main page starts 400 x 300, the full-screen one
    // 600 x 800.
    explicit RecordingView(SessionView& view);
    ~RecordingView() override;
    RecordingView(const RecordingView&) = delete;
    RecordingView& operator=(const RecordingView&) = delete;

    QSizeF mainPage() const { return m_view.pageSize(ReadingWindow::Main); }
    void setMainPage(const QSizeF& size) { m_view.setPageSize(ReadingWindow::Main, size); }
    void setMainPageHeight(double height) { setMainPage(QSizeF(mainPage().width(), height)); }
    void setMainPageWidth(double width) { setMainPage(QSizeF(width, mainPage().height())); }

    void sessionChanged(Changes changes) override;

    QString left, right;         // main window pages
    QString fullLeft, fullRight; // full-screen pages
    bool turnVisible[2] = {false, false};
    bool sliderVisible = false;
    bool pageLabelVisible = false;
    bool gotoVisible = false;
    QString pageLabel;
    QString gotoPage;
    QStringList pageLabelHistory; // every page label shown, in order
    QStringList statusHistory;    // every status text shown, in order
    QStringList captions;         // every book caption shown, in order
    int selectedPager = -1, selectedStart = -1, selectedLength = -1;
    int pagesNotices = 0;         // paginations ended, books closed

private:
    SessionView& m_view;
};

} // namespace quillon::test
