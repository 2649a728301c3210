#pragma once
// The lines of a book's index: a word, " - ", and the pages that hold it as
// runs ("whale - 3, 7-9, 12"). Building a line, reading it back, finding the
// pages of a word, and cleaning a word taken from a page. No state here.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace quillon {

// Between the word of an index line and its pages.
inline const QString IndexLineSeparator = QStringLiteral(" - ");

// Page texts made ready for pagesHoldingWord: each folded to upper case, as
// a word is, so that letter case plays no part.
QStringList foldedPages(const QStringList& pageTexts);

// The pages (1-based, ascending) whose text holds word anywhere, letter case
// ignored. folded comes from foldedPages(). afterMatch runs after each page
// that holds the word.
QList<qint32> pagesHoldingWord(const QStringList& folded, const QString& word,
                               const std::function<void()>& afterMatch = {});

// word, " - " and the pages as runs: one page as its number, two or more
// consecutive pages as "first-last", the runs joined by ", ".
QString indexLine(const QString& word, const QList<qint32>& pages);

// The "Go to:" pages of an index line: the leading number of each run (a
// range gives its first page). A run that does not begin with a number
// gives nothing.
QList<qint32> goToPages(const QString& line);

// Puts line into list at its place in alphabetical order, letter case
// ignored, after the lines equal to it. Returns its row.
qsizetype insertIndexLine(QStringList& list, const QString& line);

// A page selection made into an index word: blanks at the ends removed,
// then every character that is no letter, digit or ":" at its end and then
// at its start. Empty when nothing is left.
QString indexWordFromSelection(const QString& selection);

// The left page of the spread that shows page, and the pane (0 left, 1
// right) that shows it.
struct SpreadPlace {
    qint32 leftPage = 1;
    qint16 pane = 0;
};
SpreadPlace spreadPlaceOf(qint32 page);

} // namespace quillon
