// Tests of the reading font's way between the settings store and the
// reader: start-up with missing, damaged or stored values, the change test
// when saving, the greeting of the first save, and the size texts.
#include "test_support.h"

#include "library/settings.h"
#include "platform/memory_settings_store.h"
#include "platform/qt_settings_store.h"
#include "platform/scripted_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest failure messages show QString values as quoted text.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quillon {

// Declared inside quillon so gtest finds it by argument-dependent lookup when a list of settings
// writes fails to match; each call prints as key = "value".
void PrintTo(const SettingsCall& call, std::ostream* out)
{
    *out << call.key.toStdString() << " = \"" << call.value.toStdString() << '"';
}

// Prints the title, help context and text of a shown message; the buttons are left out.
void PrintTo(const ShownMessage& message, std::ostream* out)
{
    *out << '"' << message.title.toStdString() << "\" context " << message.helpContext << ": \""
         << message.text.toStdString() << '"';
}

} // namespace quillon

using namespace quillon;

namespace {

// The expected first-save greeting, with lines separated by a bare carriage return and no trailing
// one.
const QString greeting = QStringLiteral(
    "Hope you find Quillon useful and fun!\r"
    "Be sure to visit online text sources, some of\r"
    "which are listed on the Quillon web site, a good\r"
    "place to find free books to read.\r"
    "\r"
    "https://www.quillon-reader.org/");

// The exact message the first save must show: the greeting text, an Ok button, this title and help
// context 5.
const ShownMessage greetingShown{greeting, MessageButtons::Ok, "Dear new user...", 5};

// A null pointer leaves that key absent from the store, while an empty string stores an empty
// value; the tables below treat "never stored" and "stored empty" differently.
void presetFont(MemorySettingsStore& settings, const char* name, const char* size)
{
    if (name)
        settings.preset(SettingsAppName, SettingsSection, FontKey, QString::fromUtf8(name));
    if (size)
        settings.preset(SettingsAppName, SettingsSection, FontSizeKey, QString::fromUtf8(size));
}

// Builds the write that SavePreferences is expected to record for one key of the application's
// settings section.
SettingsCall written(QLatin1StringView key, const QString& value)
{
    return {SettingsAppName, SettingsSection, key, value};
}

// Builds a font with only name and size set; every other field keeps the DisplayFont default.
DisplayFont fontOf(const QString& name, double size)
{
    DisplayFont font;
    font.name = name;
    font.size = size;
    return font;
}

} // namespace

