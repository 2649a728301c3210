#pragma once
// How the reading style is kept in the settings store: the group "Reading"
// beside the program's other settings, one key per member. A value that is
// missing or cannot be read stands for that member's default, without a
// word to the reader; numbers outside their range are brought into it.
#include "engine/reading_style.h"
#include "platform/settings_store.h"

#include <QLatin1StringView>
#include <QString>

namespace quillon {

inline constexpr QLatin1StringView ReadingStyleSection{"Reading"};
inline constexpr QLatin1StringView ThemeKey{"Theme"};
inline constexpr QLatin1StringView PageMarginKey{"PageMargin"};
inline constexpr QLatin1StringView LineSpacingKey{"LineSpacing"};
inline constexpr QLatin1StringView JustifyKey{"Justify"};
inline constexpr QLatin1StringView ParagraphsKey{"Paragraphs"};

// The ranges a stored number is brought into.
inline constexpr int SmallestPageMargin = 0;
inline constexpr int LargestPageMargin = 200;
inline constexpr int SmallestLineSpacing = 80;
inline constexpr int LargestLineSpacing = 300;

// The stored texts of the members: "design", "light", "sepia", "dark";
// "design" or the number of pixels; the percent; "true" or "false";
// "design" or "joined".
QString themeText(PageTheme theme);
QString pageMarginText(int margin);
QString paragraphRuleText(ParagraphRule rule);

// Each member as a stored text gives it; the default for a text that is
// none of its values. Case and surrounding blanks do not matter.
PageTheme themeFromText(const QString& text);
int pageMarginFromText(const QString& text);
int lineSpacingFromText(const QString& text);
bool justifyFromText(const QString& text);
ParagraphRule paragraphRuleFromText(const QString& text);

// The stored style; the defaults for a store that holds none.
ReadingStyle readReadingStyle(SettingsStore& settings);

// Stores every member of style. False when the store refused a value; the
// first refusal's reason goes to *error (when given).
bool writeReadingStyle(SettingsStore& settings, const ReadingStyle& style, QString* error = nullptr);

} // namespace quillon
