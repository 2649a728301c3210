#include "markup/markup_passes.h"

#include <QLatin1StringView>

#include <algorithm>

namespace quillon {

namespace {

constexpr char16_t Space = u' ';
constexpr QStringView LineBreak = u"\r\n";

// True when c is the lower-case ASCII character wanted, or its capital.
bool foldedEqual(QChar c, char wanted)
{
    const char16_t code = c.unicode();
    if (code == char16_t(wanted))
        return true;
    return wanted >= 'a' && wanted <= 'z' && code == char16_t(wanted - 'a' + 'A');
}

bool matchesAt(const QChar* text, QLatin1StringView pattern)
{
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (!foldedEqual(text[i], pattern.at(i).toLatin1()))
            return false;
    }
    return true;
}

// Where pattern (lower case) first occurs in text[from, size), ASCII
// letters matching either case; -1 when it does not.
qsizetype findFolded(const QChar* text, qsizetype size, QLatin1StringView pattern, qsizetype from)
{
    const QStringView view(text, size);
    const QChar first = pattern.front();
    const qsizetype last = size - pattern.size();
    for (qsizetype i = from; i <= last; ++i) {
        // Jumps to the next "<" or "&" with the library's fast search; only
        // a pattern starting with a letter is compared step by step.
        if (!first.isLetter()) {
            i = view.indexOf(first, i);
            if (i < 0 || i > last)
                return -1;
        }
        if (matchesAt(text + i, pattern))
            return i;
    }
    return -1;
}

// The text a pass builds. No pass makes its text longer, so it is written
// into a buffer the size of the pass's input. Its start moves on when
// leading spaces are trimmed, so trimming never moves the characters.
class PassOutput {
public:
    explicit PassOutput(qsizetype capacity)
        : m_text(capacity, Qt::Uninitialized)
        , m_data(m_text.data())
    {
    }

    qsizetype size() const { return m_end - m_start; }
    void append(QChar c) { m_data[m_end++] = c; }
    void append(const QChar* from, qsizetype count)
    {
        std::copy_n(from, count, m_data + m_end);
        m_end += count;
    }
    void append(QStringView text) { append(text.data(), text.size()); }
    void chop(qsizetype count) { m_end -= count; }
    bool endsWith(QLatin1StringView pattern) const
    {
        return size() >= pattern.size() && matchesAt(m_data + m_end - pattern.size(), pattern);
    }
    void trimLeadingSpaces()
    {
        while (m_start < m_end && m_data[m_start] == Space)
            ++m_start;
    }
    void trimTrailingSpaces()
    {
        while (m_end > m_start && m_data[m_end - 1] == Space)
            --m_end;
    }
    QString take()
    {
        m_text.truncate(m_end);
        m_text.remove(0, m_start);
        return std::move(m_text);
    }

private:
    QString m_text;
    QChar* m_data;
    qsizetype m_start = 0;
    qsizetype m_end = 0;
};

// Sends the captions of the page label, leaving out one equal to the
// caption sent last. The progress captions are compared by their parts,
// so a long pass builds a string only when its figure changes.
class CaptionSender {
public:
    explicit CaptionSender(const MarkupProgress& progress)
        : m_progress(progress)
    {
    }

    void show(QLatin1StringView caption)
    {
        if (!m_progress || (!m_lastIsStep && m_lastText == caption))
            return;
        m_lastText = caption;
        m_lastIsStep = false;
        m_progress(QString(caption));
    }

