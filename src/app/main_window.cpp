#include "main_window.h"

#include "platform/help_contexts.h"
#include "platform/qt/center_window.h"
#include "platform/qt/help_key.h"
#include "platform/qt/page_theme.h"
#include "platform/qt/page_view.h"
#include "platform/qt/window_keys.h"
#include "page_slider.h"
#include "tool_help.h"
#include "toolbar.h"

#include "session/reader_session.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace quillon {

BookMain::BookMain(ReaderSession& session, QWidget* parent)
    : QMainWindow(parent)
    , m_session(session)
    , m_state(session)
{
    m_central = new QWidget(this);
    m_central->setMouseTracking(true);
    setCentralWidget(m_central);
    createActions();
    createPageKeys();
    createToolbar();
    createPages();
    createBottomStrip();
    connectControls();
    // F1 in the window opens the help on reading and turning pages.
    setHelpContext(this, HelpContext::Reading);
    // The reading area holds the focus from the start, so the keys read
    // the book rather than press a button.
    m_page[0]->setFocus();

    setMinimumSize(MinimumWidth, MinimumHeight);
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(ResizeSettleMs);
    connect(&m_resizeTimer, &QTimer::timeout, this, &BookMain::sizeSettled);

    // The pointer leaving the slider for the pages or the background hides
    // the "Go to:" labels; the central widget also reports size changes.
    for (QWidget* watched : {m_central, static_cast<QWidget*>(m_page[0]), static_cast<QWidget*>(m_page[1])})
        watched->installEventFilter(this);
    m_session.addObserver(this);
    sessionChanged(Changes::fromInt(~0u));
}

BookMain::~BookMain()
{
    m_session.removeObserver(this);
    m_resizeTimer.stop();
    setBusyCursor(false);
}

void BookMain::createActions()
{
    for (Command command : AllCommands) {
        const CommandRow& row = commandRow(command);
        auto* action = new QAction(commandCaption(command), this);
        action->setObjectName(row.element != NoElement ? QStringLiteral("Action%1").arg(row.element)
                                                       : QStringLiteral("Action") + QLatin1String(row.name));
        action->setShortcut(QKeySequence(QLatin1String(row.keys), QKeySequence::PortableText));
        connect(action, &QAction::triggered, this, [this, command] {
            m_toolHelp->hideText();
            emit commandTriggered(command);
        });
        addAction(action);
        m_actions.append(action);
    }
}

void BookMain::createPageKeys()
{
    // The keys that turn pages work wherever the focus is in this window.
    for (int key : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End})
        addWindowKey(this, QKeySequence(key), [this, key] { m_session.pageDisplay().mainWindowKey(key); });
    // Space and Shift+Space turn a spread as Page Down and Page Up do.
    addWindowKey(this, QKeySequence(Qt::Key_Space),
                 [this] { m_session.pageDisplay().mainWindowKey(Qt::Key_PageDown); });
    addWindowKey(this, QKeySequence(Qt::SHIFT | Qt::Key_Space),
                 [this] { m_session.pageDisplay().mainWindowKey(Qt::Key_PageUp); });
}

bool BookMain::turnByWheel(QObject* watched, QEvent* event)
{
    if (watched != m_page[0] && watched != m_page[1])
        return false;
    const int spreads = m_wheel.add(static_cast<QWheelEvent*>(event)->angleDelta());
    const int key = spreads > 0 ? Qt::Key_PageDown : Qt::Key_PageUp;
    for (int turned = 0; turned < std::abs(spreads); ++turned)
        m_session.pageDisplay().mainWindowKey(key);
    return true;
}

void BookMain::createToolbar()
{
    m_toolbar = new Toolbar(m_actions, m_central);
    m_toolHelp = new ToolHelp(m_central);
    connect(m_toolbar, &Toolbar::buttonClicked, this, &BookMain::Button_Click);
    connect(m_toolbar, &Toolbar::buttonPointedAt, this, &BookMain::ShowButton);
}

void BookMain::createPages()
{
    for (int i = 0; i < 3; ++i) {
        m_page[i] = new PageView(m_central);
        m_page[i]->setObjectName(QStringLiteral("Page%1").arg(i));
        m_page[i]->setMouseTracking(true);
    }
    // The measuring page only stands for the size of a page.
    m_page[2]->setText(QStringLiteral("Hidden"));
    m_page[2]->hide();

    m_centerLine = new QFrame(m_central);
    m_centerLine->setObjectName(QStringLiteral("CenterLine"));
    m_centerLine->setFrameShape(QFrame::VLine);
    m_centerLine->setFrameShadow(QFrame::Sunken);
}

