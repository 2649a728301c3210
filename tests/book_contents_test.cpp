// The Contents command: the headings found in a book's text, line by line
// and over whole texts in pieces, their pages across paginations, and the
// unit's life with the open book.
#include "book_generator.h"
#include "contents/book_contents.h"
#include "contents/heading_finder.h"
#include "engine/book_reader.h"
#include "reader_rig.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <iostream>

using namespace quillon;
using namespace quillon::test;

namespace {

struct LineCase {
    const char16_t* line;
    bool heading;
};

// Book text of a page, without the decorations pagination stores around it.
QString bookTextOf(const ReaderRig& rig, qint32 page)
{
    const QString& stored = rig.pages.PageArray.at(page - 1);
    const qsizetype decoration = storedPageText(QString(), rig.pages.SpaceString, page).size();
    return stored.mid(4, stored.size() - decoration);
}

QString wholeBookText(const ReaderRig& rig)
{
    QString text;
    for (qint32 page = 1; page <= rig.pages.PageCount; ++page)
        text += bookTextOf(rig, page);
    return text;
}

QStringList captionsOf(const QList<Heading>& headings)
{
    QStringList captions;
    for (const Heading& heading : headings)
        captions.append(heading.title.isEmpty() ? heading.text
                                                : heading.text + QStringLiteral(" / ") + heading.title);
    return captions;
}

// The text the reader makes of a book's lines: it joins them into
// paragraphs, as its loader does.
QString joinedAsTheReaderDoes(const QString& text)
{
    QString joined;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The break after the last line ends no line of its own.
        if (i + 1 < lines.size() || !lines.at(i).isEmpty())
            joined += pieceForLine(lines.at(i), false);
    }
    return joined;
}

// A book of chapters: a heading and a title line before generated prose.
QByteArray chapteredBook(int chapters, qsizetype chapterBytes)
{
    QByteArray book = "A Generated Tale\r\n\r\n\r\n";
    for (int i = 1; i <= chapters; ++i) {
        BookShape shape;
        shape.seed = i;
        shape.targetBytes = chapterBytes;
        book += "CHAPTER " + QByteArray::number(i) + "\r\nThe Part Numbered " + QByteArray::number(i)
            + "\r\n\r\n" + generateBook(shape) + "\r\n\r\n";
    }
    return book;
}

// The books of a Bible text, each named on a line of its own before its
// first verse.
const char* const KingJamesLike =
    "The Old Testament of the King James Version of the Bible\n\n\n\n"
    "The First Book of Moses:  Called Genesis\n\n\n"
    "1:1 In the beginning God created the heaven and the earth.\n\n"
    "1:2 And the earth was without form, and void.\n\n\n"
    "The Second Book of Moses:  Called Exodus\n\n\n"
    "1:1 Now these are the names of the children of Israel.\n\n"
    "Hosea\n\n\n"
    "1:1 The word of the LORD that came unto Hosea.\n\n"
    "A line that stands alone\n\n"
    "2:1 but is followed by no first verse.\n\n"
    "The Revelation of Saint John the Divine\n\n\n"
    "1:1 The Revelation of Jesus Christ.\n";

} // namespace

