// Tests of the main window with the real engine: opening a book, its layout,
// turning pages with keys, buttons and the slider, the size rules, and
// re-paginating after a burst of size changes.
#include "program/application.h"
#include "platform/qt/center_window.h"
#include "platform/qt/page_view.h"
#include "app/main_window.h"
#include "app/page_slider.h"
#include "app/tool_help.h"
#include "app/toolbar.h"
#include "bookmarks/ui/bookmark_form.h"
#include "index/ui/index_form.h"
#include "platform/help_contexts.h"
#include "platform/qt/wheel_turns.h"
#include "search/ui/find_form.h"
#include "shelf/book_list_form.h"
#include "shelf/move_copy_form.h"
#include "shelf/summary_form.h"

#include "engine/page_layout.h"
#include "engine/pagination.h"
#include "platform/scripted_platform.h"
#include "modal_driver.h"
#include "program_window.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace quillon {
namespace {

// The page number a page shows on its last line, 0 for an empty page.
int shownPageNumber(const PageView* page)
{
    const QString text = page->text();
    if (text.isEmpty())
        return 0;
    return text.section(QLatin1Char('\n'), -1).trimmed().toInt();
}

// The first line of book text on a page (the stored text starts with two
// empty lines, and may carry a line break over from the page before).
QString firstBookLine(const PageView* page)
{
    const QStringList lines = page->text().split(QStringLiteral("\r\n"));
    for (const QString& line : lines) {
        if (!line.isEmpty())
            return line;
    }
    return {};
}

// Counts the paginations that end (and the books that close) in a session.
class PaginationCounter : public SessionObserver {
public:
    explicit PaginationCounter(ReaderSession& session)
        : m_session(session)
    {
        m_session.addObserver(this);
    }
    ~PaginationCounter() override { m_session.removeObserver(this); }
    void sessionChanged(Changes changes) override
    {
        if (changes & Change::Pages)
            ++count;
    }
    int count = 0;

private:
    ReaderSession& m_session;
};

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void sendWheel(QWidget* widget, int deltaY)
{
    const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, deltaY), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Long work lets the window handle its events, as the real pump does.
        m_platform.eventPump.onProcess = [] { QCoreApplication::processEvents(); };
        ASSERT_TRUE(test::startProgram(m_app));
        // The tests say when a size change settles; no test waits for it.
        window().setSizeSettling(BookMain::SizeSettling::OnRequest);
        settleSize();
    }

    // Lets the size events of a resize arrive, then settles the size.
    void settleSize()
    {
        QApplication::processEvents();
        window().settleSizeNow();
    }

    BookMain& window() { return m_app.mainWindow(); }
    qint16 pageCount() { return m_app.pages().PageCount; }
    int left() { return shownPageNumber(window().page(0)); }
    int right() { return shownPageNumber(window().page(1)); }

    // Writes a book of `lines` numbered sentences, one paragraph each.
    QString writeBook(int lines)
    {
        QByteArray bytes;
        for (int i = 1; i <= lines; ++i)
            bytes += "Sentence number " + QByteArray::number(i) + " of the book.\r\n";
        // In the books directory, so opening it offers no move or copy.
        const QString path = m_app.directories().BooksDirectory + QStringLiteral("book%1.txt").arg(lines);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

    // Opens a book that paginates to exactly `pages` pages at the current
    // window size; the number of lines it needs is found by trying.
    QString openBookOfPages(int pages)
    {
        int lines = 1;
        if (!m_app.openBook(writeBook(lines)))
            return {};
        const int perPage = std::max(2, int(m_app.pages().AllowableLines));
        lines = std::max(1, (pages - 1) * (perPage - 1));
        for (int attempt = 0; attempt < 10 * perPage; ++attempt) {
            const QString path = writeBook(lines);
            if (!m_app.openBook(path))
                return {};
            if (pageCount() == pages)
                return path;
            lines += pageCount() < pages ? 1 : -1;
        }
        return {};
    }

    // True once the window is active with the keyboard focus on a page.
    bool focusOnPages()
    {
        return waitFor([&] {
            QWidget* focus = QApplication::focusWidget();
            return window().isActiveWindow() && (focus == window().page(0) || focus == window().page(1));
        });
    }

    void click(int element) { QTest::mouseClick(window().toolbar()->button(element), Qt::LeftButton); }

    QTemporaryDir m_dir;
    ScriptedPlatform m_platform;
    QuillonApp m_app{m_platform.platform(), m_dir.path()};
};

TEST_F(MainWindowTest, OpenBookShowsFirstSpread)
{
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Quillon 4.31"));
    const QString path = openBookOfPages(6);
    ASSERT_FALSE(path.isEmpty());

    EXPECT_EQ(left(), 1);
    EXPECT_EQ(right(), 2);
    EXPECT_EQ(firstBookLine(window().page(0)), QStringLiteral("Sentence number 1 of the book."));
    EXPECT_EQ(window().pageLabel()->text(), QStringLiteral("1 of 6"));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Quillon 4.31 - ") + QFileInfo(path).completeBaseName());
    EXPECT_TRUE(window().pageSlider()->isVisible());
    EXPECT_FALSE(window().turnPage(0)->isVisible());
    EXPECT_TRUE(window().turnPage(1)->isVisible());
    EXPECT_TRUE(window().currentProcessLabel()->text().isEmpty());
    EXPECT_FALSE(QApplication::overrideCursor());

    // Every line of the fullest page shows whole inside the page.
    const qreal lineHeight = pageLineHeight(m_app.displayFont().font());
    for (int i = 0; i < 2; ++i) {
        const PageView* page = window().page(i);
        EXPECT_LE(page->displayLines().size() * lineHeight, page->height()) << "page " << i;
        EXPECT_EQ(page->displayLines().size(), m_app.pages().AllowableLines + 4) << "page " << i;
    }
}

