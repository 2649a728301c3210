// Showing spreads and moving through the book with keys, buttons and slider.
#include "session/page_display.h"
#include "platform/scripted_event_pump.h"
#include "recording_view.h"
#include "session/session_view.h"

#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

// Fixture that wires a PageDisplay to shared page and book state, a scripted event pump and a
// recording view. Members are built in declaration order, so session must follow book, pages and
// events, and view and display must follow session; reordering them would hand over references to
// members not yet constructed.
class PageDisplayTest : public ::testing::Test {
protected:
    // Replaces any earlier pages with texts "page 1" to "page N", marks the book open and shows
    // spread 1, so a test can call it again to reopen at another page count.
    void openBookOf(int pageCount)
    {
        pages.PageArray.clear();
        for (int i = 1; i <= pageCount; ++i)
            pages.PageArray.append(QStringLiteral("page %1").arg(i));
        // PageCount is 16-bit, so the count is narrowed explicitly.
        pages.PageCount = qint16(pageCount);
        book.BookIsOpen = true;
        qint32 first = 1;
        // DisplayPages takes the page by reference and writes back the left page it shows, so it
        // needs a variable rather than a literal.
        display.DisplayPages(first);
    }

    PageState pages;
    BookState book;
    ScriptedEventPump events;
    SessionView session{book, pages, events};
    RecordingView view{session};
    PageDisplay display{pages, book, session, events};
};

} // namespace

TEST_F(PageDisplayTest, SpreadsStartOnOddPages)
{
    openBookOf(6);
    struct Case {
        qint32 asked, shownLeft;
        const char* left;
        const char* right;
    };
    // An even request falls back to the odd page before it (4 becomes 3, 2 becomes 1), and page 0
    // is shown as spread 1.
    const Case cases[] = {{0, 1, "page 1", "page 2"}, {2, 1, "page 1", "page 2"}, {4, 3, "page 3", "page 4"},
                          {5, 5, "page 5", "page 6"}};
    for (const Case& c : cases) {
        qint32 page = c.asked;
        display.DisplayPages(page);
        EXPECT_EQ(page, c.shownLeft) << c.asked;
        EXPECT_EQ(pages.CurrentPage, c.shownLeft) << c.asked;
        EXPECT_EQ(view.left, QString::fromUtf8(c.left)) << c.asked;
        EXPECT_EQ(view.right, QString::fromUtf8(c.right)) << c.asked;
        EXPECT_EQ(view.pageLabel, QStringLiteral("%1 of 6").arg(c.shownLeft));
    }
    // Once the spread is shown the busy flag is clear again, and the event pump was run at least
    // once along the way.
    EXPECT_FALSE(pages.DisplayBusy);
    EXPECT_GT(events.calls, 0);
}

TEST_F(PageDisplayTest, TurnButtonsAndSliderFollowTheSpread)
{
    openBookOf(5);
    // Index 0 is the backward button and index 1 the forward one; on spread 1 of 5 only forward
    // shows.
    EXPECT_FALSE(view.turnVisible[0]);
    EXPECT_TRUE(view.turnVisible[1]);
    EXPECT_TRUE(view.sliderVisible);
    // Two forward turns go 1 to 3 to 5; spread 5 of 5 has no right page, so forward hides.
    display.turnPageClicked(1);
    display.turnPageClicked(1);
    EXPECT_EQ(pages.CurrentPage, 5);
    EXPECT_EQ(view.left, QStringLiteral("page 5"));
    EXPECT_EQ(view.right, QString()); // the last spread of an odd count
    EXPECT_TRUE(view.turnVisible[0]);
    EXPECT_FALSE(view.turnVisible[1]);
    display.turnPageClicked(0);
    EXPECT_EQ(pages.CurrentPage, 3);

    // A book of two pages never shows the slider.
    session.setSliderVisible(false);
    // The slider was hidden just before, so this shows that opening a two-page book does not bring
    // it back.
    openBookOf(2);
    EXPECT_FALSE(view.sliderVisible);
    EXPECT_FALSE(view.turnVisible[1]);
}

