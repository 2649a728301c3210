/*
 * Builds the reference conversion from file text to reader text: referenceWorkingText joins the
 * file's lines into one string, and referenceConvert runs eighteen passes over it in a fixed
 * order: line ends first, then heading-like tag pairs, then entities and paragraph tags, and last
 * every remaining tag. All passes rewrite the one QString in place and locate text by 1-based
 * positions, where 0 means not found. When a caption list is given, the passes that record
 * anything append a caption on their first find and a percentage after each replacement, which
 * withoutRepeats can then collapse.
 */
#include "reference_markup.h"

#include "engine/rounding.h"
#include "library/line_file.h"

namespace quillon::test {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The text with A to Z made lower case and every other character kept.
QString asciiLower(const QString& text)
{
    QString lower = text;
    for (QChar& c : lower) {
        // Only A to Z change, so the lowered copy keeps the length of the text and a position
        // found in it applies to the original.
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return lower;
}

// 1-based position of the first occurrence of a lower-case pattern at or
// after position start, or 0.
qsizetype firstFolded(const QString& text, const QString& pattern, qsizetype start = 1)
{
    // indexOf takes a 0-based start and returns -1 on no match, so the +1 turns that into 0 and a
    // hit at index 4 into position 5; the pattern is not lowered here, so callers pass lower-case
    // patterns.
    return asciiLower(text).indexOf(pattern, start - 1) + 1;
}

// Left and Mid with 1-based positions.
QString leftOf(const QString& text, qsizetype count)
{
    return text.left(count);
}

// Example: in "abcde", leftOf(text, 2) is "ab" and from(text, 3) is "cde", so leftOf(p - 1) and
// from(p + n) are the text around an n-character match at p.
QString from(const QString& text, qsizetype position)
{
    return text.mid(position - 1);
}

// Caption sink shared by the passes; a null captions pointer makes show and figure do nothing.
struct Label {
    QStringList* captions;

    void show(const QString& caption) const
    {
        if (captions)
            captions->append(caption);
    }
    void figure(const QString& text, qsizetype position, qsizetype length) const
    {
        if (!captions || length == 0)
            return;
        // Example: step "Lf (", position 50 in a 200-character text gives "Lf (25%)"; a zero
        // length returns above, before any division.
        const double percent = 100.0 * double(position) / double(length);
        show(text + QString::number(roundHalfEven(percent)) + QStringLiteral("%)"));
    }
};

// Passes 1 and 2.
void replaceLineEnds(QString& text, QChar character, const Label& label, const char* found, const char* step,
                     bool figureFromNext)
{
    // Each occurrence becomes one space, so the length never changes; because the loop needs p
    // below the size, an occurrence in the last position ends the loop and stays.
    qsizetype p = text.indexOf(character) + 1;
    if (p > 0)
        label.show(QString::fromLatin1(found));
    while (p > 0 && p < text.size()) {
        text = leftOf(text, p - 1) + QLatin1Char(' ') + from(text, p + 1);
        const qsizetype next = text.indexOf(character) + 1;
        // figureFromNext chooses between the position of the next occurrence (0 once none is left)
        // and that of the one just replaced.
        label.figure(QString::fromLatin1(step), figureFromNext ? next : p, text.size());
        p = next;
    }
}

// Passes 3 to 10: the closing tag is looked for after the opening one.
void breakFirstPair(QString& text, const QString& opening, const QString& closing)
{
    // Only the first opening tag is broken; later pairs of the same tag are left for deleteTags.
    const qsizetype p = firstFolded(text, opening);
    if (p == 0)
        return;
    text = leftOf(text, p - 1) + CrLf + from(text, p + opening.size());
    // The closing search starts right after the inserted CR LF: " <title>Moby</title>" becomes "
    // \r\nMoby</title>", the closing tag is found at 8, and the result is " \r\nMoby\r\n". With no
    // closing tag, the opening one is still replaced.
    const qsizetype q = firstFolded(text, closing, p + CrLf.size());
    if (q > 0)
        text = leftOf(text, q - 1) + CrLf + from(text, q + closing.size());
}

enum class Rule { Quote, Delete, LineBreak, LineBreakTrimmed };

// Passes 11 to 17.
void replaceAll(QString& text, const QString& pattern, Rule rule, const Label& label, const char* step,
                bool figureFromNext)
{
    qsizetype p = firstFolded(text, pattern);
    if (p > 0)
        label.show(pattern);
    // Every replacement is shorter than the pattern, so the text shrinks each round and the loop
    // ends; each search restarts from position 1.
    while (p > 0) {
        const QString after = from(text, p + pattern.size());
        if (rule == Rule::Quote)
            text = leftOf(text, p - 1) + QLatin1Char('"') + after;
        else if (rule == Rule::Delete || p == 1)
            text = leftOf(text, p - 1) + after;
        else if (rule == Rule::LineBreak)
            text = leftOf(text, p - 1) + CrLf + after;
        else
            text = trimBlanks(leftOf(text, p - 1)) + CrLf + after;
        const qsizetype next = firstFolded(text, pattern);
        label.figure(QString::fromLatin1(step), figureFromNext ? next : p, text.size());
        p = next;
    }
}

// Pass 18, its three cases as they are told.
void deleteTags(QString& text, const Label& label)
{
    qsizetype p = text.indexOf(QLatin1Char('<')) + 1;
    if (p > 0)
        label.show(QStringLiteral("<"));
    while (p > 0) {
        // The search for '>' starts just after the '<', so "<>" counts as a tag; with no '>' after
        // it, the pass stops and leaves that '<' and the rest.
        const qsizetype q = text.indexOf(QLatin1Char('>'), p) + 1;
        if (q == 0)
            break;
        // When the tag is the whole text, the p == 1 branch wins and leaves it empty; every branch
        // passes its result through trimBlanks.
        if (p == 1)
            text = trimBlanks(from(text, q + 1));
        else if (q == text.size())
            text = trimBlanks(leftOf(text, p - 1));
        else
            text = trimBlanks(leftOf(text, p - 1) + from(text, q + 1));
        p = text.indexOf(QLatin1Char('<')) + 1;
        label.figure(QStringLiteral("< ("), p, text.size());
    }
}

} // namespace

QString referenceWorkingText(const QString& fileText)
{
    // Without this, an empty file would split into one empty line and come back as a lone space.
    if (fileText.isEmpty())
        return {};
    QString lines = fileText;
    // Example: "ab\r\ncd\r\n" becomes "ab\rcd\r" and splits into "ab", "cd" and an empty piece;
    // the empty piece is dropped, giving " ab cd". Lone LF characters stay inside lines for pass
    // 1.
    lines.replace(CrLf, QStringLiteral("\r"));
    QStringList split = lines.split(QLatin1Char('\r'));
    if (lines.endsWith(QLatin1Char('\r')))
        split.removeLast();
    QString text;
    for (const QString& line : split)
        text += QLatin1Char(' ') + line;
    return text;
}

QString referenceConvert(QString text, QStringList* captions)
{
    const Label label{captions};
    // The order matters: the tag pairs must be broken and <p>, </p>, <br> replaced before
    // deleteTags removes every remaining <...>. "&nbsp;" must go before "&nbsp" and "nbsp;", which
    // would otherwise leave a ";" or "&" behind.
    replaceLineEnds(text, QLatin1Char('\n'), label, "vbLf", "Lf (", false);
    replaceLineEnds(text, QLatin1Char('\r'), label, "vbCr", "CR (", true);
    for (const char* name : {"head", "title", "h1", "h2", "h3", "h4", "h5", "h6"}) {
        const QString tag = QString::fromLatin1(name);
        breakFirstPair(text, QLatin1Char('<') + tag + QLatin1Char('>'), QStringLiteral("</") + tag + QLatin1Char('>'));
    }
    replaceAll(text, QStringLiteral("&quot;"), Rule::Quote, label, "&quot; (", false);
    replaceAll(text, QStringLiteral("&nbsp;"), Rule::Delete, label, "&nbsp; (", true);
    replaceAll(text, QStringLiteral("&nbsp"), Rule::Delete, label, "&nbsp (", false);
    replaceAll(text, QStringLiteral("nbsp;"), Rule::Delete, label, "nbsp; (", false);
    replaceAll(text, QStringLiteral("<p>"), Rule::LineBreak, label, "<p> (", false);
    replaceAll(text, QStringLiteral("</p>"), Rule::LineBreakTrimmed, label, "</p> (", false);
    replaceAll(text, QStringLiteral("<br>"), Rule::LineBreakTrimmed, label, "<br> (", true);
    deleteTags(text, label);
    return text;
}

QStringList withoutRepeats(const QStringList& captions)
{
    QStringList shown;
    // Only a caption equal to the last one kept is dropped: "a", "a", "b", "a" gives "a", "b",
    // "a".
    for (const QString& caption : captions) {
        if (shown.isEmpty() || shown.last() != caption)
            shown.append(caption);
    }
    return shown;
}

} // namespace quillon::test
