// The book index: index lines and their pages, the commands of the index
// dialog, and the index across re-paginations, closing and reopening.
#include "index/book_index.h"
#include "index/index_entry.h"
#include "library/preference_file.h"
#include "reader_rig.h"
#include "test_support.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

QStringList messageTexts(const ScriptedMessageBox& box)
{
    QStringList texts;
    for (const ShownMessage& message : box.calls)
        texts.append(message.text);
    return texts;
}

// A listed book whose pages are given: the index reads nothing but the
// page texts, so each test lays out the pages it needs.
class BookIndexTest : public ::testing::Test {
protected:
    BookIndexTest()
    {
        QByteArray text;
        for (int i = 0; i < 300; ++i)
            text += "A line of the story that fills a few spreads.\r\n";
        EXPECT_TRUE(rig.openListedBook(text, QStringLiteral("Story")));
    }

    void setPages(const QStringList& texts)
    {
        rig.pages.PageArray = texts;
        rig.pages.PageCount = qint16(texts.size());
    }
    // count pages of filler, with the given page numbers (1-based) holding
    // the given text.
    void setPages(int count, const QList<std::pair<int, QString>>& holding)
    {
        QStringList texts;
        for (int page = 1; page <= count; ++page)
            texts.append(QStringLiteral("\r\n\r\nNothing much on page %1 here.").arg(page));
        for (const auto& [page, text] : holding)
            texts[page - 1] += QLatin1Char(' ') + text;
        setPages(texts);
    }
    QByteArray preferenceBytes() const
    {
        return readBytes(PreferenceFilePath(rig.directories, rig.shelfState.ShelfTable[0].PreferenceFile));
    }

    ReaderRig rig;
    BookIndex& index = rig.session.bookIndex();
    IndexState& state = rig.index;
    ScriptedMessageBox& messages = rig.platform.messageBox;
};

} // namespace

