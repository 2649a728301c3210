#include "heading_finder.h"

#include "engine/page_records.h"

#include <QHash>

#include <optional>

#include <algorithm>
#include <array>
#include <string_view>

namespace quillon {

namespace {

// Longer lines are prose, not headings or titles.
constexpr qsizetype LongestHeading = 100;
constexpr qsizetype LongestTitle = 60;
constexpr qsizetype LongestBookName = 80;

// Heading words followed by a number, and words that head a part alone.
constexpr std::array<std::u16string_view, 8> NumberedWords = {u"chapter", u"book",  u"part",  u"act",
                                                              u"scene",   u"volume", u"canto", u"stave"};
constexpr std::array<std::u16string_view, 2> LoneWords = {u"prologue", u"epilogue"};

constexpr std::array<std::u16string_view, 28> CardinalWords = {
    u"one",      u"two",      u"three",     u"four",     u"five",    u"six",     u"seven",
    u"eight",    u"nine",     u"ten",       u"eleven",   u"twelve",  u"thirteen", u"fourteen",
    u"fifteen",  u"sixteen",  u"seventeen", u"eighteen", u"nineteen", u"twenty", u"thirty",
    u"forty",    u"fifty",    u"sixty",     u"seventy",  u"eighty",  u"ninety",  u"hundred"};
constexpr std::array<std::u16string_view, 25> OrdinalWords = {
    u"first",       u"second",     u"third",      u"fourth",     u"fifth",       u"sixth",     u"seventh",
    u"eighth",      u"ninth",      u"tenth",      u"eleventh",   u"twelfth",     u"thirteenth", u"fourteenth",
    u"fifteenth",   u"sixteenth",  u"seventeenth", u"eighteenth", u"nineteenth", u"twentieth", u"thirtieth",
    u"fortieth",    u"fiftieth",   u"hundredth",  u"last"};

// The short names of the books of the King James text as verse lines carry
// them ("Ge1:1"), with the names the reader knows them by.
const QHash<QString, QString>& verseBookNames()
{
    static const QHash<QString, QString> names = [] {
        const std::pair<const char*, const char*> pairs[] = {
            {"Ge", "Genesis"}, {"Exo", "Exodus"}, {"Lev", "Leviticus"}, {"Num", "Numbers"},
            {"Deu", "Deuteronomy"}, {"Josh", "Joshua"}, {"Jdgs", "Judges"}, {"Ruth", "Ruth"},
            {"1Sm", "1 Samuel"}, {"2Sm", "2 Samuel"}, {"1Ki", "1 Kings"}, {"2Ki", "2 Kings"},
            {"1Chr", "1 Chronicles"}, {"2Chr", "2 Chronicles"}, {"Ezra", "Ezra"}, {"Neh", "Nehemiah"},
            {"Est", "Esther"}, {"Job", "Job"}, {"Psa", "Psalms"}, {"Prv", "Proverbs"},
            {"Eccl", "Ecclesiastes"}, {"SSol", "Song of Solomon"}, {"Isa", "Isaiah"}, {"Jer", "Jeremiah"},
            {"Lam", "Lamentations"}, {"Eze", "Ezekiel"}, {"Dan", "Daniel"}, {"Hos", "Hosea"},
            {"Joel", "Joel"}, {"Amos", "Amos"}, {"Obad", "Obadiah"}, {"Jonah", "Jonah"},
            {"Mic", "Micah"}, {"Nahum", "Nahum"}, {"Hab", "Habakkuk"}, {"Zep", "Zephaniah"},
            {"Hag", "Haggai"}, {"Zec", "Zechariah"}, {"Mal", "Malachi"}, {"Mat", "Matthew"},
            {"Mark", "Mark"}, {"Luke", "Luke"}, {"John", "John"}, {"Acts", "Acts"},
            {"Rom", "Romans"}, {"1Cor", "1 Corinthians"}, {"2Cor", "2 Corinthians"}, {"Gal", "Galatians"},
            {"Eph", "Ephesians"}, {"Phi", "Philippians"}, {"Col", "Colossians"}, {"1Th", "1 Thessalonians"},
            {"2Th", "2 Thessalonians"}, {"1Tim", "1 Timothy"}, {"2Tim", "2 Timothy"}, {"Titus", "Titus"},
            {"Phmn", "Philemon"}, {"Heb", "Hebrews"}, {"Jas", "James"}, {"1Pet", "1 Peter"},
            {"2Pet", "2 Peter"}, {"1Jn", "1 John"}, {"2Jn", "2 John"}, {"3Jn", "3 John"},
            {"Jude", "Jude"}, {"Rev", "Revelation"}};
        QHash<QString, QString> table;
        for (const auto& [shortName, name] : pairs)
            table.insert(QLatin1String(shortName), QLatin1String(name));
        return table;
    }();
    return names;
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool isOneOf(QStringView word, const auto& words)
{
    return std::any_of(words.begin(), words.end(), [word](std::u16string_view known) {
        return word.compare(QStringView(known.data(), qsizetype(known.size())), Qt::CaseInsensitive) == 0;
    });
}

// Characters that may follow a heading's number before its title on the
// same line.
bool isSeparator(QChar c)
{
    return QStringView(u".:,;-)").contains(c) || c == QChar(0x2013) || c == QChar(0x2014);
}

QString romanOf(int value)
{
    static constexpr std::pair<int, std::u16string_view> steps[] = {
        {1000, u"M"}, {900, u"CM"}, {500, u"D"}, {400, u"CD"}, {100, u"C"}, {90, u"XC"}, {50, u"L"},
        {40, u"XL"}, {10, u"X"}, {9, u"IX"}, {5, u"V"}, {4, u"IV"}, {1, u"I"}};
    QString roman;
    for (const auto& [step, letters] : steps) {
        for (; value >= step; value -= step)
            roman += QStringView(letters.data(), qsizetype(letters.size()));
    }
    return roman;
}

// A Roman numeral as it is written ("XII", "xlv"), not any run of its
// letters ("IIII", "VX").
bool isRomanNumeral(QStringView word)
{
    const QString upper = word.toString().toUpper();
    int value = 0;
    for (qsizetype i = 0; i < upper.size(); ++i) {
        const int digit = QStringView(u"IVXLCDM").indexOf(upper.at(i));
        if (digit < 0 || upper.size() > 15)
            return false;
        static constexpr int values[] = {1, 5, 10, 50, 100, 500, 1000};
        const int next = i + 1 < upper.size() ? int(QStringView(u"IVXLCDM").indexOf(upper.at(i + 1))) : -1;
        value += next > digit ? -values[digit] : values[digit];
    }
    return value > 0 && value < 4000 && romanOf(value) == upper;
}

// "12", "XII", "THREE", "twenty-one", "First".
bool isNumberWord(QStringView word)
{
    if (word.isEmpty())
        return false;
    if (std::all_of(word.begin(), word.end(), isDigit))
        return word.size() <= 4;
    if (isRomanNumeral(word))
        return true;
    for (QStringView part : word.tokenize(u'-')) {
        if (!isOneOf(part, CardinalWords) && !isOneOf(part, OrdinalWords))
            return false;
    }
    return true;
}

// The word at the start of text: letters and digits, with hyphens between
// them.
QStringView leadingWord(QStringView text)
{
    qsizetype end = 0;
    while (end < text.size()) {
        const QChar c = text.at(end);
        if (c.isLetterOrNumber() || (c == u'-' && end > 0 && end + 1 < text.size() && text.at(end + 1).isLetter()))
            ++end;
        else
            break;
    }
    return text.first(end);
}

// Whether a line starts with the first verse of a book: "1:1 ...".
bool startsWithFirstVerse(QStringView line)
{
    return line.startsWith(u"1:1") && (line.size() == 3 || !isDigit(line.at(3)));
}

// A title may not start as a sentence goes on.
bool mayBeTitle(QStringView text)
{
    return !text.isEmpty() && text.size() <= LongestTitle && !text.front().isLower() && !startsWithFirstVerse(text);
}

struct HeadingParts {
    QString heading;
    QString title;
    qsizetype runsOnAt = -1; // where more than the heading starts on its line
};

// The heading a line reads as, and the title run on into it ("CHAPTER I
// THE RETURN": a heading line the reader joined with its title line).
std::optional<HeadingParts> headingOf(QStringView line)
{
    line = line.trimmed();
    if (line.isEmpty() || !line.front().isUpper())
        return std::nullopt;
    const QStringView keyword = leadingWord(line);
    QStringView rest = line.sliced(keyword.size());
    const bool alone = isOneOf(keyword, LoneWords);
    if (!alone) {
        if (!isOneOf(keyword, NumberedWords) || rest.isEmpty() || !rest.front().isSpace())
            return std::nullopt;
        rest = rest.trimmed();
        QStringView number = leadingWord(rest);
        // "Book the First"
        if (number.compare(u"the", Qt::CaseInsensitive) == 0) {
            rest = rest.sliced(number.size()).trimmed();
            number = leadingWord(rest);
            if (!isOneOf(number, OrdinalWords))
                return std::nullopt;
        } else if (!isNumberWord(number)) {
            return std::nullopt;
        }
        rest = rest.sliced(number.size());
    }
    const QStringView after = rest.trimmed();
    // Nothing, or a separator and a title: the line is the heading.
    if (after.isEmpty() || isSeparator(after.front())) {
        if (line.size() > LongestHeading)
            return std::nullopt;
        return HeadingParts{line.toString().simplified(), {}};
    }
    // A capital after the number: a title line or the first line of the
    // text, joined to the heading. A sentence is the text.
    if (alone || !rest.front().isSpace() || !after.front().isUpper())
        return std::nullopt;
    const QString heading = line.first(after.data() - line.data()).trimmed().toString().simplified();
    const bool sentence = QStringView(u".!?").contains(after.back());
    return HeadingParts{heading, mayBeTitle(after) && !sentence ? after.toString().simplified() : QString(),
                        after.data() - line.data()};
}

} // namespace

bool isHeadingLine(QStringView line)
{
    return headingOf(line).has_value();
}

QString bookOfFirstVerse(QStringView line)
{
    qsizetype at = 0;
    if (!line.isEmpty() && line.front() >= u'1' && line.front() <= u'3')
        ++at;
    const qsizetype nameStart = at;
    while (at < line.size() && isAsciiLetter(line.at(at)))
        ++at;
    if (at == nameStart || !startsWithFirstVerse(line.sliced(at)))
        return {};
    const QString shortName = line.first(at).toString();
    return verseBookNames().value(shortName, shortName);
}

void HeadingFinder::add(QStringView piece)
{
    qsizetype lineStart = 0;
    // A "\r\n" split between two pieces is one line break.
    if (m_carriageReturn && !piece.isEmpty()) {
        m_carriageReturn = false;
        if (piece.front() == u'\n') {
            lineStart = 1;
            m_lineOffset = m_offset + 1;
        }
    }
    for (qsizetype at = lineStart; at < piece.size(); ++at) {
        const char16_t c = piece.at(at).unicode();
        if (c != u'\n' && c != u'\r')
            continue;
        const QStringView rest = piece.sliced(lineStart, at - lineStart);
        if (m_line.isEmpty()) {
            takeLine(m_lineOffset, rest);
        } else {
            m_line += rest;
            takeLine(m_lineOffset, m_line);
            m_line.clear();
        }
        if (c == u'\r') {
            if (at + 1 == piece.size())
                m_carriageReturn = true;
            else if (piece.at(at + 1) == u'\n')
                ++at;
        }
        lineStart = at + 1;
        m_lineOffset = m_offset + lineStart;
    }
    m_line += piece.sliced(lineStart);
    m_offset += piece.size();
}

QList<Heading> HeadingFinder::finish()
{
    if (!m_line.isEmpty())
        takeLine(m_lineOffset, m_line);
    // The end of the book stands for a blank line.
    takeLine(m_offset, {});
    QList<Heading> found = std::move(m_found);
    *this = HeadingFinder();
    return found;
}

void HeadingFinder::closeHeading(bool withTitle)
{
    if (!withTitle)
        m_open.title.clear();
    m_found.append(std::move(m_open));
    m_open = Heading();
    m_wait = Wait::Nothing;
}

void HeadingFinder::takeLine(qint64 offset, QStringView line)
{
    const QStringView trimmed = line.trimmed();
    const bool blank = trimmed.isEmpty();
    // The reader joins a book's lines into paragraphs, a line that ended
    // before a blank line keeping a blank at its end: such a line stood
    // alone as surely as one followed by a blank line.
    const bool endsParagraph = blank || line.back().isSpace();
    switch (m_wait) {
    case Wait::Nothing:
        break;
    case Wait::TitleLine:
        // A blank line or another heading leaves this one without a title.
        if (blank || isHeadingLine(trimmed)) {
            closeHeading(false);
            break;
        }
        if (mayBeTitle(trimmed)) {
            m_open.title = trimmed.toString().simplified();
            m_afterBreak = endsParagraph;
            if (endsParagraph)
                closeHeading(true);
            else
                m_wait = Wait::BlankAfterTitle;
            return;
        }
        // The text starts right after the heading.
        closeHeading(false);
        m_afterBreak = false;
        break;
    case Wait::BlankAfterTitle:
        // A "title" that runs on is the first line of the text.
        closeHeading(blank);
        break;
    case Wait::BlankAfterLine:
        m_wait = blank ? Wait::FirstVerse : Wait::Nothing;
        break;
    case Wait::FirstVerse:
        if (blank)
            return;
        m_wait = Wait::Nothing;
        if (startsWithFirstVerse(trimmed)) {
            m_found.append(std::move(m_open));
            m_open = Heading();
            m_afterBreak = endsParagraph;
            return;
        }
        break;
    }
    if (blank) {
        m_afterBreak = true;
        return;
    }
    const bool afterBreak = std::exchange(m_afterBreak, endsParagraph);
    const qint64 start = offset + (trimmed.data() - line.data());
    const QString verseBook = bookOfFirstVerse(trimmed);
    if (!verseBook.isEmpty()) {
        m_found.append({start, verseBook, {}});
        return;
    }
    if (!afterBreak)
        return;
    if (const std::optional<HeadingParts> parts = headingOf(trimmed)) {
        const bool runsOn = parts->runsOnAt >= 0;
        // "BOOK II CHAPTER 3": two headings the reader joined.
        if (runsOn && isHeadingLine(trimmed.sliced(parts->runsOnAt))) {
            m_found.append({start, parts->heading, {}});
            m_afterBreak = true;
            takeLine(start + parts->runsOnAt, line.sliced(start - offset + parts->runsOnAt));
            return;
        }
        m_open = {start, parts->heading, parts->title};
        // A heading may be followed by another one.
        m_afterBreak = true;
        if (endsParagraph || runsOn)
            closeHeading(!parts->title.isEmpty());
        else
            m_wait = Wait::TitleLine;
        return;
    }
    // A short line standing alone may name a book of verses.
    if (trimmed.size() <= LongestBookName && !isDigit(trimmed.front())) {
        m_open = {start, trimmed.toString().simplified(), {}};
        m_wait = endsParagraph ? Wait::FirstVerse : Wait::BlankAfterLine;
    }
}

QList<Heading> findHeadings(QStringView text)
{
    HeadingFinder finder;
    finder.add(text);
    return finder.finish();
}

QList<Heading> findHeadings(const PageRecords& pages, qint32 pageCount)
{
    const QString& spaceString = pages.geometry().SpaceString;
    // A stored page starts with the same line breaks it ends its text with.
    const qsizetype lead = (pageDecorationLength(QString(), 1) - 1) / 2;
    HeadingFinder finder;
    const qint32 count = std::min<qint32>(pageCount, qint32(pages.size()));
    for (qint32 i = 0; i < count; ++i) {
        const QString& stored = pages.at(i);
        const qsizetype length = stored.size() - pageDecorationLength(spaceString, i + 1);
        if (length > 0)
            finder.add(QStringView(stored).sliced(lead, length));
    }
    return finder.finish();
}

} // namespace quillon