// A page beyond the book shows nothing new but is still taken and labelled.
TEST_F(PageDisplayTest, PageBeyondTheBook)
{
    openBookOf(4);
    qint32 page = 9;
    display.DisplayPages(page);
    // The request is kept and labelled even though nothing new is drawn: the left pane still holds
    // page 1 from the opening spread.
    EXPECT_EQ(pages.CurrentPage, 9);
    EXPECT_EQ(view.left, QStringLiteral("page 1"));
    EXPECT_EQ(view.pageLabel, QStringLiteral("9 of 4"));
}

TEST_F(PageDisplayTest, EmptyBookShowsOneOfZero)
{
    book.BookIsOpen = true;
    qint32 page = 1;
    display.DisplayPages(page);
    EXPECT_EQ(view.pageLabel, QStringLiteral("1 of 0"));
    EXPECT_EQ(view.left, QString());
    // End on a book with no pages turns nothing and reports false.
    EXPECT_FALSE(display.mainWindowKey(Qt::Key_End));
}

// Page Up and Page Down turn nothing in the full-screen window.
TEST_F(PageDisplayTest, KeysTurnSpreads)
{
    constexpr ReadingWindow Full = ReadingWindow::FullScreen;
    struct Case {
        int pageCount;
        qint32 from;
        int key;
        qint32 to; // 0: the key changes nothing
        ReadingWindow window = ReadingWindow::Main;
    };
    // Forward keys on the last spread (5 of 6, 3 of 3) and unmapped keys return false; End reaches
    // spread 5 for both 5 and 6 pages. In full screen, Page Up and Page Down are refused while the
    // arrows, Home and End still turn.
    const Case cases[] = {
        {6, 1, Qt::Key_PageDown, 3},       {6, 1, Qt::Key_Right, 3},       {6, 5, Qt::Key_PageDown, 0},
        {3, 1, Qt::Key_PageDown, 3},       {3, 3, Qt::Key_PageDown, 0},    {6, 3, Qt::Key_PageUp, 1},
        {6, 3, Qt::Key_Left, 1},           {6, 1, Qt::Key_Left, 0},        {6, 5, Qt::Key_Home, 1},
        {5, 1, Qt::Key_End, 5},            {6, 1, Qt::Key_End, 5},         {6, 1, Qt::Key_A, 0},
        {6, 1, Qt::Key_PageDown, 0, Full}, {6, 3, Qt::Key_PageUp, 0, Full}, {6, 1, Qt::Key_Right, 3, Full},
        {3, 3, Qt::Key_Right, 0, Full},    {6, 3, Qt::Key_Left, 1, Full},  {6, 5, Qt::Key_Home, 1, Full},
        {5, 1, Qt::Key_End, 5, Full},      {6, 1, Qt::Key_End, 5, Full},
    };
    for (const Case& c : cases) {
        openBookOf(c.pageCount);
        pages.FullScreenMode = c.window == Full;
        qint32 from = c.from;
        display.DisplayPages(from);
        // FullScreenMode is set to match the row, and the handler for that window is called.
        const bool turned = c.window == Full ? display.fullScreenKey(c.key) : display.mainWindowKey(c.key);
        const auto row = testing::Message() << c.pageCount << " " << c.from << " " << c.key << " " << int(c.window);
        EXPECT_EQ(turned, c.to != 0) << row;
        EXPECT_EQ(pages.CurrentPage, c.to != 0 ? c.to : c.from) << row;
    }
    pages.FullScreenMode = false;
    openBookOf(5);
    display.mainWindowKey(Qt::Key_End);
    EXPECT_EQ(view.left, QStringLiteral("page 5"));
    EXPECT_EQ(view.right, QString());
}

TEST_F(PageDisplayTest, KeysWaitForAnOpenIdleBook)
{
    openBookOf(6);
    book.BookIsOpen = false;
    EXPECT_FALSE(display.mainWindowKey(Qt::Key_PageDown));
    book.BookIsOpen = true;
    // Each busy flag is set on its own through a pointer to member and cleared again, so each one
    // alone blocks the key.
    for (auto busy : {&PageState::DisplayBusy, &PageState::LoadRunning}) {
        pages.*busy = true;
        EXPECT_FALSE(display.mainWindowKey(Qt::Key_PageDown));
        pages.*busy = false;
    }
    EXPECT_EQ(pages.CurrentPage, 1);
}

