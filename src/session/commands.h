#pragma once
// The reader's commands and the rule that decides which of them the reader
// may use in each state of the program. Every window that offers a command
// (the toolbar, a key, a menu) takes its enabled state from here.
#include "engine/reader_state.h"
#include "session/command_table.h"

#include <QList>
#include <QString>

#include <array>

namespace quillon {

// The caption of a command's button ("&Open"; none for Full Screen) and the
// tool help shown under it, with a blank at each end (" View The Reading List "),
// from its row of CommandTable.
QString commandCaption(Command command);
QString commandToolHelp(Command command);

// The caption of the index dialog for a main window caption: "Index for "
// and what follows the caption's first "-", without surrounding blanks (the
// whole caption when it has none).
QString indexDialogCaption(const QString& mainCaption);

// One command enabled (with its normal look) or greyed.
struct ButtonState {
    Command command = Command::Open;
    bool enable = false;

    bool operator==(const ButtonState&) const = default;
};

// What EnableButtons sets, in its order, for the state of the book. The
// Index command is left out when the rules leave it as it is: index loaded,
// but too few pages or a book that is not listed.
QList<ButtonState> enableButtonsSteps(const BookState& book, const PageState& pages);

// Which commands the reader may use. A command's look (enabled or greyed)
// and whether it reacts differ only during long work, when everything but
// Help stops reacting without changing its look.
struct CommandState {
    std::array<bool, CommandCount> enabled = filled(true); // its normal look, not greyed
    std::array<bool, CommandCount> reacts = filled(true);  // a click or key runs it

    bool isEnabled(Command command) const { return enabled[std::size_t(command)]; }
    bool isReacting(Command command) const { return reacts[std::size_t(command)]; }

    // Enables a command with its normal look, or greys it.
    void SetButtonState(Command command, bool enable);
    // Stops every command but Help reacting, keeping its look.
    void DisableButtons();
    // The rule of EnableButtons for the state of the book; a command the
    // rule leaves (the Index command at times, any command without a
    // button) keeps the look it had and reacts again if that look is
    // enabled.
    void EnableButtons(const BookState& book, const PageState& pages);

private:
    static constexpr std::array<bool, CommandCount> filled(bool value)
    {
        std::array<bool, CommandCount> values{};
        values.fill(value);
        return values;
    }
};

} // namespace quillon
