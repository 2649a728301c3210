// The reading style in the windows: the page theme on the main window's
// pages and slider and on the full-screen window (the design theme leaving
// their palettes alone), and the Reading Style dialog driven by hand.
#include "app/main_window.h"
#include "app/page_slider.h"
#include "fullscreen/ui/full_screen_form.h"
#include "platform/qt/page_view.h"
#include "reader_rig.h"
#include "style/ui/reading_style_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

// Gives a style that differs from a default-built ReadingStyle only in its theme, so each test
// changes one thing and everything else stays at its default.
ReadingStyle themed(PageTheme theme)
{
    ReadingStyle style;
    style.theme = theme;
    return style;
}

// The colour a widget paints at its top left corner.
QColor paintedCorner(QWidget& widget)
{
    // The colour comes from what the widget actually draws into an off-screen grab, so a palette
    // that is set but never used for the background still fails the check.
    return widget.grab().toImage().pixelColor(1, 1);
}

} // namespace

TEST(ReadingStyleFormTest, TheDarkThemeDarkensThePagesAndTheDesignThemeLeavesThePalette)
{
    ReaderRig rig;
    BookMain window(rig.session);
    window.resize(700, 500);
    PageView* page = window.page(0);
    PageSlider* slider = window.pageSlider();
    // Both palettes are taken before any theme is set, so the return to Design can be compared
    // with the untouched originals.
    const QPalette designPage = page->palette();
    const QPalette designSlider = slider->palette();
    // The attribute stays clear while a widget inherits its palette, so seeing it clear again at
    // the end shows Design drops the theme instead of setting its own copy.
    EXPECT_FALSE(page->testAttribute(Qt::WA_SetPalette));

    rig.session.setReadingStyle(themed(PageTheme::Dark));
    // Both pages and the slider are checked, and SCOPED_TRACE names the widget that failed.
    for (QWidget* widget : {static_cast<QWidget*>(page), static_cast<QWidget*>(window.page(1)),
                            static_cast<QWidget*>(slider)}) {
        SCOPED_TRACE(widget->objectName().toStdString());
        // Lightness runs from 0 to 255, so the background must stay below 60 and the text must
        // rise above 180.
        EXPECT_LT(widget->palette().color(QPalette::Base).lightness(), 60);
        EXPECT_GT(widget->palette().color(QPalette::Text).lightness(), 180);
    }
    // A palette change alone need not reach the drawing, so the painted pixel is checked as well.
    EXPECT_LT(paintedCorner(*page).lightness(), 60);
    // A selection shows while another window has the focus too.
    EXPECT_EQ(page->palette().color(QPalette::Inactive, QPalette::Highlight),
              page->palette().color(QPalette::Active, QPalette::Highlight));
    // A highlight equal to Base would make a selection invisible on the dark page.
    EXPECT_NE(page->palette().color(QPalette::Highlight), page->palette().color(QPalette::Base));

    rig.session.setReadingStyle(themed(PageTheme::Design));
    // Whole palettes are compared, so every role and colour group must come back, not just Base.
    EXPECT_EQ(page->palette(), designPage);
    EXPECT_EQ(slider->palette(), designSlider);
    EXPECT_FALSE(page->testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(paintedCorner(*page), designPage.color(QPalette::Base));
}

TEST(ReadingStyleFormTest, TheFullScreenWindowTakesTheThemeToItsEdges)
{
    ReaderRig rig;
    rig.session.setReadingStyle(themed(PageTheme::Sepia));
    FullScreenForm form(rig.session); // made after the change: it starts themed
    // The window, its second page and the painted first page all take the same colour, so no strip
    // of the design colour shows around the pages.
    EXPECT_EQ(form.palette().color(QPalette::Base), QColor(0xf4, 0xec, 0xd8));
    EXPECT_EQ(form.page(1)->palette().color(QPalette::Base), QColor(0xf4, 0xec, 0xd8));
    EXPECT_EQ(paintedCorner(*form.page(0)), QColor(0xf4, 0xec, 0xd8));

    rig.session.setReadingStyle(themed(PageTheme::Design));
    EXPECT_FALSE(form.testAttribute(Qt::WA_SetPalette));
    // A form built fresh under the Design theme gives the reference palette, so the page that was
    // themed must end up as if it never had been.
    EXPECT_EQ(form.page(0)->palette(), FullScreenForm(rig.session).page(0)->palette());
}

TEST(ReadingStyleFormTest, ShowsTheStyleAndOkHandsTheChoiceOver)
{
    ReaderRig rig;
    ReadingStyle start;
    start.theme = PageTheme::Light;
    start.pageMargin = 30;
    rig.session.setReadingStyle(start);
    // The form is built before the command, and the command is expected to show this same form,
    // since it is this form whose exposure is awaited.
    ReadingStyleForm form(rig.session, nullptr);

    ASSERT_TRUE(rig.session.runCommand(Command::ReadingStyle));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Reading Style"));
    EXPECT_EQ(form.themeBox()->currentText(), QStringLiteral("Light"));
    EXPECT_EQ(form.marginBox()->value(), 30);
    // The start style never set spacing, so 100 is what a default ReadingStyle holds.
    EXPECT_EQ(form.spacingBox()->value(), 100);
    EXPECT_FALSE(form.justifyBox()->isChecked());
    EXPECT_FALSE(form.joinedBox()->isChecked());

    // Index 3 has to be the Dark theme, as the expected style below shows.
    form.themeBox()->setCurrentIndex(3);
    // A margin of -1 shows as the word "default" instead of a number.
    form.marginBox()->setValue(-1);
    EXPECT_EQ(form.marginBox()->text(), QStringLiteral("default"));
    form.spacingBox()->setValue(140);
    form.justifyBox()->setChecked(true);
    form.joinedBox()->setChecked(true);
    QTest::mouseClick(form.buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(rig.session.readingStyleSetting().dialogShown());
    // The fields follow the order theme, margin, spacing, justify, paragraph rule.
    const ReadingStyle expected{PageTheme::Dark, -1, 140, true, ParagraphRule::Joined};
    EXPECT_TRUE(rig.session.readingStyle() == expected);
    // The platform fake counts any call it was not told to expect, so zero means OK reached
    // nothing unplanned.
    EXPECT_EQ(rig.platform.unexpectedCalls(), 0);
}

TEST(ReadingStyleFormTest, CancelEscapeAndCloseChangeNothing)
{
    ReaderRig rig;
    ReadingStyleForm form(rig.session, nullptr);
    // Store writes are counted from here, so whatever the rig wrote while it was set up is left
    // out.
    const qsizetype writes = rig.platform.settingsStore.writes.size();
    const std::function<void()> closings[] = {
        [&] { QTest::mouseClick(form.buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton); },
        [&] { QTest::keyClick(&form, Qt::Key_Escape); },
        [&] { form.close(); },
    };
    // Each way of closing gets the same edits, and none of them may reach the session.
    for (const auto& close : closings) {
        rig.session.runCommand(Command::ReadingStyle);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.themeBox()->setCurrentIndex(2);
        form.spacingBox()->setValue(200);
        close();
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(rig.session.readingStyleSetting().dialogShown());
        // isDesign holds only if the theme and spacing typed into the form were thrown away.
        EXPECT_TRUE(rig.session.readingStyle().isDesign());
    }
    // Shown again, it shows the style held, not what was typed before.
    rig.session.runCommand(Command::ReadingStyle);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.themeBox()->currentIndex(), 0);
    EXPECT_EQ(form.spacingBox()->value(), 100);
    // OK on the style held writes nothing.
    QTest::mouseClick(form.buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(rig.platform.settingsStore.writes.size(), writes);
}
