#pragma once
// The program's settings in the per-user store: the names they are filed
// under, and the two operations that carry the display font between the
// store and the reader. Reading and writing the store itself, and showing
// messages, go through the platform interfaces; nothing here opens a window.
#include "engine/reader_state.h"
#include "platform/help_contexts.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"

#include <QLatin1StringView>
#include <QString>

#include <optional>

namespace quillon {

// Every setting is filed under this application name and this one section.
inline constexpr QLatin1StringView SettingsAppName = ProgramName;

// The maker's web address, shown by About and by the first greeting; set
// once, as the project's home page in CMakeLists.txt.
inline constexpr QLatin1StringView HomePageUrl{QUILLON_HOMEPAGE_URL};
inline constexpr QLatin1StringView SettingsSection{"Startup"};

// The keys of the section.
inline constexpr QLatin1StringView StartupDirectoryKey{"StartupDirectory"};
inline constexpr QLatin1StringView FontKey{"Font"};
inline constexpr QLatin1StringView FontSizeKey{"FontSize"};
inline constexpr QLatin1StringView HtmlDirectoryKey{"HTMLDirectory"};

// The greeting that the first save of the font shows to a new user.
inline constexpr QLatin1StringView GreetingTitle{"Dear new user..."};
inline constexpr int GreetingHelpContext = HelpContext::Greeting;


// A font size as it is stored: the shortest decimal text that reads back as
// the same 32-bit float ("12", "9.75").
QString fontSizeText(double size);

// The size a stored "FontSize" text gives, or nothing when the text is not
// a number (such as "Default") or is no usable font size.
std::optional<float> fontSizeFromText(const QString& text);

// The greeting's text, its lines joined with "\r".
QString greetingText();

// Gives the stored display font to the reader at start-up. A missing, empty
// or damaged value leaves that part of font as it is; nothing is shown.
void SetUpPreferences(SettingsStore& settings, DisplayFont& font);

// Stores the directory of the markup book at markupPath, with its last
// separator ("/" or "\"), as "HTMLDirectory" when it differs from the one
// stored. True when it was written. A failed write is left unsaid: the value
// is only compared with the next one.
bool RememberMarkupDirectory(SettingsStore& settings, const QString& markupPath);

// Stores font as the reading font when it differs from the stored one. The
// first save ever greets the new user before writing. True when the font
// was written; false when it was already stored or the store refused it,
// and in the second case *error (when given) says why.
bool SavePreferences(SettingsStore& settings, MessageBox& messages, const DisplayFont& font,
                     QString* error = nullptr);

} // namespace quillon
