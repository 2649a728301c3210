// Starts Quillon: the command line, the platform services, the guard that
// keeps one Quillon per bookshelf, the application object and its start
// sequence, and the book named on the command line, if any.
#include "application.h"
#include "instance_guard.h"

#include "library/directory_setup.h"
#include "platform/help_contexts.h"
#include "platform/message_box.h"
#include "platform/qt/qt_platform.h"
#include "session/start_stop.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// True when the command line asks only for the help text or the version:
// those are answered on the terminal, without a window or a display.
bool asksForTextOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--") == 0)
            return false;
        for (const char* option : {"-h", "-?", "--help", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argument, option) == 0)
                return true;
        }
    }
    return false;
}

void setProgramIdentity()
{
    // No organisation name: the per-user data directory of a first run is
    // then ~/.local/share/Quillon/ itself. The settings store names its own
    // organisation and application.
    QCoreApplication::setApplicationName(quillon::ProgramName);
    QCoreApplication::setApplicationVersion(QString(quillon::ProductVersion).trimmed());
}

// Reads the command line of app; ends the program after answering --help,
// --version or a mistake. The book to open, or the empty string.
QString bookFromCommandLine(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A reader for electronic books: plain-text and HTML books as two facing pages."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("book"),
                                 QStringLiteral("The book to open (.txt, .htm or .html). A book from outside "
                                                "Quillon's books directory is offered to be moved or copied "
                                                "there first."),
                                 QStringLiteral("[book]"));
    parser.process(app);
    const QStringList books = parser.positionalArguments();
    if (books.size() > 1) {
        std::fputs("quillon: give at most one book\n", stderr);
        std::exit(1);
    }
    return books.isEmpty() ? QString() : books.first();
}

// Tells the reader that the Quillon holding the bookshelf did not take the
// book; this Quillon then ends without writing anything.
void tellAlreadyRunning(quillon::MessageBox& messages)
{
    const QString text = QStringLiteral("Quillon is already running with this bookshelf.");
    std::fprintf(stderr, "quillon: %s\n", qPrintable(text));
    messages.show(text, quillon::MessageButtons::Ok, quillon::ProgramName, quillon::HelpContext::Contents);
}

} // namespace

int main(int argc, char** argv)
{
    setProgramIdentity();
    if (asksForTextOnly(argc, argv)) {
        QCoreApplication app(argc, argv);
        bookFromCommandLine(app);
        return 0;
    }

    QApplication app(argc, argv);
    // Made absolute, so that a book put on the shelf is found again whatever
    // directory the program is started from, and so that a running Quillon
    // it is handed to finds it.
    const QString book = bookFromCommandLine(app);
    const QString bookPath = book.isEmpty() ? QString() : QFileInfo(book).absoluteFilePath();
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillon_reader.Quillon"));
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/appicon/quillon-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    quillon::QtPlatform platform;
    // The bookshelf is guarded before the start sequence makes or writes
    // anything in the program directory, and the start then uses the very
    // directory that was guarded.
    const QString programDirectory = quillon::ProgramDirectoryOfRun(
        platform.settingsStore, platform.fileSystem, quillon::defaultProgramDirectory());
    quillon::InstanceGuard guard(platform.fileSystem, quillon::dataFolderOf(programDirectory));
    using Claim = quillon::InstanceGuard::Claim;
    const Claim claim = guard.claim(bookPath);
    if (claim == Claim::HandedOver)
        return 0;
    if (claim == Claim::NoAnswer) {
        platform.setHelpFile(QDir(programDirectory).filePath(quillon::HelpFileName));
        tellAlreadyRunning(platform.messageBox);
        return 1;
    }

    quillon::QuillonApp quillon(platform.platform(), programDirectory);
    quillon::BookMain& window = quillon.mainWindow();
    platform.setDialogParent(&window);
    // Every window closes with the main window, the help window included.
    QObject::connect(&window, &quillon::BookMain::programEnding, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // The size the window returns to when it is no longer maximised.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.resize(screen->availableSize() * 3 / 4);

    quillon.start();
    platform.setHelpFile(quillon.directories().HelpFilePath);

    // Later Quillons for this bookshelf are answered once the window is up.
    QObject::connect(&guard, &quillon::InstanceGuard::handedOver, &window,
                     [&quillon](const QString& path) { quillon.takeHandedBook(path); });
    if (claim == Claim::Held && !guard.listen())
        std::fprintf(stderr, "quillon: later launches cannot reach this one at %s\n",
                     qPrintable(guard.serverName()));

    if (!bookPath.isEmpty()) {
        // Opened from the event loop, once the window is shown and laid out.
        QTimer::singleShot(0, &app, [&quillon, bookPath] { quillon.openBook(bookPath); });
    }
    return app.exec();
}
