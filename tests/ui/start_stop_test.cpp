// Tests of start-up and shutdown: the program-wide names, the start
// sequence on a first and a second run (directories, stored font, toolbar,
// maximised window), the "Quit?" question on every route of closing, and
// the settings round trip with the greeting shown exactly once.
#include "test_support.h"

#include "program/application.h"
#include "platform/qt/page_view.h"
#include "session/start_stop.h"
#include "app/toolbar.h"

#include "library/directory_setup.h"
#include "library/settings.h"
#include "platform/scripted_platform.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quillon {

void PrintTo(const ShownMessage& message, std::ostream* out)
{
    *out << '"' << message.title.toStdString() << "\" context " << message.helpContext << ": \""
         << message.text.toStdString() << '"';
}

void PrintTo(const SettingsCall& call, std::ostream* out)
{
    *out << call.key.toStdString() << " = \"" << call.value.toStdString() << '"';
}

namespace {

const ShownMessage quitQuestion{QStringLiteral("Quit?"), MessageButtons::YesNo, QStringLiteral("Quillon"), 0};
const ShownMessage greeting{greetingText(), MessageButtons::Ok, QStringLiteral("Dear new user..."), 5};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::optional<QString> stored(MemorySettingsStore& settings, QLatin1StringView key)
{
    return settings.value(SettingsAppName, SettingsSection, key);
}

// Keys written to the store, in order.
QStringList writtenKeys(const MemorySettingsStore& settings)
{
    QStringList keys;
    for (const SettingsCall& call : settings.writes)
        keys.append(call.key);
    return keys;
}

TEST(SetProgramTitle, SetsTheNamesAndTheBookmarkLimit)
{
    ProgramNames names;
    BookmarkState bookmarks;
    bookmarks.BookmarkLimit = 7;
    SetProgramTitle(names, bookmarks);
    EXPECT_EQ(names.SettingsAppName, QStringLiteral("Quillon"));
    EXPECT_EQ(names.ProductTitle, QStringLiteral("Quillon 4.31"));
    EXPECT_EQ(bookmarks.BookmarkLimit, 100);
}

struct ClosingRow {
    const char* name;
    bool bookOpen;
    MessageAnswer answer;
    bool mayEnd;
    bool bookClosed;
    bool fontSaved;
};

// The closing steps in their order: the question, the book closed without
// asking, then the font saved; No changes nothing.
TEST(PrepareToEnd, AsksThenClosesTheBookThenSaves)
{
    const ClosingRow rows[] = {
        {"no book, yes", false, MessageAnswer::Yes, true, false, true},
        {"no book, no", false, MessageAnswer::No, false, false, false},
        {"book open, yes", true, MessageAnswer::Yes, true, true, true},
        {"book open, no", true, MessageAnswer::No, false, false, false},
    };
    for (const ClosingRow& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedMessageBox messages;
        MemorySettingsStore settings;
        settings.preset(SettingsAppName, SettingsSection, FontKey, QStringLiteral("Old Face"));
        settings.preset(SettingsAppName, SettingsSection, FontSizeKey, QStringLiteral("10"));
        BookState book;
        book.BookIsOpen = row.bookOpen;
        PageState pages;
        pages.PageArray = {QStringLiteral("one"), QStringLiteral("two")};
        pages.PageCount = 2;
        DisplayFont font;
        messages.queueAnswer(row.answer);
        int closes = 0;
        qsizetype writesBeforeClose = -1;
        auto closeStep = [&] {
            ++closes;
            writesBeforeClose = settings.writes.size();
        };

        EXPECT_EQ(prepareToEnd(messages, settings, book, pages, font, closeStep), row.mayEnd);
        ASSERT_FALSE(messages.calls.isEmpty());
        EXPECT_EQ(messages.calls.first(), quitQuestion);
        EXPECT_EQ(messages.calls.size(), 1); // a stored font: no greeting
        EXPECT_EQ(closes, row.bookClosed ? 1 : 0);
        if (row.bookClosed) {
            EXPECT_EQ(writesBeforeClose, 0);
        }
        const QStringList saved = {QStringLiteral("Font"), QStringLiteral("FontSize")};
        EXPECT_EQ(writtenKeys(settings), row.fontSaved ? saved : QStringList());
        EXPECT_EQ(pages.PageArray.isEmpty(), row.mayEnd);
        EXPECT_EQ(pages.PageCount, row.mayEnd ? 0 : 2);
    }
}

// A settings store that refuses the font does not stop the end: the reader
// is told what was not saved.
TEST(PrepareToEnd, AFontThatCannotBeSavedIsReported)
{
    ScriptedMessageBox messages;
    MemorySettingsStore settings;
    settings.preset(SettingsAppName, SettingsSection, FontKey, QStringLiteral("Old Face"));
    settings.preset(SettingsAppName, SettingsSection, FontSizeKey, QStringLiteral("10"));
    settings.writesFail = true;
    BookState book;
    PageState pages;
    DisplayFont font;
    messages.queueAnswer(MessageAnswer::Yes);
    messages.queueAnswer(MessageAnswer::Ok);
    EXPECT_TRUE(prepareToEnd(messages, settings, book, pages, font, {}));
    ASSERT_EQ(messages.calls.size(), 2);
    EXPECT_TRUE(messages.calls[1].text.startsWith(QStringLiteral("The reading font could not be saved.\r")));
}

// One run of the program over a program directory and a settings store
// that outlive it, as the user's files do between runs.
class StartStopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QApplication::setQuitOnLastWindowClosed(false);
    }

    // Starts a new run; the run before it, if any, is gone.
    QuillonApp& startRun()
    {
        m_app.reset();
        m_platform.messageBox.calls.clear();
        m_platform.settingsStore.reads.clear();
        m_platform.settingsStore.writes.clear();
        m_app = std::make_unique<QuillonApp>(m_platform.platform(), m_dir.path());
        m_app->start();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_app->mainWindow()));
        return *m_app;
    }

    QString programFile(const QString& relative) const { return m_dir.path() + u'/' + relative; }

    // "E" enabled, "G" greyed, per element in the order of ToolbarElements.
    QString toolbarLooks()
    {
        QString result;
        for (int element : ToolbarElements) {
            const Toolbar* toolbar = m_app->mainWindow().toolbar();
            const bool enabled = toolbar->button(element)->isEnabled();
            const bool normal = toolbar->buttonPicture(element)->look() == QIcon::Normal;
            result += enabled && normal ? u'E' : !enabled && !normal ? u'G' : u'?';
        }
        return result;
    }

    QString writeBook(int lines)
    {
        QByteArray bytes;
        for (int i = 1; i <= lines; ++i)
            bytes += "Line " + QByteArray::number(i) + " of a book that has a few pages.\r\n";
        // In the books directory, so opening it offers no move or copy.
        const QString path = m_app->directories().BooksDirectory + QStringLiteral("book.txt");
        return test::writeFile(path, bytes) ? path : QString();
    }

    QTemporaryDir m_dir;
    ScriptedPlatform m_platform;
    std::unique_ptr<QuillonApp> m_app;
};