TEST_F(MainWindowTest, UnreadableOrNonTextBookIsNotOpened)
{
    EXPECT_FALSE(m_app.openBook(m_dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(m_app.openBook(m_dir.filePath(QStringLiteral("letter.rtf"))));
    EXPECT_FALSE(m_app.book().BookIsOpen);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Quillon 4.31"));
    EXPECT_TRUE(window().currentProcessLabel()->text().isEmpty());
    EXPECT_FALSE(QApplication::overrideCursor());
}

// Window sizes, including the smallest allowed and an odd width.
TEST_F(MainWindowTest, LayoutFollowsWindowSize)
{
    const QSize sizes[] = {{800, 600}, {367, 234}, {1001, 777}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        window().resize(size);
        QApplication::processEvents();
        const int width = window().centralWidget()->width();
        const int height = window().centralWidget()->height();
        ASSERT_EQ(QSize(width, height), size);
        const int half = (width + 1) / 2;
        const int pageTop = window().toolbar()->height() + window().toolHelp().labelHeight();
        const QLabel* pageLabel = window().pageLabel();
        const int pageBottom = height - pageLabel->height() - BookMain::SliderHeight;

        EXPECT_EQ(window().page(0)->geometry(), QRect(7, pageTop, half - 13, pageBottom - pageTop));
        EXPECT_EQ(window().page(1)->geometry(), QRect(half + 7, pageTop, half - 13, pageBottom - pageTop));
        EXPECT_EQ(window().page(2)->geometry(), window().page(0)->geometry());
        EXPECT_FALSE(window().page(2)->isVisible());

        const QRect slider = window().pageSlider()->geometry();
        EXPECT_EQ(slider.top(), height - BookMain::SliderHeight - 1);
        EXPECT_EQ(slider.left(), window().turnPage(0)->geometry().right() + 1);
        EXPECT_EQ(slider.right() + 1, window().turnPage(1)->geometry().left());
        EXPECT_EQ(window().turnPage(0)->geometry().left(), 0);
        EXPECT_EQ(window().turnPage(1)->geometry().right() + 1, width);

        EXPECT_EQ(pageLabel->geometry().right() + 1, width);
        EXPECT_EQ(pageLabel->geometry().top(), pageBottom);
        EXPECT_EQ(window().gotoLabel(0)->geometry().topLeft(), QPoint(1, pageBottom));
        EXPECT_EQ(window().gotoLabel(1)->geometry().left(), window().gotoLabel(0)->width() + 3);

        const QRect process = window().currentProcessLabel()->geometry();
        EXPECT_EQ(process.width(), half - 13);
        EXPECT_LE(std::abs(process.center().x() - half), 1);
        EXPECT_EQ(process.top(), pageBottom);

        const QRect line = window().centerLine()->geometry();
        EXPECT_EQ(line.center().x(), half);
        EXPECT_EQ(line.top(), pageTop);
        EXPECT_EQ(line.bottom() + 1, pageBottom);

        // The toolbar runs along the top with the tool help row beneath it.
        const QRect toolbar = window().toolbar()->geometry();
        EXPECT_EQ(toolbar, QRect(0, 0, width, window().toolbar()->buttonSize().height()));
        EXPECT_EQ(window().toolbar()->button(OpenElement)->geometry().top(), 0);
        EXPECT_EQ(window().toolbar()->button(OpenElement)->height(), toolbar.height());
        EXPECT_GT(window().toolHelp().labelHeight(), window().fontMetrics().height());
    }
}

struct SizeRow {
    QSize asked;
    QSize result;
};

// A window made smaller than 367 x 234 pixels (5500 x 3500 twips) snaps back
// to that size on the axis that is too small.
TEST_F(MainWindowTest, SizeBelowTheMinimumSnapsBack)
{
    const SizeRow rows[] = {
        {{200, 133}, {367, 234}}, // 3000 x 2000 twips
        {{100, 500}, {367, 500}},
        {{500, 100}, {500, 234}},
        {{366, 233}, {367, 234}},
        {{367, 234}, {367, 234}},
    };
    // The window's own minimum keeps Qt to it; without a window manager that
    // honours it, the size event itself snaps the window back.
    for (bool windowSystemKeepsMinimum : {true, false}) {
        window().setMinimumSize(windowSystemKeepsMinimum ? QSize(367, 234) : QSize(1, 1));
        for (const SizeRow& row : rows) {
            SCOPED_TRACE(testing::Message() << row.asked.width() << "x" << row.asked.height()
                                            << (windowSystemKeepsMinimum ? "" : ", let through"));
            window().resize(row.asked);
            QApplication::processEvents();
            EXPECT_EQ(window().size(), row.result);
            EXPECT_EQ(window().centralWidget()->size(), row.result);
            // The layout is that of the corrected size.
            const int half = (row.result.width() + 1) / 2;
            EXPECT_EQ(window().page(1)->geometry(),
                      QRect(half + 7, window().page(0)->y(), half - 13, window().page(0)->height()));
            EXPECT_EQ(window().pageSlider()->geometry().bottom() + 2, row.result.height());
        }
        window().resize(800, 600);
        QApplication::processEvents();
    }
    window().setMinimumSize(367, 234);
}

// Once the size settles, a window in its normal state stands in the middle
// of the screen.
TEST_F(MainWindowTest, NormalWindowIsCentredOnTheScreen)
{
    const QRect screen = window().screen()->geometry();
    const QSize sizes[] = {{500, 400}, {401, 301}};
    for (const QSize& size : sizes) {
        window().move(3, 4);
        window().resize(size);
        QApplication::processEvents();
        ASSERT_TRUE(window().sizeSettlePending());
        EXPECT_EQ(window().pos(), QPoint(3, 4)); // not while the size changes
        window().settleSizeNow();
        ASSERT_TRUE(waitFor([&] { return window().pos() != QPoint(3, 4); }));
        EXPECT_EQ(window().pos(), centredPosition(screen, window().frameGeometry().size()));
        const QRect frame = window().frameGeometry();
        EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
        EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
    }
}

// Only a window in its normal state is centred after a size change.
TEST(CentringTest, OnlyTheNormalStateIsCentred)
{
    const std::pair<Qt::WindowStates, bool> rows[] = {
        {Qt::WindowNoState, true},
        {Qt::WindowActive, true},
        {Qt::WindowMaximized, false},
        {Qt::WindowMinimized, false},
        {Qt::WindowFullScreen, false},
        {Qt::WindowMaximized | Qt::WindowActive, false},
    };
    for (const auto& [state, centred] : rows)
        EXPECT_EQ(centresAfterSizeChange(state), centred) << int(state);
}

struct CentreRow {
    QRect screen;
    QSize window;
    QPoint corner;
};

TEST(CentringTest, CentredPositionSplitsWhatTheScreenSpares)
{
    const CentreRow rows[] = {
        {{0, 0, 800, 600}, {400, 300}, {200, 150}},
        {{0, 0, 800, 600}, {401, 301}, {199, 149}},
        {{1920, 0, 1280, 1024}, {380, 240}, {1920 + 450, 392}},
        {{0, 0, 800, 600}, {800, 600}, {0, 0}},
    };
    for (const CentreRow& row : rows)
        EXPECT_EQ(centredPosition(row.screen, row.window), row.corner);
}

// A maximised window is laid out for its new size but not moved.
TEST_F(MainWindowTest, MaximisedWindowIsNotCentred)
{
    window().showMaximized();
    ASSERT_TRUE(waitFor([&] { return window().isMaximized(); }));
    QApplication::processEvents();
    const QPoint corner = window().pos();
    const QSize size = window().size();
    ASSERT_TRUE(window().sizeSettlePending());
    window().settleSizeNow();
    QApplication::processEvents();
    EXPECT_FALSE(window().sizeSettlePending());
    EXPECT_EQ(window().pos(), corner);
    EXPECT_EQ(window().page(1)->geometry().right() + 1, (size.width() + 1) / 2 + 7 + (size.width() + 1) / 2 - 13);
}

struct AccessKeyRow {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::optional<Command> command; // none: the key runs nothing
};

// The underlined letter of a caption runs its command with Alt (Alt+A adds
// the book; Alt+I shows the index); String Search has the usual Find key,
// Full Screen its usual key, Contents Ctrl+T and Reading Style Ctrl+R. A
// greyed command does not run.
TEST_F(MainWindowTest, AccessKeysRunTheirCommands)
{
    ASSERT_FALSE(openBookOfPages(5).isEmpty());
    QList<Command> commands;
    QObject::connect(&window(), &BookMain::commandTriggered, &window(),
                     [&](Command command) { commands.append(command); });
    // Full Screen comes last: the main window hides for it.
    const AccessKeyRow rows[] = {
        {Qt::Key_F, Qt::AltModifier, Command::Font},       {Qt::Key_H, Qt::AltModifier, Command::Help},
        {Qt::Key_F, Qt::ControlModifier, Command::Search}, {Qt::Key_A, Qt::AltModifier, Command::Add},
        {Qt::Key_I, Qt::AltModifier, std::nullopt},        {Qt::Key_M, Qt::AltModifier, std::nullopt},
        {Qt::Key_T, Qt::ControlModifier, Command::Contents}, {Qt::Key_R, Qt::ControlModifier, Command::ReadingStyle},
        {Qt::Key_F11, Qt::NoModifier, Command::FullScreen},
    };
    for (const AccessKeyRow& row : rows) {
        SCOPED_TRACE(QKeySequence(row.key | row.modifiers).toString().toStdString());
        commands.clear();
        QTest::keyClick(window().page(1), row.key, row.modifiers);
        // The search, contents and reading style dialogs take all input
        // while they are up.
        m_app.findForm().reject();
        m_app.contentsForm().reject();
        m_app.readingStyleForm().reject();
        // An empty list is checked as empty: Qt compares two empty lists
        // through a null pointer, which the sanitized build reports.
        if (row.command)
            EXPECT_EQ(commands, QList<Command>{*row.command});
        else
            EXPECT_TRUE(commands.isEmpty());
    }
    // Add asked for a title; none given, the book stays off the shelf.
    EXPECT_EQ(m_platform.inputBox.calls.size(), 1);
    EXPECT_FALSE(m_app.book().BookIsListed);
}

// The page keys belong to the main window: typed in another window they
// turn nothing.
TEST_F(MainWindowTest, PageKeysStayInTheMainWindow)
{
    ASSERT_FALSE(openBookOfPages(5).isEmpty());
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(&other, Qt::Key_PageDown);
    EXPECT_EQ(left(), 1);
    other.close();
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(window().toolbar()->button(OpenElement), Qt::Key_PageDown);
    EXPECT_EQ(left(), 3);
}

struct KeyRow {
    int pages;
    int start;
    Qt::Key key;
    int left;
    int right;
};

// Keys reach the window whichever page has the focus; a key that cannot
// turn (or is no navigation key) leaves the spread as it was.
TEST_F(MainWindowTest, KeysTurnSpreads)
{
    const KeyRow rows[] = {
        {5, 1, Qt::Key_PageDown, 3, 4}, {5, 3, Qt::Key_Right, 5, 0}, {5, 5, Qt::Key_Right, 5, 0},
        {5, 5, Qt::Key_PageDown, 5, 0}, {5, 5, Qt::Key_Left, 3, 4},  {5, 3, Qt::Key_PageUp, 1, 2},
        {5, 1, Qt::Key_PageUp, 1, 2},   {5, 1, Qt::Key_Left, 1, 2},  {5, 1, Qt::Key_End, 5, 0},
        {5, 5, Qt::Key_Home, 1, 2},     {6, 1, Qt::Key_End, 5, 6},   {6, 3, Qt::Key_Right, 5, 6},
        {6, 5, Qt::Key_PageDown, 5, 6}, {6, 5, Qt::Key_Home, 1, 2},  {6, 3, Qt::Key_A, 3, 4},
    };
    int openPages = 0;
    int rowNumber = 0;
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << rowNumber);
        if (row.pages != openPages) {
            ASSERT_FALSE(openBookOfPages(row.pages).isEmpty());
            openPages = row.pages;
        }
        m_app.pageDisplay().showSpreadOf(row.start);
        ASSERT_EQ(left(), row.start);
        PageView* focused = window().page(rowNumber++ % 2);
        focused->setFocus();
        QTest::keyClick(focused, row.key);
        EXPECT_EQ(left(), row.left);
        EXPECT_EQ(right(), row.right);
        EXPECT_EQ(window().pageLabel()->text(), QStringLiteral("%1 of %2").arg(row.left).arg(row.pages));
    }
}

