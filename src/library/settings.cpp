#include "library/settings.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quillon {

namespace {

QString readSetting(SettingsStore& settings, QLatin1StringView key, const QString& defaultValue)
{
    return settings.read(SettingsAppName, SettingsSection, key, defaultValue);
}

bool writeSetting(SettingsStore& settings, QLatin1StringView key, const QString& value,
                  QString* error)
{
    return settings.write(SettingsAppName, SettingsSection, key, value, error);
}

// Sizes are compared as the 32-bit floats they are stored as, so a size
// that went through the store once compares equal to itself afterwards.
bool sameFontSize(const QString& storedSize, double size)
{
    const std::optional<float> stored = fontSizeFromText(storedSize);
    return stored && *stored == static_cast<float>(size);
}

} // namespace

QString fontSizeText(double size)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, static_cast<float>(size));
    if (result.ec != std::errc())
        return {};
    return QString::fromLatin1(text, result.ptr - text);
}

std::optional<float> fontSizeFromText(const QString& text)
{
    bool isNumber = false;
    // The C locale's reading, so "9.75" means the same on every desktop.
    const float size = QLocale::c().toFloat(text.trimmed(), &isNumber);
    if (!isNumber || !std::isfinite(size) || size < SmallestFontSize || size > LargestFontSize)
        return std::nullopt;
    return size;
}

QString greetingText()
{
    const QStringList lines = {
        QStringLiteral("Hope you find Quillon useful and fun!"),
        QStringLiteral("Be sure to visit online text sources, some of"),
        QStringLiteral("which are listed on the Quillon web site, a good"),
        QStringLiteral("place to find free books to read."),
        QString(),
        QString(HomePageUrl),
    };
    return lines.join(u'\r');
}

void SetUpPreferences(SettingsStore& settings, DisplayFont& font)
{
    // An empty name would leave the pages to whatever face the system picks
    // for no name at all; the font keeps its own name instead.
    const QString name = readSetting(settings, FontKey, QStringLiteral("MS Sans Serif"));
    if (!name.trimmed().isEmpty())
        font.name = name;

    // "Default" is not a number: the font keeps the size it was designed with.
    const std::optional<float> size =
        fontSizeFromText(readSetting(settings, FontSizeKey, QStringLiteral("Default")));
    if (size)
        font.size = *size;
}

bool SavePreferences(SettingsStore& settings, MessageBox& messages, const DisplayFont& font,
                     QString* error)
{
    const QString storedName = readSetting(settings, FontKey, QString());
    const QString storedSize = readSetting(settings, FontSizeKey, QString());

    if (!storedName.isEmpty() && !storedSize.isEmpty()) {
        // A stored size that is not a number cannot match, so the font counts
        // as changed and the damaged value is overwritten.
        const bool changed = font.name != storedName || !sameFontSize(storedSize, font.size);
        if (!changed)
            return false;
    } else {
        messages.show(greetingText(), MessageButtons::Ok, GreetingTitle, GreetingHelpContext);
    }

    // Both writes are made whatever the first gives; the first failure is
    // the one reported.
    const bool nameWritten = writeSetting(settings, FontKey, font.name, error);
    const bool sizeWritten =
        writeSetting(settings, FontSizeKey, fontSizeText(font.size), nameWritten ? error : nullptr);
    return nameWritten && sizeWritten;
}

bool RememberMarkupDirectory(SettingsStore& settings, const QString& markupPath)
{
    const qsizetype cut =
        std::max(markupPath.lastIndexOf(QLatin1Char('/')), markupPath.lastIndexOf(QLatin1Char('\\')));
    const QString directory = markupPath.left(cut + 1);
    if (readSetting(settings, HtmlDirectoryKey, QString()) == directory)
        return false;
    return writeSetting(settings, HtmlDirectoryKey, directory, nullptr);
}

} // namespace quillon
