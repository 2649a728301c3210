// The search of the String Search dialog, page by page over stored page
// texts: where each step lands and what it selects, the two messages, the
// origin rules, the remembered strings and the whole-word rule.
#include "engine/pagination.h"
#include "reader_rig.h"

#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

const QString NoMore = QStringLiteral("No more occurences of this search string were found.");
const QString NoneAtAll = QStringLiteral("No occurences of this search string were found.");

class TextSearchTest : public ::testing::Test {
protected:
    // Puts pages into the book, each given as its book text. Square
    // brackets mark the text a search step is expected to select on that
    // page; they are not part of the page.
    void openBook(const QStringList& marked)
    {
        m_marks.clear();
        QStringList texts;
        for (qsizetype i = 0; i < marked.size(); ++i) {
            QString text = marked.at(i);
            const qsizetype open = text.indexOf(u'[');
            const qsizetype close = text.indexOf(u']');
            text.remove(u'[').remove(u']');
            const qsizetype start = storedPageText(text, pages.SpaceString, qint32(i) + 1).indexOf(text);
            m_marks.append(open < 0 ? PageSelection{}
                                    : PageSelection{int(i % 2), int(start + open), int(close - open - 1)});
            texts.append(text);
        }
        rig.openPages(texts);
    }

    // Where the last step left the reader: the spread's left page and the
    // selection, as a page of the book and its mark.
    void expectLandedOn(int page, const char* name)
    {
        EXPECT_EQ(pages.CurrentPage, page % 2 == 0 ? page - 1 : page) << name;
        const PageSelection selection = rig.session.display().surface(ReadingWindow::Main).selection;
        EXPECT_EQ(selection, m_marks.at(page - 1)) << name << ", page " << page;
    }

    QStringList messages() const
    {
        QStringList texts;
        for (const ShownMessage& message : rig.platform.messageBox.calls)
            texts.append(message.text);
        return texts;
    }

    ReaderRig rig;
    PageState& pages = rig.pages;
    ScriptedMessageBox& messageBox = rig.platform.messageBox;
    TextSearch& search = rig.session.search();

private:
    QList<PageSelection> m_marks;
};

QStringList filler(int count)
{
    return QStringList(count, QStringLiteral("Nothing but plain words on this page."));
}

struct StepsRow {
    const char* name;
    QStringList pages;
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
    QList<int> steps; // the page each step lands on, 0 for the message
};

QStringList withPages(QStringList pages, std::initializer_list<std::pair<int, const char*>> changes)
{
    for (const auto& [page, text] : changes)
        pages[page - 1] = QString::fromUtf8(text);
    return pages;
}

} // namespace