void BookMain::createBottomStrip()
{
    const QStyle::StandardPixmap arrows[2] = {QStyle::SP_ArrowLeft, QStyle::SP_ArrowRight};
    for (int i = 0; i < 2; ++i) {
        m_turnPage[i] = new QToolButton(m_central);
        m_turnPage[i]->setObjectName(QStringLiteral("TurnPage%1").arg(i));
        m_turnPage[i]->setIcon(style()->standardIcon(arrows[i]));
        m_turnPage[i]->setAutoRaise(true);
        m_turnPage[i]->setFocusPolicy(Qt::NoFocus);
        m_turnPage[i]->hide();
    }

    m_pageSlider = new PageSlider(m_central);
    m_pageSlider->setObjectName(QStringLiteral("PageSlider"));
    m_pageSlider->hide();

    m_pageLabel = new QLabel(m_central);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    for (int i = 0; i < 2; ++i) {
        m_gotoLabel[i] = new QLabel(m_central);
        m_gotoLabel[i]->setObjectName(QStringLiteral("GotoLabel%1").arg(i));
        m_gotoLabel[i]->hide();
    }
    m_gotoLabel[0]->setText(QStringLiteral("Go to:"));

    m_currentProcessLabel = new QLabel(m_central);
    m_currentProcessLabel->setObjectName(QStringLiteral("CurrentProcessLabel"));
    m_currentProcessLabel->setAlignment(Qt::AlignCenter);
}

void BookMain::connectControls()
{
    for (int i = 0; i < 2; ++i) {
        QToolButton* button = m_turnPage[i];
        connect(button, &QToolButton::clicked, this, [this, i, button] {
            m_session.pageDisplay().turnPageClicked(i);
            button->setEnabled(false);
            button->setEnabled(true);
        });
    }
    connect(m_pageSlider, &PageSlider::pressed, this, [this](Qt::MouseButton button, double x, double width) {
        m_session.pageDisplay().sliderPressed(button, x, width);
    });
    connect(m_pageSlider, &PageSlider::moved, this, [this](Qt::MouseButtons buttons, double x, double width) {
        m_session.pageDisplay().sliderMoved(buttons, x, width);
    });
    connect(m_pageSlider, &PageSlider::released, this, [this](double x, double width) {
        m_session.pageDisplay().sliderReleased(x, width);
    });
}

int BookMain::labelHeight() const
{
    return m_pageLabel->fontMetrics().height() + 2;
}

void BookMain::ArrangeMainWindow(KeepVisible keepVisible)
{
    // Moving many controls at once is done with painting held back, so the
    // window never shows a half-finished layout. The window itself stays
    // mapped: hiding a top-level window would lose its maximised state.
    if (keepVisible == KeepVisible::No)
        setUpdatesEnabled(false);
    const int width = m_central->width();
    const int height = m_central->height();
    const int rowHeight = labelHeight();

    // Toolbar, with the row for its tool help beneath.
    m_toolbar->setGeometry(0, 0, width, m_toolbar->buttonSize().height());

    // Bottom strip.
    const int sliderTop = height - SliderHeight - EdgeGap;
    const int labelTop = height - SliderHeight - rowHeight;
    m_turnPage[0]->setGeometry(0, sliderTop, TurnPageWidth, SliderHeight);
    m_turnPage[1]->setGeometry(width - TurnPageWidth, sliderTop, TurnPageWidth, SliderHeight);
    m_pageSlider->setGeometry(TurnPageWidth, sliderTop, width - 2 * TurnPageWidth, SliderHeight);
    m_pageLabel->setFixedHeight(rowHeight);
    placePageLabel();
    m_gotoLabel[0]->adjustSize();
    m_gotoLabel[0]->setGeometry(EdgeGap, labelTop, m_gotoLabel[0]->width(), rowHeight);
    m_gotoLabel[1]->setGeometry(m_gotoLabel[0]->width() + GotoLabelGap, labelTop,
                                m_gotoLabel[1]->sizeHint().width(), rowHeight);

    // Reading area.
    const int half = (width + 1) / 2;
    const int pageWidth = std::max(1, half - PageGap);
    const int pageTop = m_toolbar->height() + m_toolHelp->labelHeight();
    const int pageHeight = std::max(1, height - rowHeight - SliderHeight - pageTop);
    m_page[0]->setGeometry(PageMargin, pageTop, pageWidth, pageHeight);
    m_page[1]->setGeometry(half + PageMargin, pageTop, pageWidth, pageHeight);
    m_page[2]->setGeometry(PageMargin, pageTop, pageWidth, pageHeight);

    m_centerLine->setGeometry(half - 1, pageTop, 3, pageHeight);
    m_currentProcessLabel->setGeometry(half - pageWidth / 2, pageTop + pageHeight, pageWidth, rowHeight);

    m_laidOutSize = QSize(width, height);
    m_session.setPageSize(ReadingWindow::Main, QSizeF(m_page[2]->size()));
    if (keepVisible == KeepVisible::No)
        setUpdatesEnabled(true);
}