TEST(IndexEntryTest, LinesWithRunsOfPages)
{
    const struct {
        QList<qint32> pages;
        const char* line;
    } cases[] = {
        {{3}, "whale - 3"},
        {{3, 7, 8, 9, 12}, "whale - 3, 7-9, 12"},
        {{5, 6}, "whale - 5-6"},
        {{5, 6, 9}, "whale - 5-6, 9"},
        {{1, 2, 3, 4}, "whale - 1-4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(indexLine(QStringLiteral("whale"), c.pages), QString::fromUtf8(c.line));
}

// The word of a line ends at the " - " before its pages, so a word keeps its
// own hyphens; the "Go to:" pages are the first page of each run.
TEST(IndexEntryTest, WordsAndPagesReadBackFromALine)
{
    const struct {
        const char* line;
        const char* word;
        QList<qint32> goTo;
    } cases[] = {
        {"Sea - 2-4, 9, 11", "Sea", {2, 9, 11}},
        {"x-ray - 3, 5", "x-ray", {3, 5}},
        {"well-known - 7-8", "well-known", {7}},
        {"word - ", "word", {}},
        {"  spaced  - 4, junk, 6", "spaced", {4, 6}},
        {"old-style", "old", {}},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(indexEntryWord(line), QString::fromUtf8(c.word)) << c.line;
        EXPECT_EQ(goToPages(line), c.goTo) << c.line;
    }
    EXPECT_FALSE(indexEntryWord(QStringLiteral("no hyphen")));
}

TEST(IndexEntryTest, WordsTakenFromAPageSelection)
{
    const struct {
        const char* selection;
        const char* word;
    } cases[] = {
        {"\"word,\"", "word"},
        {"  (caf\xC3\xA9). ", "caf\xC3\xA9"},
        {"12:30,", "12:30"},
        {"well-known!", "well-known"},
        {"\xE2\x80\x9C\xD0\xBA\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0\xE2\x80\x9D", "\xD0\xBA\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0"},
        {"...!?", ""},
        {"   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(indexWordFromSelection(QString::fromUtf8(c.selection)), QString::fromUtf8(c.word)) << c.selection;
}

TEST_F(BookIndexTest, AWordListsItsPagesWithCaseIgnoredAndInsideWords)
{
    setPages(12, {{2, "the sea"}, {3, "SEA"}, {4, "Sea"}, {9, "open sea."}, {11, "Seattle"}});
    index.BackGroundAddAWord(QStringLiteral("  Sea "));
    EXPECT_EQ(state.IndexList, QStringList{QStringLiteral("Sea - 2-4, 9, 11")});
    index.selectEntry(0);
    EXPECT_EQ(state.PageList, QList<qint32>({2, 9, 11}));
    EXPECT_TRUE(messages.calls.isEmpty());
}

TEST_F(BookIndexTest, LinesStaySortedWhateverTheirCase)
{
    setPages(4, {{1, "whale Ahab anchor"}, {2, "x-ray"}});
    for (const char* word : {"whale", "x-ray", "Ahab", "anchor"})
        index.BackGroundAddAWord(QString::fromUtf8(word));
    EXPECT_EQ(state.IndexList,
              QStringList({"Ahab - 1", "anchor - 1", "whale - 1", "x-ray - 2"}));
}

TEST_F(BookIndexTest, AWordNoPageHoldsIsReportedAndNotAdded)
{
    setPages(4, {});
    index.BackGroundAddAWord(QStringLiteral("kraken"));
    EXPECT_TRUE(state.IndexList.isEmpty());
    EXPECT_EQ(messageTexts(messages), QStringList{"'kraken' is not found in the current book."});
}

TEST_F(BookIndexTest, AListedWordIsReplacedOnlyWhenTheReaderAgrees)
{
    setPages(6, {{2, "sea"}, {5, "sea"}});
    index.BackGroundAddAWord(QStringLiteral("sea"));
    setPages(6, {{1, "sea"}});

    messages.queueAnswer(MessageAnswer::No);
    index.BackGroundAddAWord(QStringLiteral("SEA"));
    EXPECT_EQ(state.IndexList, QStringList{QStringLiteral("sea - 2, 5")});

    messages.queueAnswer(MessageAnswer::Yes);
    index.BackGroundAddAWord(QStringLiteral("SEA"));
    EXPECT_EQ(state.IndexList, QStringList{QStringLiteral("SEA - 1")});
    EXPECT_EQ(messageTexts(messages), QStringList(2, "This word already exists, do you want it updated?"));
    EXPECT_EQ(rig.platform.unexpectedCalls(), 0);
}

// Page 1 shows in the left pane of spread 1-2, page 6 in the right pane of
// spread 5-6, each with the word selected; a page the book no longer has
// goes to the last spread.
TEST_F(BookIndexTest, GoToShowsThePageWithTheWordSelected)
{
    setPages(12, {{1, "A whale"}, {6, "Whale"}});
    index.BackGroundAddAWord(QStringLiteral("Whale"));
    index.selectEntry(0);
    ASSERT_EQ(state.PageList, QList<qint32>({1, 6}));

    const struct {
        qsizetype row;
        qint32 leftPage;
        int pane;
    } cases[] = {{0, 1, 0}, {1, 5, 1}};
    for (const auto& c : cases) {
        index.goToPage(c.row);
        EXPECT_EQ(rig.pages.CurrentPage, c.leftPage);
        EXPECT_EQ(rig.view.selectedPager, c.pane);
        const QString page = rig.pages.PageArray[c.leftPage - 1 + c.pane];
        EXPECT_EQ(rig.view.selectedStart, page.indexOf(QStringLiteral("whale"), 0, Qt::CaseInsensitive));
        EXPECT_EQ(rig.view.selectedLength, 5);
    }

    state.PageList = {40};
    index.goToPage(0);
    EXPECT_EQ(rig.pages.CurrentPage, 11);
}

TEST_F(BookIndexTest, RemovingWritesTheIndexSectionOnly)
{
    setPages(6, {{2, "sea whale x-ray"}});
    for (const char* word : {"sea", "whale", "x-ray"})
        index.BackGroundAddAWord(QString::fromUtf8(word));
    const QByteArray before = preferenceBytes();
    ASSERT_TRUE(before.contains("Index words:\r\nIndex End:\r\n"));

    index.selectEntry(1);
    index.removeSelection();
    EXPECT_EQ(state.IndexList, QStringList({"sea - 2", "x-ray - 2"}));
    EXPECT_TRUE(state.PageList.isEmpty());
    EXPECT_EQ(state.SelectedEntry, -1);
    QByteArray expected = before;
    expected.replace("Index words:\r\nIndex End:", "Index words:\r\nsea\r\nx-ray\r\nIndex End:");
    EXPECT_EQ(preferenceBytes(), expected);

    messages.queueAnswer(MessageAnswer::No);
    index.removeAll();
    EXPECT_EQ(state.IndexList.size(), 2);
    messages.queueAnswer(MessageAnswer::Yes);
    index.removeAll();
    EXPECT_TRUE(state.IndexList.isEmpty());
    EXPECT_EQ(preferenceBytes(), before);

    index.removeAll();
    index.updateAll();
    EXPECT_EQ(messageTexts(messages).mid(2),
              QStringList({"There are no index entries to remove.", "There are no index entries to update."}));
}

TEST_F(BookIndexTest, UpdatingFindsThePagesAgainAndDropsLostWords)
{
    setPages(6, {{2, "sea whale"}, {3, "whale"}});
    index.BackGroundAddAWord(QStringLiteral("sea"));
    index.BackGroundAddAWord(QStringLiteral("whale"));
    setPages(6, {{5, "whale"}});

    index.selectEntry(1);
    index.updateSelection();
    EXPECT_EQ(state.IndexList, QStringList({"sea - 2", "whale - 5"}));
    EXPECT_EQ(state.SelectedEntry, -1);

    index.updateAll();
    EXPECT_EQ(state.IndexList, QStringList{QStringLiteral("whale - 5")});
    EXPECT_EQ(messageTexts(messages), QStringList{"'sea' is not found in the current book."});
}

// While the pages of a word are being found, events go through; the
// commands that would change the pages or the index wait or are refused.
TEST_F(BookIndexTest, NothingChangesThePagesWhileWordsAreLookedFor)
{
    QList<std::pair<int, QString>> holding;
    for (int page = 1; page <= 200; page += 2)
        holding.append({page, QStringLiteral("sea")});
    setPages(200, holding);
    int sawUpdating = 0;
    rig.platform.eventPump.onProcess = [&] {
        if (!state.Updating)
            return;
        ++sawUpdating;
        rig.session.ReloadPageArray();
        rig.platform.inputBox.queueAnswer(QStringLiteral("whale"));
        index.addCommand();
        EXPECT_FALSE(rig.session.closeBook(CloseQuestion::DontAsk));
        EXPECT_FALSE(rig.session.commands().isReacting(Command::Open));
    };
    index.BackGroundAddAWord(QStringLiteral("sea"));
    rig.platform.eventPump.onProcess = nullptr;
    EXPECT_GT(sawUpdating, 0);
    EXPECT_EQ(state.IndexList.size(), 1);
    EXPECT_EQ(rig.pages.PageCount, 200);
    EXPECT_TRUE(rig.book.BookIsOpen);
    EXPECT_TRUE(rig.session.commands().isReacting(Command::Open));
}

// Words added since the file was written keep their place in the index
// through a new pagination, with pages for the new page size, and nobody is
// asked about them; closing writes them and reopening lists them again.
TEST_F(BookIndexTest, AddedWordsSurviveRepaginationAndReopening)
{
    const QString word = QStringLiteral("story");
    index.BackGroundAddAWord(word);
    ASSERT_EQ(state.IndexList.size(), 1);
    const QString before = state.IndexList[0];

    rig.view.setMainPageWidth(rig.view.mainPage().width() / 2);
    rig.session.repaginateKeepingPlace();
    ASSERT_EQ(state.IndexList.size(), 1);
    EXPECT_NE(state.IndexList[0], before);
    EXPECT_EQ(state.IndexList[0], indexLine(word, pagesHoldingWord(foldedPages(rig.pages.PageArray), word)));
    EXPECT_TRUE(messages.calls.isEmpty());

    const QString after = state.IndexList[0];
    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
    EXPECT_TRUE(state.IndexList.isEmpty());
    rig.shelfDialog.queue([](Bookshelf& shelf) { return shelf.OpeningAFile(0); });
    rig.session.openBookCommand();
    ASSERT_TRUE(rig.book.BookIsOpen);
    EXPECT_EQ(state.IndexList, QStringList{after});
    EXPECT_TRUE(messages.calls.isEmpty());
    EXPECT_EQ(rig.platform.unexpectedCalls(), 0);
}

// A word the book no longer holds is reported once when the book opens.
TEST_F(BookIndexTest, OpeningFindsThePagesOnce)
{
    state.IndexList = {QStringLiteral("kraken - 3"), QStringLiteral("story - 1")};
    ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
    rig.shelfDialog.queue([](Bookshelf& shelf) { return shelf.OpeningAFile(0); });
    rig.session.openBookCommand();
    ASSERT_EQ(state.IndexList.size(), 1);
    EXPECT_TRUE(state.IndexList[0].startsWith(QStringLiteral("story - 1")));
    EXPECT_EQ(messageTexts(messages), QStringList{"'kraken' is not found in the current book."});
}

// A word selected on a page is offered cleaned of its punctuation; the
// reader may change it, and an empty answer adds nothing.
TEST_F(BookIndexTest, AWordFromAPageIsOfferedCleaned)
{
    setPages(4, {{3, "whale"}});
    rig.platform.inputBox.queueAnswer(QStringLiteral("whale"));
    index.offerWordFromPage(QStringLiteral(" \"whale,\" "));
    rig.platform.inputBox.queueCancel();
    index.offerWordFromPage(QStringLiteral("sea"));
    index.offerWordFromPage(QStringLiteral("...")); // nothing to offer
    // The first question was the shelf title.
    EXPECT_EQ(rig.platform.inputBox.calls.mid(1),
              QList<InputRequest>({{"What word would you like to add to the index?", "New index word", "whale"},
                                   {"What word would you like to add to the index?", "New index word", "sea"}}));
    EXPECT_EQ(state.IndexList, QStringList{QStringLiteral("whale - 3")});
}

// The index acts only for the open listed book it belongs to.
TEST_F(BookIndexTest, NothingIsDoneForABookThatIsNotListed)
{
    rig.platform.messageBox.queueAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(rig.shelf.UnlistSelection(0));
    ASSERT_FALSE(rig.book.BookIsListed);
    index.addCommand();
    index.removeAll();
    index.offerWordFromPage(QStringLiteral("story"));
    EXPECT_EQ(rig.platform.inputBox.calls.size(), 1); // the shelf title
    EXPECT_EQ(messages.calls.size(), 1);              // the unlisting question

    // Asked to save all the same, the index offers to shelve the book; a
    // title left empty writes nothing anywhere.
    rig.platform.messageBox.queueAnswer(MessageAnswer::Yes);
    rig.platform.inputBox.queueCancel();
    EXPECT_FALSE(index.SaveListToPrfFile());
    EXPECT_FALSE(rig.book.BookIsListed);
}

TEST_F(BookIndexTest, AMissingPreferenceFileIsReported)
{
    setPages(4, {{1, "sea"}});
    index.BackGroundAddAWord(QStringLiteral("sea"));
    ASSERT_TRUE(QFile::remove(PreferenceFilePath(rig.directories, rig.shelfState.ShelfTable[0].PreferenceFile)));
    EXPECT_FALSE(index.SaveListToPrfFile());
    EXPECT_EQ(messageTexts(messages), QStringList{"The preference file is missing!"});
}
