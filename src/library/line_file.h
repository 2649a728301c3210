#pragma once
// Line files: the program's own small text files (the bookshelf list and the
// preference files) as lists of lines. Owns how their bytes are decoded and
// encoded, the escape that lets any text sit in one field of one line, and
// the one way such a file is rewritten: completely into the scratch file,
// then put in place of the old file in one step.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quillon {

class FileSystem;

// The seven characters that separate the fields of a record on one line.
inline const QString RecordSeparator = QStringLiteral("-792ff-");

// Splits file bytes into lines, decoded as text_decoding.h says. A line
// ends at CR, CR LF or LF; the break is not part of the line, and a last line
// without a break is still a line.
QStringList splitFileLines(const QByteArray& bytes);

// The lines of the file at path, or nothing when it cannot be read; *error
// (when given) then says why.
std::optional<QStringList> readFileLines(FileSystem& fileSystem, const QString& path,
                                         QString* error = nullptr);

// UTF-8 bytes of the lines, each ended by CR LF (after a byte-order mark
// when the first line begins with U+FEFF, so that it reads back whole).
QByteArray joinFileLines(const QStringList& lines);

// Writes lines as the new content of target through the file system's
// checked writer: a scratch file of its own beside target replaces target
// atomically. On failure the old target is untouched and *error (when
// given) names the file that failed and why.
bool rewriteFileLines(FileSystem& fileSystem, const QString& target, const QStringList& lines,
                      QString* error = nullptr);

// Makes the new lines of a file from its lines as they are now (nothing
// when there is no file); false, with *error set where there is a reason,
// leaves the file alone.
using LineEdit = std::function<bool(const std::optional<QStringList>& current, QStringList& lines,
                                    QString* error)>;

// Rewrites target from what it holds now, for files that another Quillon
// may write too. Just before target is replaced it is read again: when
// another writer changed it meanwhile, edit runs again on what is there
// now, so that writer's change is not written over. False, with target
// untouched, when target cannot be read or written or edit declines.
bool updateFileLines(FileSystem& fileSystem, const QString& target, const LineEdit& edit,
                     QString* error = nullptr);

// The escape of text stored in one field of a line. A line break, and the
// separator in the text, would split a record, so:
//   CR becomes "-792cr-", LF "-792lf-";
//   "-792" becomes "-792es-" where it would otherwise be read as the start of
//   the separator or of one of these codes ("-792ff", "-792cr-", "-792lf-",
//   "-792es-", "-792nu-");
//   "-792nu-" stands for nothing: put before a whole line that would read as
//   one of a file's marker lines, it keeps that line from being taken for one.
// Text written before the escape existed holds none of these codes, so it
// reads back as it was.
QString escapeField(const QString& text);
QString unescapeField(const QString& text);

// escapeField, then "-792nu-" in front when the result equals one of
// markers without regard to case.
QString escapeLine(const QString& text, const QStringList& markers);

// Equal without regard to case.
bool sameText(const QString& a, const QString& b);

// Leading and trailing blanks (spaces) removed; other characters kept.
QString trimBlanks(const QString& text);

} // namespace quillon