TEST_F(TextSearchTest, StepsLandOnTheFirstPageHoldingTheString)
{
    const StepsRow rows[] = {
        {"twice on page 3, once on page 8",
         withPages(filler(10), {{3, "A [lantern] here and a lantern there."}, {8, "The last [lantern]."}}),
         QStringLiteral("lantern"), false, false, {3, 8, 0}},
        {"pages 1 and 2 share the spread", withPages(filler(4), {{1, "[Pear] tree"}, {2, "a [pear]"}}),
         QStringLiteral("pear"), false, false, {1, 2, 0}},
        {"match case stops on the page with apple and selects Apple",
         withPages(filler(4), {{1, "An Apple a day."}, {2, "[Apple] before apple."}}), QStringLiteral("apple"),
         true, false, {2, 0}},
        {"case ignored", withPages(filler(3), {{2, "An [APPLE]."}}), QStringLiteral("apple"), false, false, {2, 0}},
        {"longer than any page", filler(3), QStringLiteral("x").repeated(200), false, false, {0}},
        {"a phrase broken by a stored line break", withPages(filler(2), {{1, "misty\r\nmorning"}}),
         QStringLiteral("misty morning"), false, false, {0}},
        {"whole word passes the word inside Then",
         withPages(filler(4), {{1, "Then they bathe."}, {3, "Then [the] end."}}), QStringLiteral("the"), false,
         true, {3, 0}},
        {"without whole word, Then holds the", withPages(filler(4), {{1, "[The]n they bathe."}}),
         QStringLiteral("the"), false, false, {1, 0}},
        {"whole word with match case", withPages(filler(4), {{2, "Then the end, [The] end."}}), QStringLiteral("The"),
         true, true, {2, 0}},
    };
    for (const StepsRow& row : rows) {
        messageBox.calls.clear();
        openBook(row.pages);
        search.setMatchCase(row.matchCase);
        search.setWholeWordOnly(row.wholeWord);
        QStringList expectedMessages;
        bool matched = false;
        for (int page : row.steps) {
            const qint32 found = search.FindButtonClick(row.text);
            EXPECT_EQ(found, page - 1) << row.name;
            if (page > 0) {
                matched = true;
                expectLandedOn(page, row.name);
                EXPECT_EQ(search.findButtonCaption(), QStringLiteral("Find Next")) << row.name;
                EXPECT_EQ(search.state().origin, OriginOption::FromCurrentPage) << row.name;
            } else {
                expectedMessages.append(matched ? NoMore : NoneAtAll);
                EXPECT_EQ(search.findButtonCaption(), QStringLiteral("Find")) << row.name;
                EXPECT_EQ(search.state().origin, OriginOption::FromFirstPage) << row.name;
            }
        }
        EXPECT_EQ(messages(), expectedMessages) << row.name;
    }
    EXPECT_EQ(messageBox.calls.last(),
              (ShownMessage{NoMore, MessageButtons::Ok, QStringLiteral("Quillon"), 15}));
}

// A number that the book text never holds is found in a page's footer.
TEST_F(TextSearchTest, APageNumberIsFoundInItsFooter)
{
    pages.SpaceString = QStringLiteral("      ");
    openBook(filler(14));
    ASSERT_EQ(search.FindButtonClick(QStringLiteral("12")), 11);
    EXPECT_EQ(pages.CurrentPage, 11);
    const PageSelection selection = rig.session.display().surface(ReadingWindow::Main).selection;
    EXPECT_EQ(selection, (PageSelection{1, int(pages.PageArray.at(11).size()) - 2, 2}));
}

// "From Current Page" goes on after the last match, not from the spread on
// screen; a new string keeps HasFoundMatch, and Cancel keeps it too.
TEST_F(TextSearchTest, OriginFollowsTheLastMatch)
{
    openBook(withPages(filler(8), {{1, "[harbour]"}, {2, "[harbour]"}, {6, "[gull]"}}));
    search.setOrigin(OriginOption::FromCurrentPage);
    EXPECT_EQ(search.FindButtonClick(QStringLiteral("harbour")), 1); // starts at index 1, the second page
    rig.display.showSpreadOf(7);
    EXPECT_EQ(search.FindButtonClick(QStringLiteral("harbour")), -1);
    EXPECT_EQ(messages(), QStringList{NoMore});

    EXPECT_EQ(search.FindButtonClick(QStringLiteral("gull")), 5);
    search.CancelButtonClick();
    EXPECT_FALSE(search.state().shown);
    EXPECT_EQ(search.state().origin, OriginOption::FromFirstPage);
    EXPECT_EQ(search.findButtonCaption(), QStringLiteral("Find"));
    EXPECT_EQ(search.FindButtonClick(QStringLiteral("albatross")), -1);
    EXPECT_EQ(messages().last(), NoMore);

    // An origin past the last page finds nothing, whatever the string.
    search.setOrigin(OriginOption::FromCurrentPage);
    for (int i = 0; i < 10; ++i)
        search.FindButtonClick(QString());
    EXPECT_EQ(search.FindButtonClick(QStringLiteral("gull")), -1);
    EXPECT_EQ(messages().last(), NoneAtAll);
}