// A first run lays out the program directory, shows no message and starts
// maximised with the design font and the toolbar for no book.
TEST_F(StartStopTest, FirstRun)
{
    QuillonApp& app = startRun();
    BookMain& window = app.mainWindow();

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillon 4.31"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(app.names().HelpFileName, QStringLiteral("Quillon.HLP"));
    EXPECT_EQ(app.names().SettingsAppName, QStringLiteral("Quillon"));
    EXPECT_EQ(app.bookmarks().BookmarkLimit, 100);

    EXPECT_EQ(stored(m_platform.settingsStore, StartupDirectoryKey), m_dir.path());
    EXPECT_EQ(app.directories().ProgramDirectory, m_dir.path() + u'/');
    EXPECT_EQ(app.directories().HelpFilePath, programFile(QStringLiteral("Quillon.HLP")));
    for (const char* directory : {"data", "books", "temp"})
        EXPECT_TRUE(QFileInfo(programFile(QString::fromLatin1(directory))).isDir()) << directory;
    EXPECT_EQ(readAll(programFile(QStringLiteral("books/helpfile.txt"))), readingGuideText());

    // The directories are decided before the font is read, and the reading
    // style after it; nothing is written of the style.
    QStringList readKeys;
    for (const SettingsCall& call : m_platform.settingsStore.reads)
        readKeys.append(call.section + u'/' + call.key);
    EXPECT_EQ(readKeys, (QStringList{"Startup/StartupDirectory", "Startup/Font", "Startup/FontSize", "Reading/Theme",
                                     "Reading/PageMargin", "Reading/LineSpacing", "Reading/Justify",
                                     "Reading/Paragraphs"}));
    EXPECT_EQ(writtenKeys(m_platform.settingsStore), QStringList{"StartupDirectory"});

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window.page(i)->pageFont().family(), QStringLiteral("MS Sans Serif")) << i;
        EXPECT_EQ(window.page(i)->pageFont().pointSizeF(), 12.0) << i;
    }
    EXPECT_EQ(toolbarLooks(), QStringLiteral("EGGGGEEEGGE"));
    EXPECT_TRUE(m_platform.messageBox.calls.isEmpty());
    EXPECT_FALSE(app.book().BookIsOpen);
}

