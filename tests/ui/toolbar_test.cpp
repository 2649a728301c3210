// Tests of the main window's toolbar: its buttons, captions, pictures and
// tool help texts, the enabled and greyed states for each state of the
// program, the still toolbar of long work, clicks on buttons and pictures,
// and the tool help cycle driven tick by tick.
#include "app/main_window.h"
#include "app/tool_help.h"
#include "app/toolbar.h"

#include "platform/help_contexts.h"
#include "platform/qt/help_key.h"
#include "platform/scripted_platform.h"
#include "reader_rig.h"
#include "session/reader_session.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <ostream>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quillon {

namespace {

struct EntryRow {
    int element;
    const char* caption;
    const char* toolHelp;
};

const EntryRow Entries[] = {
    {0, "&Open", " View The Reading List "},
    {1, "&Close", " Close Current Book "},
    {2, "&Add", " Add This Book To Your Reading List "},
    {3, "Mark", " Bookmarks "},
    {4, "&Index", " Show The Index "},
    {5, "&Font", " Change The Display Font "},
    {6, "&About", " Brindle Software Information "},
    {7, "&Exit", " Exit Program "},
    {8, "", " Full Screen "},
    {11, "&Index", " String Search "},
    {12, "&Help", " Help "},
};

TEST(ToolbarEntries, CaptionsAndToolHelpTextsAreExact)
{
    for (const EntryRow& row : Entries) {
        SCOPED_TRACE(testing::Message() << "element " << row.element);
        EXPECT_TRUE(isToolbarElement(row.element));
        EXPECT_EQ(buttonCaption(row.element), QString::fromLatin1(row.caption));
        EXPECT_EQ(toolHelpText(row.element), QString::fromLatin1(row.toolHelp));
    }
    for (int missing : {-1, 9, 10, 13})
        EXPECT_FALSE(isToolbarElement(missing)) << missing;
}

TEST(ToolbarEntries, ElementNumbersRoundTrip)
{
    const int elements[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12};
    ASSERT_EQ(ToolbarCommands.size(), std::size(elements));
    for (std::size_t i = 0; i < ToolbarCommands.size(); ++i) {
        EXPECT_EQ(toolbarElement(ToolbarCommands[i]), elements[i]);
        EXPECT_EQ(commandOfElement(elements[i]), ToolbarCommands[i]);
    }
    for (int missing : {-1, 9, 10, 13})
        EXPECT_FALSE(commandOfElement(missing).has_value()) << missing;
}

// Every picture is compiled in at both sizes, and its greyed look differs
// from its normal one.
TEST(ToolbarEntries, EveryElementHasItsPictures)
{
    for (int element : ToolbarElements) {
        SCOPED_TRACE(testing::Message() << "element " << element);
        const QIcon icon = buttonIcon(element);
        ASSERT_FALSE(icon.isNull());
        EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
        // A screen of twice the density gets the 64-pixel picture, not a
        // blown-up copy of the 32-pixel one.
        const QImage dense = icon.pixmap(QSize(32, 32), 2.0).toImage();
        EXPECT_EQ(dense.size(), QSize(64, 64));
        const QImage scaledUp = icon.pixmap(QSize(32, 32), 1.0).toImage().scaled(64, 64);
        EXPECT_NE(dense.convertToFormat(QImage::Format_ARGB32), scaledUp.convertToFormat(QImage::Format_ARGB32));
        const QImage normal = EnabledPicture(element, QSize(32, 32)).toImage();
        const QImage greyed = DisabledPicture(element, QSize(32, 32)).toImage();
        EXPECT_EQ(normal.size(), QSize(32, 32));
        EXPECT_NE(normal, greyed);
    }
    // No two commands share a picture.
    for (int a : ToolbarElements) {
        for (int b : ToolbarElements) {
            if (a < b) {
                EXPECT_NE(EnabledPicture(a, {32, 32}).toImage(), EnabledPicture(b, {32, 32}).toImage())
                    << a << " and " << b;
            }
        }
    }
}

class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&m_window, &BookMain::commandTriggered, &m_window,
                         [this](Command command) { m_commands.append(toolbarElement(command)); });
        m_window.resize(800, 600);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    Toolbar& toolbar() { return *m_window.toolbar(); }
    ToolHelp& toolHelp() { return m_window.toolHelp(); }
    QLabel* label() { return toolHelp().ToolHelpLabel(); }

    void setBook(bool open, bool listed, bool indexLoaded, qint16 pageCount)
    {
        test::setBookFlags(m_session, {open, listed, indexLoaded, pageCount});
    }

    // "E" for enabled with its picture, "G" for greyed, "D" for disabled
    // with its normal picture, in the order of ToolbarElements.
    QString looks()
    {
        QString result;
        for (int element : ToolbarElements) {
            const QWidget* button = toolbar().button(element);
            const ButtonPicture* picture = toolbar().buttonPicture(element);
            if (button->isEnabled() && picture->isEnabled() && picture->look() == QIcon::Normal)
                result += u'E';
            else if (!button->isEnabled() && picture->look() == QIcon::Disabled)
                result += u'G';
            else if (!button->isEnabled() && picture->look() == QIcon::Normal)
                result += u'D';
            else
                result += u'?';
        }
        return result;
    }

    void SetButtonState(int element, bool enable)
    {
        m_session.view().SetButtonState(*commandOfElement(element), enable);
    }
    void EnableButtons() { m_session.view().EnableButtons(); }
    void DisableButtons() { m_session.view().DisableButtons(); }

    QTemporaryDir m_dir;
    ScriptedPlatform m_platform;
    ScriptedEventPump& m_events = m_platform.eventPump;
    ReaderSession m_session{m_platform.platform(), m_dir.path()};
    BookMain m_window{m_session};
    QList<int> m_commands;
};