void BookMain::placePageLabel()
{
    m_pageLabel->adjustSize();
    const int width = m_central->width();
    const int top = m_central->height() - SliderHeight - labelHeight();
    m_pageLabel->move(width - m_pageLabel->width(), top);
}

void BookMain::sizeChanged(const QSize& size)
{
    if (isMinimized())
        return;
    if (width() < MinimumWidth || height() < MinimumHeight) {
        // Without a window manager that keeps to the minimum, the window
        // snaps back. The new size is asked for once this size event is
        // over, so its own size event arrives and lays the window out.
        QMetaObject::invokeMethod(this, [this] {
            resize(this->size().expandedTo(QSize(MinimumWidth, MinimumHeight)));
        }, Qt::QueuedConnection);
        return;
    }
    if (size == m_laidOutSize)
        return;
    ArrangeMainWindow(KeepVisible::No);
    m_settlePending = true;
    if (m_settling == SizeSettling::AfterQuiet)
        m_resizeTimer.start();
    // A size the book has pages for (the window maximised or restored again,
    // shown again after full screen) shows them at once. At any other size
    // the pages no longer fit; they come back once the size settles.
    if (!m_state.mainPagesAtHand()) {
        m_session.pageSizeChanging();
        return;
    }
    // Not from within this size event: showing pages lets pending events
    // through, and the window's layout may be in the middle of moving its
    // widgets.
    QTimer::singleShot(0, this, [this] {
        if (m_state.mainPagesAtHand())
            m_session.pageSizeSettled();
    });
}

void BookMain::setSizeSettling(SizeSettling settling)
{
    m_settling = settling;
    if (settling == SizeSettling::OnRequest)
        m_resizeTimer.stop();
    else if (m_settlePending)
        m_resizeTimer.start();
}

void BookMain::settleSizeNow()
{
    if (!m_settlePending)
        return;
    m_resizeTimer.stop();
    sizeSettled();
}

void BookMain::sizeSettled()
{
    // Cleared first: settling lets events through, and a size change among
    // them waits to settle again.
    m_settlePending = false;
    // Centred once the size has settled, not during a drag of the window's
    // edge, where it would fight the window manager.
    if (centresAfterSizeChange(windowState()))
        CenterWindow(this);
    m_session.pageSizeSettled();
}

