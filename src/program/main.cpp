// Starts Quillon: the command line (read before the window system is
// needed), the platform services, the guard that keeps one Quillon per
// bookshelf, the application object and its start sequence, and the book
// named on the command line, if any.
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

namespace {

void setProgramIdentity()
{
    // No organisation name: the per-user data directory of a first run is
    // then ~/.local/share/Quillon/ itself. The settings store names its own
    // organisation and application.
    QCoreApplication::setApplicationName(quillon::ProgramName);
    QCoreApplication::setApplicationVersion(QString(quillon::ProductVersion).trimmed());
}

// The options QApplication takes from the command line for the window
// system and the style; the program lets them through to it.
constexpr const char* QtValueOptions[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                          "qwindowgeometry", "qwindowicon", "qwindowtitle", "geometry",
                                          "title", "icon", "display", "name", "session", "style",
                                          "stylesheet", "qmljsdebugger"};
constexpr const char* QtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The program's options and its one positional argument.
void describeCommandLine(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "A reader for electronic books: plain-text and HTML books as two facing pages."));
    // "-platform offscreen" as Qt writes its own options, and "-?" for help.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption question(QStringLiteral("?"), QStringLiteral("Displays help on commandline options."));
    question.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(question);
    for (const char* name : QtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : QtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("book"),
                                 QStringLiteral("The book to open: a plain-text or HTML file. A book from "
                                                "outside Quillon's books directory is offered to be moved or "
                                                "copied there first."),
                                 QStringLiteral("[book]"));
}

[[noreturn]] void endWithMistake(const QString& mistake)
{
    std::fprintf(stderr, "quillon: %s\nTry 'quillon --help' for the options.\n", qPrintable(mistake));
    std::exit(1);
}

// Reads the command line before anything needs the window system, so that
// help, the version and a mistake are answered on a terminal without a
// display; ends the program after answering them. The book to open, or the
// empty string.
QString bookFromCommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    describeCommandLine(parser);
    if (!parser.parse(arguments))
        endWithMistake(parser.errorText());
    if (parser.isSet(QStringLiteral("?")) || parser.isSet(QStringLiteral("help"))
        || parser.isSet(QStringLiteral("help-all")) || parser.isSet(QStringLiteral("version"))) {
        // The help text names the program as it was started, which it
        // learns from an application object; no window system is needed.
        QCoreApplication app(argc, argv);
        if (parser.isSet(QStringLiteral("?")))
            parser.showHelp(0);
        parser.process(app); // answers and ends the program
    }
    const QStringList books = parser.positionalArguments();
    if (books.size() > 1)
        endWithMistake(QStringLiteral("give at most one book (%1 were given).").arg(books.size()));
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
    const QString book = bookFromCommandLine(argc, argv);

    QApplication app(argc, argv);
    // Made absolute, so that a book put on the shelf is found again whatever
    // directory the program is started from, and so that a running Quillon
    // it is handed to finds it.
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