TEST_F(MainWindowTest, TurnPageButtonsTurnSpreads)
{
    ASSERT_FALSE(openBookOfPages(5).isEmpty());
    QToolButton* back = window().turnPage(0);
    QToolButton* forward = window().turnPage(1);

    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(left(), 3);
    EXPECT_EQ(right(), 4);
    EXPECT_TRUE(back->isVisible());
    EXPECT_TRUE(forward->isEnabled());

    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(left(), 5);
    EXPECT_EQ(right(), 0);
    EXPECT_FALSE(forward->isVisible());

    QTest::mouseClick(back, Qt::LeftButton);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(left(), 1);
    EXPECT_EQ(right(), 2);
    EXPECT_FALSE(back->isVisible());
    EXPECT_TRUE(back->isEnabled());
}

struct SliderRow {
    int pages;
    int left;
    int right;
};

// Clicks at the slider's far ends show the first and the last spread; a
// move over the far right end names the last page in the GotoLabels.
TEST_F(MainWindowTest, SliderEndsShowFirstAndLastSpread)
{
    const SliderRow rows[] = {{5, 5, 0}, {6, 5, 6}};
    for (const SliderRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.pages << " pages");
        ASSERT_FALSE(openBookOfPages(row.pages).isEmpty());
        PageSlider* slider = window().pageSlider();
        ASSERT_TRUE(slider->isVisible());
        const int middle = slider->height() / 2;
        const QPoint farRight(slider->width() - 1, middle);

        QTest::mouseClick(slider, Qt::LeftButton, {}, farRight);
        EXPECT_EQ(left(), row.left);
        EXPECT_EQ(right(), row.right);
        EXPECT_GT(slider->markerX(), slider->width() / 2);

        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(0, middle));
        EXPECT_EQ(left(), 1);
        EXPECT_EQ(right(), 2);
        EXPECT_LT(slider->markerX(), slider->width() / 2);

        sendMouse(slider, QEvent::MouseMove, farRight, Qt::NoButton, Qt::NoButton);
        EXPECT_TRUE(window().gotoLabel(0)->isVisible());
        EXPECT_TRUE(window().gotoLabel(1)->isVisible());
        EXPECT_EQ(window().gotoLabel(1)->text(), QString::number(row.pages));
        EXPECT_EQ(left(), 1); // moving without a button turns nothing

        sendMouse(window().page(0), QEvent::MouseMove, QPoint(20, 20), Qt::NoButton, Qt::NoButton);
        EXPECT_FALSE(window().gotoLabel(0)->isVisible());
        EXPECT_FALSE(window().gotoLabel(1)->isVisible());
    }
}

