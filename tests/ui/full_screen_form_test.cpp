// The full-screen window driven through the program: F11 covers the screen
// with two half-screen pages, its keys turn spreads whatever has the focus,
// Escape and a window-manager close come back to the main window at the same
// text, and Enter asks "Quit?".
#include "fullscreen/ui/full_screen_form.h"
#include "platform/qt/page_view.h"
#include "program/application.h"

#include "engine/page_layout.h"
#include "platform/scripted_platform.h"
#include "program_window.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace quillon {
namespace {

// The page texts a window shows at the moment it is shown.
class TextsWhenShown : public QObject {
public:
    explicit TextsWhenShown(FullScreenForm& form)
        : m_form(form)
    {
        m_form.installEventFilter(this);
    }
    ~TextsWhenShown() override { m_form.removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_form && event->type() == QEvent::Show)
            texts.append(m_form.page(0)->text() + m_form.page(1)->text());
        return false;
    }
    QStringList texts;

private:
    FullScreenForm& m_form;
};

class FullScreenFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_platform.eventPump.onProcess = [] { QCoreApplication::processEvents(); };
        ASSERT_TRUE(test::startProgram(m_app));
        ASSERT_TRUE(test::openGeneratedBook(m_app, QStringLiteral("story.txt"), 60000));
        ASSERT_GT(pages().PageCount, 12);
    }

    BookMain& window() { return m_app.mainWindow(); }
    FullScreenForm& form() { return m_app.fullScreenForm(); }
    const PageState& pages() const { return m_app.pages(); }

    // F11 in the main window, and the full-screen window is the active one.
    void enterFullScreen()
    {
        QTest::keyClick(window().page(0), Qt::Key_F11);
        ASSERT_TRUE(pages().FullScreenMode);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }

    // The spread a window shows is the one the session has on display.
    void expectSpreadShown(const std::array<PageView*, 2>& shown)
    {
        const qint32 left = pages().CurrentPage;
        EXPECT_EQ(shown[0]->text(), pages().PageArray.at(left - 1));
        EXPECT_EQ(shown[1]->text(), left < pages().PageCount ? pages().PageArray.at(left) : QString());
    }

    QTemporaryDir m_dir;
    ScriptedPlatform m_platform;
    QuillonApp m_app{m_platform.platform(), m_dir.path()};
};

// Full screen covers the screen that holds the main window, without the
// main window, with pages half the screen each whose every line shows whole.
TEST_F(FullScreenFormTest, F11CoversTheScreenWithTwoHalfPages)
{
    const qint16 mainPages = pages().PageCount;
    TextsWhenShown shown(form());
    enterFullScreen();
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(form().windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form().windowTitle(), window().windowTitle());
    const QRect screen = window().screen()->geometry();
    EXPECT_EQ(form().geometry(), screen);
    const int half = screen.width() / 2;
    EXPECT_EQ(form().page(0)->geometry(), QRect(0, 0, half, screen.height()));
    EXPECT_EQ(form().page(1)->geometry(), QRect(half, 0, half, screen.height()));
    EXPECT_EQ(pages().PaginatedPageSize, QSizeF(half, screen.height()));
    EXPECT_NE(pages().PageCount, mainPages);
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].isEmpty());

    expectSpreadShown({form().page(0), form().page(1)});
    const qreal lineHeight = pageLineHeight(m_app.displayFont().font());
    for (PageView* page : {form().page(0), form().page(1)}) {
        EXPECT_EQ(page->pageFont(), m_app.displayFont().font());
        EXPECT_LE(page->displayLines().size() * lineHeight, page->height());
    }
}

// With a page margin the full-screen pages are cut for the text box the
// margins leave and drawn in it, so the two pages' text is parted by a
// gutter of twice the margin, and every line of each page shows whole.
TEST_F(FullScreenFormTest, MarginsPartTheTwoPagesByAGutter)
{
    ReadingStyle style;
    style.pageMargin = 40;
    style.lineSpacing = 120;
    style.justify = true;
    m_app.session().pages().style = style;
    enterFullScreen();
    const PageGeometry& geometry = pages().PageArray.geometry();
    EXPECT_EQ(geometry.layout, (PageTextLayout{40, 120, true}));
    const int half = window().screen()->geometry().width() / 2;
    EXPECT_EQ(geometry.textWidth(), half - 80);
    const qreal lineHeight = spacedLineHeight(m_app.displayFont().font(), 120);
    for (PageView* page : {form().page(0), form().page(1)}) {
        EXPECT_EQ(page->pageLayout(), geometry.layout);
        EXPECT_EQ(page->displayLines(), layoutPageText(page->text(), geometry.font, geometry.textWidth()));
        EXPECT_LE(page->displayLines().size() * lineHeight, page->height() - 80);
    }
    // Nothing is drawn in the gutter, 40 pixels either side of the middle
    // (a glyph's smoothed edge may touch its outermost pixel).
    QImage image(form().size(), QImage::Format_RGB32);
    form().render(&image);
    const QRgb background = form().page(0)->palette().color(QPalette::Base).rgb();
    int inkInGutter = 0, ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inked = image.pixel(x, y) != background;
            ink += inked;
            inkInGutter += inked && x >= half - 39 && x < half + 39;
        }
    }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(inkInGutter, 0);
}

