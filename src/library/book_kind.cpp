#include "library/book_kind.h"

#include "engine/book_reader.h"
#include "platform/file_system.h"

#include <QMimeDatabase>
#include <QMimeType>

namespace quillon {

namespace {

// Enough of a file for every content rule of the type database.
constexpr qint64 HeadSize = 16 * 1024;

BookKind kindOf(const QMimeType& type, bool empty)
{
    // XHTML derives from XML and so from plain text: markup is asked first.
    for (const char* markup : {"text/html", "application/xhtml+xml"}) {
        if (type.inherits(QLatin1String(markup)))
            return BookKind::Markup;
    }
    // An empty file without a telling name has nothing to misread.
    if (type.inherits(QStringLiteral("text/plain")) || (empty && type.name() == u"application/x-zerosize"))
        return BookKind::Text;
    return BookKind::NotABook;
}

} // namespace

BookKindAnswer bookKindOf(const QString& fileName, const QByteArray& head)
{
    const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFileNameAndData(fileNameOf(fileName), head);
    return {kindOf(type, head.isEmpty()), type.name(), type.comment()};
}

BookKindAnswer bookKindOfFile(FileSystem& files, const QString& path)
{
    QByteArray head;
    if (const std::unique_ptr<QIODevice> file = files.openForReading(path))
        head = file->read(HeadSize);
    return bookKindOf(path, head);
}

QString notABookMessage(const QString& path, const BookKindAnswer& answer)
{
    const QString what = answer.description.isEmpty() ? answer.contentType
                                                      : answer.description + QStringLiteral(" (") + answer.contentType
            + QLatin1Char(')');
    return QStringLiteral("'") + fileNameOf(path) + QStringLiteral("' cannot be opened as a book: it is ") + what
        + QStringLiteral(". Quillon reads plain-text and HTML books.");
}

} // namespace quillon