// An empty search field moves the origin and shows nothing; a key pressed
// in the field makes the next step a new search.
TEST_F(TextSearchTest, EmptyTextAndKeysInTheField)
{
    openBook(withPages(filler(4), {{1, "[wind]"}}));
    search.setOrigin(OriginOption::FromCurrentPage);
    EXPECT_EQ(search.FindButtonClick(QString()), -1);
    EXPECT_EQ(search.state().SearchOrigin, 1);
    EXPECT_TRUE(messageBox.calls.isEmpty());

    search.keyPressedInField();
    EXPECT_EQ(search.state().origin, OriginOption::FromFirstPage);
    EXPECT_EQ(search.FindButtonClick(QStringLiteral("wind")), 0);
    search.keyPressedInField();
    EXPECT_EQ(search.findButtonCaption(), QStringLiteral("Find"));
    EXPECT_EQ(search.FindButtonClick(QStringLiteral("wind")), 0);
}

// Found strings are listed once, compared without blanks at their ends and
// without regard to case; closing the book forgets them, not the origin.
TEST_F(TextSearchTest, FoundStringsAreRememberedOnce)
{
    openBook(withPages(filler(6), {{1, "A [Tree]."}, {3, "a [tree]"}, {5, "[oak]"}}));
    for (const char* text : {" Tree", "tree", "oak", "absent"}) {
        search.keyPressedInField();
        search.FindButtonClick(QString::fromUtf8(text));
    }
    EXPECT_EQ(search.state().foundStrings, (QStringList{" Tree", "oak"}));

    search.FindButtonClick(QStringLiteral("oak"));
    search.bookClosed();
    EXPECT_TRUE(search.state().foundStrings.isEmpty());
    EXPECT_TRUE(search.state().HasFoundMatch);
    EXPECT_EQ(search.state().SearchOrigin, 4);
}

TEST_F(TextSearchTest, NoBookFindsNothing)
{
    EXPECT_EQ(search.FindButtonClick(QStringLiteral("word")), -1);
    EXPECT_EQ(messages(), QStringList{NoneAtAll});
}

// The whole-word rule: the characters on either side of an occurrence must
// not be letters, digits or combining marks; case is ignored by Qt's
// comparison of the text as it stands.
TEST(SearchPatternTest, WholeWordsAndCase)
{
    struct Row {
        const char* text;
        const char* pattern;
        CaseRule caseRule;
        WordRule wordRule;
        qsizetype expected;
    };
    const Row rows[] = {
        {"Then the", "the", CaseRule::Ignore, WordRule::AnyText, 0},
        {"Then the", "the", CaseRule::Ignore, WordRule::WholeWord, 5},
        {"Then the", "the", CaseRule::Match, WordRule::AnyText, 5},
        {"the", "the", CaseRule::Ignore, WordRule::WholeWord, 0},
        {"7up up7 up", "up", CaseRule::Ignore, WordRule::WholeWord, 8},
        {"(up), up", "up", CaseRule::Ignore, WordRule::WholeWord, 1},
        {"cafe\u0301 cafe", "cafe", CaseRule::Ignore, WordRule::WholeWord, 6},
        {"\xF0\x9D\x90\x80up up", "up", CaseRule::Ignore, WordRule::WholeWord, 5}, // after a letter beyond 16 bits
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", CaseRule::Ignore, WordRule::AnyText, 0},
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", CaseRule::Match, WordRule::AnyText, -1},
        {"STRASSE", "strasse", CaseRule::Ignore, WordRule::WholeWord, 0},
        {"the \xE2\x84\xAA", "k", CaseRule::Ignore, WordRule::AnyText, 4},        // the Kelvin sign
        {"a \xF0\x90\x90\x80", "\xF0\x90\x90\xA8", CaseRule::Ignore, WordRule::AnyText, 2}, // beyond 16 bits
        {"word", "words", CaseRule::Ignore, WordRule::AnyText, -1},
        {"word", "", CaseRule::Ignore, WordRule::AnyText, -1},
    };
    for (const Row& row : rows) {
        const SearchPattern pattern(QString::fromUtf8(row.pattern), row.caseRule, row.wordRule);
        EXPECT_EQ(pattern.firstIn(QString::fromUtf8(row.text)), row.expected) << row.text << " / " << row.pattern;
    }
}