struct KeyRow {
    qint32 from; // 0: the last spread
    Qt::Key key;
    qint32 to;   // 0: the last spread
    int focus;   // the page that has the focus, -1 none
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

TEST_F(FullScreenFormTest, KeysTurnSpreadsWhateverHasTheFocus)
{
    enterFullScreen();
    const qint32 last = pages().PageCount % 2 == 0 ? pages().PageCount - 1 : pages().PageCount;
    ASSERT_GE(last, 5);
    const KeyRow rows[] = {
        {1, Qt::Key_Right, 3, 0}, {3, Qt::Key_Right, 5, 1},  {5, Qt::Key_Left, 3, -1},   {1, Qt::Key_Left, 1, 0},
        {3, Qt::Key_End, 0, 1},   {0, Qt::Key_Right, 0, 0},  {0, Qt::Key_Home, 1, -1},   {1, Qt::Key_PageDown, 1, 0},
        {3, Qt::Key_PageUp, 3, 1}, {3, Qt::Key_Space, 5, 0}, {5, Qt::Key_Space, 3, -1, Qt::ShiftModifier},
        {0, Qt::Key_Space, 0, 1},  {1, Qt::Key_Space, 1, 1, Qt::ShiftModifier},
    };
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " " << row.key << " " << row.modifiers << " focus "
                                        << row.focus);
        m_app.pageDisplay().showSpreadOf(row.from == 0 ? last : row.from);
        QWidget* target = &form();
        if (row.focus >= 0) {
            target = form().page(row.focus);
            target->setFocus();
        } else {
            form().setFocus();
        }
        QTest::keyClick(target, row.key, row.modifiers);
        EXPECT_EQ(pages().CurrentPage, row.to == 0 ? last : row.to);
        expectSpreadShown({form().page(0), form().page(1)});
    }
    EXPECT_TRUE(pages().FullScreenMode);
}

struct WheelRow {
    int page;  // the page under the pointer
    int delta; // angle delta of each step; negative is down
    int steps;
    qint32 to;
};

// The wheel over either page turns a spread a notch, down forward; the small
// steps of a touchpad add up to a notch, and a step the other way starts
// the count anew.
TEST_F(FullScreenFormTest, TheWheelTurnsSpreads)
{
    enterFullScreen();
    m_app.pageDisplay().showSpreadOf(3);
    const WheelRow rows[] = {
        {0, -120, 1, 5}, {1, 120, 1, 3}, {0, -40, 2, 3}, {1, -40, 1, 5},
        {1, -240, 1, 9}, {0, 60, 1, 9},  {0, -60, 1, 9}, {0, -60, 1, 11},
    };
    for (const WheelRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.delta << " x" << row.steps << " on page " << row.page);
        PageView* page = form().page(row.page);
        for (int step = 0; step < row.steps; ++step) {
            const QPointF pos(page->width() / 2.0, page->height() / 2.0);
            QWheelEvent wheel(pos, page->mapToGlobal(pos), QPoint(), QPoint(0, row.delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(page, &wheel);
        }
        EXPECT_EQ(pages().CurrentPage, row.to);
        expectSpreadShown({form().page(0), form().page(1)});
    }
}

// Escape, whichever page has the focus or none, and a window-manager close
// come back to the main window on the spread it showed; the book stays open
// and nothing is asked.
TEST_F(FullScreenFormTest, EscapeAndAWindowCloseComeBackToTheSameText)
{
    m_app.pageDisplay().showSpreadOf(7);
    const QString left = window().page(0)->text();
    for (int focus : {0, 1, -1, 2}) {
        SCOPED_TRACE(focus);
        enterFullScreen();
        if (focus == 2) {
            EXPECT_FALSE(form().close()); // Alt+F4
        } else {
            QWidget* target = focus < 0 ? static_cast<QWidget*>(&form()) : form().page(focus);
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
        }
        EXPECT_FALSE(pages().FullScreenMode);
        EXPECT_FALSE(form().isVisible());
        EXPECT_TRUE(window().isVisible());
        EXPECT_EQ(pages().CurrentPage, 7);
        EXPECT_EQ(window().page(0)->text(), left);
        EXPECT_TRUE(form().page(0)->text().isEmpty());
    }
    EXPECT_TRUE(m_app.book().BookIsOpen);
    EXPECT_TRUE(m_platform.messageBox.calls.isEmpty());
}

// Enter asks "Quit?": No goes on reading in full screen; Yes closes the
// book, which ends full-screen reading, and ends the program, which closes
// every window.
TEST_F(FullScreenFormTest, EnterAsksToQuit)
{
    QSignalSpy ending(&window(), &BookMain::programEnding);
    enterFullScreen();
    m_platform.messageBox.queueAnswer(MessageAnswer::No);
    QTest::keyClick(form().page(1), Qt::Key_Return);
    ASSERT_EQ(m_platform.messageBox.calls.size(), 1);
    EXPECT_EQ(m_platform.messageBox.calls[0].text, QStringLiteral("Quit?"));
    EXPECT_TRUE(pages().FullScreenMode);
    EXPECT_TRUE(m_app.book().BookIsOpen);
    EXPECT_EQ(ending.count(), 0);

    m_platform.messageBox.queueAnswer(MessageAnswer::Yes);
    m_platform.messageBox.queueAnswer(MessageAnswer::Ok); // the greeting
    form().setFocus();
    QTest::keyClick(&form(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(m_platform.messageBox.calls[1].text, QStringLiteral("Quit?"));
    EXPECT_FALSE(m_app.book().BookIsOpen);
    EXPECT_EQ(ending.count(), 1);
    EXPECT_FALSE(form().isVisible());
    EXPECT_TRUE(form().close());
    EXPECT_EQ(m_platform.unexpectedCalls(), 0);
}

} // namespace
} // namespace quillon
