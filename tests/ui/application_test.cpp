// The program's own roads through its main window, with scripted dialogs:
// open a book from the drive, put it on the shelf, read on, close it and find
// it again from the shelf where it was left, in its font, with its index and
// bookmarks; quitting with a listed book open; and books handed over by a
// later launch for the same bookshelf.
#include "program/application.h"
#include "platform/qt/page_view.h"
#include "app/toolbar.h"

#include "book_generator.h"
#include "program_window.h"
#include "reader_rig.h"
#include "test_support.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quillon {
namespace {

using test::ScriptedBookshelfDialog;
using test::ScriptedMoveCopyDialog;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_app.useDialogs(&m_shelfDialog, &m_moveCopy);
        ASSERT_TRUE(test::startProgram(m_app));
        QApplication::processEvents();
    }

    BookMain& window() { return m_app.mainWindow(); }

    QString elsewhere(const QString& name)
    {
        test::BookShape shape;
        shape.targetBytes = 40000;
        const QString path = m_outside.filePath(name);
        return test::writeFile(path, test::generateBook(shape)) ? path : QString();
    }

    void click(int element) { QTest::mouseClick(window().toolbar()->button(element), Qt::LeftButton); }

    // "E" enabled or "G" greyed for Open, Close, Add, Bookmarks, Index.
    QString firstLooks()
    {
        QString looks;
        for (int element : {OpenElement, CloseElement, AddElement, BookmarksElement, IndexElement})
            looks += window().toolbar()->button(element)->isEnabled() ? u'E' : u'G';
        return looks;
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_outside;
    ScriptedPlatform m_platform;
    QuillonApp m_app{m_platform.platform(), m_dir.path()};
    ScriptedBookshelfDialog m_shelfDialog{m_app.session().bookshelf()};
    ScriptedMoveCopyDialog m_moveCopy;
};

TEST_F(ApplicationTest, ShelvedBookReopensWhereItWasLeftWithItsFontIndexAndBookmarks)
{
    const QString source = elsewhere(QStringLiteral("voyage.txt"));
    const QString productTitle = window().windowTitle();

    // Open from the drive, copying it into books/.
    m_platform.openFileDialog.queueAnswer(source);
    m_shelfDialog.queue([](Bookshelf& shelf) { return shelf.GetNewFileName(); });
    m_moveCopy.answers.enqueue(IntakeChoice::Copy);
    m_platform.messageBox.queueAnswer(MessageAnswer::Ok);
    click(OpenElement);
    const QString copy = m_app.directories().BooksDirectory + QStringLiteral("voyage.txt");
    ASSERT_TRUE(m_app.book().BookIsOpen);
    EXPECT_EQ(m_app.book().CurrentBookPath, copy);
    EXPECT_EQ(window().windowTitle(), productTitle + QStringLiteral(" - voyage"));
    ASSERT_GT(m_app.pages().PageCount, 12);
    EXPECT_EQ(firstLooks(), QStringLiteral("EEEGG"));

    // Put it on the shelf: the caption takes the title, Add greys.
    m_platform.inputBox.queueAnswer(QStringLiteral("The Voyage"));
    click(AddElement);
    ASSERT_TRUE(m_app.book().BookIsListed);
    EXPECT_EQ(window().windowTitle(), productTitle + QStringLiteral(" - The Voyage"));
    EXPECT_EQ(firstLooks(), QStringLiteral("EEGEE"));

    // Read on to spread 7-8 with the keys, with a word in the index and a
    // bookmark, in a font of the book's own.
    const QString word = QRegularExpression(QStringLiteral("[a-z]{4,}")).match(m_app.pages().PageArray[2]).captured();
    m_app.session().bookIndex().BackGroundAddAWord(word);
    ASSERT_EQ(m_app.index().IndexList.size(), 1);
    const QString indexLine = m_app.index().IndexList[0];
    ASSERT_TRUE(test::addBookmark(m_app.session(), m_platform.inputBox, QStringLiteral("Start"), 1, 120));
    for (int turn = 0; turn < 3; ++turn)
        QTest::keyClick(window().page(0), Qt::Key_PageDown);
    ASSERT_EQ(m_app.pages().CurrentPage, 7);
    const QString spreadText = window().page(0)->text();

    // Close it from the toolbar.
    m_platform.messageBox.queueAnswer(MessageAnswer::Yes);
    click(CloseElement);
    EXPECT_FALSE(m_app.book().BookIsOpen);
    EXPECT_EQ(window().windowTitle(), productTitle);
    EXPECT_TRUE(window().page(0)->text().isEmpty());
    EXPECT_TRUE(m_app.index().IndexList.isEmpty());
    EXPECT_TRUE(m_app.bookmarks().Bookmarks.isEmpty());
    EXPECT_EQ(firstLooks(), QStringLiteral("EGGGG"));

    // Reopen from the shelf: spread 7-8 again, index and bookmark once each.
    m_shelfDialog.queue([](Bookshelf& shelf) { return shelf.OpeningAFile(0); });
    click(OpenElement);
    ASSERT_TRUE(m_app.book().BookIsOpen);
    EXPECT_EQ(m_app.pages().CurrentPage, 7);
    EXPECT_EQ(window().page(0)->text(), spreadText);
    EXPECT_EQ(window().windowTitle(), productTitle + QStringLiteral(" - The Voyage"));
    EXPECT_EQ(m_app.index().IndexList, QStringList{indexLine});
    ASSERT_EQ(m_app.bookmarks().Bookmarks.size(), 1);
    EXPECT_EQ(m_app.bookmarks().Bookmarks[0].Name, QStringLiteral("Start"));
    EXPECT_EQ(firstLooks(), QStringLiteral("EEGEE"));
    EXPECT_EQ(m_moveCopy.calls, 1);
    EXPECT_EQ(m_platform.unexpectedCalls(), 0);
}

