#pragma once
// The reader's commands and everything the program shows for each: one row
// per command, in the order of Command. The toolbar, the main window's
// actions, the tool help and the help key all read this table; the checks
// below it make a command without its row, or a row out of place, a
// compile error rather than a wrong caption at run time.
#include "platform/help_contexts.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace quillon {

// End is no command: it stays last and counts them.
enum class Command {
    Open,
    Close,
    Add,
    Bookmarks,
    Index,
    Font,
    About,
    Exit,
    FullScreen,
    Search,
    Help,
    GoToPage,
    Contents,
    ReadingStyle,
    End,
};

inline constexpr int CommandCount = int(Command::End);

// Element numbers of the toolbar's buttons. There are no elements 9 and 10.
// A command without a button has NoElement.
enum ToolbarElement : int {
    NoElement = -1,
    OpenElement = 0,
    CloseElement = 1,
    AddElement = 2,
    BookmarksElement = 3,
    IndexElement = 4,
    FontElement = 5,
    AboutElement = 6,
    ExitElement = 7,
    FullScreenElement = 8,
    StringSearchElement = 11,
    HelpElement = 12,
};

struct CommandRow {
    Command command;
    // Its name in messages of tests and checks.
    std::string_view name;
    // The caption of its button, shown exactly as written ("&Index" on the
    // String Search button included; none for Full Screen). Latin-1.
    std::string_view caption;
    // The tool help shown under its button, with a blank at each end.
    std::string_view toolHelp;
    // The element number of its toolbar button; NoElement for none, and
    // then no tool help and no picture.
    ToolbarElement element;
    // Its picture: resources/icons/<picture>.png and its @2x twin.
    std::string_view picture;
    // The help topic of its button: the main window's, as no button takes
    // the focus.
    int helpContext;
    // Its key in the main window, as QKeySequence's portable text; empty
    // for none. A button's key is the access key of its caption ("&Open":
    // Alt+O), except that two captions share a letter each: Alt+A adds the
    // book to the shelf rather than showing the About box, and Alt+I shows
    // the index, while String Search takes the usual Find key.
    std::string_view keys;
};

// The buttons stand on the toolbar in the order of these rows.
inline constexpr CommandRow CommandTable[] = {
    {Command::Open, "Open", "&Open", " View The Reading List ", OpenElement, "open", HelpContext::Reading, "Alt+O"},
    {Command::Close, "Close", "&Close", " Close Current Book ", CloseElement, "close", HelpContext::Reading, "Alt+C"},
    {Command::Add, "Add", "&Add", " Add This Book To Your Reading List ", AddElement, "add", HelpContext::Reading, "Alt+A"},
    {Command::Bookmarks, "Mark", "Mark", " Bookmarks ", BookmarksElement, "mark", HelpContext::Reading, ""},
    {Command::Index, "Index", "&Index", " Show The Index ", IndexElement, "index", HelpContext::Reading, "Alt+I"},
    {Command::Font, "Font", "&Font", " Change The Display Font ", FontElement, "font", HelpContext::Reading, "Alt+F"},
    {Command::About, "About", "&About", " Brindle Software Information ", AboutElement, "about", HelpContext::Reading, ""},
    {Command::Exit, "Exit", "&Exit", " Exit Program ", ExitElement, "exit", HelpContext::Reading, "Alt+E"},
    {Command::FullScreen, "Full Screen", "", " Full Screen ", FullScreenElement, "fullscreen", HelpContext::Reading, "F11"},
    {Command::Search, "String Search", "&Index", " String Search ", StringSearchElement, "search", HelpContext::Reading, "Ctrl+F"},
    {Command::Help, "Help", "&Help", " Help ", HelpElement, "help", HelpContext::Reading, "Alt+H"},
    {Command::GoToPage, "Go to Page", "&Go to Page", "", NoElement, "", HelpContext::Reading, "Ctrl+G"},
    {Command::Contents, "Contents", "&Contents", "", NoElement, "", HelpContext::Reading, "Ctrl+T"},
    {Command::ReadingStyle, "Reading Style", "&Reading Style", "", NoElement, "", HelpContext::Reading, "Ctrl+R"},
};

static_assert(std::size(CommandTable) == std::size_t(CommandCount), "every command needs its row in CommandTable");

namespace command_table_checks {

constexpr bool rowsStandAtTheirCommands()
{
    for (std::size_t i = 0; i < std::size(CommandTable); ++i) {
        if (std::size_t(CommandTable[i].command) != i)
            return false;
    }
    return true;
}

// The buttons stand left to right in the order of their element numbers,
// so no two commands share a button.
constexpr bool elementsRise()
{
    int last = NoElement;
    for (const CommandRow& row : CommandTable) {
        if (row.element == NoElement)
            continue;
        if (row.element <= last)
            return false;
        last = row.element;
    }
    return true;
}

constexpr bool picturesNamedAndDistinct()
{
    for (std::size_t i = 0; i < std::size(CommandTable); ++i) {
        if (CommandTable[i].picture.empty() != (CommandTable[i].element == NoElement))
            return false;
        for (std::size_t j = 0; j < i && !CommandTable[i].picture.empty(); ++j) {
            if (CommandTable[i].picture == CommandTable[j].picture)
                return false;
        }
    }
    return true;
}

constexpr bool toolHelpFramedByBlanks()
{
    for (const CommandRow& row : CommandTable) {
        if (row.element == NoElement) {
            if (!row.toolHelp.empty())
                return false;
            continue;
        }
        if (row.toolHelp.size() < 3 || row.toolHelp.front() != ' ' || row.toolHelp.back() != ' ')
            return false;
    }
    return true;
}

} // namespace command_table_checks

static_assert(command_table_checks::rowsStandAtTheirCommands(), "each row of CommandTable sits at its command");
static_assert(command_table_checks::elementsRise(), "toolbar elements rise from row to row");
static_assert(command_table_checks::picturesNamedAndDistinct(), "each button has a picture of its own");
static_assert(command_table_checks::toolHelpFramedByBlanks(), "tool help has a blank at each end");

constexpr const CommandRow& commandRow(Command command)
{
    return CommandTable[std::size_t(command)];
}

// Every command, in the order of Command.
inline constexpr std::array<Command, CommandCount> AllCommands = [] {
    std::array<Command, CommandCount> commands{};
    for (std::size_t i = 0; i < commands.size(); ++i)
        commands[i] = CommandTable[i].command;
    return commands;
}();

// How many commands have a toolbar button.
inline constexpr std::size_t ButtonCount = [] {
    std::size_t count = 0;
    for (const CommandRow& row : CommandTable)
        count += row.element != NoElement ? 1 : 0;
    return count;
}();

// The commands with a button, in the order the buttons stand on the toolbar.
inline constexpr std::array<Command, ButtonCount> ToolbarCommands = [] {
    std::array<Command, ButtonCount> commands{};
    std::size_t next = 0;
    for (const CommandRow& row : CommandTable) {
        if (row.element != NoElement)
            commands[next++] = row.command;
    }
    return commands;
}();

} // namespace quillon
