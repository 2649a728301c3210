// The Font, Help and About commands: when a chosen font is a change, what
// a change does with and without a book, the caption of a book, the help
// topics and the About text.
#include "library/settings.h"
#include "reader_rig.h"
#include "session/font_and_help.h"
#include "test_support.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

TEST(FontAndHelpTest, WhenAChosenFontIsAChange)
{
    // The family Qt actually shows for "MS Sans Serif" here; picking it while the stored font is
    // "MS Sans Serif" is not a change.
    const QString substitute = QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family();
    // Only a new size or a new face with a usable name and size counts. 9.75 and 9.750000001 are
    // stored alike, so they are equal; an empty name, a size of 0.4 and NaN are each refused as no
    // change.
    const struct {
        const char* name;
        FontChoice current;
        FontChoice chosen;
        bool changes;
    } cases[] = {
        {"the same font", {"DejaVu Serif", 12}, {"DejaVu Serif", 12}, false},
        {"another size", {"DejaVu Serif", 12}, {"DejaVu Serif", 14}, true},
        {"another face", {"DejaVu Serif", 12}, {"DejaVu Sans Mono", 12}, true},
        {"the face the stored default is shown in", {"MS Sans Serif", 12}, {substitute, 12}, false},
        {"a size the files store alike", {"DejaVu Serif", 9.75}, {"DejaVu Serif", 9.750000001}, false},
        {"no name", {"DejaVu Serif", 12}, {"", 14}, false},
        {"a size that rounds to nothing", {"DejaVu Serif", 12}, {"DejaVu Serif", 0.4}, false},
        {"a size that is no number", {"DejaVu Serif", 12}, {"DejaVu Serif", std::nan("")}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fontChoiceChanges(c.current, c.chosen), c.changes) << c.name;
}

TEST(FontAndHelpTest, TheCaptionOfABook)
{
    const struct {
        const char* title;
        const char* path;
        const char* caption;
    } cases[] = {
        {"/home/reader/books/moby.dick.txt", "/home/reader/books/moby.dick.txt", "moby.dick"},
        {"C:\\books\\tale.txt", "C:\\books\\tale.txt", "tale"},
        {"/books/noextension", "/books/noextension", "noextension"},
        {"Mr. Smith\\Jones", "/books/smith.txt", "Mr. Smith\\Jones"},
    };
    // When title and path are the same, the caption is the last name without its last extension:
    // "moby.dick.txt" gives "moby.dick". A title that is not the path is shown as it stands,
    // backslash and dots included.
    for (const auto& c : cases)
        EXPECT_EQ(captionTitle(QString::fromUtf8(c.title), QString::fromUtf8(c.path)), QString::fromUtf8(c.caption));
}

TEST(FontAndHelpTest, TheAboutBox)
{
    // The rig's fake platform records each message box, so the About text can be read back line by
    // line.
    ReaderRig rig;
    rig.session.ShowAbout();
    ASSERT_EQ(rig.platform.messageBox.calls.size(), 1);
    const ShownMessage& about = rig.platform.messageBox.calls[0];
    EXPECT_EQ(about.title, QStringLiteral("Quillon"));
    EXPECT_EQ(about.buttons, MessageButtons::Ok);
    EXPECT_EQ(about.helpContext, 4);
    EXPECT_FALSE(about.text.contains(u'\n'));
    // Lines are split on carriage returns only; the check above ensures no line feed is present.
    const QStringList lines = about.text.split(u'\r');
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[0], QStringLiteral("Thank you for your purchase of"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Quillon 4.31")));
    EXPECT_EQ(lines[3], QStringLiteral("Please feel free to contact us at any time with"));
    EXPECT_EQ(lines[4], QStringLiteral("new orders, suggestions or bug reports."));
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("e-mail:  ")));
    // The continuation line is indented by exactly 12 spaces: at least 12 and not 13.
    EXPECT_TRUE(lines[7].startsWith(QString(12, u' ')) && !lines[7].startsWith(QString(13, u' ')));
    // One web address: the one the greeting and the package give.
    EXPECT_EQ(lines[10], QStringLiteral("visit:     https://www.quillon-reader.org/"));
    // mid(11) drops "visit:" and its five spaces, leaving the address; the greeting must end with
    // that same address.
    EXPECT_TRUE(greetingText().endsWith(lines[10].mid(11)));
    EXPECT_EQ(lines[12], QStringLiteral("or"));
    EXPECT_TRUE(lines[14].startsWith(QStringLiteral("s-mail:  ")));
    EXPECT_TRUE(lines[16].startsWith(QString(11, u' ')) && !lines[16].startsWith(QString(12, u' ')));
    for (const int empty : {2, 5, 9, 11, 13})
        EXPECT_TRUE(lines[empty].isEmpty()) << empty;
}