struct StateRow {
    const char* name;
    bool open, listed, indexLoaded;
    qint16 pageCount;
    const char* looks; // elements 0 1 2 3 4 5 6 7 8 11 12
};

// The toolbar in its three states; Help is always enabled.
TEST_F(ToolbarTest, EnableButtonsSetsTheThreeStates)
{
    const StateRow rows[] = {
        {"no book", false, false, false, 0, "EGGGGEEEEGGE"},
        {"open and listed", true, true, true, 6, "EEGEEEEEEEEE"},
        {"open and listed, no index", true, true, false, 6, "EEGEGEEEEEEE"},
        {"open and listed, two pages", true, true, false, 2, "EEGGGEEEEEEE"},
        {"open, not listed", true, false, false, 6, "EEEGGEEEEEEE"},
        {"no book again", false, false, false, 0, "EGGGGEEEEGGE"},
    };
    for (const StateRow& row : rows) {
        SCOPED_TRACE(row.name);
        setBook(row.open, row.listed, row.indexLoaded, row.pageCount);
        const int pumped = m_events.calls;
        EnableButtons();
        QString expected = QString::fromLatin1(row.looks);
        expected.remove(8, 1); // the table has a column per element 0 to 8, 11, 12
        EXPECT_EQ(looks(), expected);
        EXPECT_GT(m_events.calls, pumped);
    }
}

// With the index loaded but too few pages, Index keeps the state it was
// given last, even when long work had stopped its button in between.
TEST_F(ToolbarTest, IndexLeftAsItWasKeepsItsLastState)
{
    for (bool lastState : {true, false}) {
        SCOPED_TRACE(lastState);
        setBook(true, true, true, 2);
        SetButtonState(IndexElement, lastState);
        DisableButtons();
        EnableButtons();
        EXPECT_EQ(toolbar().button(IndexElement)->isEnabled(), lastState);
        EXPECT_EQ(toolbar().buttonPicture(IndexElement)->look(), lastState ? QIcon::Normal : QIcon::Disabled);
    }
}

// Long work stops every button but Help without changing any picture.
TEST_F(ToolbarTest, DisableButtonsKeepsTheLookButStopsTheButtons)
{
    setBook(true, false, false, 6);
    EnableButtons();
    const QString before = looks();
    ASSERT_EQ(before, QStringLiteral("EEEGGEEEEEE"));
    const int pumped = m_events.calls;
    DisableButtons();
    EXPECT_EQ(looks(), QStringLiteral("DDDGGDDDDDE"));
    EXPECT_GT(m_events.calls, pumped);

    EnableButtons();
    EXPECT_EQ(looks(), before);
}

