// Starts Quillon: the application object, the maximised main window, and the
// book named on the command line, if any.
#include "application.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quillon"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillon"));

    quillon::QuillonApp quillon;
    quillon::BookMain& window = quillon.mainWindow();
    // The size the window returns to when it is no longer maximised.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.resize(screen->availableSize() * 3 / 4);
    window.showMaximized();

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) {
        // Opened from the event loop, once the window is shown and laid out.
        const QString path = arguments.at(1);
        QTimer::singleShot(0, &app, [&quillon, path] { quillon.openBook(path); });
    }
    return app.exec();
}