TEST_F(ApplicationTest, TheBooksFontComesBackWithIt)
{
    const QString source = elsewhere(QStringLiteral("fonts.txt"));
    DisplayFont font = m_app.displayFont();
    font.name = QStringLiteral("DejaVu Serif");
    font.size = 11;
    m_app.session().setDisplayFont(font);
    ASSERT_TRUE(m_app.openBook(source)); // Leave: read where it is
    m_platform.inputBox.queueAnswer(QStringLiteral("Fonts"));
    click(AddElement);
    m_platform.messageBox.queueAnswer(MessageAnswer::Yes);
    click(CloseElement);

    // Another font meanwhile; the book brings its own back to the pages.
    font.name = QStringLiteral("DejaVu Sans");
    font.size = 14;
    m_app.session().setDisplayFont(font);
    m_shelfDialog.queue([](Bookshelf& shelf) { return shelf.OpeningAFile(0); });
    click(OpenElement);
    ASSERT_TRUE(m_app.book().BookIsOpen);
    EXPECT_EQ(m_app.displayFont().name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(m_app.displayFont().size, 11);
    EXPECT_EQ(window().page(0)->font().family(), QStringLiteral("DejaVu Serif"));
}

// Quitting with a listed book open writes its place before the program ends.
TEST_F(ApplicationTest, QuittingWritesTheOpenBooksPlace)
{
    const QString source = elsewhere(QStringLiteral("quit.txt"));
    m_moveCopy.answers.enqueue(IntakeChoice::Move);
    m_platform.messageBox.queueAnswer(MessageAnswer::Ok);
    ASSERT_TRUE(m_app.openBook(source));
    EXPECT_FALSE(QFile::exists(source));
    m_platform.inputBox.queueAnswer(QStringLiteral("Quit"));
    click(AddElement);
    QTest::keyClick(window().page(0), Qt::Key_End);
    const qint32 last = m_app.pages().CurrentPage;
    ASSERT_GT(last, 1);

    m_platform.messageBox.queueAnswer(MessageAnswer::Yes); // Quit?
    m_platform.messageBox.queueAnswer(MessageAnswer::Ok);  // the greeting
    EXPECT_TRUE(window().close());
    const QString preferences = m_app.directories().DataDirectory + m_app.shelf().ShelfTable[0].PreferenceFile;
    const QStringList lines = QString::fromLatin1(test::readBytes(preferences)).split(QStringLiteral("\r\n"));
    EXPECT_NE(lines.indexOf(QRegularExpression(QStringLiteral("^Bookmark = [1-9][0-9]*$"))), -1) << lines.join('|').toStdString();
}

// A later launch hands its book over: the book opens by the road of a book
// picked from the drive, closing the one being read without a question and
// offering to bring the new one into the books directory.
TEST_F(ApplicationTest, HandedBookOpensAsIfPickedFromTheDrive)
{
    ASSERT_TRUE(test::openGeneratedBook(m_app, QStringLiteral("first.txt"), 20000));
    const QString productTitle = m_app.session().windowCaption().section(QStringLiteral(" - "), 0, 0);
    const QString handed = elsewhere(QStringLiteral("handed.txt"));
    m_moveCopy.answers.enqueue(IntakeChoice::Leave);

    m_app.takeHandedBook(handed);
    EXPECT_TRUE(m_app.waitingHandedBook().isEmpty());
    ASSERT_TRUE(m_app.book().BookIsOpen);
    EXPECT_EQ(m_app.book().CurrentBookPath, handed);
    EXPECT_EQ(window().windowTitle(), productTitle + QStringLiteral(" - handed"));
    EXPECT_EQ(m_moveCopy.calls, 1);
    EXPECT_TRUE(m_platform.messageBox.calls.isEmpty());
    EXPECT_EQ(m_platform.unexpectedCalls(), 0);
}

// What arrives is only a request: a path that is no book is refused by the
// open road with its usual message, and the book being read stays.
TEST_F(ApplicationTest, HandedPathThatIsNoBookIsRefusedByTheOpenRoad)
{
    ASSERT_TRUE(test::openGeneratedBook(m_app, QStringLiteral("stays.txt"), 20000));
    const QString reading = m_app.book().CurrentBookPath;
    const QString caption = window().windowTitle();
    struct Case {
        QString path;
        QString message;
    };
    const QString missing = m_outside.filePath(QStringLiteral("missing.txt"));
    const Case cases[] = {
        {missing, QStringLiteral("Can't find the specified file.")},
        {m_outside.path(), QStringLiteral("'") + m_outside.path() + QStringLiteral("' is a folder, not a book.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        m_platform.messageBox.calls.clear();
        m_platform.messageBox.queueAnswer(MessageAnswer::Ok);
        m_app.takeHandedBook(c.path);
        ASSERT_EQ(m_platform.messageBox.calls.size(), 1);
        EXPECT_EQ(m_platform.messageBox.calls[0].text, c.message);
        EXPECT_EQ(m_app.book().CurrentBookPath, reading);
        EXPECT_EQ(window().windowTitle(), caption);
    }
    EXPECT_EQ(m_moveCopy.calls, 0);
    EXPECT_EQ(m_platform.unexpectedCalls(), 0);
}

// A book handed over while Open is out of reach (a load runs, a dialog is
// up) waits for that to end; a later hand-over takes its place.
TEST_F(ApplicationTest, HandedBookWaitsUntilOpenIsAtHand)
{
    const QString first = elsewhere(QStringLiteral("first.txt"));
    const QString second = elsewhere(QStringLiteral("second.txt"));

    m_app.session().view().DisableButtons();
    m_app.takeHandedBook(first);
    m_app.takeHandedBook(second);
    QTest::qWait(250);
    EXPECT_FALSE(m_app.book().BookIsOpen);
    EXPECT_EQ(m_app.waitingHandedBook(), second);

    // Open is at hand again, but a modal dialog is up.
    m_app.session().view().EnableButtons();
    QDialog dialog(&window());
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
    QTest::qWait(250);
    EXPECT_FALSE(m_app.book().BookIsOpen);

    dialog.close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_app.book().BookIsOpen; }));
    EXPECT_EQ(m_app.book().CurrentBookPath, second);
    EXPECT_TRUE(m_app.waitingHandedBook().isEmpty());
    EXPECT_EQ(m_moveCopy.calls, 1);
}

