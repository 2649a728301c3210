#include "library/preference_document.h"

#include "engine/rounding.h"
#include "library/line_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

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

// The settings reader looks at most this many lines past the head.
constexpr qsizetype SettingsLookahead = 3;

// The four identity values, in the order of their lines, and the start of
// each line (any letter case) when the lines are not in that order.
enum IdentityField { TitleField, AuthorField, PathField, FileNameField };
constexpr std::array<QStringView, 4> IdentityKeys{u"title", u"author", u"path",
                                                  u"preference file"};
constexpr std::array<QStringView, 4> IdentityLineStarts{u"Title = ", u"Author = ", u"Path = ",
                                                        u"Preference File = "};

// Where the parts of a file lie, as line numbers (0-based). A part that the
// file lacks has -1 for its opener or closer.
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
    qsizetype tailBegin = 0; // lines from here on follow the last section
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

PreferenceSection sectionOf(const QStringList& lines, const Section& section)
{
    PreferenceSection kept;
    if (section.opener >= 0)
        kept.opener = lines.at(section.opener);
    kept.lines = lines.mid(section.bodyBegin, section.bodyEnd - section.bodyBegin);
    if (section.closer >= 0)
        kept.closer = lines.at(section.closer);
    return kept;
}

// The text of a section's lines, escapes undone.
QStringList textOf(const QStringList& lines)
{
    QStringList text;
    text.reserve(lines.size());
    for (const QString& line : lines)
        text.append(unescapeField(line));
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

std::optional<double> sizeOf(const QString& line)
{
    const std::optional<QString> value = keyValue(line, u"FontSize =");
    if (!value)
        return std::nullopt;
    const std::optional<double> size = leadingNumber(*value, true);
    if (size && *size >= SmallestFontSize && *size <= LargestFontSize)
        return size;
    return std::nullopt;
}

std::optional<bool> flagOf(const QString& line, QStringView key)
{
    const std::optional<QString> value = keyValue(line, key);
    return value ? flagValue(*value) : std::nullopt;
}

// The reading position of a line holding "bookmark =" (any letter case).
std::optional<qint32> readingPositionOf(const QString& line)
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

struct Settings {
    PreferenceFont font;
    std::optional<qint32> readingPosition;
};

// The font lines and the reading position, read line by line the way the
// old reader did. The font line is the first that starts with "font =" or
// "fontsize =" (any letter case), so a title never counts as one. Only the
// head is read: where the old reader went on past it, each line there reads
// as an empty line, so a note or an index word never counts as a setting.
Settings readSettings(const QStringList& head, qsizetype linesAfterHead)
{
    QStringList lines = head;
    for (qsizetype i = 0; i < std::min(linesAfterHead, SettingsLookahead); ++i)
        lines.append(QString());
    const qsizetype headEnd = head.size();
    const qsizetype count = lines.size();

    Settings settings;
    PreferenceFont& font = settings.font;
    qsizetype at = 0;
    while (at < headEnd && !lines.at(at).startsWith(u"font =", Qt::CaseInsensitive)
           && !lines.at(at).startsWith(u"fontsize =", Qt::CaseInsensitive))
        ++at;
    // The old reader took nothing when the font line was the last line.
    if (at >= headEnd || at == count - 1)
        return settings;

    QString line = lines.at(at);
    if (line.startsWith(u"Font =")) {
        const QString name = *keyValue(line, u"Font =");
        if (!name.isEmpty())
            font.name = name;
        line = lines.at(++at);
        font.size = sizeOf(line);
    } else if (line.startsWith(u"FontSize =")) {
        font.size = sizeOf(line);
    }

    if (at + 1 < count)
        line = lines.at(++at);

    if (line.startsWith(u"FontBold")) {
        font.bold = flagOf(line, u"FontBold =");
        struct StyleLine {
            QStringView key;
            std::optional<bool>& flag;
            bool lowerCase;
        };
        const StyleLine styles[] = {{u"FontItalic =", font.italic, false},
                                    {u"FontStrikethru =", font.strikethru, false},
                                    {u"fontunderline =", font.underline, true}};
        for (const StyleLine& style : styles) {
            if (at + 1 >= count)
                return settings;
            line = lines.at(++at);
            style.flag = flagOf(style.lowerCase ? line.toLower() : line, style.key);
        }
        while (at + 1 < headEnd && !line.toLower().contains(u"bookmark ="))
            line = lines.at(++at);
        if (at < headEnd && line.toLower().contains(u"bookmark =")) {
            settings.readingPosition = readingPositionOf(line);
        } else {
            // A file without the position line reopens at the start.
            settings.readingPosition = 0;
        }
    } else {
        // The older layout has no style lines; its position line is the one
        // just read, and the old reader looked only at the line after it.
        if (at + 1 >= count)
            return settings;
        line = lines.at(++at);
        if (line.toLower().contains(u"bookmark ="))
            settings.readingPosition = readingPositionOf(line);
    }
    return settings;
}

// Which identity line holds each of the four values, or -1. Four identity
// lines hold them in order, whatever they say; any other number of lines
// holds each in the first line that starts with its key.
std::array<qsizetype, 4> identityPlaces(const QStringList& identity)
{
    if (identity.size() == 4)
        return {0, 1, 2, 3};
    std::array<qsizetype, 4> places{-1, -1, -1, -1};
    for (qsizetype i = 0; i < identity.size(); ++i) {
        for (std::size_t k = 0; k < places.size(); ++k) {
            if (places[k] < 0 && identity.at(i).startsWith(IdentityKeys[k], Qt::CaseInsensitive)) {
                places[k] = i;
                break;
            }
        }
    }
    return places;
}

// The text after the first "=", blanks at both ends removed.
QString valueAfterEquals(const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? QString() : trimBlanks(line.mid(equals + 1));
}

QString identityLine(IdentityField field, const QString& value)
{
    return IdentityLineStarts[field].toString() + escapeField(value);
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

QString positionLine(qint32 position)
{
    return QStringLiteral("Bookmark = ") + QString::number(position);
}

QStringList fontLines(const PreferenceFont& font)
{
    const DisplayFont standard;
    return {QStringLiteral("Font = ") + font.name.value_or(standard.name),
            QStringLiteral("FontSize = ") + sizeText(font.size.value_or(standard.size)),
            QStringLiteral("FontBold = ") + flagText(font.bold.value_or(standard.bold)),
            QStringLiteral("FontItalic = ") + flagText(font.italic.value_or(standard.italic)),
            QStringLiteral("FontStrikethru = ")
                + flagText(font.strikethru.value_or(standard.strikethru)),
            QStringLiteral("FontUnderline = ")
                + flagText(font.underline.value_or(standard.underline))};
}

QStringList escapedLines(const QStringList& text)
{
    QStringList lines;
    lines.reserve(text.size());
    for (const QString& line : text)
        lines.append(escapeLine(line, SectionMarkers));
    return lines;
}

QStringList bookmarkLines(const QList<BookmarkRecord>& bookmarks)
{
    QStringList lines;
    for (const BookmarkRecord& bookmark : bookmarks)
        lines.append(bookmarkLine(bookmark));
    return lines;
}

// A section's lines: its opening line, its content (written from the values
// once edited), its closing line. An edited section always ends in the exact
// closing line; in the current layout a missing opening or closing line is
// supplied.
void appendSection(QStringList& out, const PreferenceSection& section, const QString& opener,
                   const QString& closer, const QStringList& written, bool currentLayout)
{
    if (section.opener)
        out << *section.opener;
    else if (currentLayout || section.edited)
        out << opener;
    if (section.edited) {
        out << written << closer;
        return;
    }
    out << section.lines;
    if (section.closer)
        out << *section.closer;
    else if (currentLayout)
        out << closer;
}

} // namespace

PreferenceDocument PreferenceDocument::fromLines(const QStringList& lines)
{
    const Layout found = parseLayout(lines);
    PreferenceDocument document;
    PreferenceLayout& layout = document.m_layout;
    layout.identityLines = lines.mid(0, found.identityEnd);
    layout.settingLines = lines.mid(found.identityEnd, found.headEnd - found.identityEnd);
    layout.notes = sectionOf(lines, found.notes);
    layout.index = sectionOf(lines, found.index);
    layout.bookmarks = sectionOf(lines, found.bookmarks);
    layout.tailLines = lines.mid(found.tailBegin);

    const std::array<qsizetype, 4> places = identityPlaces(layout.identityLines);
    std::optional<QString>* values[] = {&document.m_title, &document.m_author, &document.m_path,
                                        &document.m_preferenceFile};
    for (std::size_t k = 0; k < places.size(); ++k) {
        if (places[k] >= 0)
            *values[k] = unescapeField(valueAfterEquals(layout.identityLines.at(places[k])));
    }

    const Settings settings =
        readSettings(lines.mid(0, found.headEnd), lines.size() - found.headEnd);
    document.m_font = settings.font;
    document.m_readingPosition = settings.readingPosition;

    document.m_notes = textOf(layout.notes.lines);
    document.m_indexWords = textOf(layout.index.lines);
    for (const QString& line : std::as_const(layout.bookmarks.lines)) {
        if (std::optional<BookmarkRecord> bookmark = parseBookmarkLine(line))
            document.m_bookmarks.append(*bookmark);
        else if (!trimBlanks(line).isEmpty())
            document.m_otherBookmarkLines.append(line);
    }
    return document;
}

QStringList PreferenceDocument::toLines() const
{
    QStringList out;
    QStringList strays; // head lines with no place in the current layout
    const QStringList& identity = m_layout.identityLines;
    if (!m_layout.currentLayout || identity.size() == 4) {
        out << identity;
    } else {
        const std::array<qsizetype, 4> places = identityPlaces(identity);
        const std::optional<QString>* values[] = {&m_title, &m_author, &m_path, &m_preferenceFile};
        for (std::size_t k = 0; k < places.size(); ++k) {
            out << (places[k] >= 0 ? identity.at(places[k])
                                   : identityLine(IdentityField(k), values[k]->value_or(QString())));
        }
        for (qsizetype i = 0; i < identity.size(); ++i) {
            if (std::find(places.begin(), places.end(), i) == places.end())
                strays << identity.at(i);
        }
    }

    if (m_layout.settingsEdited) {
        out << fontLines(m_font) << positionLine(m_readingPosition.value_or(0));
        for (const QString& line : m_layout.settingLines) {
            if (!isSettingLine(line))
                strays << line;
        }
    } else {
        out << m_layout.settingLines;
    }

    const bool current = m_layout.currentLayout;
    appendSection(out, m_layout.notes, NotesOpen, NotesEnd, escapedLines(m_notes), current);
    appendSection(out, m_layout.index, IndexOpen, IndexEnd, escapedLines(m_indexWords), current);
    appendSection(out, m_layout.bookmarks, BookmarksOpen, BookmarksEnd,
                  bookmarkLines(m_bookmarks) + m_otherBookmarkLines, current);
    out << strays << m_layout.tailLines;
    return out;
}

void PreferenceDocument::setTitle(const QString& text)
{
    m_title = text;
    const qsizetype place = identityPlaces(m_layout.identityLines)[TitleField];
    if (place >= 0)
        m_layout.identityLines[place] = identityLine(TitleField, text);
    m_layout.currentLayout = true;
}

void PreferenceDocument::setAuthor(const QString& text)
{
    m_author = text;
    const qsizetype place = identityPlaces(m_layout.identityLines)[AuthorField];
    if (place >= 0)
        m_layout.identityLines[place] = identityLine(AuthorField, text);
    m_layout.currentLayout = true;
}

void PreferenceDocument::setNotes(const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    m_notes = plain.split(u'\n');
    m_layout.notes.edited = true;
}

void PreferenceDocument::setFont(const DisplayFont& displayFont)
{
    m_font.name = displayFont.name;
    m_font.size = sizeText(displayFont.size).toDouble();
    m_font.bold = displayFont.bold;
    m_font.italic = displayFont.italic;
    m_font.strikethru = displayFont.strikethru;
    m_font.underline = displayFont.underline;
    m_layout.settingsEdited = true;
    m_layout.currentLayout = true;
}

void PreferenceDocument::setReadingPosition(qint32 position)
{
    m_readingPosition = position;
    if (m_layout.settingsEdited)
        return;
    for (QString& line : m_layout.settingLines) {
        if (line.startsWith(u"bookmark =", Qt::CaseInsensitive))
            line = positionLine(position);
    }
}

void PreferenceDocument::setIndexWords(const QStringList& words)
{
    m_indexWords = words;
    m_layout.index.edited = true;
}

void PreferenceDocument::setBookmarks(const QList<BookmarkRecord>& records)
{
    m_bookmarks = records;
    m_layout.bookmarks.edited = true;
}

void PreferenceDocument::completeIdentity(const QString& titleText, const QString& pathText,
                                          const QString& fileName)
{
    if (!m_title)
        m_title = titleText;
    if (!m_author)
        m_author = QString();
    if (!m_path)
        m_path = pathText;
    if (!m_preferenceFile)
        m_preferenceFile = fileName;
}

QString PreferenceDocument::headLineValue(qsizetype number) const
{
    const qsizetype identityCount = m_layout.identityLines.size();
    if (number < 0)
        return QString();
    if (number < identityCount)
        return valueAfterEquals(m_layout.identityLines.at(number));
    if (number - identityCount < m_layout.settingLines.size())
        return valueAfterEquals(m_layout.settingLines.at(number - identityCount));
    return QString();
}

std::optional<BookmarkRecord> parseBookmarkLine(const QString& line)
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
    // Blanks at the ends of a name are never kept, also where an escape
    // stood between them and the separator, so a name reads back as written.
    record.Name = trimBlanks(unescapeField(trimBlanks(line.left(first))));
    record.Notes = unescapeField(rest.left(second));
    record.CharPos = *position;
    record.PageNo = 0;
    if (record.Name.isEmpty() || record.CharPos <= 0)
        return std::nullopt;
    record.storedLine = line;
    return record;
}

bool isAsStored(const BookmarkRecord& bookmark)
{
    if (bookmark.storedLine.isEmpty())
        return false;
    const std::optional<BookmarkRecord> stored = parseBookmarkLine(bookmark.storedLine);
    return stored && stored->Name == bookmark.Name && stored->Notes == bookmark.Notes
        && stored->CharPos == bookmark.CharPos;
}

QString bookmarkLine(const BookmarkRecord& bookmark)
{
    if (isAsStored(bookmark))
        return bookmark.storedLine;
    return escapeField(bookmark.Name) + RecordSeparator + escapeField(bookmark.Notes) + RecordSeparator
        + QString::number(bookmark.CharPos);
}

} // namespace quillon
