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

// Help stays the last command: CommandCount counts up to it.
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
};

inline constexpr int CommandCount = int(Command::Help) + 1;

// Element numbers of the toolbar's buttons. There are no elements 9 and 10.
enum ToolbarElement : int {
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
    // The caption of its button, shown exactly as written ("&Index" on the
    // String Search button included; none for Full Screen). Latin-1.
    std::string_view caption;
    // The tool help shown under its button, with a blank at each end.
    std::string_view toolHelp;
    // The element number of its toolbar button.
    ToolbarElement element;
    // Its picture: resources/icons/<picture>.png and its @2x twin.
    std::string_view picture;
    // The help topic of its button: the main window's, as no button takes
    // the focus.
    int helpContext;
};

// The buttons stand on the toolbar in the order of these rows.
inline constexpr CommandRow CommandTable[] = {
    {Command::Open, "&Open", " View The Reading List ", OpenElement, "open", HelpContext::Reading},
    {Command::Close, "&Close", " Close Current Book ", CloseElement, "close", HelpContext::Reading},
    {Command::Add, "&Add", " Add This Book To Your Reading List ", AddElement, "add", HelpContext::Reading},
    {Command::Bookmarks, "Mark", " Bookmarks ", BookmarksElement, "mark", HelpContext::Reading},
    {Command::Index, "&Index", " Show The Index ", IndexElement, "index", HelpContext::Reading},
    {Command::Font, "&Font", " Change The Display Font ", FontElement, "font", HelpContext::Reading},
    {Command::About, "&About", " Brindle Software Information ", AboutElement, "about", HelpContext::Reading},
    {Command::Exit, "&Exit", " Exit Program ", ExitElement, "exit", HelpContext::Reading},
    {Command::FullScreen, "", " Full Screen ", FullScreenElement, "fullscreen", HelpContext::Reading},
    {Command::Search, "&Index", " String Search ", StringSearchElement, "search", HelpContext::Reading},
    {Command::Help, "&Help", " Help ", HelpElement, "help", HelpContext::Reading},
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
    for (std::size_t i = 1; i < std::size(CommandTable); ++i) {
        if (CommandTable[i - 1].element >= CommandTable[i].element)
            return false;
    }
    return true;
}

constexpr bool picturesNamedAndDistinct()
{
    for (std::size_t i = 0; i < std::size(CommandTable); ++i) {
        if (CommandTable[i].picture.empty())
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (CommandTable[i].picture == CommandTable[j].picture)
                return false;
        }
    }
    return true;
}

constexpr bool toolHelpFramedByBlanks()
{
    for (const CommandRow& row : CommandTable) {
        if (row.toolHelp.size() < 3 || row.toolHelp.front() != ' ' || row.toolHelp.back() != ' ')
            return false;
    }
    return true;
}

} // namespace command_table_checks

static_assert(command_table_checks::rowsStandAtTheirCommands(), "each row of CommandTable sits at its command");
static_assert(command_table_checks::elementsRise(), "toolbar elements rise from row to row");
static_assert(command_table_checks::picturesNamedAndDistinct(), "each command has a picture of its own");
static_assert(command_table_checks::toolHelpFramedByBlanks(), "tool help has a blank at each end");

constexpr const CommandRow& commandRow(Command command)
{
    return CommandTable[std::size_t(command)];
}

// Every command, in the order its button stands on the toolbar.
inline constexpr std::array<Command, CommandCount> AllCommands = [] {
    std::array<Command, CommandCount> commands{};
    for (std::size_t i = 0; i < commands.size(); ++i)
        commands[i] = CommandTable[i].command;
    return commands;
}();

} // namespace quillon