    // "text" + percentage + "%)"; nothing for a text of length 0, which
    // has no percentage.
    void showStep(QLatin1StringView text, qsizetype position, qsizetype length)
    {
        if (!m_progress || length == 0)
            return;
        const qint64 percentage = progressPercentage(position, length);
        if (m_lastIsStep && m_lastText == text && m_lastPercentage == percentage)
            return;
        m_lastText = text;
        m_lastIsStep = true;
        m_lastPercentage = percentage;
        m_progress(QString(text) + QString::number(percentage) + QStringLiteral("%)"));
    }

private:
    const MarkupProgress& m_progress;
    QLatin1StringView m_lastText;
    bool m_lastIsStep = false;
    qint64 m_lastPercentage = 0;
};

// Which position a pass's progress figure is taken from after a
// replacement: that of the occurrence just replaced, or that of the next
// one the search finds in the new text (0 when there is none).
enum class FigureFrom { Replaced, Next };

struct PassCaptions {
    QLatin1StringView found; // shown when the pass finds its first occurrence
    QLatin1StringView step;  // the progress caption's start
    FigureFrom figure;
};

// The progress of one pass. A pass tells every occurrence its search finds
// and every replacement, with 1-based positions and lengths in the text as
// it stands at that moment, exactly as the pass that searches from the
// start again would see them. A figure taken from the next occurrence
// waits until the pass finds that occurrence, or ends.
class PassReport {
public:
    PassReport(CaptionSender& sender, const PassCaptions& captions)
        : m_sender(sender)
        , m_captions(captions)
    {
    }

    void occurrence(qsizetype position)
    {
        if (!m_found) {
            m_found = true;
            m_sender.show(m_captions.found);
        } else if (m_waiting) {
            m_waiting = false;
            m_sender.showStep(m_captions.step, position, m_waitingLength);
        }
    }

    // lengthAfter is the length of the text after the replacement.
    void replaced(qsizetype position, qsizetype lengthAfter)
    {
        if (m_captions.figure == FigureFrom::Replaced) {
            m_sender.showStep(m_captions.step, position, lengthAfter);
            return;
        }
        m_waiting = true;
        m_waitingLength = lengthAfter;
    }

    void finish()
    {
        if (m_waiting)
            m_sender.showStep(m_captions.step, 0, m_waitingLength);
        m_waiting = false;
    }

private:
    CaptionSender& m_sender;
    PassCaptions m_captions;
    bool m_found = false;
    bool m_waiting = false;
    qsizetype m_waitingLength = 0;
};

// Passes 1 and 2: every LF (CR) becomes a space, except one that is the
// last character of the text. A space cannot make a new occurrence, so the
// occurrences are taken in order.
QString replaceLineEndCharacter(QString text, char16_t character, PassReport report)
{
    const qsizetype size = text.size();
    if (!text.contains(QChar(character)))
        return text;
    QChar* data = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != character)
            continue;
        report.occurrence(i + 1);
        if (i == size - 1)
            break;
        data[i] = Space;
        report.replaced(i + 1, size);
    }
    report.finish();
    return text;
}

// Passes 3 to 10: the first opening tag becomes a line break, and then, if
// there was one, the first closing tag after it. A closing tag with no
// opening tag before it is left to pass 18.
void breakFirstPair(QString& text, QLatin1StringView opening, QLatin1StringView closing)
{
    const qsizetype open = findFolded(text.constData(), text.size(), opening, 0);
    if (open < 0)
        return;
    text.replace(open, opening.size(), LineBreak.data(), LineBreak.size());
    const qsizetype close = findFolded(text.constData(), text.size(), closing, open + LineBreak.size());
    if (close >= 0)
        text.replace(close, closing.size(), LineBreak.data(), LineBreak.size());
}

enum class Replacement {
    Quote,       // the double-quote character
    CrLf,        // CR LF; a tag at position 1 is deleted instead
    CrLfTrimmed, // the text before the tag trimmed of spaces, then CR LF;
                 // a tag at position 1 is deleted instead
};

// Passes 11 and 15 to 17. No replacement can join characters into a new
// occurrence (the pattern holds no space, CR, LF or quote, and what is
// trimmed or deleted at the start has nothing before it), so the
// occurrences are those of the pass's input, taken from left to right.
// output holds the text before the scan position as it stands now.
QString replaceEvery(const QString& text, QLatin1StringView pattern, Replacement replacement,
                     PassReport report)
{
    const QChar* input = text.constData();
    const qsizetype size = text.size();
    PassOutput output(size);
    qsizetype rest = 0; // the input from here on is still as it was
    for (qsizetype at = findFolded(input, size, pattern, 0); at >= 0;
         at = findFolded(input, size, pattern, rest)) {
        const qsizetype position = output.size() + (at - rest) + 1;
        report.occurrence(position);
        if (replacement == Replacement::Quote || position != 1) {
            output.append(input + rest, at - rest);
            if (replacement == Replacement::CrLfTrimmed) {
                output.trimTrailingSpaces();
                output.trimLeadingSpaces();
            }
            if (replacement == Replacement::Quote)
                output.append(QChar(u'"'));
            else
                output.append(LineBreak);
        }
        rest = at + pattern.size();
        report.replaced(position, output.size() + (size - rest));
    }
    report.finish();
    if (rest == 0)
        return text;
    output.append(input + rest, size - rest);
    return output.take();
}