struct StoredFontRow {
    const char* name;
    const char* size;
    const char* family;
    double pointSize;
};

// A later run gives the stored font to the pages; a damaged or missing
// value leaves that part of the design font, with no message.
TEST_F(StartStopTest, LaterRunGivesTheStoredFontToThePages)
{
    const StoredFontRow rows[] = {
        {"DejaVu Serif", "9.75", "DejaVu Serif", 9.75},
        {"DejaVu Sans", "14", "DejaVu Sans", 14},
        {"DejaVu Sans", "Default", "DejaVu Sans", 12},
        {"", "big", "MS Sans Serif", 12},
        {"   ", "-3", "MS Sans Serif", 12},
        {"MS Sans Serif", "1e9", "MS Sans Serif", 12},
    };
    for (const StoredFontRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.name << " / " << row.size);
        m_platform.settingsStore.preset(SettingsAppName, SettingsSection, FontKey, QString::fromLatin1(row.name));
        m_platform.settingsStore.preset(SettingsAppName, SettingsSection, FontSizeKey, QString::fromLatin1(row.size));
        QuillonApp& app = startRun();
        for (int i = 0; i < 3; ++i) {
            const QFont font = app.mainWindow().page(i)->pageFont();
            EXPECT_EQ(font.family(), QString::fromLatin1(row.family)) << i;
            EXPECT_EQ(font.pointSizeF(), row.pointSize) << i;
        }
        EXPECT_EQ(app.displayFont().name, QString::fromLatin1(row.family));
        EXPECT_TRUE(m_platform.messageBox.calls.isEmpty());
        EXPECT_TRUE(app.mainWindow().isVisible());
    }
}