// A launch without a book brings the window back from the task bar.
TEST_F(ApplicationTest, HandOverWithoutABookBringsTheWindowBack)
{
    window().showMinimized();
    ASSERT_TRUE(window().isMinimized());
    m_app.takeHandedBook(QString());
    EXPECT_FALSE(window().isMinimized());
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(m_app.book().BookIsOpen);
    EXPECT_EQ(m_platform.unexpectedCalls(), 0);
}

} // namespace
} // namespace quillon

namespace quillon {
namespace {

struct CommandLineCase {
    QStringList arguments;
    int exitCode;
    QString out; // a pattern the standard output matches
    QString err; // a pattern the standard error matches
};

// The built program answers help, its version and mistakes on the terminal
// before it needs a window system: here there is none at all.
TEST(CommandLineTest, IsAnsweredWithoutADisplay)
{
    const QString usage = QStringLiteral("^Usage: \\S*quillon \\[options\\] \\[book\\]\\n(.|\\n)*-v, --version");
    const QString mistake = QStringLiteral("\\nTry 'quillon --help' for the options.\\n$");
    const CommandLineCase cases[] = {
        {{"--help"}, 0, usage, "^$"},
        {{"-h"}, 0, usage, "^$"},
        {{"-?"}, 0, usage, "^$"},
        {{"--version"}, 0, "^Quillon " QUILLON_VERSION "\\n$", "^$"},
        {{"-v"}, 0, "^Quillon " QUILLON_VERSION "\\n$", "^$"},
        {{"--bogus"}, 1, "^$", "^quillon: Unknown option 'bogus'\\."},
        {{"--bogus", "book.txt"}, 1, "^$", "^quillon: Unknown option 'bogus'\\."},
        {{"one.txt", "two.txt"}, 1, "^$", "^quillon: give at most one book \\(2 were given\\)\\."},
        {{"-platform"}, 1, "^$", "^quillon: Missing value after '-platform'\\."},
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    for (const CommandLineCase& c : cases) {
        const std::string name = c.arguments.join(u' ').toStdString();
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUILLON_PROGRAM), c.arguments);
        ASSERT_TRUE(program.waitForFinished(30000)) << name;
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << name << ": " << err.toStdString();
        EXPECT_EQ(program.exitCode(), c.exitCode) << name << ": " << err.toStdString();
        EXPECT_TRUE(QRegularExpression(c.out).match(out).hasMatch())
            << name << " wrote " << out.toStdString();
        EXPECT_TRUE(QRegularExpression(c.err).match(err).hasMatch())
            << name << " wrote on stderr " << err.toStdString();
        if (c.exitCode == 1) {
            EXPECT_TRUE(QRegularExpression(mistake).match(err).hasMatch()) << name;
        }
    }
}

} // namespace
} // namespace quillon
