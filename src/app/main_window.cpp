#include "main_window.h"

#include "center_window.h"
#include "page_slider.h"
#include "page_view.h"
#include "tool_help.h"
#include "toolbar.h"

#include "engine/page_display.h"
#include "engine/pagination.h"
#include "platform/event_pump.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace quillon {

BookMain::BookMain(const PageState& pages, const BookState& book, EventPump& events, QWidget* parent)
    : QMainWindow(parent)
    , m_pages(pages)
    , m_book(book)
    , m_events(events)
{
    m_central = new QWidget(this);
    m_central->setMouseTracking(true);
    setCentralWidget(m_central);
    createToolbar();
    createPages();
    createBottomStrip();
    connectControls();

    setMinimumSize(MinimumWidth, MinimumHeight);
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(ResizeSettleMs);
    connect(&m_resizeTimer, &QTimer::timeout, this, &BookMain::sizeSettled);

    // Keys reach the window before the control that has the focus, so the
    // pages turn wherever the focus is.
    qApp->installEventFilter(this);
}

BookMain::~BookMain()
{
    qApp->removeEventFilter(this);
    m_resizeTimer.stop();
    setBusyCursor(false);
}

void BookMain::createToolbar()
{
    m_toolbar = new Toolbar(m_central);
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
            if (m_display)
                m_display->turnPageClicked(i);
            button->setEnabled(false);
            button->setEnabled(true);
        });
    }
    connect(m_pageSlider, &PageSlider::pressed, this, [this](Qt::MouseButton button, double x, double width) {
        if (m_display)
            m_display->sliderPressed(button, x, width);
    });
    connect(m_pageSlider, &PageSlider::moved, this, [this](Qt::MouseButtons buttons, double x, double width) {
        if (m_display)
            m_display->sliderMoved(buttons, x, width);
    });
    connect(m_pageSlider, &PageSlider::released, this, [this](double x, double width) {
        if (m_display)
            m_display->sliderReleased(x, width);
    });
}

void BookMain::attachEngine(PageDisplay* display, Pagination* pagination)
{
    m_display = display;
    m_pagination = pagination;
}

void BookMain::setCommandHandler(std::function<void(int element)> runCommand)
{
    m_runCommand = std::move(runCommand);
}

void BookMain::setCloseQuestion(std::function<bool()> mayClose)
{
    m_mayClose = std::move(mayClose);
}

void BookMain::setDisplayFont(const QFont& font)
{
    for (PageView* page : m_page)
        page->setPageFont(font);
}

void BookMain::setProductTitle(const QString& productTitle)
{
    m_productTitle = productTitle;
    setWindowTitle(productTitle);
}

void BookMain::setBookCaption(const QString& bookName)
{
    setWindowTitle(bookName.isEmpty() ? m_productTitle : m_productTitle + QStringLiteral(" - ") + bookName);
}

int BookMain::labelHeight() const
{
    return m_pageLabel->fontMetrics().height() + 2;
}

void BookMain::ArrangeMainWindow(bool KeepVisible)
{
    // Moving many controls at once is done with painting held back, so the
    // window never shows a half-finished layout. The window itself stays
    // mapped: hiding a top-level window would lose its maximised state.
    if (!KeepVisible)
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
    if (!KeepVisible)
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
    const bool repaginate = m_book.BookIsOpen && !m_pages.LoadRunning;
    if (repaginate) {
        // The pages no longer fit; they come back once the size settles.
        clearMainPages();
        setPageLabel(QString());
        setTurnPageVisible(0, false);
        setTurnPageVisible(1, false);
    }
    ArrangeMainWindow(false);
    m_resizeTimer.start();
}

void BookMain::sizeSettled()
{
    // Centred once the size has settled, not during a drag of the window's
    // edge, where it would fight the window manager.
    if (centresAfterSizeChange(windowState()))
        CenterWindow(this);
    if (!m_book.BookIsOpen || !m_pagination || !m_display)
        return;
    if (QSizeF(m_page[2]->size()) == m_measuredPageSize && !m_pages.LoadRunning) {
        // Back at the size the book was paginated for: show the spread again.
        m_display->showSpreadOf(m_pages.CurrentPage);
        return;
    }
    setBusyCursor(true);
    m_pagination->repaginateKeepingPlace();
}

bool BookMain::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!m_display || !widget || widget->window() != this)
            break;
        return m_display->mainWindowKey(static_cast<QKeyEvent*>(event)->key());
    }
    case QEvent::MouseMove:
        if (m_display && (watched == m_central || watched == m_page[0] || watched == m_page[1]))
            m_display->pointerLeftSlider();
        break;
    case QEvent::Resize:
        if (watched == m_central)
            sizeChanged(static_cast<QResizeEvent*>(event)->size());
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

