#include "fullscreen/ui/full_screen_form.h"

#include "platform/qt/page_theme.h"
#include "platform/qt/page_view.h"
#include "platform/qt/window_keys.h"
#include "session/reader_session.h"

#include <QCloseEvent>
#include <QScreen>
#include <QWheelEvent>

#include <cstdlib>

namespace quillon {

FullScreenForm::FullScreenForm(ReaderSession& session)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_session(session)
    , m_state(session)
{
    setObjectName(QStringLiteral("FullScreenForm"));
    // What the pages leave uncovered looks like paper too.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    for (int i = 0; i < 2; ++i) {
        m_page[i] = new PageView(this);
        m_page[i]->setObjectName(QStringLiteral("Page%1").arg(i));
        m_page[i]->installEventFilter(this);
    }
    createKeys();
    m_session.addObserver(this);
    sessionChanged(Change::Font | Change::Spread | Change::Caption | Change::Style);
    coverScreen(screen());
}

FullScreenForm::~FullScreenForm()
{
    m_session.removeObserver(this);
}

void FullScreenForm::createKeys()
{
    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End})
        addWindowKey(this, QKeySequence(key), [this, key] { m_session.pageDisplay().fullScreenKey(key); });
    // Space and Shift+Space turn a spread as the arrows do.
    addWindowKey(this, QKeySequence(Qt::Key_Space),
                 [this] { m_session.pageDisplay().fullScreenKey(Qt::Key_Right); });
    addWindowKey(this, QKeySequence(Qt::SHIFT | Qt::Key_Space),
                 [this] { m_session.pageDisplay().fullScreenKey(Qt::Key_Left); });
    addWindowKey(this, QKeySequence(Qt::Key_Escape), [this] { m_session.ToggleFullScreen(); }, KeyRepeat::Once);
    // Not while a load runs: the book could not be closed before the end.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        addWindowKey(this, QKeySequence(key), [this] {
            if (!m_state.longWorkRunning())
                emit quitAsked();
        }, KeyRepeat::Once);
    }
}

void FullScreenForm::coverScreen(QScreen* screen)
{
    if (!screen)
        return;
    setScreen(screen);
    setGeometry(screen->geometry());
    arrangePages();
}

void FullScreenForm::arrangePages()
{
    const int half = width() / 2;
    m_page[0]->setGeometry(0, 0, half, height());
    m_page[1]->setGeometry(half, 0, half, height());
    m_session.setPageSize(ReadingWindow::FullScreen, QSizeF(half, height()));
}

void FullScreenForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrangePages();
}

bool FullScreenForm::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel over a page turns spreads.
    if (event->type() != QEvent::Wheel)
        return QWidget::eventFilter(watched, event);
    const int spreads = m_wheel.add(static_cast<QWheelEvent*>(event)->angleDelta());
    const int key = spreads > 0 ? Qt::Key_Right : Qt::Key_Left;
    for (int turned = 0; turned < std::abs(spreads); ++turned)
        m_session.pageDisplay().fullScreenKey(key);
    return true;
}

void FullScreenForm::closeEvent(QCloseEvent* event)
{
    // Hidden, the window closes, as every window does when the program
    // ends. While it reads, only the main window's question ends the
    // program: a close goes back to the main window.
    if (!m_state.pages().FullScreenMode) {
        event->accept();
        return;
    }
    event->ignore();
    m_session.ToggleFullScreen();
}

void FullScreenForm::sessionChanged(Changes changes)
{
    if (changes & Change::Font) {
        for (PageView* page : m_page)
            page->setPageFont(m_state.displayFont().font());
    }
    if (changes & Change::Spread)
        showPages();
    // The window's own background is paper as well as its pages.
    if (changes & Change::Style)
        applyPageTheme(*this, m_state.readingStyle().theme);
    // Never seen on the window itself, but in the window manager's lists.
    if (changes & Change::Caption)
        setWindowTitle(m_state.windowCaption());
    if (changes & Change::FullScreen)
        showReadingWindow();
}

void FullScreenForm::showPages()
{
    const SurfaceState& surface = m_state.display().surface(ReadingWindow::FullScreen);
    // Drawn as they were paginated: the same margin, spacing and alignment.
    for (PageView* page : m_page)
        page->setPageLayout(m_state.pages().PageArray.geometry().layout);
    m_page[0]->setText(surface.left);
    m_page[1]->setText(surface.right);
}

void FullScreenForm::showReadingWindow()
{
    if (!m_state.pages().FullScreenMode) {
        hide();
        return;
    }
    showFullScreen();
    activateWindow();
    m_page[0]->setFocus();
}

} // namespace quillon
