/*
 * Generates deterministic book text for tests from a seeded Mersenne Twister. WordSource builds
 * words from syllables, or rarely takes a word from ExtraWords. generateBook lays those words into
 * paragraphs of wrapped lines with the requested line end. The three single-line generators use
 * the same word source with extra words turned off, so their output is ASCII only. The same seed
 * and shape always give the same bytes.
 */
#include "book_generator.h"

#include <QStringList>

#include <random>

namespace quillon::test {

namespace {

// Every syllable is ASCII, so text built only from these has as many UTF-8 bytes as QString
// characters.
const QStringList Syllables = {
    QStringLiteral("an"), QStringLiteral("the"), QStringLiteral("or"), QStringLiteral("ing"),
    QStringLiteral("mo"), QStringLiteral("ra"), QStringLiteral("ve"), QStringLiteral("li"),
    QStringLiteral("son"), QStringLiteral("tre"), QStringLiteral("ba"), QStringLiteral("quil"),
    QStringLiteral("ex"), QStringLiteral("ward"), QStringLiteral("y"), QStringLiteral("st")};

// Only reached when extra characters are on: multi-byte UTF-8 words, a tab, punctuation and one
// word longer than any column width.
const QStringList ExtraWords = {
    QStringLiteral("caf\u00e9"), QStringLiteral("na\u00efve"), QStringLiteral("\u03bb\u03cc\u03b3\u03bf\u03c2"),
    QStringLiteral("\u043a\u043d\u0438\u0433\u0430"), QStringLiteral("\u66f8\u7269"), QStringLiteral("\t"),
    QStringLiteral("(aside)"), QStringLiteral("\u201cquoted\u201d"), QStringLiteral("well-known"),
    QStringLiteral("Supercalifragilisticexpialidociouslyextraordinarilylongwordthatwillnotfitonanyline")};

class WordSource {
public:
    WordSource(int seed, bool extra)
        : m_random(std::uint32_t(seed))
        , m_extra(extra)
    {
    }

    QString word()
    {
        // With extras on, about one word in twelve comes from ExtraWords and skips the capital and
        // comma steps below.
        if (m_extra && pick(12) == 0)
            return ExtraWords.at(pick(int(ExtraWords.size())));
        QString w;
        // One to three syllables, for example pick(3) = 2 gives three syllables.
        const int syllables = 1 + pick(3);
        for (int i = 0; i < syllables; ++i)
            w += Syllables.at(pick(int(Syllables.size())));
        if (pick(9) == 0)
            w[0] = w[0].toUpper();
        if (pick(11) == 0)
            w += QLatin1Char(',');
        return w;
    }

    // Uniform draw in 0..n-1 by modulo; every call advances the shared generator, so adding or
    // removing a draw changes all later output for that seed.
    int pick(int n) { return int(m_random() % std::uint32_t(n)); }

private:
    std::mt19937 m_random;
    bool m_extra;
};

QByteArray lineEndBytes(LineEnd end)
{
    switch (end) {
    case LineEnd::CrLf:
        return "\r\n";
    case LineEnd::Cr:
        return "\r";
    case LineEnd::Lf:
        return "\n";
    }
    // Fallback for an enum value outside the three cases, which gives CR LF.
    return "\r\n";
}

} // namespace

QByteArray generateBook(const BookShape& shape)
{
    WordSource words(shape.seed, shape.extraCharacters);
    const QByteArray end = lineEndBytes(shape.lineEnd);
    QByteArray book;
    static const char* Endings[] = {".", "!", "?"};
    // The size is checked only between paragraphs, so the book overshoots targetBytes by up to one
    // paragraph.
    while (book.size() < shape.targetBytes) {
        // If max is below min, span is 1 and every paragraph has exactly minParagraphLines lines;
        // with min 1 and max 6, pick(6) gives 1 to 6 lines.
        const int span = std::max(1, shape.maxParagraphLines - shape.minParagraphLines + 1);
        const int lines = shape.minParagraphLines + words.pick(span);
        for (int line = 0; line < lines; ++line) {
            QString text;
            // Columns 0 gives each line a random width from 400 to 1299 characters.
            const int columns = shape.columns > 0 ? shape.columns : 400 + words.pick(900);
            // Lines start with "..." or two spaces; because two spaces already end in a space, the
            // join below adds none.
            if (shape.extraCharacters && words.pick(10) == 0)
                text = words.pick(2) ? QStringLiteral("...") : QStringLiteral("  ");
            for (;;) {
                const QString w = words.word();
                // The first word is always taken, so an over-long word sits alone on a line wider
                // than columns; the word drawn here is discarded.
                if (!text.isEmpty() && text.size() + 1 + w.size() > columns)
                    break;
                if (!text.isEmpty() && !text.endsWith(QLatin1Char(' ')))
                    text += QLatin1Char(' ');
                text += w;
            }
            const bool last = line == lines - 1;
            // The last line of a paragraph always gets punctuation, other lines one time in four.
            if (shape.sentenceEndsAtLineEnd && (last || words.pick(4) == 0))
                text += QLatin1String(Endings[words.pick(3)]);
            book += text.toUtf8() + end;
        }
        if (shape.emptyLineBetweenParagraphs)
            book += end;
    }
    return book;
}

QByteArray generateHugeParagraph(int seed, int words)
{
    WordSource source(seed, false);
    QString text;
    for (int i = 0; i < words; ++i) {
        if (i > 0)
            text += QLatin1Char(' ');
        text += source.word();
    }
    return text.toUtf8();
}

QByteArray generateOneLine(int seed, qsizetype bytes)
{
    WordSource source(seed, false);
    QString text;
    // QString size counts UTF-16 units, which match bytes here only because the words are ASCII;
    // the result overshoots by up to one word.
    while (text.size() < bytes) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += source.word();
    }
    return text.toUtf8();
}

QByteArray generateOneWord(int seed, qsizetype bytes)
{
    WordSource source(seed, false);
    QString text;
    // Only syllables are appended, with no spaces or commas, so the result holds no break
    // opportunity.
    while (text.size() < bytes) {
        QString syllable = Syllables.at(source.pick(int(Syllables.size())));
        if (source.pick(7) == 0)
            syllable[0] = syllable[0].toUpper();
        text += syllable;
    }
    return text.toUtf8();
}

} // namespace quillon::test
