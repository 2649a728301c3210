// The reading style: how the settings' "Reading" group is read (bad values
// quietly standing for the defaults), that nothing is written until the
// reader changes the style, and what a change does with an open book.
#include "library/settings.h"
#include "platform/qt_settings_store.h"
#include "reader_rig.h"
#include "style/page_colours.h"
#include "style/reading_style_store.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

// Counts the style notices the windows get.
struct StyleNotices : SessionObserver {
    explicit StyleNotices(ReaderSession& observed)
        : session(observed)
    {
        session.addObserver(this);
    }
    ~StyleNotices() override { session.removeObserver(this); }
    void sessionChanged(Changes changes) override { count += (changes & Change::Style) ? 1 : 0; }
    ReaderSession& session;
    int count = 0;
};

void preset(MemorySettingsStore& store, QLatin1StringView key, const char* value)
{
    store.preset(SettingsAppName, ReadingStyleSection, key, QString::fromUtf8(value));
}

QList<SettingsCall> readingWrites(const MemorySettingsStore& store)
{
    QList<SettingsCall> writes;
    for (const SettingsCall& call : store.writes) {
        if (call.section == ReadingStyleSection)
            writes.append(call);
    }
    return writes;
}

// The real settings file of the program, in the test's own config folder.
QString settingsFile()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, SettingsAppName, SettingsAppName).fileName();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ReadingStyle darkStyle()
{
    ReadingStyle style;
    style.theme = PageTheme::Dark;
    return style;
}

} // namespace

TEST(ReadingStyleTest, ReadsEachSettingAndFallsBackQuietly)
{
    const struct Case {
        QLatin1StringView key;
        const char* value; // nullptr: not in the store
        ReadingStyle expected;
    } cases[] = {
        {ThemeKey, nullptr, {}},
        {ThemeKey, "dark", {PageTheme::Dark}},
        {ThemeKey, " Sepia ", {PageTheme::Sepia}},
        {ThemeKey, "LIGHT", {PageTheme::Light}},
        {ThemeKey, "design", {}},
        {ThemeKey, "purple", {}},
        {ThemeKey, "", {}},
        {PageMarginKey, "48", {PageTheme::Design, 48}},
        {PageMarginKey, "0", {PageTheme::Design, 0}},
        {PageMarginKey, "200", {PageTheme::Design, 200}},
        {PageMarginKey, "5000", {PageTheme::Design, 200}},
        {PageMarginKey, "-20", {PageTheme::Design, 0}},
        {PageMarginKey, "design", {}},
        {PageMarginKey, "4.5", {}},
        {PageMarginKey, "48px", {}},
        {PageMarginKey, "99999999999999999999", {}},
        {LineSpacingKey, "150", {PageTheme::Design, -1, 150}},
        {LineSpacingKey, "10", {PageTheme::Design, -1, 80}},
        {LineSpacingKey, "1000", {PageTheme::Design, -1, 300}},
        {LineSpacingKey, "wide", {}},
        {JustifyKey, "true", {PageTheme::Design, -1, 100, true}},
        {JustifyKey, "True", {PageTheme::Design, -1, 100, true}},
        {JustifyKey, "1", {PageTheme::Design, -1, 100, true}},
        {JustifyKey, "false", {}},
        {JustifyKey, "maybe", {}},
        {ParagraphsKey, "joined", {PageTheme::Design, -1, 100, false, ParagraphRule::Joined}},
        {ParagraphsKey, "Joined ", {PageTheme::Design, -1, 100, false, ParagraphRule::Joined}},
        {ParagraphsKey, "design", {}},
        {ParagraphsKey, "merged", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key.data()) + "=" + (c.value ? c.value : "(none)"));
        MemorySettingsStore store;
        if (c.value)
            preset(store, c.key, c.value);
        EXPECT_TRUE(readReadingStyle(store) == c.expected);
        EXPECT_TRUE(store.writes.isEmpty());
    }
}

TEST(ReadingStyleTest, AStoredStyleReadsBackAsWritten)
{
    ReadingStyle style;
    style.theme = PageTheme::Sepia;
    style.pageMargin = 48;
    style.lineSpacing = 130;
    style.justify = true;
    style.paragraphs = ParagraphRule::Joined;
    for (const ReadingStyle& written : {style, ReadingStyle{}}) {
        MemorySettingsStore store;
        ASSERT_TRUE(writeReadingStyle(store, written));
        EXPECT_TRUE(readReadingStyle(store) == written);
    }
}

