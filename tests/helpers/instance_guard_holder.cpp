// A second process for the guard's suite: claims the guard of a data folder
// as a starting Quillon would and says on its output what it got. Holding
// the guard, it listens and prints each book handed over to it, until it is
// ended.
//
// Usage: instance_guard_holder DATA_FOLDER [--deaf | --book PATH]
//   --deaf       holds the guard without listening
//   --book PATH  the book to hand over when the guard is held by another
#include "program/instance_guard.h"
#include "platform/qt_file_system.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

const char* claimName(quillon::InstanceGuard::Claim claim)
{
    using Claim = quillon::InstanceGuard::Claim;
    switch (claim) {
    case Claim::Held:
        return "held";
    case Claim::HandedOver:
        return "handed-over";
    case Claim::NoAnswer:
        return "no-answer";
    case Claim::Unguarded:
        return "unguarded";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2)
        return 2;
    const bool deaf = arguments.contains(QStringLiteral("--deaf"));
    const qsizetype bookAt = arguments.indexOf(QStringLiteral("--book"));
    const QString book = bookAt > 0 && bookAt + 1 < arguments.size() ? arguments[bookAt + 1] : QString();

    quillon::QtFileSystem files;
    quillon::InstanceGuard guard(files, arguments[1]);
    const quillon::InstanceGuard::Claim claim = guard.claim(book, std::chrono::seconds(3));
    say(QString::fromLatin1(claimName(claim)));
    if (claim != quillon::InstanceGuard::Claim::Held)
        return 0;
    if (!deaf) {
        QObject::connect(&guard, &quillon::InstanceGuard::handedOver,
                         [](const QString& path) { say(QStringLiteral("book:") + path); });
        say(guard.listen() ? QStringLiteral("listening") : QStringLiteral("not-listening"));
    }
    return app.exec();
}
