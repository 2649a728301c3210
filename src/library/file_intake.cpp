/*
 * Copies into the books directory before anything else happens, then reads the size of both the
 * source and the copy, and removes a Move's source only after that check passes. A Leave choice
 * returns the current path untouched, and so does a file that already lies in the books directory.
 * The result starts as Copied and becomes Moved only on the Move branch.
 */
#include "file_intake.h"

#include "engine/book_reader.h"
#include "platform/file_system.h"

#include <QDir>
#include <QFileInfo>

namespace quillon {

bool isInBooksDirectory(const QString& path, const QString& booksDirectory)
{
    const QString directory = QFileInfo(path).absolutePath();
    // canonicalFilePath gives an empty string for a directory that does not exist, so the isEmpty
    // test stops a missing folder from matching a missing books directory.
    const QString canonicalDirectory = QFileInfo(directory).canonicalFilePath();
    const QString canonicalBooks = QFileInfo(booksDirectory).canonicalFilePath();
    return !canonicalDirectory.isEmpty() && canonicalDirectory == canonicalBooks;
}

QString intakeTargetPath(const QString& path, const QString& booksDirectory)
{
    QString name = fileNameOf(path);
    // Any dot counts, so "notes" becomes "notes.txt" but "my.book" stays as it is.
    if (!name.contains(QLatin1Char('.')))
        name += QStringLiteral(".txt");
    QString directory = booksDirectory;
    if (!directory.endsWith(QLatin1Char('/')))
        directory += QLatin1Char('/');
    return directory + name;
}

IntakeOutcome intakeFile(const QString& currentPath, IntakeChoice choice, const QString& booksDirectory,
                         FileSystem& files)
{
    IntakeOutcome outcome;
    if (choice == IntakeChoice::Leave || isInBooksDirectory(currentPath, booksDirectory)) {
        outcome.newPath = currentPath;
        return outcome;
    }
    const QString target = intakeTargetPath(currentPath, booksDirectory);
    QString error;
    if (!files.copyFile(currentPath, target, &error)) {
        outcome.ok = false;
        outcome.error = error;
        return outcome;
    }
    const qint64 sourceSize = files.fileSize(currentPath);
    // A source whose size cannot be read (negative) counts as an incomplete copy, so the Move
    // branch below never removes it.
    if (sourceSize < 0 || files.fileSize(target) != sourceSize) {
        outcome.ok = false;
        outcome.error = QStringLiteral("The copy of %1 in %2 is not complete; the original was left where it is.")
                            .arg(currentPath, QDir::toNativeSeparators(booksDirectory));
        return outcome;
    }
    outcome.newPath = target;
    outcome.result = IntakeResult::Copied;
    if (choice == IntakeChoice::Move) {
        files.removeFile(currentPath); // a source that cannot be deleted stays: the book is then in both places
        outcome.result = IntakeResult::Moved;
    }
    return outcome;
}

} // namespace quillon