// A burst of size changes re-paginates once, after it settles, for the new
// size, and shows the spread that holds the text the reader was at.
TEST_F(MainWindowTest, ResizeBurstRepaginatesOnceAndKeepsPlace)
{
    ASSERT_FALSE(openBookOfPages(6).isEmpty());
    const PaginationCounter paginations(m_app.session());
    const int& repaginations = paginations.count;
    QTest::keyClick(window().page(0), Qt::Key_PageDown);
    ASSERT_EQ(left(), 3);
    const QString place = firstBookLine(window().page(0));
    const qint16 linesBefore = m_app.pages().AllowableLines;

    for (int step = 1; step <= 4; ++step)
        window().resize(800 - 40 * step, 600 - 50 * step);
    QApplication::processEvents();
    EXPECT_EQ(repaginations, 0);
    EXPECT_TRUE(window().page(0)->text().isEmpty());

    ASSERT_TRUE(window().sizeSettlePending());
    window().settleSizeNow();
    ASSERT_TRUE(waitFor([&] { return repaginations > 0 && !m_app.session().longWorkRunning(); }));
    QApplication::processEvents();
    EXPECT_FALSE(window().sizeSettlePending());
    EXPECT_EQ(repaginations, 1);
    EXPECT_LT(m_app.pages().AllowableLines, linesBefore);
    EXPECT_GT(pageCount(), 6);
    const QString shown = window().page(0)->text() + window().page(1)->text();
    EXPECT_TRUE(shown.contains(place)) << place.toStdString() << " not on spread " << left();
    const qreal lineHeight = pageLineHeight(m_app.displayFont().font());
    EXPECT_LE(window().page(0)->displayLines().size() * lineHeight, window().page(0)->height());
    EXPECT_FALSE(QApplication::overrideCursor());
}

