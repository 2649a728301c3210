#pragma once
// FullScreenForm: full-screen reading. A window without border or title bar
// that covers a whole screen with two pages side by side, each half the
// screen wide and as high as the screen, showing the session's full-screen
// reading surface. It is shown while the session's full-screen window reads
// and hidden otherwise.
//
// Its keys work whatever has the focus: the arrows, Space and Shift+Space,
// Home and End turn spreads (Page Up and Page Down turn nothing here), and
// so does the mouse wheel, a spread a notch; Escape goes back to the
// main window and Enter asks to end the program. A window-manager close
// (Alt+F4) acts as Escape. It holds no reading logic.
#include "platform/qt/wheel_turns.h"
#include "session/session_observer.h"

#include <QWidget>

#include <array>

class QScreen;

namespace quillon {

class PageView;
class ReaderSession;

class FullScreenForm : public QWidget, public SessionObserver {
    Q_OBJECT

public:
    explicit FullScreenForm(ReaderSession& session);
    ~FullScreenForm() override;

    // Covers screen from its next showing on; the session learns the size
    // of its pages at once.
    void coverScreen(QScreen* screen);

    PageView* page(int index) const { return m_page.at(index); }

    void sessionChanged(Changes changes) override;

signals:
    // Enter: the reader asks to end the program.
    void quitAsked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createKeys();
    void arrangePages();
    void showPages();
    void showReadingWindow();

    ReaderSession& m_session; // for commands
    const ReaderSession& m_state; // the same session, read only
    std::array<PageView*, 2> m_page{};
    WheelTurns m_wheel;
};

} // namespace quillon