TEST(FontAndHelpTest, HelpOpensTheHelpFileAtItsTopOrATopic)
{
    ReaderRig rig;
    const QString helpFile = rig.directories.HelpFilePath;
    rig.session.ShowHelp();
    // Topic 0, like ShowHelp, opens the file at its top with no topic; 22 opens topic 22.
    rig.session.showHelpTopic(22);
    rig.session.showHelpTopic(0);
    EXPECT_EQ(rig.platform.helpViewer.calls,
              (QList<HelpRequest>{{helpFile, std::nullopt}, {helpFile, 22}, {helpFile, std::nullopt}}));
}

// Without a book, a new font becomes the program's default; a dialog
// closed without a change stores nothing.
TEST(FontAndHelpTest, ANewFontWithoutABookIsTheDefault)
{
    ReaderRig rig;
    const qsizetype writes = rig.platform.settingsStore.writes.size();
    // A cancelled dialog must leave the count of stored settings where it was.
    rig.platform.fontDialog.queueCancel();
    rig.session.ChangeUserFont();
    EXPECT_EQ(rig.platform.settingsStore.writes.size(), writes);

    rig.platform.fontDialog.queueAnswer({QStringLiteral("DejaVu Serif"), 14});
    rig.session.ChangeUserFont();
    EXPECT_EQ(rig.font.name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(rig.font.size, 14);
    EXPECT_EQ(rig.platform.settingsStore.read(SettingsAppName, SettingsSection, FontKey, QString()),
              QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(rig.platform.settingsStore.read(SettingsAppName, SettingsSection, FontSizeKey, QString()),
              QStringLiteral("14"));
    // The second dialog call was offered DejaVu Sans 10, so the earlier cancel changed nothing.
    EXPECT_EQ(rig.platform.fontDialog.calls.value(1), (FontChoice{QStringLiteral("DejaVu Sans"), 10}));
}

// With a book open, a new font paginates it again and the reader stays on
// the spread that holds the text they were reading; the same font does
// nothing.
TEST(FontAndHelpTest, ANewFontKeepsTheReadersPlace)
{
    ReaderRig rig;
    // Opens a long listed book at page 41 and returns its first line, the text the reader must
    // still see after repagination.
    const QString firstLine = rig.openLongListedBookAtPage41();
    ASSERT_FALSE(firstLine.isEmpty());
    const int notices = rig.view.pagesNotices;
    const qsizetype writes = rig.platform.settingsStore.writes.size();

    // Answering with the current font does not repaginate, so the count of page notices stays the
    // same.
    rig.platform.fontDialog.queueAnswer({rig.font.name, rig.font.size});
    rig.session.ChangeUserFont();
    EXPECT_EQ(rig.view.pagesNotices, notices);

    rig.platform.fontDialog.queueAnswer({QStringLiteral("DejaVu Serif"), 13});
    rig.session.ChangeUserFont();
    EXPECT_GT(rig.view.pagesNotices, notices);
    const qint32 left = rig.pages.CurrentPage;
    // CurrentPage counts from 1, so index left - 1 is the left page and left the right one;
    // value() gives an empty string when the book ends on a left page.
    const QString spread = rig.pages.PageArray[left - 1] + rig.pages.PageArray.value(left);
    EXPECT_TRUE(spread.contains(firstLine)) << left;
    // With a book open the new font belongs to the book, so no default is stored.
    EXPECT_EQ(rig.platform.settingsStore.writes.size(), writes); // the book keeps the font
}
