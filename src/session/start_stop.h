#pragma once
// The program-wide values set at start-up, and the steps that end the
// program: the "Quit?" question every route of closing the main window
// asks, closing the open book, saving the display font and letting go of
// the pages. The order of the whole start is kept by ReaderSession::start.
#include "engine/reader_state.h"
#include "platform/help_contexts.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "quillon_version.h"

#include <QLatin1StringView>
#include <QString>

#include <functional>

namespace quillon {

// The product's name and version (ProductVersion, from the build);
// together they are the base of the window caption.
inline constexpr QLatin1StringView ProductName = ProgramName;
inline constexpr qint16 DefaultBookmarkLimit = 100;

// The title of every message box, and the question asked before the end.
inline constexpr QLatin1StringView MessageTitle = ProgramName;
inline constexpr QLatin1StringView QuitQuestion{"Quit?"};
inline constexpr int QuitHelpContext = HelpContext::Contents;

// The names the program goes by while it runs.
struct ProgramNames {
    QString HelpFileName;    // the help file's name in the program directory
    QString SettingsAppName; // the application name in the settings store
    QString ProductTitle;    // the window caption with no book open
};

// Sets the settings application name, the product title and the largest
// number of bookmarks a book may have.
void SetProgramTitle(ProgramNames& names, BookmarkState& bookmarks);

// Called once the reader has agreed to end the program: closes the open
// book without asking.
using CloseBookStep = std::function<void()>;

// The closing steps of the main window. Asks "Quit?"; on No nothing
// changes and the result is false. On Yes the open book is closed through
// closeCurrentBook, the display font saved (greeting a new user first; a
// store that refuses it is reported) and the pages let go; the result is
// true and the program may end.
bool prepareToEnd(MessageBox& messages, SettingsStore& settings, const BookState& book,
                  PageState& pages, const DisplayFont& font, const CloseBookStep& closeCurrentBook);

} // namespace quillon
