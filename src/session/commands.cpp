#include "commands.h"

namespace quillon {

namespace {

struct CommandEntry {
    Command command;
    const char* caption;
    const char* toolHelp;
};

// Captions and tool help texts are shown exactly as written here, "&Index"
// on the String Search button included; in the order of Command.
constexpr CommandEntry Entries[] = {
    {Command::Open, "&Open", " View The Reading List "},
    {Command::Close, "&Close", " Close Current Book "},
    {Command::Add, "&Add", " Add This Book To Your Reading List "},
    {Command::Bookmarks, "Mark", " Bookmarks "},
    {Command::Index, "&Index", " Show The Index "},
    {Command::Font, "&Font", " Change The Display Font "},
    {Command::About, "&About", " Brindle Software Information "},
    {Command::Exit, "&Exit", " Exit Program "},
    {Command::FullScreen, "", " Full Screen "},
    {Command::Search, "&Index", " String Search "},
    {Command::Help, "&Help", " Help "},
};

const CommandEntry& entryOf(Command command)
{
    return Entries[std::size_t(command)];
}

} // namespace

QString commandCaption(Command command)
{
    return QString::fromLatin1(entryOf(command).caption);
}

QString commandToolHelp(Command command)
{
    return QString::fromLatin1(entryOf(command).toolHelp);
}

QString indexDialogCaption(const QString& mainCaption)
{
    const qsizetype dash = mainCaption.indexOf(u'-');
    return QStringLiteral("Index for ") + mainCaption.mid(dash + 1).trimmed();
}

QList<ButtonState> enableButtonsSteps(const BookState& book, const PageState& pages)
{
    QList<ButtonState> steps = {
        {Command::Open, true}, {Command::About, true}, {Command::Font, true}, {Command::Exit, true}};
    const bool enoughPagesListed = pages.PageCount > 2 && book.BookIsListed;
    if (book.BookIsOpen) {
        steps += {{Command::Search, true}, {Command::Close, true}, {Command::FullScreen, true}};
        if (!book.IndexIsLoaded)
            steps += {Command::Index, false};
        else if (enoughPagesListed)
            steps += {Command::Index, true};
        steps += {Command::Add, !book.BookIsListed};
    } else {
        steps += {{Command::FullScreen, false}, {Command::Search, false}, {Command::Index, false},
                  {Command::Close, false}, {Command::Add, false}};
    }
    steps += {Command::Bookmarks, enoughPagesListed};
    return steps;
}

void CommandState::SetButtonState(Command command, bool enable)
{
    enabled[std::size_t(command)] = enable;
    reacts[std::size_t(command)] = enable;
}

void CommandState::DisableButtons()
{
    for (Command command : AllCommands) {
        if (command != Command::Help)
            reacts[std::size_t(command)] = false;
    }
}

void CommandState::EnableButtons(const BookState& book, const PageState& pages)
{
    bool indexSet = false;
    for (const ButtonState& step : enableButtonsSteps(book, pages)) {
        SetButtonState(step.command, step.enable);
        indexSet = indexSet || step.command == Command::Index;
    }
    if (!indexSet)
        SetButtonState(Command::Index, isEnabled(Command::Index));
}

} // namespace quillon
