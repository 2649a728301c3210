/*
 * Reads captions and tool help from CommandTable, derives the index dialog's caption, and keeps
 * which commands are enabled and which react. enableButtonsSteps lists (command, enable) pairs in
 * order. EnableButtons applies them through SetButtonState, which sets the look and the reacting
 * together. DisableButtons touches only the reacting flags, so the look survives long work.
 */
#include "commands.h"

namespace quillon {

namespace {

QString latin1(std::string_view text)
{
    // The length is passed explicitly, so the table's texts need no terminating zero.
    return QString(QLatin1StringView(text.data(), qsizetype(text.size())));
}

} // namespace

QString commandCaption(Command command)
{
    return latin1(commandRow(command).caption);
}

QString commandToolHelp(Command command)
{
    return latin1(commandRow(command).toolHelp);
}

QString indexDialogCaption(const QString& mainCaption)
{
    const qsizetype dash = mainCaption.indexOf(u'-');
    // Example: "Reader - My Book" has its dash at 7, mid(8) gives " My Book", and the result is
    // "Index for My Book". With no dash, indexOf gives -1 and mid(0) keeps the whole caption.
    return QStringLiteral("Index for ") + mainCaption.mid(dash + 1).trimmed();
}

QList<ButtonState> enableButtonsSteps(const BookState& book, const PageState& pages)
{
    QList<ButtonState> steps = {
        {Command::Open, true}, {Command::About, true}, {Command::Font, true}, {Command::Exit, true}};
    // Three or more pages in a listed book: PageCount 3 gives true, PageCount 2 gives false.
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
    steps += {Command::Contents, book.BookIsOpen};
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
    // When no step named Index, it is set to its own look, so it reacts again after DisableButtons
    // if that look is enabled.
    if (!indexSet)
        SetButtonState(Command::Index, isEnabled(Command::Index));
}

} // namespace quillon