// Back at the size the book was paginated for, the spread is shown again
// without paginating.
TEST_F(MainWindowTest, ResizeBackToSameSizeDoesNotRepaginate)
{
    ASSERT_FALSE(openBookOfPages(6).isEmpty());
    const PaginationCounter paginations(m_app.session());
    const int& repaginations = paginations.count;
    m_app.pageDisplay().showSpreadOf(3);

    window().resize(700, 500);
    window().resize(800, 600);
    QApplication::processEvents();
    ASSERT_TRUE(window().sizeSettlePending());
    window().settleSizeNow();
    QApplication::processEvents();
    EXPECT_EQ(repaginations, 0);
    EXPECT_EQ(left(), 3);
    EXPECT_EQ(right(), 4);
    EXPECT_TRUE(window().turnPage(0)->isVisible());
    EXPECT_EQ(window().pageLabel()->text(), QStringLiteral("3 of 6"));
}

// A size the book already had pages for (the window restored or maximised
// again) shows its spread at once, without waiting for the size to settle.
TEST_F(MainWindowTest, SizesWithPagesShowTheirSpreadAtOnce)
{
    ASSERT_FALSE(openBookOfPages(6).isEmpty());
    m_app.pageDisplay().showSpreadOf(3);
    const QString place = firstBookLine(window().page(0));
    window().resize(700, 450);
    settleSize();
    ASSERT_TRUE(waitFor([&] { return !window().page(0)->text().isEmpty(); }));
    const qint16 smallerPages = pageCount();
    ASSERT_GT(smallerPages, 6);

    for (const QSize size : {QSize(800, 600), QSize(700, 450), QSize(800, 600)}) {
        window().resize(size);
        QApplication::processEvents();
        const QString shown = window().page(0)->text() + window().page(1)->text();
        EXPECT_TRUE(shown.contains(place)) << size.width() << ": " << place.toStdString() << " not on spread "
                                           << left();
        EXPECT_EQ(pageCount(), size.width() == 800 ? 6 : smallerPages);
        EXPECT_TRUE(window().turnPage(0)->isVisible());
    }
    EXPECT_EQ(left(), 3);
    EXPECT_EQ(window().pageLabel()->text(), QStringLiteral("3 of 6"));
    EXPECT_FALSE(QApplication::overrideCursor());
}

// "E" enabled, "G" greyed, "D" not reacting with its normal picture, per
// element in the order of ToolbarElements.
QString toolbarLooks(const BookMain& window)
{
    QString result;
    for (int element : ToolbarElements) {
        const bool enabled = window.toolbar()->button(element)->isEnabled();
        const bool normal = window.toolbar()->buttonPicture(element)->look() == QIcon::Normal;
        result += enabled ? (normal ? u'E' : u'?') : (normal ? u'D' : u'G');
    }
    return result;
}

// While a book loads or is paginated again, no toolbar button but Help
// reacts, so a click cannot start other work in the middle; afterwards the
// toolbar is set for the open book.
TEST_F(MainWindowTest, ToolbarStaysStillDuringLoadsAndRepaginations)
{
    QList<Command> commands;
    QObject::connect(&window(), &BookMain::commandTriggered, &window(),
                     [&](Command command) { commands.append(command); });
    QStringList looksDuringWork;
    m_platform.eventPump.onProcess = [&] {
        if (m_app.pages().LoadRunning) {
            looksDuringWork.append(toolbarLooks(window()));
            QTest::mouseClick(window().toolbar()->button(OpenElement), Qt::LeftButton);
        }
        QCoreApplication::processEvents();
    };
    ASSERT_FALSE(openBookOfPages(6).isEmpty());
    ASSERT_FALSE(looksDuringWork.isEmpty());
    for (const QString& looks : std::as_const(looksDuringWork))
        EXPECT_TRUE(looks.first(10).count(u'E') == 0 && looks.endsWith(u'E')) << looks.toStdString();
    EXPECT_TRUE(commands.isEmpty());
    EXPECT_EQ(toolbarLooks(window()), QStringLiteral("EEEGGEEEEEE"));

    // A re-pagination counts as running from its start to the end of its
    // load.
    looksDuringWork.clear();
    m_platform.eventPump.onProcess = [&] {
        if (m_app.pages().LoadRunning) {
            looksDuringWork.append(toolbarLooks(window()));
            QTest::mouseClick(window().toolbar()->button(OpenElement), Qt::LeftButton);
        }
        QCoreApplication::processEvents();
    };
    window().resize(700, 500);
    settleSize();
    ASSERT_TRUE(waitFor([&] { return !looksDuringWork.isEmpty() && !m_app.pages().LoadRunning; }));
    EXPECT_FALSE(window().sizeSettlePending());
    for (const QString& looks : std::as_const(looksDuringWork))
        EXPECT_EQ(looks.first(10).count(u'E'), 0) << looks.toStdString();
    EXPECT_TRUE(commands.isEmpty());
    EXPECT_EQ(toolbarLooks(window()), QStringLiteral("EEEGGEEEEEE"));
    EXPECT_FALSE(QApplication::overrideCursor());
}