TEST(BookContentsTest, TellsHeadingLinesFromProse)
{
    const LineCase cases[] = {
        {u"CHAPTER 12", true},
        {u"Chapter XII.", true},
        {u"BOOK II", true},
        {u"PART THREE", true},
        {u"ACT I", true},
        {u"Chapter 1: The Beginning", true},
        {u"  Chapter 4  ", true},
        {u"Book the First", true},
        {u"CHAPTER TWENTY-ONE", true},
        {u"Chapter iv", true},
        {u"PROLOGUE", true},
        {u"SCENE 2. A room in the castle", true},
        {u"Chapter after chapter he read on.", false},
        {u"Chapter 1 was the longest of them.", false},
        {u"I", false},
        {u"chapter 3", false},
        {u"CHAPTER", false},
        {u"Chapter IIII", false},
        {u"Part of the reason was the rain.", false},
        {u"The First Book of Moses:  Called Genesis", false},
        {u"", false},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(isHeadingLine(QStringView(c.line)), c.heading) << QString::fromUtf16(c.line).toStdString();
}

TEST(BookContentsTest, FindsStandaloneHeadingsWithTheirTitles)
{
    struct TextCase {
        const char* name;
        const char* text;
        QStringList found; // "heading / title"
    };
    const TextCase cases[] = {
        {"heading and title", "CHAPTER 1\nThe Start\n\nText.\n", {"CHAPTER 1 / The Start"}},
        {"title running into prose", "CHAPTER 1\nIt rained.\nIt rained on.\n", {"CHAPTER 1"}},
        {"text right after", "Chapter XII.\nIt was a long and a wet night, and the rain never stopped for once.\n",
         {"Chapter XII."}},
        {"heading after heading", "BOOK II\nCHAPTER 3\n\nText.\n", {"BOOK II", "CHAPTER 3"}},
        {"indented line in prose", "He closed the book and said:\n    CHAPTER IV\nand then no more.\n", {}},
        {"prose after a blank", "Text.\n\nChapter after chapter he read on.\n", {}},
        {"I alone", "Text.\n\nI\n\nText.\n", {}},
        {"at the end", "Text.\n\nTHE END\n\nEPILOGUE", {"EPILOGUE"}},
        {"carriage returns", "Text.\r\rPART THREE\rAt Sea\r\rText.\r", {"PART THREE / At Sea"}},
        {"spaces simplified", "\r\n  ACT   I\r\n  Elsinore  \r\n\r\n", {"ACT I / Elsinore"}},
        {"books of verses", KingJamesLike,
         {"The First Book of Moses: Called Genesis", "The Second Book of Moses: Called Exodus", "Hosea",
          "The Revelation of Saint John the Divine"}},
        {"verses with their book's name",
         "Ge1:1 In the beginning.\nGe1:2 And the earth.\nwaters.\nGe2:1 Thus.\nExo1:1 Now these.\n"
         "SSol1:1 The song.\n1Jn1:1 That which.\nXyz1:1 Unknown.\nRev1:10 I was.\n",
         {"Genesis", "Exodus", "Song of Solomon", "1 John", "Xyz"}},
    };
    // The same whether the lines are as written or joined by the reader.
    for (const TextCase& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(captionsOf(findHeadings(text)), c.found) << c.name;
        EXPECT_EQ(captionsOf(findHeadings(joinedAsTheReaderDoes(text))), c.found) << c.name << " (joined)";
    }
}

// Offsets are those of the heading's first character, and the same however
// the text is cut into pieces, a "\r\n" cut in two included.
TEST(BookContentsTest, FindsTheSameHeadingsInPieces)
{
    const QString text = QStringLiteral("Intro.\r\n\r\n  CHAPTER 1\r\nThe Start\r\n\r\nSome text here.\r\n\r\n"
                                        "Chapter 2\r\n\r\nMore.\r\n\r\nHosea\r\n\r\n1:1 The word.\r\n");
    const QList<Heading> whole = findHeadings(text);
    ASSERT_EQ(whole.size(), 3);
    for (const Heading& heading : whole)
        EXPECT_TRUE(QStringView(text).sliced(heading.bookOffset).startsWith(heading.text))
            << heading.text.toStdString();
    for (qsizetype cut = 0; cut <= text.size(); ++cut) {
        for (qsizetype second = cut; second <= text.size(); second += 7) {
            HeadingFinder finder;
            finder.add(QStringView(text).first(cut));
            finder.add(QStringView(text).sliced(cut, second - cut));
            finder.add(QStringView(text).sliced(second));
            EXPECT_EQ(finder.finish(), whole) << cut << " " << second;
        }
    }
}

// One pass over a 5 MB book; the time is reported, bounded generously.
TEST(BookContentsTest, FindsTheChaptersOfABigBookQuickly)
{
    const QString text = QString::fromUtf8(chapteredBook(250, 20000));
    ASSERT_GT(text.size(), 5'000'000);
    QElapsedTimer timer;
    timer.start();
    const QList<Heading> found = findHeadings(text);
    const qint64 elapsed = timer.elapsed();
    const QString joined = joinedAsTheReaderDoes(text);
    timer.restart();
    const QList<Heading> foundJoined = findHeadings(joined);
    const qint64 elapsedJoined = timer.elapsed();
    std::cout << "Headings of a " << text.size() << " character book found in " << elapsed << " ms, in "
              << elapsedJoined << " ms with its lines joined\n";
    EXPECT_LT(elapsed, 1000);
    EXPECT_LT(elapsedJoined, 1000);
    EXPECT_EQ(captionsOf(foundJoined), captionsOf(found));
    ASSERT_EQ(found.size(), 250);
    EXPECT_EQ(found.last().text, QStringLiteral("CHAPTER 250"));
    EXPECT_EQ(found.last().title, QStringLiteral("The Part Numbered 250"));
}

// The two novels of the shared corpus, where this machine has them, opened
// and paginated as the reader does.
TEST(BookContentsTest, FindsTheChaptersOfTheNovels)
{
    const struct {
        const char* file;
        const char* pattern;
        int chapters;
    } novels[] = {{"persuasion.txt", "Chapter %1", 24}, {"northangerabbey.txt", "CHAPTER %1", 31}};
    int read = 0;
    for (const auto& novel : novels) {
        QFile file(QStringLiteral("/work/shared/corpus/") + QLatin1String(novel.file));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        ++read;
        // A copy is opened: the shared file stays out of the reader's reach.
        ReaderRig rig;
        ASSERT_TRUE(rig.session.openBook(rig.elsewhere(QLatin1String(novel.file), file.readAll()))) << novel.file;
        ASSERT_TRUE(rig.session.runCommand(Command::Contents));
        QStringList expected;
        for (int i = 1; i <= novel.chapters; ++i)
            expected.append(QString::fromLatin1(novel.pattern).arg(i));
        QStringList found;
        qint32 lastPage = 0;
        for (const ContentsEntry& entry : rig.session.contents().state().entries) {
            found.append(entry.caption());
            EXPECT_GT(entry.page, lastPage) << novel.file << " " << entry.heading.toStdString();
            lastPage = entry.page;
        }
        EXPECT_EQ(found, expected) << novel.file;
    }
    if (read == 0)
        GTEST_SKIP() << "the corpus is not on this machine";
}

// The entries keep their book offsets: after a pagination at another width
// each is on the page that now holds its heading, and picking one shows the
// spread with that page.
TEST(BookContentsTest, FindsPagesAgainAfterEveryPagination)
{
    ReaderRig rig;
    ASSERT_TRUE(rig.session.openBook(rig.elsewhere(QStringLiteral("tale.txt"), chapteredBook(6, 3000))));
    BookContents& contents = rig.session.contents();
    // Unasked, nothing is looked for.
    EXPECT_FALSE(contents.state().listed);
    EXPECT_TRUE(rig.session.runCommand(Command::Contents));
    ASSERT_TRUE(contents.state().shown);
    ASSERT_EQ(contents.state().entries.size(), 6);
    EXPECT_EQ(contents.state().entries.at(2).caption(), QStringLiteral("CHAPTER 3: The Part Numbered 3"));

    auto expectPagesHoldHeadings = [&rig, &contents](const char* when) {
        const QString text = wholeBookText(rig);
        for (const ContentsEntry& entry : contents.state().entries) {
            EXPECT_TRUE(QStringView(text).sliced(entry.bookOffset).startsWith(entry.heading)) << when;
            const qint64 start = rig.pagination.bookOffsetOfPage(entry.page);
            EXPECT_GE(entry.bookOffset, start) << when << " " << entry.heading.toStdString();
            EXPECT_LT(entry.bookOffset, start + bookTextOf(rig, entry.page).size()) << when;
        }
    };
    expectPagesHoldHeadings("first pagination");
    const QList<ContentsEntry> before = contents.state().entries;

    rig.view.setMainPageWidth(rig.view.mainPage().width() * 0.5);
    rig.session.ReloadPageArray();
    ASSERT_EQ(contents.state().entries.size(), 6);
    EXPECT_GT(contents.state().entries.last().page, before.last().page);
    EXPECT_EQ(contents.state().entries.last().bookOffset, before.last().bookOffset);
    expectPagesHoldHeadings("narrower pages");

    const ContentsEntry fifth = contents.state().entries.at(4);
    contents.goToEntry(4);
    EXPECT_FALSE(contents.state().shown);
    EXPECT_EQ(rig.pages.CurrentPage, spreadOf(fifth.page).left);

    // The book closes: the list goes with it.
    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
    EXPECT_FALSE(contents.state().listed);
    EXPECT_TRUE(contents.state().entries.isEmpty());
    EXPECT_FALSE(contents.state().shown);
    contents.showDialog();
    EXPECT_FALSE(contents.state().shown);
}

TEST(BookContentsTest, ABookWithoutHeadingsOrWithItsOwnList)
{
    ReaderRig rig;
    BookShape shape;
    shape.targetBytes = 8000;
    ASSERT_TRUE(rig.session.openBook(rig.elsewhere(QStringLiteral("plain.txt"), generateBook(shape))));
    BookContents& contents = rig.session.contents();
    contents.showDialog();
    EXPECT_TRUE(contents.state().shown);
    EXPECT_TRUE(contents.state().listed);
    EXPECT_TRUE(contents.state().entries.isEmpty());
    contents.closeDialog();
    EXPECT_FALSE(contents.state().shown);

    // A list the book brings stands for the headings in its text.
    const qint64 offset = rig.pagination.bookOffsetOfPage(rig.pages.PageCount);
    contents.setEntries(
        {{0, QStringLiteral("Opening"), QString(), 0}, {offset, QStringLiteral("Close"), QString(), 0}});
    contents.showDialog();
    ASSERT_EQ(contents.state().entries.size(), 2);
    EXPECT_EQ(contents.state().entries.at(0).page, 1);
    EXPECT_EQ(contents.state().entries.at(1).page, rig.pages.PageCount);
}
