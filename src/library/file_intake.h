#pragma once
// Bringing a book file from elsewhere into the books directory: the move,
// copy or leave decision carried out on the disk. A move deletes the source
// only once the copy is complete and has the source's size; a failed copy
// leaves the source where it was and says which file failed and why.
#include <QString>

namespace quillon {

class FileSystem;

// What the reader chose in the move/copy dialog.
enum class IntakeChoice { Move = 0, Copy = 1, Leave = 2 };

// What the intake offer did with the file; Failed after telling the user
// why nothing can be opened.
enum class IntakeResult : qint16 { Failed = -1, NothingDone = 0, Copied = 1, Moved = 2 };

struct IntakeOutcome {
    bool ok = true;
    IntakeResult result = IntakeResult::NothingDone;
    QString newPath; // the path to open
    QString error;   // when !ok: names the file and the cause
};

// True when the file lies directly in the books directory (canonical paths,
// symbolic links resolved, compared as the file system does).
bool isInBooksDirectory(const QString& path, const QString& booksDirectory);

// Where a book lands in the books directory: its own file name, with ".txt"
// added when the name has no extension.
QString intakeTargetPath(const QString& path, const QString& booksDirectory);

// Carries out the choice for the file at currentPath.
IntakeOutcome intakeFile(const QString& currentPath, IntakeChoice choice, const QString& booksDirectory,
                         FileSystem& files);

} // namespace quillon