// A book that can no longer be read when it is paginated again stays open
// on the pages it had, at the reader's place, with the toolbar of an open
// book and a message that says why.
TEST_F(MainWindowTest, FailedRepaginationKeepsTheBookOnItsPages)
{
    const QString path = openBookOfPages(6);
    ASSERT_FALSE(path.isEmpty());
    m_app.pageDisplay().showSpreadOf(3);
    const QString left = window().page(0)->text();
    ASSERT_TRUE(QFile::remove(path));
    m_platform.messageBox.queueAnswer(MessageAnswer::Ok);
    m_app.session().repaginateKeepingPlace();
    EXPECT_TRUE(m_app.book().BookIsOpen);
    EXPECT_FALSE(m_app.pages().LoadRunning);
    EXPECT_EQ(pageCount(), 6);
    EXPECT_EQ(window().page(0)->text(), left);
    EXPECT_EQ(window().pageLabel()->text(), QStringLiteral("3 of 6"));
    EXPECT_EQ(toolbarLooks(window()), QStringLiteral("EEEGGEEEEEE"));
    EXPECT_TRUE(window().currentProcessLabel()->text().isEmpty());
    ASSERT_EQ(m_platform.messageBox.calls.size(), 1);
    EXPECT_TRUE(m_platform.messageBox.calls[0].text.contains(path));
}

// A size event of the size already laid out changes nothing: the pages
// keep their text and nothing is paginated.
TEST_F(MainWindowTest, SameSizeChangesNothing)
{
    ASSERT_FALSE(openBookOfPages(6).isEmpty());
    const PaginationCounter paginations(m_app.session());
    const int& repaginations = paginations.count;
    m_app.pageDisplay().showSpreadOf(3);
    const QString left = window().page(0)->text();
    QResizeEvent same(window().centralWidget()->size(), window().centralWidget()->size());
    QApplication::sendEvent(window().centralWidget(), &same);
    window().resize(window().size());
    QApplication::processEvents();
    // No size change waits to settle, so nothing is to come.
    EXPECT_FALSE(window().sizeSettlePending());
    EXPECT_EQ(window().page(0)->text(), left);
    EXPECT_EQ(repaginations, 0);
    EXPECT_TRUE(window().turnPage(0)->isVisible());
}

// When the size the window ends at (its maximised size) arrives around the
// load of a book named on the command line.
enum class SizeArrives {
    BeforeTheLoad,
    AtItsFirstPump,   // and settles while the load still runs
    AtEveryPump,      // a new size at each, the last one the final size
    AsPagesGoOnShow,  // the pages cut, the book not yet open; settles then
    AfterTheLoad,
};

class SizeAroundLoadTest : public MainWindowTest, public ::testing::WithParamInterface<SizeArrives> {};

