// Starts Quillon: the platform services, the application object and its
// start sequence, and the book named on the command line, if any.
#include "application.h"

#include "library/directory_setup.h"
#include "platform/message_box.h"
#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // No organisation name: the per-user data directory of a first run is
    // then ~/.local/share/Quillon/ itself. The settings store names its own
    // organisation and application.
    QCoreApplication::setApplicationName(quillon::ProgramName);

    quillon::QtPlatform platform;
    quillon::QuillonApp quillon(platform.platform(), quillon::defaultProgramDirectory());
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

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) {
        // Opened from the event loop, once the window is shown and laid out.
        // Made absolute, so that a book put on the shelf is found again
        // whatever directory the program is started from.
        const QString path = QFileInfo(arguments.at(1)).absoluteFilePath();
        QTimer::singleShot(0, &app, [&quillon, path] { quillon.openBook(path); });
    }
    return app.exec();
}
