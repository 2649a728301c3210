// The reader's commands without windows: their element numbers and texts,
// the rules of EnableButtons step by step, and what long work does to
// whether a command reacts.
#include "session/commands.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quillon {

using test::commandLooks;

void PrintTo(const ButtonState& state, std::ostream* out)
{
    *out << "{" << int(state.command) << ", " << (state.enable ? "enable" : "grey") << "}";
}

namespace {

// The two captions that share their access key are shown as they are.
TEST(Commands, CaptionsAsShown)
{
    EXPECT_EQ(commandCaption(Command::Index), QStringLiteral("&Index"));
    EXPECT_EQ(commandCaption(Command::Search), QStringLiteral("&Index"));
    EXPECT_EQ(commandCaption(Command::FullScreen), QString());
    EXPECT_EQ(commandToolHelp(Command::Search), QStringLiteral(" String Search "));
}

TEST(Commands, IndexCaptionTakesWhatFollowsTheFirstDash)
{
    const std::pair<const char*, const char*> rows[] = {
        {"Quillon 4.31 - My Story", "Index for My Story"},
        {"Quillon 4.31 -   Spaced Title  ", "Index for Spaced Title"},
        {"Quillon 4.31 - /books/a-b.txt", "Index for /books/a-b.txt"},
        {"Quillon 4.31 - ", "Index for "},
        {"Quillon 4.31", "Index for Quillon 4.31"},
    };
    for (const auto& [caption, expected] : rows)
        EXPECT_EQ(indexDialogCaption(QString::fromLatin1(caption)), QString::fromLatin1(expected));
}

struct StepsRow {
    const char* name;
    bool open, listed, indexLoaded;
    qint16 pageCount;
    QList<ButtonState> steps;
};

// The rules of EnableButtons, step by step in their order.
TEST(EnableButtonsSteps, FollowTheBookState)
{
    using C = Command;
    const QList<ButtonState> always = {{C::Open, true}, {C::About, true}, {C::Font, true}, {C::Exit, true}};
    const StepsRow rows[] = {
        {"no book", false, false, false, 0,
         always + QList<ButtonState>{{C::FullScreen, false}, {C::Search, false}, {C::Index, false},
                                     {C::Close, false}, {C::Add, false}, {C::Bookmarks, false}}},
        {"no book, pages left over", false, true, true, 9,
         always + QList<ButtonState>{{C::FullScreen, false}, {C::Search, false}, {C::Index, false},
                                     {C::Close, false}, {C::Add, false}, {C::Bookmarks, true}}},
        {"listed, index loaded", true, true, true, 9,
         always + QList<ButtonState>{{C::Search, true}, {C::Close, true}, {C::FullScreen, true},
                                     {C::Index, true}, {C::Add, false}, {C::Bookmarks, true}}},
        {"listed, index loaded, two pages", true, true, true, 2,
         always + QList<ButtonState>{{C::Search, true}, {C::Close, true}, {C::FullScreen, true},
                                     {C::Add, false}, {C::Bookmarks, false}}},
        {"listed, no index", true, true, false, 9,
         always + QList<ButtonState>{{C::Search, true}, {C::Close, true}, {C::FullScreen, true},
                                     {C::Index, false}, {C::Add, false}, {C::Bookmarks, true}}},
        {"not listed", true, false, false, 9,
         always + QList<ButtonState>{{C::Search, true}, {C::Close, true}, {C::FullScreen, true},
                                     {C::Index, false}, {C::Add, true}, {C::Bookmarks, false}}},
        {"not listed, index loaded", true, false, true, 9,
         always + QList<ButtonState>{{C::Search, true}, {C::Close, true}, {C::FullScreen, true},
                                     {C::Add, true}, {C::Bookmarks, false}}},
    };
    for (const StepsRow& row : rows) {
        SCOPED_TRACE(row.name);
        BookState book;
        book.BookIsOpen = row.open;
        book.BookIsListed = row.listed;
        book.IndexIsLoaded = row.indexLoaded;
        PageState pages;
        pages.PageCount = row.pageCount;
        // Contents, last, follows the open book alone.
        const QList<ButtonState> expected = row.steps + QList<ButtonState>{{C::Contents, row.open}};
        EXPECT_EQ(enableButtonsSteps(book, pages), expected);
    }
}


// Long work stops everything but Help without changing a look; the next
// EnableButtons brings the rule back, and Index, when the rule leaves it,
// keeps the look it was last given.
TEST(CommandState, LongWorkKeepsTheLooks)
{
    BookState book;
    book.BookIsOpen = true;
    book.BookIsListed = true;
    book.IndexIsLoaded = true;
    PageState pages;
    pages.PageCount = 2;
    for (bool lastIndexState : {true, false}) {
        SCOPED_TRACE(lastIndexState);
        CommandState state;
        state.EnableButtons(book, pages);
        state.SetButtonState(Command::Index, lastIndexState);
        const QString before = commandLooks(state);
        state.DisableButtons();
        EXPECT_EQ(commandLooks(state), QString(before).replace(u'E', u'D').replace(10, 1, u'E'));
        state.EnableButtons(book, pages);
        EXPECT_EQ(commandLooks(state), before);
        EXPECT_EQ(state.isReacting(Command::Index), lastIndexState);
    }
}

} // namespace
} // namespace quillon