// However the size arrives, the pages end up cut for the page the window
// shows once it has settled: as many as a load at that size makes, the
// spread filling the page.
TEST_P(SizeAroundLoadTest, PagesAreCutForTheSizeTheWindowEndsAt)
{
    const SizeArrives when = GetParam();
    const QSize maximised(1000, 740);
    window().resize(600, 450);
    ASSERT_TRUE(waitFor([&] { return window().centralWidget()->size() == QSize(600, 450); }));
    settleSize();
    // Every load measures its pages, so each takes its event pumps.
    m_app.session().pagination().setPageBreakCacheDirectory(QString());
    test::BookShape shape;
    shape.targetBytes = 400 * 1024;
    const QString path = m_app.directories().BooksDirectory + QStringLiteral("around.txt");
    ASSERT_TRUE(test::writeFile(path, test::generateBook(shape)));

    // The pumps of the load once it has measured the page it cuts for.
    ASSERT_FALSE(m_app.pages().PaginatedPageSize.isValid());
    int loadPumps = 0;
    bool shownPump = false;
    m_platform.eventPump.onProcess = [&] {
        const PageState& pages = m_app.pages();
        if (pages.LoadRunning && pages.PaginatedPageSize.isValid()) {
            ++loadPumps;
            if (when == SizeArrives::AtEveryPump)
                window().resize(maximised - QSize(loadPumps % 7, loadPumps % 5));
            if (loadPumps == 1 && (when == SizeArrives::AtItsFirstPump || when == SizeArrives::AtEveryPump)) {
                if (when == SizeArrives::AtItsFirstPump)
                    window().resize(maximised);
                settleSize();
            }
        } else if (when == SizeArrives::AsPagesGoOnShow && loadPumps > 0 && pages.PageCount > 0
                   && !m_app.book().BookIsOpen && !shownPump) {
            shownPump = true;
            window().resize(maximised);
            settleSize();
        }
        QCoreApplication::processEvents();
    };
    if (when == SizeArrives::BeforeTheLoad) {
        window().resize(maximised);
        ASSERT_TRUE(waitFor([&] { return window().centralWidget()->size() == maximised; }));
        settleSize();
    }
    // As the program opens it: from the event loop, once the window is up.
    bool opened = false;
    QTimer::singleShot(0, &window(), [&] { opened = m_app.openBook(path); });
    ASSERT_TRUE(waitFor([&] { return opened; }, 20000));
    if (when == SizeArrives::AfterTheLoad)
        window().resize(maximised);
    m_platform.eventPump.onProcess = [] { QCoreApplication::processEvents(); };
    EXPECT_GT(loadPumps, 0);
    EXPECT_EQ(shownPump, when == SizeArrives::AsPagesGoOnShow);

    // Settled: no size change, load or re-pagination to come.
    const auto settled = [&] {
        return !m_app.session().longWorkRunning() && !window().page(0)->text().isEmpty()
            && !QApplication::overrideCursor();
    };
    settleSize();
    ASSERT_TRUE(waitFor(settled, 20000));
    // Work the settle or the load left queued runs from the event loop.
    for (int round = 0; round < 3; ++round) {
        QApplication::processEvents();
        ASSERT_TRUE(waitFor(settled, 20000));
    }
    EXPECT_FALSE(window().sizeSettlePending());
    const QSizeF page(window().page(2)->size());
    if (when != SizeArrives::AtEveryPump) {
        EXPECT_EQ(window().centralWidget()->size(), maximised);
    }
    EXPECT_EQ(QSizeF(window().page(0)->size()), page);
    EXPECT_EQ(m_app.pages().PaginatedPageSize, page);
    const qint16 count = pageCount();
    EXPECT_EQ(window().pageLabel()->text(), QStringLiteral("1 of %1").arg(count));
    EXPECT_EQ(window().page(0)->displayLines().size(), m_app.pages().AllowableLines + 4);
    EXPECT_EQ(m_app.pages().AllowableLines,
              std::max<qint16>(1, linesForPage(page.height(), pageLineHeight(m_app.displayFont().font()))));

    // A load at the settled size, nothing arriving during it.
    ASSERT_TRUE(m_app.session().closeBook(CloseQuestion::DontAsk));
    ASSERT_TRUE(m_app.openBook(path));
    EXPECT_EQ(pageCount(), count);
}

std::string arrivalName(const ::testing::TestParamInfo<SizeArrives>& info)
{
    static const char* const names[] = {"BeforeTheLoad", "AtItsFirstPump", "AtEveryPump", "AsPagesGoOnShow",
                                        "AfterTheLoad"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Arrivals, SizeAroundLoadTest,
                         ::testing::Values(SizeArrives::BeforeTheLoad, SizeArrives::AtItsFirstPump,
                                           SizeArrives::AtEveryPump, SizeArrives::AsPagesGoOnShow,
                                           SizeArrives::AfterTheLoad),
                         arrivalName);

} // namespace
} // namespace quillon