// While a load runs, EnableButtons leaves the toolbar still, so a click
// cannot start new work in the middle of the load.
TEST_F(ToolbarTest, EnableButtonsDuringALoadLeavesTheToolbarStill)
{
    setBook(false, false, false, 0);
    EnableButtons();
    test::setLoadRunning(m_session, true);
    DisableButtons();
    EnableButtons();
    EXPECT_EQ(looks(), QStringLiteral("DGGGGDDDGGE"));
    QTest::mouseClick(toolbar().button(OpenElement), Qt::LeftButton);
    EXPECT_TRUE(m_commands.isEmpty());

    test::setLoadRunning(m_session, false);
    EnableButtons();
    EXPECT_EQ(looks(), QStringLiteral("EGGGGEEEGGE"));
}

struct ClickRow {
    int element;
    bool enabled;
    bool onPicture;
};

// A click on an enabled button or its picture runs its command once, and
// leaves the focus where it was; on a greyed one it does nothing.
TEST_F(ToolbarTest, ClicksOnButtonsAndPicturesRunTheirCommand)
{
    setBook(false, false, false, 0);
    EnableButtons();
    const ClickRow rows[] = {
        {OpenElement, true, false},  {OpenElement, true, true},   {FontElement, true, true},
        {ExitElement, true, false},  {HelpElement, true, true},   {CloseElement, false, false},
        {CloseElement, false, true}, {StringSearchElement, false, true},
    };
    for (const ClickRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "element " << row.element << (row.onPicture ? " picture" : " button"));
        m_commands.clear();
        QWidget* target = row.onPicture ? static_cast<QWidget*>(toolbar().buttonPicture(row.element))
                                        : toolbar().button(row.element);
        QTest::mouseClick(target, Qt::LeftButton);
        // An empty list is checked as empty: Qt compares two empty lists
        // through a null pointer, which the sanitized build reports.
        if (row.enabled)
            EXPECT_EQ(m_commands, QList<int>{row.element});
        else
            EXPECT_TRUE(m_commands.isEmpty());
        // The focus stays with the pages, so Space reads on rather than
        // pressing the button again.
        EXPECT_FALSE(toolbar().button(row.element)->hasFocus());
        EXPECT_EQ(toolbar().button(row.element)->focusPolicy(), Qt::NoFocus);
    }
}

// SetButtonState in the session draws the look and sets both parts.
TEST_F(ToolbarTest, SetButtonStateDrawsTheLookAndSetsBothParts)
{
    for (int element : ToolbarElements) {
        for (bool enable : {false, true}) {
            SetButtonState(element, enable);
            const ButtonPicture* picture = toolbar().buttonPicture(element);
            EXPECT_EQ(toolbar().button(element)->isEnabled(), enable) << element;
            EXPECT_EQ(picture->isEnabled(), enable) << element;
            const QImage expected = (enable ? EnabledPicture(element, picture->size())
                                            : DisabledPicture(element, picture->size())).toImage();
            EXPECT_EQ(picture->picture().toImage(), expected) << element;
        }
    }
}

TEST_F(ToolbarTest, ButtonsStandInARowAlongTheTop)
{
    int left = 0;
    for (int element : ToolbarElements) {
        const QWidget* button = toolbar().button(element);
        EXPECT_EQ(button->geometry().topLeft(), QPoint(left, 0)) << element;
        EXPECT_EQ(button->size(), toolbar().buttonSize());
        const QRect picture = toolbar().buttonPicture(element)->geometry();
        EXPECT_EQ(picture.size(), QSize(Toolbar::PictureSize, Toolbar::PictureSize));
        EXPECT_TRUE(button->rect().contains(picture)) << element;
        left += button->width();
    }
    EXPECT_EQ(toolbar().mapTo(&m_window, QPoint(0, 0)), QPoint(0, 0));
}

// Each button carries the help topic of its command's row, which is the
// main window's reading topic for every command.
TEST_F(ToolbarTest, ButtonsCarryTheHelpTopicOfTheirRow)
{
    for (Command command : ToolbarCommands) {
        const CommandRow& row = commandRow(command);
        SCOPED_TRACE(testing::Message() << "element " << int(row.element));
        const ToolbarButton* button = toolbar().button(row.element);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->command(), row.command);
        EXPECT_EQ(helpContextOf(button), row.helpContext);
        EXPECT_EQ(helpContextOf(button), HelpContext::Reading);
    }
}

