#pragma once
// Generated book files for tests and benchmarks: deterministic text of
// several shapes, written with the line ends asked for.
#include <QByteArray>
#include <QString>

namespace quillon::test {

enum class LineEnd { CrLf, Cr, Lf };

struct BookShape {
    int seed = 1;
    qsizetype targetBytes = 20000;
    int columns = 72;          // hard-wrap width; 0 writes each paragraph on one line
    int minParagraphLines = 1; // lines per paragraph when hard-wrapped
    int maxParagraphLines = 6;
    bool emptyLineBetweenParagraphs = true;
    bool sentenceEndsAtLineEnd = true; // some lines end with ".", "!" or "?"
    bool extraCharacters = false;      // tabs, accented and non-Latin words, punctuation at line starts
    LineEnd lineEnd = LineEnd::CrLf;
};

// Book text of the given shape, encoded as UTF-8.
QByteArray generateBook(const BookShape& shape);

// One paragraph of about `words` words on a single line, no line break.
QByteArray generateHugeParagraph(int seed, int words);

// One paragraph of about `bytes` bytes on a single line: words and spaces.
QByteArray generateOneLine(int seed, qsizetype bytes);

// One word of about `bytes` bytes: letters only, some of them capitals, so
// the text has no break opportunity at all.
QByteArray generateOneWord(int seed, qsizetype bytes);

} // namespace quillon::test