// The session starts with the stored style; a store without the group
// gives the program's own pages and is left without it.
TEST(ReadingStyleTest, TheSessionLoadsTheStoredStyleAndWritesNothing)
{
    ReaderRig rig;
    EXPECT_TRUE(rig.session.readingStyle().isDesign());
    EXPECT_TRUE(readingWrites(rig.platform.settingsStore).isEmpty());

    preset(rig.platform.settingsStore, ThemeKey, "dark");
    preset(rig.platform.settingsStore, PageMarginKey, "48");
    StyleNotices notices(rig.session);
    rig.session.readingStyleSetting().load();
    EXPECT_EQ(rig.session.readingStyle().theme, PageTheme::Dark);
    EXPECT_EQ(rig.session.readingStyle().pageMargin, 48);
    EXPECT_EQ(notices.count, 1);

    // The dialog shown and put away, or OK on the style held, writes nothing.
    EXPECT_TRUE(rig.session.runCommand(Command::ReadingStyle));
    EXPECT_TRUE(rig.session.readingStyleSetting().dialogShown());
    rig.session.readingStyleSetting().closeDialog();
    EXPECT_FALSE(rig.session.readingStyleSetting().dialogShown());
    rig.session.setReadingStyle(rig.session.readingStyle());
    EXPECT_TRUE(readingWrites(rig.platform.settingsStore).isEmpty());
    EXPECT_EQ(rig.platform.unexpectedCalls(), 0);
}

// A change is kept in the group and told to the windows; numbers out of
// their range are brought into it first.
TEST(ReadingStyleTest, AChangeIsWrittenAndTold)
{
    ReaderRig rig;
    StyleNotices notices(rig.session);
    ReadingStyle style = darkStyle();
    style.pageMargin = 900;
    style.lineSpacing = 20;
    rig.session.setReadingStyle(style);
    EXPECT_EQ(rig.session.readingStyle().pageMargin, LargestPageMargin);
    EXPECT_EQ(rig.session.readingStyle().lineSpacing, SmallestLineSpacing);
    EXPECT_EQ(notices.count, 1);
    const MemorySettingsStore& store = rig.platform.settingsStore;
    auto stored = [&](QLatin1StringView key) { return store.value(SettingsAppName, ReadingStyleSection, key); };
    EXPECT_EQ(stored(ThemeKey), QStringLiteral("dark"));
    EXPECT_EQ(stored(PageMarginKey), QStringLiteral("200"));
    EXPECT_EQ(stored(LineSpacingKey), QStringLiteral("80"));
    EXPECT_EQ(stored(JustifyKey), QStringLiteral("false"));
    EXPECT_EQ(stored(ParagraphsKey), QStringLiteral("design"));

    // Back to the program's own margin.
    style.pageMargin = -7;
    rig.session.setReadingStyle(style);
    EXPECT_EQ(rig.session.readingStyle().pageMargin, -1);
    EXPECT_EQ(stored(PageMarginKey), QStringLiteral("design"));
    EXPECT_EQ(notices.count, 2);
}

// A store that refuses the style says so; the style holds all the same.
TEST(ReadingStyleTest, AStyleThatCannotBeKeptStillHolds)
{
    ReaderRig rig;
    rig.platform.settingsStore.writesFail = true;
    rig.platform.messageBox.queueAnswer(MessageAnswer::Ok);
    rig.session.setReadingStyle(darkStyle());
    EXPECT_EQ(rig.session.readingStyle().theme, PageTheme::Dark);
    ASSERT_EQ(rig.platform.messageBox.calls.size(), 1);
    EXPECT_TRUE(rig.platform.messageBox.calls[0].text.startsWith(QStringLiteral("The reading style could not be saved.")));
}

// With a book open, a new layout paginates it again at the reader's place
// (here for a page size changed meanwhile, so that the pages do differ);
// new colours alone do not.
TEST(ReadingStyleTest, ANewLayoutRepaginatesAtTheReadersPlace)
{
    ReaderRig rig;
    const QString firstLine = rig.openLongListedBookAtPage41();
    ASSERT_FALSE(firstLine.isEmpty());
    const qint16 pageCount = rig.pages.PageCount;
    const int notices = rig.view.pagesNotices;

    rig.session.setReadingStyle(darkStyle());
    EXPECT_EQ(rig.view.pagesNotices, notices);
    EXPECT_EQ(rig.pages.CurrentPage, 41);

    rig.view.setMainPageHeight(rig.view.mainPage().height() / 2);
    ReadingStyle wider = darkStyle();
    wider.lineSpacing = 150;
    rig.session.setReadingStyle(wider);
    EXPECT_GT(rig.view.pagesNotices, notices);
    EXPECT_GT(rig.pages.PageCount, pageCount);
    const qint32 left = rig.pages.CurrentPage;
    EXPECT_GT(left, 41);
    const QString spread = rig.pages.PageArray[left - 1] + rig.pages.PageArray.value(left);
    EXPECT_TRUE(spread.contains(firstLine)) << left;
    EXPECT_FALSE(rig.pages.LoadRunning);
    EXPECT_FALSE(rig.session.display().status.busy);
}