// The mouse over a button, or its picture, shows that button's tool help
// under it at the first tick.
TEST_F(ToolbarTest, PointingAtAButtonShowsItsToolHelpUnderIt)
{
    setBook(false, false, false, 0);
    EnableButtons();
    for (int element : {OpenElement, AboutElement, HelpElement}) {
        SCOPED_TRACE(element);
        QTest::mouseMove(toolbar().buttonPicture(element), QPoint(5, 5));
        QWidget* button = toolbar().button(element);
        EXPECT_EQ(toolHelp().lastButton(), element);
        EXPECT_TRUE(toolHelp().ToolTimer().isActive());
        EXPECT_EQ(toolHelp().ToolTimer().interval(), 200);
        EXPECT_EQ(label()->text(), toolHelpText(element));
        const QPoint under = button->mapTo(m_window.centralWidget(), QPoint(0, button->height()));
        EXPECT_EQ(label()->geometry().top(), under.y());
        if (label()->geometry().right() < m_window.centralWidget()->width() - 1) {
            EXPECT_EQ(label()->geometry().left(), under.x());
        }
        toolHelp().tick();
        EXPECT_TRUE(label()->isVisible());
        for (int i = 0; i < 5; ++i)
            toolHelp().tick();
        EXPECT_FALSE(label()->isVisible());
        EXPECT_FALSE(toolHelp().ToolTimer().isActive());
    }
}

// A greyed button shows no tool help: it takes no mouse events.
TEST_F(ToolbarTest, GreyedButtonShowsNoToolHelp)
{
    setBook(false, false, false, 0);
    EnableButtons();
    QTest::mouseMove(toolbar().button(CloseElement), QPoint(10, 10));
    EXPECT_FALSE(toolHelp().ToolTimer().isActive());
    EXPECT_EQ(toolHelp().lastButton(), -1);
}

struct CycleRow {
    const char* name;
    // "S<n>" points at element n (ShowButton), "T" is one tick of ToolTimer.
    const char* script;
    // After each step: "1" when the tool help is visible, "0" when not.
    const char* visible;
    int shownFor;
};

TEST_F(ToolbarTest, ToolHelpCycleCountsSixTicks)
{
    const CycleRow rows[] = {
        {"mouse stays", "S0 T T T T T T", "0111110", OpenElement},
        {"same button does not restart", "S0 T S0 T S0 T T T T", "011111110", OpenElement},
        {"another button restarts", "S0 T T S5 T T T T T T", "0111111110", FontElement},
        {"same button after the end", "S0 T T T T T T S0 T", "011111001", OpenElement},
    };
    for (const CycleRow& row : rows) {
        SCOPED_TRACE(row.name);
        while (toolHelp().cycleRunning())
            toolHelp().tick();
        QString visible;
        for (const QString& step : QString::fromLatin1(row.script).split(u' ')) {
            if (step.startsWith(u'S'))
                m_window.ShowButton(step.mid(1).toInt());
            else
                toolHelp().tick();
            visible += label()->isVisible() ? u'1' : u'0';
        }
        EXPECT_EQ(visible, QString::fromLatin1(row.visible));
        EXPECT_EQ(label()->text(), toolHelpText(row.shownFor));
    }
}

// A click hides the tool help for the rest of the cycle.
TEST_F(ToolbarTest, ClickHidesToolHelp)
{
    setBook(false, false, false, 0);
    EnableButtons();
    for (int ticksBeforeClick : {0, 1, 3}) {
        SCOPED_TRACE(ticksBeforeClick);
        while (toolHelp().cycleRunning())
            toolHelp().tick();
        m_window.ShowButton(FontElement);
        for (int i = 0; i < ticksBeforeClick; ++i)
            toolHelp().tick();
        m_window.Button_Click(FontElement);
        EXPECT_FALSE(label()->isVisible());
        for (int i = ticksBeforeClick; i < 6; ++i) {
            toolHelp().tick();
            EXPECT_FALSE(label()->isVisible()) << "tick " << i + 1;
        }
    }
}

// The real timer: shown about 200 ms after pointing, gone a second later.
TEST_F(ToolbarTest, ToolHelpFollowsTheTimer)
{
    m_window.ShowButton(OpenElement);
    EXPECT_FALSE(label()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return label()->isVisible(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !label()->isVisible(); }, 3000));
    EXPECT_FALSE(toolHelp().ToolTimer().isActive());
}

} // namespace
} // namespace quillon