// Passes 12 to 14: every occurrence deleted, also those that deletions
// join together. The text before the scan position is kept on a stack
// that never holds an occurrence; an occurrence can only be completed by
// the character just pushed, and then it is the first occurrence of the
// whole text (nothing ends earlier, and all occurrences are equally long).
// So the stack deletes exactly what searching from the start would, in the
// same order.
QString deleteEvery(const QString& text, QLatin1StringView pattern, PassReport report)
{
    const QChar* input = text.constData();
    const qsizetype size = text.size();
    const char last = pattern.back().toLatin1();
    PassOutput stack(size);
    bool deleted = false;
    for (qsizetype i = 0; i < size; ++i) {
        stack.append(input[i]);
        if (!foldedEqual(input[i], last) || !stack.endsWith(pattern))
            continue;
        const qsizetype position = stack.size() - pattern.size() + 1;
        report.occurrence(position);
        stack.chop(pattern.size());
        deleted = true;
        report.replaced(position, stack.size() + (size - i - 1));
    }
    report.finish();
    return deleted ? stack.take() : text;
}

// Pass 18: the first "<" and the first ">" after it go with everything
// between them, and the whole text is trimmed of spaces, until the first
// "<" has no ">" after it. The text before a "<" holds no "<", so the
// spans are those a left-to-right scan of the input finds. The trimming
// after each deletion adds up to one trim of what is kept: the spaces at
// the ends of the text are the same whichever deletion exposes them.
class TagDeletion {
public:
    TagDeletion(const QString& text, PassReport& report)
        : m_input(text.constData())
        , m_size(text.size())
        , m_output(text.size())
        , m_report(report)
    {
        m_lastKept = m_size - 1;
        while (m_lastKept >= 0 && m_input[m_lastKept] == Space)
            --m_lastKept;
    }

    QString run(const QString& text)
    {
        while (deleteNextTag()) {
        }
        m_report.finish();
        if (!m_deleted)
            return text;
        if (m_rest <= m_lastKept) {
            const qsizetype from = restStart();
            m_output.append(m_input + from, m_lastKept + 1 - from);
        }
        return m_output.take();
    }

private:
    bool deleteNextTag()
    {
        const qsizetype open = find(u'<', m_rest);
        if (open < 0)
            return false;
        const qsizetype position = m_deleted ? m_output.size() + (open - restStart()) + 1 : open + 1;
        m_report.occurrence(position);
        const qsizetype close = find(u'>', open + 1);
        if (close < 0)
            return false;
        m_output.append(m_input + m_rest, open - m_rest);
        m_output.trimLeadingSpaces();
        m_rest = close + 1;
        m_deleted = true;
        if (m_rest > m_lastKept) // nothing but spaces after the tag
            m_output.trimTrailingSpaces();
        m_report.replaced(position, currentLength());
        return true;
    }

    qsizetype find(char16_t character, qsizetype from) const
    {
        for (qsizetype i = from; i < m_size; ++i) {
            if (m_input[i] == character)
                return i;
        }
        return -1;
    }

    // Where the text after the last deleted tag begins once the whole text
    // is trimmed: its leading spaces go too while nothing is kept before it.
    qsizetype restStart() const
    {
        qsizetype from = m_rest;
        if (m_output.size() == 0) {
            while (from <= m_lastKept && m_input[from] == Space)
                ++from;
        }
        return from;
    }

    qsizetype currentLength() const
    {
        if (m_rest > m_lastKept)
            return m_output.size();
        return m_output.size() + (m_lastKept + 1 - restStart());
    }