bool BookMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_central && event->type() == QEvent::Resize)
        sizeChanged(static_cast<QResizeEvent*>(event)->size());
    else if (event->type() == QEvent::MouseMove)
        m_session.pageDisplay().pointerLeftSlider();
    else if (event->type() == QEvent::MouseButtonPress && offerSelectionToIndex(watched, event))
        return true;
    else if (event->type() == QEvent::Wheel && turnByWheel(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

bool BookMain::offerSelectionToIndex(QObject* watched, QEvent* event)
{
    PageView* page = nullptr;
    for (PageView* shown : {m_page[0], m_page[1]}) {
        if (watched == shown)
            page = shown;
    }
    if (!page || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !page->hasSelection()
        || !m_session.bookIndex().available())
        return false;
    // The press is used up by the question; afterwards the page takes
    // clicks as usual again.
    const QString selected = page->selectedText();
    page->clearSelection();
    m_session.bookIndex().offerWordFromPage(selected);
    return true;
}

void BookMain::Button_Click(int Index)
{
    m_toolHelp->hideText();
    ToolbarButton* button = m_toolbar->button(Index);
    if (!button)
        return;
    // The button takes no focus: the keys stay with the reading area.
    button->action()->trigger();
}

void BookMain::ShowButton(int WhichButton)
{
    const QWidget* button = m_toolbar->button(WhichButton);
    if (!button)
        return;
    const QRect place(button->mapTo(m_central, QPoint(0, 0)), button->size());
    m_toolHelp->ShowButton(WhichButton, toolHelpText(WhichButton), place);
}

void BookMain::sessionChanged(Changes changes)
{
    if (changes & Change::Spread)
        showPages();
    if (changes & Change::Selection)
        showSelection();
    if (changes & Change::Navigation)
        showNavigation();
    if (changes & Change::Status)
        m_currentProcessLabel->setText(m_state.display().status.processLabel);
    if (changes & Change::Busy)
        setBusyCursor(m_state.display().status.busy);
    if (changes & Change::Caption)
        setWindowTitle(m_state.windowCaption());
    if (changes & Change::Font) {
        for (PageView* page : m_page)
            page->setPageFont(m_state.displayFont().font());
    }
    if (changes & Change::Style)
        showPageTheme();
    if (changes & Change::Commands)
        showCommands();
    if (changes & Change::FullScreen)
        showReadingWindow();
}

void BookMain::showPageTheme()
{
    const PageTheme theme = m_state.readingStyle().theme;
    for (PageView* page : m_page)
        applyPageTheme(*page, theme);
    applyPageTheme(*m_pageSlider, theme);
}

void BookMain::showReadingWindow()
{
    // The main window is hidden while the full-screen window reads.
    if (m_state.pages().FullScreenMode) {
        hide();
    } else if (m_hasBeenShown) {
        show();
        activateWindow();
    }
}

void BookMain::showPages()
{
    const SurfaceState& surface = m_state.display().surface(ReadingWindow::Main);
    // Drawn as they were paginated: the same margin, spacing and alignment.
    for (PageView* page : m_page)
        page->setPageLayout(m_state.pages().PageArray.geometry().layout);
    m_page[0]->setText(surface.left);
    m_page[1]->setText(surface.right);
}

void BookMain::showSelection()
{
    const PageSelection& selection = m_state.display().surface(ReadingWindow::Main).selection;
    if (selection.pager == 0 || selection.pager == 1)
        m_page[selection.pager]->select(selection.start, selection.length);
}

void BookMain::showNavigation()
{
    const NavigationState& navigation = m_state.display().surface(ReadingWindow::Main).navigation;
    for (int i = 0; i < 2; ++i)
        m_turnPage[i]->setVisible(navigation.turnPageVisible[i]);
    m_pageSlider->setVisible(navigation.sliderVisible);
    if (m_pageLabel->text() != navigation.pageLabel) {
        m_pageLabel->setText(navigation.pageLabel);
        placePageLabel();
    }
    m_pageLabel->setVisible(navigation.pageLabelVisible);
    // The slider's marker follows the spread on display.
    m_pageSlider->setPosition(m_state.pages().CurrentPage, m_state.pages().PageCount);
    m_gotoLabel[0]->setVisible(navigation.gotoLabelsVisible);
    m_gotoLabel[1]->setVisible(navigation.gotoLabelsVisible);
    if (m_gotoLabel[1]->text() != navigation.gotoPage) {
        m_gotoLabel[1]->setText(navigation.gotoPage);
        m_gotoLabel[1]->resize(m_gotoLabel[1]->sizeHint().width(), m_gotoLabel[1]->height());
    }
}

void BookMain::showCommands()
{
    const CommandState& commands = m_state.commands();
    for (Command command : AllCommands)
        action(command)->setEnabled(commands.isReacting(command));
    m_toolbar->showCommandState(commands);
    if (m_hasBeenShown && isHidden() && !m_state.pages().FullScreenMode)
        show();
}

void BookMain::closeEvent(QCloseEvent* event)
{
    // A second request while the question is up is the same request.
    if (m_askingToClose) {
        event->ignore();
        return;
    }
    m_askingToClose = true;
    const bool mayClose = m_session.mayEndProgram();
    m_askingToClose = false;
    if (!mayClose) {
        event->ignore();
        return;
    }
    m_resizeTimer.stop();
    m_settlePending = false;
    m_toolHelp->ToolTimer().stop();
    event->accept();
    emit programEnding();
}

void BookMain::showEvent(QShowEvent* event)
{
    m_hasBeenShown = true;
    QMainWindow::showEvent(event);
}

void BookMain::setBusyCursor(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace quillon
