#pragma once
// BookMain: the main window. It shows the toolbar with its tool help, two
// facing pages, the hidden measuring page, the dividing line and the bottom
// strip with the page-turning buttons, the page slider and the labels, and
// lays them out for its size. It holds no reading logic: it observes the
// reader session and shows its state (the main reading surface, the status
// line, the caption, the enabled commands), and forwards keys, the wheel
// over the pages, clicks, slider movements and settled size changes to it.
// Each command has one action here; the toolbar's buttons and the keys use
// the actions. The keyboard focus stays with the pages: the buttons take
// none.
#include "platform/qt/wheel_turns.h"
#include "session/commands.h"
#include "session/session_observer.h"

#include <QList>
#include <QMainWindow>
#include <QTimer>

#include <array>

class QFrame;
class QLabel;
class QToolButton;

namespace quillon {

class PageSlider;
class PageView;
class ReaderSession;
class ToolHelp;
class Toolbar;

class BookMain : public QMainWindow, public SessionObserver {
    Q_OBJECT

public:
    // Pixel sizes of the layout.
    static constexpr int PageMargin = 7;    // left of each page
    static constexpr int PageGap = 13;      // half width less page width
    static constexpr int GotoLabelGap = 3;  // between the two GotoLabels
    static constexpr int EdgeGap = 1;       // below the slider, left of GotoLabel 0
    static constexpr int SliderHeight = 20;
    static constexpr int TurnPageWidth = 24;
    static constexpr int MinimumWidth = 367;
    static constexpr int MinimumHeight = 234;
    // A burst of size changes re-paginates once, this long after the last.
    static constexpr int ResizeSettleMs = 150;
    // How a size change settles: ResizeSettleMs after the last of a burst,
    // or only when settleSizeNow() is called (tests settle the size there
    // instead of waiting for the time to run out).
    enum class SizeSettling { AfterQuiet, OnRequest };

    explicit BookMain(ReaderSession& session, QWidget* parent = nullptr);
    ~BookMain() override;

    // The action of a command: its access key, and whether it reacts.
    QAction* action(Command command) const { return m_actions.at(int(command)); }

    // Whether the window paints while it is laid out.
    enum class KeepVisible { Yes, No };
    // Lays the controls out for the current inner size. With KeepVisible::No
    // the window holds back its painting until the layout is done.
    void ArrangeMainWindow(KeepVisible keepVisible = KeepVisible::Yes);

    // The toolbar: a click on an element's button (or its picture), and the
    // mouse pointing at one.
    void Button_Click(int Index);
    void ShowButton(int WhichButton);

    void setSizeSettling(SizeSettling settling);
    // Whether a size change waits to settle.
    bool sizeSettlePending() const { return m_settlePending; }
    // Settles a size change that waits, at once; nothing when none waits.
    void settleSizeNow();

    Toolbar* toolbar() const { return m_toolbar; }
    ToolHelp& toolHelp() const { return *m_toolHelp; }

    PageView* page(int index) const { return m_page.at(index); }
    QToolButton* turnPage(int index) const { return m_turnPage.at(index); }
    PageSlider* pageSlider() const { return m_pageSlider; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QLabel* gotoLabel(int index) const { return m_gotoLabel.at(index); }
    QLabel* currentProcessLabel() const { return m_currentProcessLabel; }
    QFrame* centerLine() const { return m_centerLine; }

    void sessionChanged(Changes changes) override;

signals:
    // A command's action was triggered, by its button or its key.
    void commandTriggered(Command command);
    // The window has agreed to close: the program ends.
    void programEnding();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createActions();
    void createPageKeys();
    void createToolbar();
    void createPages();
    void createBottomStrip();
    void connectControls();
    int labelHeight() const;
    void placePageLabel();
    void sizeChanged(const QSize& size);
    void sizeSettled();
    void showPages();
    void showSelection();
    void showNavigation();
    void showCommands();
    // The reading style's page colours on the pages and the slider.
    void showPageTheme();
    void showReadingWindow();
    void setBusyCursor(bool busy);
    // A press on a page holding a selection offers the selection as an
    // index word. True when it did.
    bool offerSelectionToIndex(QObject* watched, QEvent* event);
    // The wheel over a page turns spreads. True when it was over a page.
    bool turnByWheel(QObject* watched, QEvent* event);

    ReaderSession& m_session; // for commands
    const ReaderSession& m_state; // the same session, read only
    QList<QAction*> m_actions; // one per command, in the order of Command

    QWidget* m_central = nullptr;
    Toolbar* m_toolbar = nullptr;
    ToolHelp* m_toolHelp = nullptr;
    std::array<PageView*, 3> m_page{};
    QFrame* m_centerLine = nullptr;
    std::array<QToolButton*, 2> m_turnPage{};
    PageSlider* m_pageSlider = nullptr;
    QLabel* m_pageLabel = nullptr;
    std::array<QLabel*, 2> m_gotoLabel{};
    QLabel* m_currentProcessLabel = nullptr;

    QSize m_laidOutSize; // inner size at the last layout
    QTimer m_resizeTimer;
    SizeSettling m_settling = SizeSettling::AfterQuiet;
    bool m_settlePending = false;
    WheelTurns m_wheel;
    bool m_busy = false;
    bool m_hasBeenShown = false;
    bool m_askingToClose = false;
};

} // namespace quillon
