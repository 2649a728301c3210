#pragma once
// What kind of book a file is by its content type, for a file named from
// outside the program (the command line, the desktop, a second launch):
// anything that is plain text or derives from it is read as a text book,
// HTML and XHTML as a markup book, and anything else is refused with the
// reason. The content type comes from the file's name and first bytes, as
// the desktop decides it; the bookshelf's Browse Drive keeps going by the
// extension alone.
#include <QByteArray>
#include <QString>

namespace quillon {

class FileSystem;

enum class BookKind { Text, Markup, NotABook };

struct BookKindAnswer {
    BookKind kind = BookKind::NotABook;
    QString contentType; // "text/markdown"
    QString description; // "Markdown document"
};

// The decision for a file called fileName whose content starts with head.
BookKindAnswer bookKindOf(const QString& fileName, const QByteArray& head);

// The same for the file at path, whose first bytes are read through files;
// a file that cannot be read is decided by its name alone.
BookKindAnswer bookKindOfFile(FileSystem& files, const QString& path);

// What the reader is told about a file that is not a book.
QString notABookMessage(const QString& path, const BookKindAnswer& answer);

} // namespace quillon
