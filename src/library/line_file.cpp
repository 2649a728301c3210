#include "library/line_file.h"

#include "engine/text_decoding.h"
#include "platform/file_system.h"

#include <array>

namespace quillon {

namespace {

constexpr QStringView EscapeStart = u"-792";

// The codes that may follow "-792" in an escaped field, each with its
// closing "-", and what they stand for.
struct EscapeCode {
    QStringView code;
    QStringView meaning;
};
constexpr std::array<EscapeCode, 4> EscapeCodes{{
    {u"cr-", u"\r"},
    {u"lf-", u"\n"},
    {u"es-", u"-792"},
    {u"nu-", u""},
}};

// True when the "-792" at position in text must be escaped so that it is not
// read as the separator (also one that would run on into a following
// separator) or as an escape code.
bool startsCodeOrSeparator(const QString& text, qsizetype position)
{
    const QStringView after = QStringView(text).mid(position + EscapeStart.size());
    if (after.startsWith(u"ff"))
        return true;
    for (const EscapeCode& code : EscapeCodes) {
        if (after.startsWith(code.code))
            return true;
    }
    return false;
}

} // namespace

QStringList splitFileLines(const QByteArray& bytes)
{
    const QString text = decodeText(bytes);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

std::optional<QStringList> readFileLines(FileSystem& fileSystem, const QString& path,
                                         QString* error)
{
    const std::optional<QByteArray> bytes = fileSystem.readFile(path, error);
    if (!bytes)
        return std::nullopt;
    return splitFileLines(*bytes);
}

QByteArray joinFileLines(const QStringList& lines)
{
    QByteArray bytes;
    // Text that begins with U+FEFF would read back as a byte-order mark and
    // lose it: a mark in front is the one the reader drops.
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        bytes += "\xEF\xBB\xBF";
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

bool rewriteFileLines(FileSystem& fileSystem, const QString& target, const QStringList& lines,
                      QString* error)
{
    return fileSystem.replaceFileAtomically(target, joinFileLines(lines), error);
}

namespace {

// The bytes of path; nothing in *bytes when there is no file. False when a
// file is there but cannot be read: it must not be written over.
bool readCurrent(FileSystem& fileSystem, const QString& path, std::optional<QByteArray>* bytes,
                 QString* error)
{
    QString readError;
    *bytes = fileSystem.readFile(path, &readError);
    if (*bytes || fileSystem.kind(path) == FileSystem::Kind::Missing)
        return true;
    if (error)
        *error = readError;
    return false;
}

} // namespace

bool updateFileLines(FileSystem& fileSystem, const QString& target, const LineEdit& edit,
                     QString* error)
{
    // A writer that keeps changing the file between our reads is given up
    // on rather than waited for.
    constexpr int Attempts = 5;
    std::optional<QByteArray> before;
    if (!readCurrent(fileSystem, target, &before, error))
        return false;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::optional<QStringList> current;
        if (before)
            current = splitFileLines(*before);
        QStringList lines;
        if (!edit(current, lines, error))
            return false;
        std::optional<QByteArray> now;
        if (!readCurrent(fileSystem, target, &now, error))
            return false;
        if (now == before)
            return rewriteFileLines(fileSystem, target, lines, error);
        before = std::move(now);
    }
    if (error)
        *error = QStringLiteral("%1 kept changing while it was being written").arg(target);
    return false;
}

QString escapeField(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            escaped += u"-792cr-";
        } else if (c == u'\n') {
            escaped += u"-792lf-";
        } else if (c == u'-' && QStringView(text).mid(i).startsWith(EscapeStart)
                   && startsCodeOrSeparator(text, i)) {
            escaped += u"-792es-";
            i += EscapeStart.size() - 1;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

QString unescapeField(const QString& text)
{
    if (!text.contains(EscapeStart))
        return text;
    QString plain;
    plain.reserve(text.size());
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const QStringView rest = QStringView(text).mid(i);
        bool decoded = false;
        if (rest.startsWith(EscapeStart)) {
            const QStringView after = rest.mid(EscapeStart.size());
            for (const EscapeCode& code : EscapeCodes) {
                if (after.startsWith(code.code)) {
                    plain += code.meaning;
                    i += EscapeStart.size() + code.code.size();
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded) {
            plain += text.at(i);
            ++i;
        }
    }
    return plain;
}

QString escapeLine(const QString& text, const QStringList& markers)
{
    const QString escaped = escapeField(text);
    for (const QString& marker : markers) {
        if (sameText(escaped, marker))
            return QStringLiteral("-792nu-") + escaped;
    }
    return escaped;
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace quillon