    const QChar* m_input;
    qsizetype m_size;
    qsizetype m_lastKept; // the last character that is not a space
    PassOutput m_output;  // what is kept before m_rest, trimmed
    PassReport& m_report;
    qsizetype m_rest = 0; // the input from here on is still as it was
    bool m_deleted = false;
};

QString deleteTags(const QString& text, PassReport report)
{
    return TagDeletion(text, report).run(text);
}

struct HeadingPair {
    QLatin1StringView opening;
    QLatin1StringView closing;
};

constexpr HeadingPair BrokenPairs[] = {
    {QLatin1StringView("<head>"), QLatin1StringView("</head>")},
    {QLatin1StringView("<title>"), QLatin1StringView("</title>")},
    {QLatin1StringView("<h1>"), QLatin1StringView("</h1>")},
    {QLatin1StringView("<h2>"), QLatin1StringView("</h2>")},
    {QLatin1StringView("<h3>"), QLatin1StringView("</h3>")},
    {QLatin1StringView("<h4>"), QLatin1StringView("</h4>")},
    {QLatin1StringView("<h5>"), QLatin1StringView("</h5>")},
    {QLatin1StringView("<h6>"), QLatin1StringView("</h6>")},
};

PassCaptions captions(const char* found, const char* step, FigureFrom figure)
{
    return {QLatin1StringView(found), QLatin1StringView(step), figure};
}

} // namespace

qint64 progressPercentage(qint64 position, qint64 length)
{
    const qint64 scaled = 100 * position;
    const qint64 whole = scaled / length;
    const qint64 twiceRemainder = 2 * (scaled % length);
    if (twiceRemainder > length || (twiceRemainder == length && whole % 2 != 0))
        return whole + 1;
    return whole;
}

QString markupWorkingText(QStringView fileText)
{
    QString text;
    text.reserve(fileText.size() + 1);
    const qsizetype size = fileText.size();
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (fileText.at(i) != u'\r')
            continue;
        text += QChar(Space);
        text += fileText.mid(lineStart, i - lineStart);
        if (i + 1 < size && fileText.at(i + 1) == u'\n')
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < size) {
        text += QChar(Space);
        text += fileText.mid(lineStart);
    }
    return text;
}

QString convertMarkupText(const QString& workingText, const MarkupProgress& progress)
{
    CaptionSender sender(progress);
    QString text = replaceLineEndCharacter(workingText, u'\n', {sender, captions("vbLf", "Lf (", FigureFrom::Replaced)});
    text = replaceLineEndCharacter(std::move(text), u'\r', {sender, captions("vbCr", "CR (", FigureFrom::Next)});
    for (const HeadingPair& pair : BrokenPairs)
        breakFirstPair(text, pair.opening, pair.closing);
    text = replaceEvery(text, QLatin1StringView("&quot;"), Replacement::Quote,
                        {sender, captions("&quot;", "&quot; (", FigureFrom::Replaced)});
    text = deleteEvery(text, QLatin1StringView("&nbsp;"), {sender, captions("&nbsp;", "&nbsp; (", FigureFrom::Next)});
    text = deleteEvery(text, QLatin1StringView("&nbsp"), {sender, captions("&nbsp", "&nbsp (", FigureFrom::Replaced)});
    text = deleteEvery(text, QLatin1StringView("nbsp;"), {sender, captions("nbsp;", "nbsp; (", FigureFrom::Replaced)});
    text = replaceEvery(text, QLatin1StringView("<p>"), Replacement::CrLf,
                        {sender, captions("<p>", "<p> (", FigureFrom::Replaced)});
    text = replaceEvery(text, QLatin1StringView("</p>"), Replacement::CrLfTrimmed,
                        {sender, captions("</p>", "</p> (", FigureFrom::Replaced)});
    text = replaceEvery(text, QLatin1StringView("<br>"), Replacement::CrLfTrimmed,
                        {sender, captions("<br>", "<br> (", FigureFrom::Next)});
    return deleteTags(text, {sender, captions("<", "< (", FigureFrom::Next)});
}

} // namespace quillon
