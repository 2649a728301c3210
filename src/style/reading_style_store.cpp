/*
 * Turns each member of the reading style into text for the Reading group of the settings store and
 * back. Reading never fails: each parser returns the ReadingStyle default for text it does not
 * know. Numbers are parsed in the C locale and clamped into their ranges. Writing stores all five
 * values and keeps only the first failure's message.
 */
#include "style/reading_style_store.h"

#include "library/settings.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <optional>

namespace quillon {

namespace {

// The one table used for both writing and reading theme names, so the two directions stay in step.
constexpr std::array<std::pair<PageTheme, QLatin1StringView>, 4> ThemeNames{{
    {PageTheme::Design, QLatin1StringView("design")},
    {PageTheme::Light, QLatin1StringView("light")},
    {PageTheme::Sepia, QLatin1StringView("sepia")},
    {PageTheme::Dark, QLatin1StringView("dark")},
}};

constexpr QLatin1StringView DesignText{"design"};
constexpr QLatin1StringView JoinedText{"joined"};

// A whole number as the C locale writes it, so "48" means the same on every
// desktop; nothing for any other text.
std::optional<int> wholeNumber(const QString& text)
{
    bool isNumber = false;
    // "48 " gives 48, while "4,8" and "48px" give nothing.
    const int number = QLocale::c().toInt(text.trimmed(), &isNumber);
    return isNumber ? std::optional<int>(number) : std::nullopt;
}

QString readValue(SettingsStore& settings, QLatin1StringView key)
{
    // A missing key reads as empty text, which every parser below turns into its default.
    return settings.read(SettingsAppName, ReadingStyleSection, key, QString());
}

} // namespace

QString themeText(PageTheme theme)
{
    for (const auto& [value, name] : ThemeNames) {
        if (value == theme)
            return name;
    }
    // A theme that is not in the table is stored as "design".
    return DesignText;
}

QString pageMarginText(int margin)
{
    // Any negative margin is stored as "design". That text is not a number, so it reads back as
    // ReadingStyle{}.pageMargin.
    return margin < 0 ? QString(DesignText) : QString::number(margin);
}

QString paragraphRuleText(ParagraphRule rule)
{
    return rule == ParagraphRule::Joined ? JoinedText : DesignText;
}

PageTheme themeFromText(const QString& text)
{
    const QString name = text.trimmed();
    for (const auto& [value, themeName] : ThemeNames) {
        if (name.compare(themeName, Qt::CaseInsensitive) == 0)
            return value;
    }
    return PageTheme::Design;
}

int pageMarginFromText(const QString& text)
{
    const std::optional<int> margin = wholeNumber(text);
    // "-5" reads as 0, "500" as 200, and "design" as the default margin.
    return margin ? std::clamp(*margin, SmallestPageMargin, LargestPageMargin) : ReadingStyle{}.pageMargin;
}

int lineSpacingFromText(const QString& text)
{
    const std::optional<int> spacing = wholeNumber(text);
    // "50" reads as 80, and "abc" as the default spacing.
    return spacing ? std::clamp(*spacing, SmallestLineSpacing, LargestLineSpacing) : ReadingStyle{}.lineSpacing;
}

bool justifyFromText(const QString& text)
{
    const QString value = text.trimmed();
    // Any other text, "on" included, reads as false.
    for (const char* yes : {"true", "yes", "1"}) {
        if (value.compare(QLatin1StringView(yes), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

ParagraphRule paragraphRuleFromText(const QString& text)
{
    return text.trimmed().compare(JoinedText, Qt::CaseInsensitive) == 0 ? ParagraphRule::Joined
                                                                         : ParagraphRule::Design;
}

ReadingStyle readReadingStyle(SettingsStore& settings)
{
    ReadingStyle style;
    style.theme = themeFromText(readValue(settings, ThemeKey));
    style.pageMargin = pageMarginFromText(readValue(settings, PageMarginKey));
    style.lineSpacing = lineSpacingFromText(readValue(settings, LineSpacingKey));
    style.justify = justifyFromText(readValue(settings, JustifyKey));
    style.paragraphs = paragraphRuleFromText(readValue(settings, ParagraphsKey));
    return style;
}

bool writeReadingStyle(SettingsStore& settings, const ReadingStyle& style, QString* error)
{
    const std::pair<QLatin1StringView, QString> values[] = {
        {ThemeKey, themeText(style.theme)},
        {PageMarginKey, pageMarginText(style.pageMargin)},
        {LineSpacingKey, QString::number(style.lineSpacing)},
        {JustifyKey, style.justify ? QStringLiteral("true") : QStringLiteral("false")},
        {ParagraphsKey, paragraphRuleText(style.paragraphs)},
    };
    // Every value is written whatever the others give; the first failure is
    // the one reported.
    bool written = true;
    for (const auto& [key, value] : values) {
        // The error pointer is passed on only while nothing has failed, so a later failure cannot
        // overwrite the first message. The remaining values are still written.
        const bool ok = settings.write(SettingsAppName, ReadingStyleSection, key, value, written ? error : nullptr);
        written = written && ok;
    }
    return written;
}

} // namespace quillon
