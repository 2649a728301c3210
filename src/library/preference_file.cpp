#include "library/preference_file.h"

#include "engine/book_reader.h"
#include "engine/rounding.h"
#include "library/directory_setup.h"
#include "library/line_file.h"
#include "platform/file_system.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quillon {

namespace {

const QString NotesOpen = QStringLiteral("Notes:");
const QString NotesEnd = QStringLiteral("Notes End:");
const QString IndexOpen = QStringLiteral("Index words:");
const QString IndexEnd = QStringLiteral("Index End:");
const QString BookmarksOpen = QStringLiteral("BTones:");
const QString BookmarksEnd = QStringLiteral("BTones End:");

// The lines that open and close the three sections. A line of notes or an
// index word that reads like one of them is escaped when written.
const QStringList SectionMarkers{NotesOpen, NotesEnd, IndexOpen, IndexEnd, BookmarksOpen,
                                 BookmarksEnd};

// The font sizes, in points, that are taken from a file.
constexpr double SmallestFontSize = 1;
constexpr double LargestFontSize = 1638;

// Where the parts of a preference file lie, as line numbers (0-based).
// A part that the file lacks has -1 for its opener or closer.
struct Section {
    qsizetype opener = -1;
    qsizetype bodyBegin = 0;
    qsizetype bodyEnd = 0;
    qsizetype closer = -1;
};

struct Layout {
    qsizetype identityEnd = 0; // lines before it: title, author, path, file name
    qsizetype headEnd = 0;     // lines before it: identity and settings
    Section notes;
    Section index;
    Section bookmarks;
    qsizetype tailBegin = 0;   // lines from here on follow the last section
};

bool isAnyOf(const QString& line, const QStringList& markers)
{
    for (const QString& marker : markers) {
        if (sameText(line, marker))
            return true;
    }
    return false;
}

bool isMarker(const QString& line)
{
    return isAnyOf(line, SectionMarkers);
}

// A font or reading-position line, whatever its exact spelling.
bool isSettingLine(const QString& line)
{
    return line.startsWith(u"font", Qt::CaseInsensitive)
        || line.startsWith(u"bookmark", Qt::CaseInsensitive);
}

// The first line from `from` on that reads one of markers, or the end.
qsizetype findAnyOf(const QStringList& lines, qsizetype from, const QStringList& markers)
{
    for (qsizetype i = from; i < lines.size(); ++i) {
        if (isAnyOf(lines.at(i), markers))
            return i;
    }
    return lines.size();
}

// The line that closes a section, or -1: the first line from `from` on that
// reads closer in any letter case, unless a line that reads it exactly
// follows before the next section begins. Old files hold notes typed as
// "notes end:" that only the exact end line really closes.
qsizetype findCloser(const QStringList& lines, qsizetype from, const QString& closer,
                     const QStringList& laterMarkers)
{
    qsizetype first = from;
    while (first < lines.size() && !sameText(lines.at(first), closer))
        ++first;
    if (first >= lines.size())
        return -1;
    for (qsizetype i = first; i < lines.size(); ++i) {
        if (lines.at(i) == closer)
            return i;
        if (isAnyOf(lines.at(i), laterMarkers))
            break;
    }
    return first;
}

// Finds the parts of a file. For the files the program writes this follows
// the readers exactly: the line after a section's end line opens the next
// section, whatever it holds. A section without its end line runs up to the
// next marker line of a later section, so the rest of a short or damaged file
// is still found.
Layout parseLayout(const QStringList& lines)
{
    const qsizetype count = lines.size();
    Layout layout;
    layout.headEnd = count;
    for (qsizetype i = 0; i < count; ++i) {
        if (isMarker(lines.at(i))) {
            layout.headEnd = i;
            break;
        }
    }
    layout.identityEnd = layout.headEnd;
    for (qsizetype i = 0; i < layout.headEnd; ++i) {
        if (isSettingLine(lines.at(i))) {
            layout.identityEnd = i;
            break;
        }
    }

    qsizetype at = layout.headEnd;
    bool previousClosed = false;
    auto takeSection = [&](Section& section, const QString& opener, const QString& closer,
                           const QStringList& laterMarkers) {
        if (at < count
            && (sameText(lines.at(at), opener) || (previousClosed && !isMarker(lines.at(at)))))
            section.opener = at++;
        section.bodyBegin = at;
        section.closer = findCloser(lines, at, closer, laterMarkers);
        if (section.closer >= 0) {
            section.bodyEnd = section.closer;
            at = section.closer + 1;
        } else {
            section.bodyEnd = findAnyOf(lines, at, laterMarkers);
            at = section.bodyEnd;
        }
        previousClosed = section.closer >= 0;
    };
    takeSection(layout.notes, NotesOpen, NotesEnd,
                {IndexOpen, IndexEnd, BookmarksOpen, BookmarksEnd});
    takeSection(layout.index, IndexOpen, IndexEnd, {BookmarksOpen, BookmarksEnd});
    takeSection(layout.bookmarks, BookmarksOpen, BookmarksEnd, {});
    layout.tailBegin = at;
    return layout;
}

QStringList linesBetween(const QStringList& lines, qsizetype begin, qsizetype end)
{
    return lines.mid(begin, end - begin);
}

// The text of a section's lines, escapes undone.
QStringList sectionText(const QStringList& lines, const Section& section)
{
    QStringList text;
    for (qsizetype i = section.bodyBegin; i < section.bodyEnd; ++i)
        text.append(unescapeField(lines.at(i)));
    return text;
}

// The number at the start of text, read the way the old reader did: blanks
// anywhere are passed over, the number ends at the first character that
// cannot continue it, and text without a number gives 0. With commaDecimal a
// comma may stand for the decimal point. Nothing for a number out of range.
std::optional<double> leadingNumber(QStringView text, bool commaDecimal)
{
    std::string number;
    bool digits = false;
    bool point = false;
    bool exponent = false;
    std::string exponentPart;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        const char16_t u = c.unicode();
        if (exponent) {
            if ((u == u'+' || u == u'-') && exponentPart.size() == 1) {
                exponentPart += char(u);
                continue;
            }
            if (u >= u'0' && u <= u'9') {
                exponentPart += char(u);
                continue;
            }
            break;
        }
        if ((u == u'+' || u == u'-') && number.empty()) {
            number += char(u);
        } else if (u >= u'0' && u <= u'9') {
            number += char(u);
            digits = true;
        } else if ((u == u'.' || (commaDecimal && u == u',')) && !point) {
            number += '.';
            point = true;
        } else if ((u == u'e' || u == u'E' || u == u'd' || u == u'D') && digits) {
            exponent = true;
            exponentPart.assign(1, 'e');
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    if (exponentPart.size() > 1 && std::isdigit(static_cast<unsigned char>(exponentPart.back())))
        number += exponentPart;
    double value = 0;
    const auto result = std::from_chars(number.data() + (number[0] == '+' ? 1 : 0),
                                        number.data() + number.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A whole signed 32-bit number, the nearest to value; nothing out of range.
std::optional<qint32> wholeNumber(double value)
{
    if (!std::isfinite(value) || value > double(std::numeric_limits<qint32>::max()) + 0.5
        || value < double(std::numeric_limits<qint32>::min()) - 0.5)
        return std::nullopt;
    const long long whole = roundHalfEven(value);
    if (whole > std::numeric_limits<qint32>::max() || whole < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return qint32(whole);
}

// The character position of a bookmark line: the whole text must be a
// number; it is taken to the nearest whole number.
std::optional<qint32> bookmarkPosition(const QString& text)
{
    const QString number = trimBlanks(text);
    if (number.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return wholeNumber(value);
}

// The word True or False (any letter case), or a number (0 is false).
std::optional<bool> flagValue(const QString& text)
{
    const QString word = trimBlanks(text);
    if (sameText(word, QStringLiteral("True")))
        return true;
    if (sameText(word, QStringLiteral("False")))
        return false;
    bool ok = false;
    const double number = word.toDouble(&ok);
    if (ok)
        return number != 0;
    return std::nullopt;
}

// The value of key in a line that starts with it: the text after the key and
// the one character after it (normally a blank).
std::optional<QString> keyValue(const QString& line, QStringView key)
{
    if (!line.startsWith(key))
        return std::nullopt;
    return line.mid(key.size() + 1);
}

void applySize(const QString& line, DisplayFont& font)
{
    const std::optional<QString> value = keyValue(line, u"FontSize =");
    if (!value)
        return;
    const std::optional<double> size = leadingNumber(*value, true);
    if (size && *size >= SmallestFontSize && *size <= LargestFontSize)
        font.size = *size;
}

void applyFlag(const QString& line, QStringView key, bool& flag)
{
    if (const std::optional<QString> value = keyValue(line, key)) {
        if (const std::optional<bool> parsed = flagValue(*value))
            flag = *parsed;
    }
}

// The reading position of a line holding "bookmark =" (any letter case).
std::optional<qint32> readingPosition(const QString& line)
{
    const QString lower = line.toLower();
    const qsizetype at = lower.indexOf(u"bookmark =");
    if (at < 0)
        return std::nullopt;
    const std::optional<double> value =
        leadingNumber(QStringView(lower).mid(at + qsizetype(sizeof("bookmark =") - 1) + 1), false);
    if (!value)
        return std::nullopt;
    return wholeNumber(*value);
}

// The font lines and the reading position, read line by line the way the
// old reader did, but only among the lines before the first section: the
// font line is the first that starts with "font =" or "fontsize =" (any
// letter case), so a title or a note never counts as one.
void readFontAndPosition(const QStringList& lines, qsizetype headEnd, bool ChangeFonts,
                         LibraryContext& context)
{
    const qsizetype count = lines.size();
    DisplayFont& font = context.font;
    qsizetype at = 0;
    while (at < headEnd && !lines.at(at).startsWith(u"font =", Qt::CaseInsensitive)
           && !lines.at(at).startsWith(u"fontsize =", Qt::CaseInsensitive))
        ++at;
    // The old reader applied nothing when the font line was the last line.
    if (at >= headEnd || at == count - 1)
        return;

    QString line = lines.at(at);
    if (line.startsWith(u"Font =")) {
        if (ChangeFonts) {
            const QString name = *keyValue(line, u"Font =");
            if (!name.isEmpty())
                font.name = name;
        }
        line = lines.at(++at);
        if (ChangeFonts)
            applySize(line, font);
    } else if (line.startsWith(u"FontSize =")) {
        if (ChangeFonts)
            applySize(line, font);
    }

    if (at + 1 < count)
        line = lines.at(++at);

    if (line.startsWith(u"FontBold")) {
        if (ChangeFonts)
            applyFlag(line, u"FontBold =", font.bold);
        struct StyleLine {
            QStringView key;
            bool& flag;
            bool lowerCase;
        };
        const StyleLine styles[] = {{u"FontItalic =", font.italic, false},
                                    {u"FontStrikethru =", font.strikethru, false},
                                    {u"fontunderline =", font.underline, true}};
        for (const StyleLine& style : styles) {
            if (at + 1 >= count)
                return;
            line = lines.at(++at);
            if (ChangeFonts)
                applyFlag(style.lowerCase ? line.toLower() : line, style.key, style.flag);
        }
        while (at + 1 < headEnd && !line.toLower().contains(u"bookmark ="))
            line = lines.at(++at);
        if (at < headEnd && line.toLower().contains(u"bookmark =")) {
            if (const std::optional<qint32> position = readingPosition(line))
                context.pages.BookmarkPosition = *position;
        } else {
            // A file without the position line reopens at the start.
            context.pages.BookmarkPosition = 0;
        }
    } else {
        // The older layout has no style lines; its position line is the one
        // just read, and the old reader looked only at the line after it.
        if (at + 1 >= count)
            return;
        line = lines.at(++at);
        if (line.toLower().contains(u"bookmark =")) {
            if (const std::optional<qint32> position = readingPosition(line))
                context.pages.BookmarkPosition = *position;
        }
    }
}

// A bookmark line: name, separator, notes, separator, character position.
std::optional<BookmarkRecord> parseBookmark(const QString& line)
{
    const qsizetype first = line.indexOf(RecordSeparator);
    if (first < 0)
        return std::nullopt;
    const QString rest = line.mid(first + RecordSeparator.size());
    const qsizetype second = rest.indexOf(RecordSeparator);
    if (second < 0)
        return std::nullopt;
    const std::optional<qint32> position = bookmarkPosition(rest.mid(second + RecordSeparator.size()));
    if (!position)
        return std::nullopt;
    BookmarkRecord record;
    record.Name = unescapeField(trimBlanks(line.left(first)));
    record.Notes = unescapeField(rest.left(second));
    record.CharPos = *position;
    record.PageNo = 0;
    if (record.Name.isEmpty() || record.CharPos <= 0)
        return std::nullopt;
    return record;
}

QString sizeText(double size)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(size));
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString flagText(bool flag)
{
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

QStringList fontLines(const DisplayFont& font)
{
    return {QStringLiteral("Font = ") + font.name,
            QStringLiteral("FontSize = ") + sizeText(font.size),
            QStringLiteral("FontBold = ") + flagText(font.bold),
            QStringLiteral("FontItalic = ") + flagText(font.italic),
            QStringLiteral("FontStrikethru = ") + flagText(font.strikethru),
            QStringLiteral("FontUnderline = ") + flagText(font.underline)};
}

QString positionLine(qint32 position)
{
    return QStringLiteral("Bookmark = ") + QString::number(position);
}

QString titleLine(const QString& title)
{
    return QStringLiteral("Title = ") + escapeField(title);
}

QString authorLine(const QString& author)
{
    return QStringLiteral("Author = ") + escapeField(author);
}

QStringList noteLines(const QString& notes)
{
    QStringList lines;
    QString text = notes;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList typed = text.split(u'\n');
    for (const QString& line : typed)
        lines.append(escapeLine(line, SectionMarkers));
    return lines;
}

QStringList indexWordLines(const QStringList& IndexList)
{
    QStringList lines;
    for (const QString& entry : IndexList) {
        if (const std::optional<QString> word = indexEntryWord(entry))
            lines.append(escapeLine(*word, SectionMarkers));
    }
    return lines;
}

QStringList bookmarkLines(const BookmarkState& bookmarks)
{
    QStringList lines;
    for (const BookmarkRecord& bookmark : bookmarks.Bookmarks) {
        lines.append(escapeField(bookmark.Name) + RecordSeparator + escapeField(bookmark.Notes)
                     + RecordSeparator + QString::number(bookmark.CharPos));
    }
    return lines;
}

bool isRow(qint16 row)
{
    return row >= 0 && row < ShelfTableRows;
}

// The preference file of shelf row row; empty for a row outside the table
// or one without a usable file name.
QString rowPreferencePath(const LibraryContext& context, qint16 row)
{
    if (!isRow(row))
        return {};
    return PreferenceFilePath(context.directories, context.shelf.ShelfTable[row].PreferenceFile);
}

// What a write puts into the file, gathered once.
struct WritePlan {
    bool FromSummary = false;
    const SummaryFields* summary = nullptr;
    const QStringList* IndexList = nullptr;
    const ShelfEntry* entry = nullptr;
    // The file belongs to the book being read: its font, position, index and
    // bookmarks are written from the program's state.
    bool ofOpenBook = true;
};

qint32 writtenPosition(const WritePlan& plan, const LibraryContext& context)
{
    if (plan.FromSummary && plan.summary->BookmarkCheck)
        return 0;
    return plan.ofOpenBook ? context.pages.BookmarkPosition : 0;
}

QStringList newFileLines(const WritePlan& plan, const LibraryContext& context)
{
    QStringList lines;
    lines << titleLine(plan.FromSummary ? plan.summary->TitleText : plan.entry->Title)
          << authorLine(plan.FromSummary ? plan.summary->AuthorText : QString())
          << QStringLiteral("Path = ") + escapeField(plan.entry->Path)
          << QStringLiteral("Preference File = ") + escapeField(plan.entry->PreferenceFile);
    lines << fontLines(context.font) << positionLine(writtenPosition(plan, context));
    lines << NotesOpen;
    if (plan.FromSummary)
        lines << noteLines(plan.summary->NoteText);
    lines << NotesEnd << IndexOpen;
    if (plan.ofOpenBook)
        lines << indexWordLines(*plan.IndexList);
    lines << IndexEnd << BookmarksOpen;
    if (plan.ofOpenBook)
        lines << bookmarkLines(context.bookmarks);
    lines << BookmarksEnd;
    return lines;
}

// Title, author, path and file name lines of a rewritten file. A file with
// four such lines keeps them in place; any other number is sorted out by
// key, missing lines are made from the shelf row, and lines that are none of
// the four go to strays.
QStringList identityLines(const QStringList& old, const WritePlan& plan, QStringList& strays)
{
    if (old.size() == 4) {
        QStringList lines = old;
        if (plan.FromSummary) {
            lines[0] = titleLine(plan.summary->TitleText);
            lines[1] = authorLine(plan.summary->AuthorText);
        }
        return lines;
    }
    const QStringView keys[] = {u"title", u"author", u"path", u"preference file"};
    QString found[4];
    bool have[4] = {false, false, false, false};
    for (const QString& line : old) {
        bool placed = false;
        for (int k = 0; k < 4 && !placed; ++k) {
            if (!have[k] && line.startsWith(keys[k], Qt::CaseInsensitive)) {
                found[k] = line;
                have[k] = true;
                placed = true;
            }
        }
        if (!placed)
            strays.append(line);
    }
    if (plan.FromSummary || !have[0])
        found[0] = titleLine(plan.FromSummary ? plan.summary->TitleText : plan.entry->Title);
    if (plan.FromSummary || !have[1])
        found[1] = authorLine(plan.FromSummary ? plan.summary->AuthorText : QString());
    if (!have[2])
        found[2] = QStringLiteral("Path = ") + escapeField(plan.entry->Path);
    if (!have[3])
        found[3] = QStringLiteral("Preference File = ") + escapeField(plan.entry->PreferenceFile);
    return {found[0], found[1], found[2], found[3]};
}

QStringList rewrittenLines(const QStringList& old, const WritePlan& plan,
                           const LibraryContext& context)
{
    const Layout layout = parseLayout(old);
    QStringList strays;
    QStringList lines = identityLines(linesBetween(old, 0, layout.identityEnd), plan, strays);

    const QStringList settings = linesBetween(old, layout.identityEnd, layout.headEnd);
    if (plan.ofOpenBook) {
        lines << fontLines(context.font) << positionLine(writtenPosition(plan, context));
        for (const QString& line : settings) {
            if (!isSettingLine(line))
                strays.append(line);
        }
    } else {
        for (const QString& line : settings) {
            if (plan.FromSummary && plan.summary->BookmarkCheck
                && line.startsWith(u"bookmark =", Qt::CaseInsensitive))
                lines << positionLine(0);
            else
                lines << line;
        }
    }

    auto opener = [&](const Section& section, const QString& fallback) {
        return section.opener >= 0 ? old.at(section.opener) : fallback;
    };
    auto closer = [&](const Section& section, const QString& fallback) {
        return section.closer >= 0 ? old.at(section.closer) : fallback;
    };
    auto body = [&](const Section& section) {
        return linesBetween(old, section.bodyBegin, section.bodyEnd);
    };

    lines << opener(layout.notes, NotesOpen);
    if (plan.FromSummary)
        lines << noteLines(plan.summary->NoteText) << NotesEnd;
    else
        lines << body(layout.notes) << closer(layout.notes, NotesEnd);

    lines << opener(layout.index, IndexOpen);
    if (plan.ofOpenBook)
        lines << indexWordLines(*plan.IndexList) << IndexEnd;
    else
        lines << body(layout.index) << closer(layout.index, IndexEnd);

    lines << opener(layout.bookmarks, BookmarksOpen);
    if (plan.ofOpenBook) {
        lines << bookmarkLines(context.bookmarks);
        // Lines the reader could not take for bookmarks never reached the
        // bookmark table; they are kept as they are.
        for (const QString& line : body(layout.bookmarks)) {
            if (!trimBlanks(line).isEmpty() && !parseBookmark(line))
                lines << line;
        }
        lines << BookmarksEnd;
    } else
        lines << body(layout.bookmarks) << closer(layout.bookmarks, BookmarksEnd);

    lines << strays << linesBetween(old, layout.tailBegin, old.size());
    return lines;
}

// The lines of the preference file at path, or nothing. *missing tells
// whether there is no file at all (as opposed to one that cannot be read,
// which *error then explains).
std::optional<QStringList> readPreferenceLines(FileSystem& fileSystem, const QString& path,
                                               bool* missing, QString* error)
{
    QString readError;
    std::optional<QStringList> lines = readFileLines(fileSystem, path, &readError);
    *missing = !lines && !fileSystem.exists(path);
    if (!lines && !*missing && error)
        *error = readError;
    return lines;
}

} // namespace

QString NewPreferenceFileName(const LibraryContext& context)
{
    const ShelfState& shelf = context.shelf;
    auto usedByShelf = [&](const QString& name) {
        for (qint16 row = 0; row <= shelf.LastShelfIndex && row < ShelfTableRows; ++row) {
            if (sameText(shelf.ShelfTable[row].PreferenceFile, name))
                return true;
        }
        return false;
    };
    for (qint64 number = 0; number < std::numeric_limits<qint32>::max(); ++number) {
        const QString name = QStringLiteral("BK%1.PRF").arg(number);
        if (usedByShelf(name))
            continue;
        if (context.fileSystem.exists(context.directories.DataDirectory + name))
            continue;
        return name;
    }
    return QString();
}

bool IsPlainPreferenceFileName(const QString& name, const Directories& directories)
{
    if (name.isEmpty() || name == u"." || name.contains(u".."))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20)
            return false;
    }
    const QString reserved[] = {QString(ShelfFileName), QString(TempFileName),
                                fileNameOf(directories.ShelfFilePath),
                                fileNameOf(directories.TempFilePath)};
    for (const QString& other : reserved) {
        if (!other.isEmpty() && sameText(name, other))
            return false;
    }
    return true;
}

QString PreferenceFilePath(const Directories& directories, const QString& name)
{
    if (!IsPlainPreferenceFileName(name, directories))
        return QString();
    QString directory = directories.DataDirectory;
    if (!directory.isEmpty() && !directory.endsWith(u'/'))
        directory += u'/';
    return directory + name;
}

bool WriteBookPreferenceFile(bool FromSummary, qint16 BookNum, LibraryContext& context,
                             const SummaryFields& summary, const QStringList& IndexList,
                             QString* error)
{
    const BookState& book = context.book;
    // The summary of a book is saved into that book's own file; every other
    // write concerns the book being read.
    const qint16 row = FromSummary ? BookNum : book.CurrentShelfIndex;
    if (!isRow(BookNum))
        return false;
    const QString path = rowPreferencePath(context, row);
    if (path.isEmpty())
        return false;

    WritePlan plan;
    plan.FromSummary = FromSummary;
    plan.summary = &summary;
    plan.IndexList = &IndexList;
    plan.entry = &context.shelf.ShelfTable[BookNum];
    plan.ofOpenBook = !FromSummary
        || (book.BookIsOpen && book.BookIsListed && BookNum == book.CurrentShelfIndex);

    bool missing = false;
    const std::optional<QStringList> old =
        readPreferenceLines(context.fileSystem, path, &missing, error);
    if (!old && !missing)
        return false;
    const QStringList lines = old ? rewrittenLines(*old, plan, context) : newFileLines(plan, context);
    return rewriteFileLines(context.fileSystem, context.directories.TempFilePath, path, lines, error);
}

namespace {

// The lines of the preference file of the book being read (row
// CurrentShelfIndex); nothing when it has none or it cannot be read.
std::optional<QStringList> readOpenBookFile(const LibraryContext& context)
{
    const QString path = rowPreferencePath(context, context.book.CurrentShelfIndex);
    if (path.isEmpty())
        return std::nullopt;
    return readFileLines(context.fileSystem, path);
}

} // namespace

void GetBookPreferences(bool ChangeFonts, LibraryContext& context)
{
    const std::optional<QStringList> read = readOpenBookFile(context);
    if (!read)
        return;
    const QStringList& lines = *read;
    const Layout layout = parseLayout(lines);

    readFontAndPosition(lines, layout.headEnd, ChangeFonts, context);

    context.book.IndexWords.append(sectionText(lines, layout.index));

    // Formatting an open book anew keeps the bookmarks it has.
    if (!ChangeFonts)
        return;
    for (qsizetype i = layout.bookmarks.bodyBegin; i < layout.bookmarks.bodyEnd; ++i) {
        if (std::optional<BookmarkRecord> bookmark = parseBookmark(lines.at(i)))
            context.bookmarks.Bookmarks.append(*bookmark);
    }
}

QStringList ReadIndexWords(const LibraryContext& context)
{
    const std::optional<QStringList> read = readOpenBookFile(context);
    if (!read)
        return {};
    return sectionText(*read, parseLayout(*read).index);
}

bool ReplaceIndexSection(LibraryContext& context, const QStringList& IndexList, QString* error)
{
    const QString path = rowPreferencePath(context, context.book.CurrentShelfIndex);
    if (path.isEmpty())
        return false;
    const std::optional<QStringList> read = readFileLines(context.fileSystem, path, error);
    if (!read)
        return false;
    const QStringList& old = *read;
    const Layout layout = parseLayout(old);
    const Section& index = layout.index;
    const qsizetype begin = index.opener >= 0 ? index.opener : index.bodyBegin;
    const qsizetype end = index.closer >= 0 ? index.closer + 1 : index.bodyEnd;

    QStringList lines = linesBetween(old, 0, begin);
    lines << (index.opener >= 0 ? old.at(index.opener) : IndexOpen);
    lines << indexWordLines(IndexList) << IndexEnd;
    lines << linesBetween(old, end, old.size());
    return rewriteFileLines(context.fileSystem, context.directories.TempFilePath, path, lines, error);
}

std::optional<PreferenceSummary> ReadPreferenceSummary(const LibraryContext& context, qint16 row)
{
    const QString path = rowPreferencePath(context, row);
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<QStringList> read = readFileLines(context.fileSystem, path);
    if (!read)
        return std::nullopt;
    const QStringList& lines = *read;
    auto valueOfLine = [&](qsizetype i) {
        if (i >= lines.size())
            return QString();
        const QString& line = lines.at(i);
        const qsizetype equals = line.indexOf(u'=');
        return equals < 0 ? QString() : trimBlanks(line.mid(equals + 1));
    };
    PreferenceSummary summary;
    summary.TitleText = unescapeField(valueOfLine(0));
    summary.AuthorText = unescapeField(valueOfLine(1));
    summary.FontNameText = valueOfLine(4);
    summary.FontSizeText = valueOfLine(5);
    const Layout layout = parseLayout(lines);
    summary.NoteText = sectionText(lines, layout.notes).join(u'\n');
    return summary;
}

std::optional<QString> indexEntryWord(const QString& entry)
{
    const qsizetype hyphen = entry.indexOf(u'-');
    if (hyphen < 0)
        return std::nullopt;
    return trimBlanks(entry.left(hyphen));
}

} // namespace quillon