QSizeF BookMain::pageSize(ReadingWindow window) const
{
    Q_UNUSED(window); // there is no full-screen window yet
    // The size asked for when a load measures its pages is the size the
    // book is then paginated for.
    m_measuredPageSize = QSizeF(m_page[2]->size());
    return m_measuredPageSize;
}

void BookMain::showPages(ReadingWindow window, const QString& left, const QString& right)
{
    if (window != ReadingWindow::Main)
        return;
    m_page[0]->setText(left);
    m_page[1]->setText(right);
}

void BookMain::clearMainPages()
{
    for (PageView* page : m_page)
        page->setText(QString());
}

QString BookMain::pageText(int pager) const
{
    return (pager == 0 || pager == 1) ? m_page[pager]->text() : QString();
}

void BookMain::selectOnPage(int pager, int start, int length)
{
    if (pager == 0 || pager == 1)
        m_page[pager]->select(start, length);
}

void BookMain::setTurnPageVisible(int index, bool visible)
{
    if (index == 0 || index == 1)
        m_turnPage[index]->setVisible(visible);
}

void BookMain::setSliderVisible(bool visible)
{
    m_pageSlider->setVisible(visible);
}

void BookMain::setPageLabel(const QString& caption)
{
    m_pageLabel->setText(caption);
    placePageLabel();
    // The page label changes whenever a spread is shown, so the slider's
    // marker follows it here.
    m_pageSlider->setPosition(m_pages.CurrentPage, m_pages.PageCount);
}

void BookMain::setPageLabelVisible(bool visible)
{
    m_pageLabel->setVisible(visible);
}

void BookMain::setGotoLabelsVisible(bool visible)
{
    m_gotoLabel[0]->setVisible(visible);
    m_gotoLabel[1]->setVisible(visible);
}

void BookMain::setGotoPage(const QString& caption)
{
    m_gotoLabel[1]->setText(caption);
    m_gotoLabel[1]->resize(m_gotoLabel[1]->sizeHint().width(), m_gotoLabel[1]->height());
}

void BookMain::Button_Click(int Index)
{
    m_toolHelp->hideText();
    if (QWidget* button = m_toolbar->button(Index))
        button->setFocus(Qt::MouseFocusReason);
    if (m_runCommand)
        m_runCommand(Index);
}

void BookMain::ShowButton(int WhichButton)
{
    const QWidget* button = m_toolbar->button(WhichButton);
    if (!button)
        return;
    const QRect place(button->mapTo(m_central, QPoint(0, 0)), button->size());
    m_toolHelp->ShowButton(WhichButton, toolHelpText(WhichButton), place);
}

void BookMain::SetButtonState(int element, bool enable)
{
    m_toolbar->SetButtonState(element, enable);
}

void BookMain::EnableButtons()
{
    if (m_pages.LoadRunning) {
        // A click now would start new work in the middle of the load.
        m_toolbar->disableAllButHelp();
        m_events.processPendingEvents();
        return;
    }
    bool indexSet = false;
    for (const ButtonState& step : enableButtonsSteps(m_book, m_pages)) {
        SetButtonState(step.element, step.enable);
        indexSet = indexSet || step.element == IndexElement;
    }
    // Left as it is, the Index command keeps the state it was last given,
    // even when long work has stopped its button reacting since.
    if (!indexSet)
        SetButtonState(IndexElement, m_toolbar->intendedState(IndexElement));
    if (m_hasBeenShown && isHidden() && !m_pages.FullScreenMode)
        show();
    m_events.processPendingEvents();
}

void BookMain::DisableButtons()
{
    m_toolbar->disableAllButHelp();
    m_events.processPendingEvents();
}

void BookMain::UpdateProcessLabel(const QString& InString)
{
    m_currentProcessLabel->setText(InString);
    m_events.processPendingEvents();
}

void BookMain::disableButtons()
{
    DisableButtons();
}

void BookMain::enableButtons()
{
    EnableButtons();
}

void BookMain::updateProcessLabel(const QString& text)
{
    UpdateProcessLabel(text);
}

void BookMain::closeEvent(QCloseEvent* event)
{
    // A second request while the question is up is the same request.
    if (m_askingToClose) {
        event->ignore();
        return;
    }
    m_askingToClose = true;
    const bool mayClose = !m_mayClose || m_mayClose();
    m_askingToClose = false;
    if (!mayClose) {
        event->ignore();
        return;
    }
    m_resizeTimer.stop();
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