TEST_F(PageDisplayTest, SliderMapsPositionToSpread)
{
    openBookOf(100);
    const double width = 500;
    // The position maps to page as x / width * 100, so 500 of 500 gives 100 and 0 gives 0; exact
    // halves round to the even neighbour.
    EXPECT_EQ(display.sliderPage(width, width), 100);
    EXPECT_EQ(display.sliderPage(0, width), 0);
    EXPECT_EQ(display.sliderPage(2.5 / 100 * width, width), 2);  // 2.5 goes to the even neighbour
    EXPECT_EQ(display.sliderPage(3.5 / 100 * width, width), 4);

    // A left press at the far end asks for page 100, which shows as spread 99 with page 100 on the
    // right; the right button changes nothing.
    display.sliderPressed(Qt::LeftButton, width, width);
    EXPECT_EQ(pages.CurrentPage, 99);
    EXPECT_EQ(view.right, QStringLiteral("page 100"));
    display.sliderPressed(Qt::LeftButton, 0, width);
    EXPECT_EQ(pages.CurrentPage, 1);
    display.sliderPressed(Qt::RightButton, width, width);
    EXPECT_EQ(pages.CurrentPage, 1);

    // Without a button, moving only shows the goto label with the page under the pointer.
    display.sliderMoved(Qt::NoButton, width, width);
    EXPECT_TRUE(view.gotoVisible);
    EXPECT_EQ(view.gotoPage, QStringLiteral("100"));
    EXPECT_EQ(pages.CurrentPage, 1); // moving without a button only points
    display.sliderMoved(Qt::NoButton, 0, width);
    EXPECT_EQ(view.gotoPage, QStringLiteral("100")); // p = 0 leaves the labels
    // Halfway gives page 50, which shows as spread 49.
    display.sliderMoved(Qt::LeftButton, 0.5 * width, width);
    EXPECT_EQ(pages.CurrentPage, 49); // dragging turns pages
    display.pointerLeftSlider();
    EXPECT_FALSE(view.gotoVisible);

    pages.DisplayBusy = true;
    display.sliderReleased(width, width); // release acts even while busy
    EXPECT_EQ(pages.CurrentPage, 99);
}

TEST_F(PageDisplayTest, DisplayTextMarksFirstOccurrenceIgnoringCase)
{
    // Four characters of leading line ends plus "The " put the case-insensitive first match "WORD"
    // at offset 8; pager 1 holds empty text, so nothing is found there.
    session.showPages(ReadingWindow::Main, QStringLiteral("\r\n\r\nThe WORD and the word\r\n\r\n  1"), QString());
    EXPECT_TRUE(display.DisplayText(0, QStringLiteral("word")));
    EXPECT_EQ(view.selectedPager, 0);
    EXPECT_EQ(view.selectedStart, 8);
    EXPECT_EQ(view.selectedLength, 4);
    EXPECT_FALSE(display.DisplayText(1, QStringLiteral("word")));
    EXPECT_FALSE(display.DisplayText(0, QStringLiteral("absent")));
}

// In full-screen reading the spread goes to the full-screen pages and the main
// window's label, slider and buttons are left alone.
TEST_F(PageDisplayTest, FullScreenSpreadLeavesMainWindowAlone)
{
    openBookOf(6);
    pages.FullScreenMode = true;
    session.setPageLabel(QString());
    qint32 page = 3;
    display.DisplayPages(page);
    EXPECT_EQ(view.fullLeft, QStringLiteral("page 3"));
    // The main window's left page keeps its earlier "page 1", and its label stays empty.
    EXPECT_EQ(view.left, QStringLiteral("page 1"));
    EXPECT_EQ(view.pageLabel, QString());
    // "PAGE 1" is found in pager 0, which holds the main window's left page, not the full-screen
    // "page 3".
    EXPECT_TRUE(display.DisplayText(0, QStringLiteral("PAGE 1")));
}