// The first Yes to "Quit?" greets the new user and stores the font; the
// next run finds it and neither greets nor writes it again.
TEST_F(StartStopTest, SettingsRoundTripGreetsOnce)
{
    QuillonApp& first = startRun();
    m_platform.messageBox.queueAnswer(MessageAnswer::Yes);
    m_platform.messageBox.queueAnswer(MessageAnswer::Ok);
    EXPECT_TRUE(first.mainWindow().close());
    EXPECT_FALSE(first.mainWindow().isVisible());
    EXPECT_EQ(m_platform.messageBox.calls, (QList<ShownMessage>{quitQuestion, greeting}));
    EXPECT_EQ(writtenKeys(m_platform.settingsStore), (QStringList{"StartupDirectory", "Font", "FontSize"}));
    EXPECT_EQ(stored(m_platform.settingsStore, FontKey), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(stored(m_platform.settingsStore, FontSizeKey), QStringLiteral("12"));

    QuillonApp& second = startRun();
    EXPECT_TRUE(m_platform.messageBox.calls.isEmpty());
    EXPECT_EQ(second.mainWindow().page(0)->pageFont().family(), QStringLiteral("MS Sans Serif"));
    m_platform.messageBox.queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(second.mainWindow().close());
    EXPECT_EQ(m_platform.messageBox.calls, QList<ShownMessage>{quitQuestion});
    EXPECT_EQ(writtenKeys(m_platform.settingsStore), QStringList{"StartupDirectory"});

    // A font changed during the run is stored at its end, without greeting.
    QuillonApp& third = startRun();
    DisplayFont font = third.displayFont();
    font.size = 9.75;
    third.session().setDisplayFont(font);
    m_platform.messageBox.queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(third.mainWindow().close());
    EXPECT_EQ(m_platform.messageBox.calls, QList<ShownMessage>{quitQuestion});
    EXPECT_EQ(stored(m_platform.settingsStore, FontSizeKey), QStringLiteral("9.75"));
    EXPECT_EQ(m_platform.unexpectedCalls(), 0);
}

// No to "Quit?" keeps the window, the book and its spread as they were.
TEST_F(StartStopTest, NoKeepsEverythingAsItWas)
{
    QuillonApp& app = startRun();
    BookMain& window = app.mainWindow();
    window.showNormal();
    window.resize(700, 500);
    QApplication::processEvents();
    ASSERT_TRUE(app.openBook(writeBook(400)));
    ASSERT_GT(app.pages().PageCount, 4);
    app.pageDisplay().showSpreadOf(3);
    const QString left = window.page(0)->text();
    const QString right = window.page(1)->text();
    const QStringList pageArray = app.pages().PageArray;
    const QString looks = toolbarLooks();

    m_platform.messageBox.queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(m_platform.messageBox.calls, QList<ShownMessage>{quitQuestion});
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(app.book().BookIsOpen);
    EXPECT_EQ(app.pages().CurrentPage, 3);
    EXPECT_EQ(app.pages().PageArray, pageArray);
    EXPECT_EQ(window.page(0)->text(), left);
    EXPECT_EQ(window.page(1)->text(), right);
    EXPECT_EQ(toolbarLooks(), looks);
    EXPECT_EQ(writtenKeys(m_platform.settingsStore), QStringList{"StartupDirectory"});

    // Yes then ends it: the font is saved and the pages let go.
    m_platform.messageBox.queueAnswer(MessageAnswer::Yes);
    m_platform.messageBox.queueAnswer(MessageAnswer::Ok);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(app.pages().PageArray.isEmpty());
    EXPECT_EQ(stored(m_platform.settingsStore, FontKey), QStringLiteral("MS Sans Serif"));
}

// The Exit button closes the main window, which asks "Quit?".
TEST_F(StartStopTest, ExitButtonAsksQuit)
{
    QuillonApp& app = startRun();
    QWidget* exit = app.mainWindow().toolbar()->button(ExitElement);
    m_platform.messageBox.queueAnswer(MessageAnswer::No);
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_EQ(m_platform.messageBox.calls, QList<ShownMessage>{quitQuestion});
    EXPECT_TRUE(app.mainWindow().isVisible());

    m_platform.messageBox.queueAnswer(MessageAnswer::Yes);
    m_platform.messageBox.queueAnswer(MessageAnswer::Ok);
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_FALSE(app.mainWindow().isVisible());
    EXPECT_EQ(m_platform.messageBox.calls, (QList<ShownMessage>{quitQuestion, quitQuestion, greeting}));
    EXPECT_FALSE(app.EndProgram());
}

// With a book open that is not on the shelf, Bookmarks and Index are
// greyed: their buttons run nothing and bring up no dialog. Font asks the
// font dialog; cancelled, it leaves the font and the pages as they were.
// String Search brings up its dialog over the window, which stays as it
// was. Run directly, Index shows its dialog under the book's caption.
TEST_F(StartStopTest, ToolbarCommandsOfAnUnlistedBook)
{
    QuillonApp& app = startRun();
    ASSERT_TRUE(app.openBook(writeBook(200)));
    BookMain& window = app.mainWindow();
    QList<Command> ran;
    QObject::connect(&window, &BookMain::commandTriggered, &window, [&](Command command) { ran.append(command); });
    const QString caption = window.windowTitle();
    const QString left = window.page(0)->text();
    const DisplayFont font = app.displayFont();
    const QString looks = toolbarLooks();
    ASSERT_EQ(looks, QStringLiteral("EEEGGEEEEEE"));

    struct Row {
        int element;
        std::optional<Command> runs; // none: greyed, nothing runs
        QWidget* dialog;             // the dialog that comes up, or null
        qsizetype fontDialogCalls;   // after the click
    };
    const Row rows[] = {
        {BookmarksElement, std::nullopt, nullptr, 0},
        {IndexElement, std::nullopt, nullptr, 0},
        {FontElement, Command::Font, nullptr, 1},
        {StringSearchElement, Command::Search, &app.findForm(), 1},
    };
    m_platform.fontDialog.queueCancel();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.element);
        ran.clear();
        window.Button_Click(row.element);
        if (row.runs)
            EXPECT_EQ(ran, QList<Command>{*row.runs});
        else
            EXPECT_TRUE(ran.isEmpty());
        for (QWidget* dialog : {static_cast<QWidget*>(&app.bookmarkForm()), static_cast<QWidget*>(&app.indexForm()),
                                static_cast<QWidget*>(&app.findForm())})
            EXPECT_EQ(dialog->isVisible(), dialog == row.dialog) << dialog->objectName().toStdString();
        EXPECT_EQ(m_platform.fontDialog.calls.size(), row.fontDialogCalls);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowTitle(), caption);
        EXPECT_EQ(window.page(0)->text(), left);
        EXPECT_EQ(app.displayFont().name, font.name);
        EXPECT_EQ(app.displayFont().size, font.size);
        EXPECT_EQ(toolbarLooks(), looks);
    }
    EXPECT_TRUE(m_platform.messageBox.calls.isEmpty());
    EXPECT_EQ(m_platform.unexpectedCalls(), 0);
    app.findForm().reject();
    EXPECT_FALSE(app.findForm().isVisible());

    EXPECT_EQ(app.indexForm().windowTitle(), QString());
    app.runCommand(Command::Index);
    EXPECT_TRUE(app.indexForm().isVisible());
    EXPECT_EQ(app.indexForm().windowTitle(), QStringLiteral("Index for book"));
}

} // namespace
} // namespace quillon