// The text is the shortest one that reads back as the same float. For example,
// static_cast<float>(11.1) widens to 11.100000381... as a double, yet it still prints as "11.1".
TEST(FontSizeText, IsTheShortestTextOfTheFloat)
{
    const struct {
        double size;
        const char* text;
    } cases[] = {
        {12, "12"}, {9.75, "9.75"}, {10.5, "10.5"}, {8.25, "8.25"},
        {72, "72"}, {12.3, "12.3"}, {static_cast<float>(11.1), "11.1"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(fontSizeText(row.size), QString::fromLatin1(row.text)) << row.size;
}

// Accepted sizes run from 1 to 512 inclusive, and surrounding spaces are trimmed. Decimal commas,
// units, "0.5", "513", overflowing and non-finite texts all give no size.
TEST(FontSizeFromText, AcceptsOnlyUsableSizes)
{
    const struct {
        const char* text;
        std::optional<float> size;
    } cases[] = {
        {"12", 12.0f},  {"9.75", 9.75f}, {" 10.5 ", 10.5f}, {"1", 1.0f},    {"512", 512.0f},
        {"Default", {}}, {"abc", {}},     {"", {}},          {"12,5", {}},   {"12pt", {}},
        {"0", {}},       {"-5", {}},      {"0.5", {}},       {"513", {}},    {"1e30", {}},
        {"nan", {}},     {"inf", {}},
    };
    for (const auto& row : cases)
        EXPECT_EQ(fontSizeFromText(QString::fromUtf8(row.text)), row.size) << row.text;
}

// A missing or blank name keeps "MS Sans Serif", and a missing or unreadable size keeps 12.
// Setting up only reads, so nothing is ever written to the store.
TEST(SetUpPreferences, GivesTheStoredFontOrKeepsTheDesignFont)
{
    const struct {
        const char* storedName; // nullptr: never stored
        const char* storedSize;
        const char* expectedName;
        double expectedSize;
    } cases[] = {
        {nullptr, nullptr, "MS Sans Serif", 12},
        {"Georgia", "9.75", "Georgia", 9.75},
        {"Georgia", nullptr, "Georgia", 12},
        {nullptr, "14", "MS Sans Serif", 14},
        {"Georgia", "Default", "Georgia", 12},
        {"Georgia", "nonsense", "Georgia", 12},
        {"Georgia", "-3", "Georgia", 12},
        {"Georgia", "1e30", "Georgia", 12},
        {"Georgia", "", "Georgia", 12},
        {"", "10", "MS Sans Serif", 10},
        {"   ", "10", "MS Sans Serif", 10},
    };
    for (const auto& row : cases) {
        // Labels each failure with the stored name and size of its row, "(none)" for an absent
        // key.
        SCOPED_TRACE(std::string(row.storedName ? row.storedName : "(none)") + " / "
                     + (row.storedSize ? row.storedSize : "(none)"));
        MemorySettingsStore settings;
        presetFont(settings, row.storedName, row.storedSize);
        DisplayFont font;

        SetUpPreferences(settings, font);

        EXPECT_EQ(font.name, QString::fromUtf8(row.expectedName));
        EXPECT_EQ(font.size, row.expectedSize);
        EXPECT_TRUE(settings.writes.isEmpty());
    }
}

// A size that cannot be read keeps the size the font already had, not 12.
TEST(SetUpPreferences, UnreadableSizeKeepsTheCurrentSize)
{
    MemorySettingsStore settings;
    presetFont(settings, "Georgia", "Default");
    // Starting at 14 rather than the default 12 shows that a rejected stored size leaves the
    // font's own size alone.
    DisplayFont font = fontOf("Other", 14);
    SetUpPreferences(settings, font);
    EXPECT_EQ(font.size, 14);
}

// An empty store with the default font still counts as a change: the greeting comes first, then
// the font name and then the size are written in that order.
TEST(SavePreferences, FirstSaveGreetsThenWritesFontAndSize)
{
    MemorySettingsStore settings;
    ScriptedMessageBox messages;

    EXPECT_TRUE(SavePreferences(settings, messages, DisplayFont()));

    EXPECT_EQ(messages.calls, QList<ShownMessage>{greetingShown});
    const QList<SettingsCall> expected = {written(FontKey, "MS Sans Serif"),
                                          written(FontSizeKey, "12")};
    EXPECT_EQ(settings.writes, expected);
}

// Two runs over one store: the greeting belongs to the first save only.
TEST(SavePreferences, GreetingIsShownExactlyOnceAcrossRuns)
{
    // One store shared by two set-up and save rounds stands in for two starts of the reader.
    MemorySettingsStore settings;

    DisplayFont firstRun;
    SetUpPreferences(settings, firstRun);
    ScriptedMessageBox firstMessages;
    // Changing the size makes the first run's font differ from what the store holds, so the save
    // writes.
    firstRun.size = 9.75;
    EXPECT_TRUE(SavePreferences(settings, firstMessages, firstRun));
    EXPECT_EQ(firstMessages.calls.size(), 1);

    settings.writes.clear();
    DisplayFont secondRun;
    SetUpPreferences(settings, secondRun);
    EXPECT_EQ(secondRun.size, 9.75);
    ScriptedMessageBox secondMessages;
    // The font read back equals the stored one, so SavePreferences returns false, writes nothing
    // and shows no greeting.
    EXPECT_FALSE(SavePreferences(settings, secondMessages, secondRun));
    EXPECT_TRUE(secondMessages.calls.isEmpty());
    EXPECT_TRUE(settings.writes.isEmpty());

    // A new name is written, but the store already held a font, so no greeting follows.
    secondRun.name = "Georgia";
    EXPECT_TRUE(SavePreferences(settings, secondMessages, secondRun));
    EXPECT_TRUE(secondMessages.calls.isEmpty());
    EXPECT_EQ(settings.value(SettingsAppName, SettingsSection, FontKey), "Georgia");
}

// The stored name is compared exactly, so "georgia" counts as a change. An unreadable stored size
// also counts as a change. A missing key, or an empty stored name, means the first save, which
// greets. A float 12.3 and a double 12.3 both match a stored "12.3".
TEST(SavePreferences, WritesOnlyWhenTheFontDiffersFromTheStoredOne)
{
    const struct {
        const char* storedName;
        const char* storedSize;
        const char* name;
        double size;
        bool writes;
        bool greets;
    } cases[] = {
        {"Georgia", "12", "Georgia", 12, false, false},
        {"Georgia", "9.75", "Georgia", 9.75, false, false},
        {"Georgia", "12.3", "Georgia", static_cast<float>(12.3), false, false},
        {"Georgia", "12.3", "Georgia", 12.3, false, false},
        {"Georgia", "12", "Georgia", 9.75, true, false},
        {"Georgia", "12", "Arial", 12, true, false},
        {"georgia", "12", "Georgia", 12, true, false},
        {"Georgia", "abc", "Georgia", 12, true, false},
        {"Georgia", "Default", "Georgia", 12, true, false},
        {"Georgia", nullptr, "Georgia", 12, true, true},
        {nullptr, "12", "Georgia", 12, true, true},
        {"", "12", "Georgia", 12, true, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.storedName ? row.storedName : "(none)") + " / "
                     + (row.storedSize ? row.storedSize : "(none)") + " vs " + row.name + " "
                     + std::to_string(row.size));
        MemorySettingsStore settings;
        presetFont(settings, row.storedName, row.storedSize);
        ScriptedMessageBox messages;
        const DisplayFont font = fontOf(QString::fromUtf8(row.name), row.size);

        EXPECT_EQ(SavePreferences(settings, messages, font), row.writes);

        // A change writes both keys, even when only one of them differs.
        const QList<SettingsCall> expectedWrites = row.writes
            ? QList<SettingsCall>{written(FontKey, font.name),
                                  written(FontSizeKey, fontSizeText(font.size))}
            : QList<SettingsCall>{};
        EXPECT_EQ(settings.writes, expectedWrites);
        EXPECT_EQ(messages.calls,
                  row.greets ? QList<ShownMessage>{greetingShown} : QList<ShownMessage>{});
    }
}

// A store that refuses the font is reported, not taken for an unchanged
// font; both values are still offered to it, as they always are.
TEST(SavePreferences, AStoreThatRefusesTheWriteIsReported)
{
    MemorySettingsStore settings;
    presetFont(settings, "Georgia", "12");
    // Writes are still recorded in the writes list, but the stored values stay as preset.
    settings.writesFail = true;
    ScriptedMessageBox messages;
    QString error;

    EXPECT_FALSE(SavePreferences(settings, messages, fontOf("Arial", 9.75), &error));

    EXPECT_FALSE(error.isEmpty());
    const QList<SettingsCall> expected = {written(FontKey, "Arial"), written(FontSizeKey, "9.75")};
    EXPECT_EQ(settings.writes, expected);
    EXPECT_EQ(settings.value(SettingsAppName, SettingsSection, FontKey), "Georgia");

    error.clear();
    // This matches the stored font, so nothing is attempted; false with an empty error means
    // "nothing to do" rather than "failed".
    EXPECT_FALSE(SavePreferences(settings, messages, fontOf("Georgia", 12), &error));
    EXPECT_TRUE(error.isEmpty()) << "an unchanged font is no failure";
}

// The real store: a config file full of nonsense starts with the design font
// and no complaint; a saved font reads back and then compares as unchanged.
TEST(QtSettingsStoreFont, NonsenseFileKeepsTheDesignFontAndRoundTripsAfterASave)
{
    // Asks QSettings for the file the real store uses. The assertion below requires it to lie
    // under XDG_CONFIG_HOME.
    const QString file =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, SettingsAppName, SettingsAppName)
            .fileName();
    ASSERT_TRUE(file.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME"))) << file.toStdString();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    // The explicit length, sizeof minus the terminator, keeps the embedded null bytes that a plain
    // char pointer would stop at.
    static const char nonsense[] = "\xff\xfe[Startup\n=\nFont=\nFontSize=@Variant(\x01\x02)\n"
                                   "[Startup]\nFontSize=twelve\nFont\n\0\0garbage";
    ASSERT_TRUE(test::writeFile(file, QByteArray(nonsense, sizeof nonsense - 1)));

    QtSettingsStore settings;
    DisplayFont font;
    SetUpPreferences(settings, font);
    EXPECT_EQ(font.name, "MS Sans Serif");
    EXPECT_EQ(font.size, 12);

    ScriptedMessageBox messages;
    // Saving over the unreadable file succeeds, and the next set-up reads the saved font back.
    EXPECT_TRUE(SavePreferences(settings, messages, fontOf("Georgia", 9.75)));
    DisplayFont nextRun;
    SetUpPreferences(settings, nextRun);
    EXPECT_EQ(nextRun.name, "Georgia");
    EXPECT_EQ(nextRun.size, 9.75);
    // The font read back compares equal to the stored values, so this second save writes nothing.
    EXPECT_FALSE(SavePreferences(settings, messages, nextRun));
    // The size is stored as its shortest text.
    EXPECT_EQ(settings.read(SettingsAppName, SettingsSection, FontSizeKey, {}), "9.75");
}