// Joined paragraphs give the same text other offsets: the reader's spread
// and a bookmark stay on the text they were on, both ways.
TEST(ReadingStyleTest, AnotherParagraphRuleKeepsThePlaceAndTheBookmarks)
{
    ReaderRig rig;
    QByteArray text;
    for (int i = 0; i < 400; ++i) {
        text += "Paragraph " + QByteArray::number(i) + " starts with a line of a hard-wrapped novel, and\r\n";
        text += "goes on.\r\nIt ends here with its number " + QByteArray::number(i) + " written out.\r\n";
        // Runs of blank lines become one break when joined: the offsets move far.
        text += QByteArray("\r\n").repeated(12);
    }
    ASSERT_TRUE(rig.openListedBook(text, QStringLiteral("Story")));
    qint32 page = 41;
    rig.display.DisplayPages(page);
    // A run of text inside one line, the same under either rule.
    QString marked;
    for (const QString& line : rig.pages.PageArray[40].split(QStringLiteral("\r\n"))) {
        if (marked.isEmpty() && line.size() >= 30)
            marked = line.left(30);
    }
    ASSERT_EQ(marked.size(), 30);
    ASSERT_TRUE(addBookmark(rig.session, rig.platform.inputBox, QStringLiteral("here"), 41,
                            rig.pagination.positionOfPage(41)));

    for (ParagraphRule rule : {ParagraphRule::Joined, ParagraphRule::Design}) {
        ReadingStyle style;
        style.paragraphs = rule;
        rig.session.setReadingStyle(style);
        const qint32 left = rig.pages.CurrentPage;
        const QString spread = rig.pages.PageArray[left - 1] + rig.pages.PageArray.value(left);
        EXPECT_TRUE(spread.contains(marked)) << int(rule) << " left " << left;
        ASSERT_EQ(rig.bookmarks.Bookmarks.size(), 1);
        const qint32 marks = rig.bookmarks.Bookmarks.first().PageNo;
        EXPECT_TRUE(rig.pages.PageArray[marks - 1].contains(marked)
                    || rig.pages.PageArray.value(marks - 2).contains(marked))
            << int(rule) << " bookmark on " << marks;
    }
    EXPECT_EQ(rig.pages.CurrentPage, 41);
}

// While long work runs the style stays as it is.
TEST(ReadingStyleTest, NoChangeWhileALoadRuns)
{
    ReaderRig rig;
    setLoadRunning(rig.session, true);
    rig.session.setReadingStyle(darkStyle());
    rig.session.readingStyleSetting().showDialog();
    EXPECT_TRUE(rig.session.readingStyle().isDesign());
    EXPECT_FALSE(rig.session.readingStyleSetting().dialogShown());
    EXPECT_TRUE(readingWrites(rig.platform.settingsStore).isEmpty());
}

TEST(ReadingStyleTest, ThemesShowTheirSelectionApartFromPageAndText)
{
    EXPECT_FALSE(pageColours(PageTheme::Design));
    for (PageTheme theme : {PageTheme::Light, PageTheme::Sepia, PageTheme::Dark}) {
        SCOPED_TRACE(int(theme));
        const std::optional<PageColours> colours = pageColours(theme);
        ASSERT_TRUE(colours);
        // Lightness apart by a good margin: text on page, selection on
        // page, selected text on selection.
        auto apart = [](const QColor& a, const QColor& b) { return std::abs(a.lightness() - b.lightness()); };
        EXPECT_GT(apart(colours->text, colours->page), 120);
        EXPECT_GT(apart(colours->selection, colours->page), 50);
        EXPECT_GT(apart(colours->selectedText, colours->selection), 90);
    }
    EXPECT_LT(pageColours(PageTheme::Dark)->page.lightness(), 60);
    EXPECT_GT(pageColours(PageTheme::Dark)->text.lightness(), 180);
}

// The real store: the group read from a settings file (a value Qt cannot
// even read as text counts as missing), and a file without the group left
// byte for byte as it was.
TEST(ReadingStyleTest, TheRealStoreReadsTheGroupAndLeavesAFileWithoutIt)
{
    const QString file = settingsFile();
    ASSERT_TRUE(file.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME"))) << file.toStdString();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    const QByteArray designFile = "[Startup]\nFont=DejaVu Sans\nFontSize=10\n";
    const QByteArray styled = designFile + "\n[Reading]\nTheme=dark\nPageMargin=48\nLineSpacing=@Variant(\x01\x02)\n";
    ASSERT_TRUE(test::writeFile(file, styled));
    QtSettingsStore settings;
    ReadingStyle expected = darkStyle();
    expected.pageMargin = 48;
    EXPECT_TRUE(readReadingStyle(settings) == expected);

    ASSERT_TRUE(test::writeFile(file, designFile));
    EXPECT_TRUE(readReadingStyle(settings).isDesign());
    EXPECT_EQ(readAll(file), designFile);
}

// A settings folder that cannot be written names the file; the style
// written later reads back.
TEST(ReadingStyleTest, TheRealStoreReportsAWriteThatCannotReachTheDisk)
{
    const QString folder = QFileInfo(settingsFile()).path();
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).path()));
    ASSERT_TRUE(test::writeFile(folder, "not a directory"));
    QtSettingsStore settings;
    QString error;
    EXPECT_FALSE(writeReadingStyle(settings, darkStyle(), &error));
    EXPECT_TRUE(error.contains(settingsFile())) << error.toStdString();
    EXPECT_EQ(readAll(folder), "not a directory");

    ASSERT_TRUE(QFile::remove(folder));
    EXPECT_TRUE(writeReadingStyle(settings, darkStyle(), &error));
    EXPECT_TRUE(readReadingStyle(settings) == darkStyle());
}