namespace quillon {
namespace {

// The keys read the book: the focus is on a page after the start, after
// each load and after each dialog goes, and a click on a toolbar button
// leaves it there.
TEST_F(MainWindowTest, ThePagesKeepTheFocus)
{
    EXPECT_TRUE(focusOnPages()) << "after the start";

    // A book from elsewhere, copied in with the move/copy dialog's key.
    QTemporaryDir outside;
    const QString source = outside.filePath(QStringLiteral("story.txt"));
    ASSERT_TRUE(QFile::copy(writeBook(400), source));
    bool copyChecked = false;
    test::onNextModal([&](QWidget* dialog) {
        auto* form = qobject_cast<MoveCopyForm*>(dialog);
        ASSERT_NE(form, nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(form->option(1)->isChecked(), 2000);
        copyChecked = true;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    ASSERT_TRUE(m_app.openBook(source));
    EXPECT_TRUE(copyChecked);
    EXPECT_TRUE(QFileInfo::exists(source));
    EXPECT_TRUE(QFileInfo::exists(m_app.directories().BooksDirectory + QStringLiteral("story.txt")));
    EXPECT_TRUE(focusOnPages()) << "after the move/copy dialog";

    // On the shelf, from its button.
    m_platform.inputBox.queueAnswer(QStringLiteral("Story"));
    click(AddElement);
    ASSERT_TRUE(m_app.book().BookIsListed);
    EXPECT_TRUE(focusOnPages()) << "after Add";
    const QString listedPath = m_app.book().CurrentBookPath;

    // Alt+O and Enter open the book being read again: it comes up selected.
    test::onNextModal([&](QWidget* dialog) {
        ASSERT_EQ(dialog, &m_app.bookListForm());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    m_app.pageDisplay().showSpreadOf(3);
    QTest::keyClick(window().page(0), Qt::Key_O, Qt::AltModifier);
    EXPECT_FALSE(m_app.bookListForm().isVisible());
    ASSERT_TRUE(m_app.book().BookIsOpen);
    EXPECT_EQ(m_app.book().CurrentBookPath, listedPath);
    EXPECT_TRUE(focusOnPages()) << "after a load from the bookshelf";

    // The summary over the bookshelf, then Cancel.
    bool summaryShown = false;
    test::onNextModal([&](QWidget* dialog) {
        ASSERT_EQ(dialog, &m_app.bookListForm());
        test::onNextModal([&](QWidget* summary) {
            summaryShown = summary == m_app.bookListForm().summaryForm();
            m_app.bookListForm().summaryForm()->okButton()->click();
        });
        m_app.bookListForm().titleButton(BookListForm::SummaryButton)->click();
        m_app.bookListForm().titleButton(BookListForm::CancelButton)->click();
    });
    click(OpenElement);
    EXPECT_TRUE(summaryShown);
    EXPECT_TRUE(focusOnPages()) << "after the bookshelf and the summary";

    // The dialogs that stay up beside the window, each put away again.
    const struct {
        int element;
        QWidget* form;
    } modeless[] = {
        {StringSearchElement, &m_app.findForm()},
        {IndexElement, &m_app.indexForm()},
        {BookmarksElement, &m_app.bookmarkForm()},
    };
    for (const auto& dialog : modeless) {
        SCOPED_TRACE(dialog.element);
        ASSERT_TRUE(window().toolbar()->button(dialog.element)->isEnabled());
        click(dialog.element);
        ASSERT_TRUE(waitFor([&] { return dialog.form->isVisible(); }));
        dialog.form->close();
        ASSERT_TRUE(waitFor([&] { return !dialog.form->isVisible(); }));
        EXPECT_TRUE(focusOnPages());
    }

    // A new font lays the book out anew.
    m_platform.fontDialog.queueAnswer(FontChoice{QStringLiteral("DejaVu Sans"), 14});
    click(FontElement);
    EXPECT_EQ(m_app.displayFont().font().pointSizeF(), 14);
    EXPECT_TRUE(focusOnPages()) << "after the font";

    // And Space reads on.
    m_app.pageDisplay().showSpreadOf(1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(m_app.pages().CurrentPage, 3);
}

struct TurnRow {
    int start;
    Qt::Key key;                 // Key_unknown: the wheel instead
    Qt::KeyboardModifiers modifiers;
    int wheelDelta;              // per step; negative is down
    int wheelSteps;
    int page;                    // the page the key or the wheel is on
    int left;
};

// Space and Shift+Space turn a spread forward and back, and so does a notch
// of the wheel over either page, down forward; a touchpad's small steps add
// up to a notch.
TEST_F(MainWindowTest, SpaceAndTheWheelTurnSpreads)
{
    ASSERT_FALSE(openBookOfPages(5).isEmpty());
    const TurnRow rows[] = {
        {1, Qt::Key_Space, Qt::NoModifier, 0, 0, 0, 3},
        {3, Qt::Key_Space, Qt::NoModifier, 0, 0, 1, 5},
        {5, Qt::Key_Space, Qt::NoModifier, 0, 0, 0, 5},
        {5, Qt::Key_Space, Qt::ShiftModifier, 0, 0, 1, 3},
        {1, Qt::Key_Space, Qt::ShiftModifier, 0, 0, 0, 1},
        {1, Qt::Key_unknown, Qt::NoModifier, -120, 1, 0, 3},
        {3, Qt::Key_unknown, Qt::NoModifier, 120, 1, 1, 1},
        {1, Qt::Key_unknown, Qt::NoModifier, -240, 1, 1, 5},
        {1, Qt::Key_unknown, Qt::NoModifier, -30, 3, 0, 1},
        {1, Qt::Key_unknown, Qt::NoModifier, -30, 1, 1, 3},
        {3, Qt::Key_unknown, Qt::NoModifier, 8, 15, 0, 1},
    };
    int rowNumber = 0;
    for (const TurnRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << rowNumber++);
        m_app.pageDisplay().showSpreadOf(row.start);
        PageView* page = window().page(row.page);
        if (row.key == Qt::Key_unknown) {
            for (int step = 0; step < row.wheelSteps; ++step)
                sendWheel(page, row.wheelDelta);
        } else {
            page->setFocus();
            QTest::keyClick(page, row.key, row.modifiers);
        }
        EXPECT_EQ(left(), row.left);
        EXPECT_EQ(window().pageLabel()->text(), QStringLiteral("%1 of 5").arg(row.left));
    }
}

// F1 in the main window opens the help on reading and turning pages.
TEST_F(MainWindowTest, F1OpensTheTopicOnReading)
{
    ASSERT_TRUE(focusOnPages());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_FALSE(m_platform.helpViewer.calls.isEmpty());
    EXPECT_EQ(m_platform.helpViewer.calls.last().context, std::optional<int>(HelpContext::Reading));
    EXPECT_EQ(HelpContext::Reading, 1);
}

struct WheelRow {
    QList<int> deltas;
    QList<int> turns; // after each delta
};

TEST(WheelTurnsTest, NotchesTurnAndSmallStepsAddUp)
{
    const WheelRow rows[] = {
        {{-120, 120}, {1, -1}},
        {{-360}, {3}},
        {{-40, -40, -40, -40}, {0, 0, 1, 0}},
        {{-100, 30, 100}, {0, 0, -1}}, // the step back starts the count anew
        {{0, -119, -1}, {0, 0, 1}},
        {{-200, -40}, {1, 1}},
    };
    for (const WheelRow& row : rows) {
        WheelTurns wheel;
        QList<int> turns;
        for (int delta : row.deltas)
            turns.append(wheel.add(QPoint(0, delta)));
        EXPECT_EQ(turns, row.turns) << row.deltas.size();
    }
    WheelTurns sideways;
    EXPECT_EQ(sideways.add(QPoint(-480, 0)), 0);
}

} // namespace
} // namespace quillon
