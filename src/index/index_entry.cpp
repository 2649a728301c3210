/*
 * Turns page texts into index lines and back. Pages are upper-cased once, a word is found by plain
 * substring match on them, and its 1-based page numbers are written as comma-joined runs after the
 * word and the separator. The reverse parse reads the leading number of each run, lines go in at
 * their case-insensitive sorted place, and selected text is trimmed to a word.
 */
#include "index/index_entry.h"

#include "engine/page_records.h"
#include "library/line_file.h"

#include <QStringMatcher>

#include <algorithm>

namespace quillon {

namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u':';
}

// The text of line after its word: the pages.
QStringView pagesPart(const QString& line)
{
    // A line without the separator falls back to the text after its first hyphen, and without
    // either has no pages.
    const qsizetype separator = line.lastIndexOf(IndexLineSeparator);
    if (separator >= 0)
        return QStringView(line).mid(separator + IndexLineSeparator.size());
    const qsizetype hyphen = line.indexOf(u'-');
    return hyphen >= 0 ? QStringView(line).mid(hyphen + 1) : QStringView();
}

} // namespace

QStringList foldedPages(const QStringList& pageTexts)
{
    QStringList folded;
    folded.reserve(pageTexts.size());
    for (const QString& page : pageTexts)
        folded.append(page.toUpper());
    return folded;
}

QList<qint32> pagesHoldingWord(const QStringList& folded, const QString& word,
                               const std::function<void()>& afterMatch)
{
    QList<qint32> pages;
    if (word.isEmpty())
        return pages;
    // Only whether a page holds the word counts, never where: the folded
    // texts may differ in length from the pages.
    const QStringMatcher matcher(word.toUpper(), Qt::CaseSensitive);
    for (qsizetype i = 0; i < folded.size(); ++i) {
        // Any occurrence counts, inside a longer word too: CAT matches a page holding CATALOG.
        if (matcher.indexIn(folded.at(i)) < 0)
            continue;
        pages.append(qint32(i + 1));
        if (afterMatch)
            afterMatch();
    }
    return pages;
}

QString indexLine(const QString& word, const QList<qint32>& pages)
{
    QStringList runs;
    // Consecutive numbers collapse into runs: 3, 4, 5, 9 gives 3-5, 9; the input is expected
    // ascending, as pagesHoldingWord yields it.
    for (qsizetype i = 0; i < pages.size();) {
        qsizetype last = i;
        while (last + 1 < pages.size() && pages.at(last + 1) == pages.at(last) + 1)
            ++last;
        runs.append(last == i ? QString::number(pages.at(i))
                              : QString::number(pages.at(i)) + u'-' + QString::number(pages.at(last)));
        i = last + 1;
    }
    return word + IndexLineSeparator + runs.join(QStringLiteral(", "));
}

QList<qint32> goToPages(const QString& line)
{
    QList<qint32> pages;
    for (const QStringView run : pagesPart(line).split(u',')) {
        const QStringView text = run.trimmed();
        // Only a run's leading digits count: 3-5 gives 3, and a run without digits is skipped.
        qsizetype digits = 0;
        while (digits < text.size() && text.at(digits) >= u'0' && text.at(digits) <= u'9')
            ++digits;
        // Pages are 16-bit numbers: longer digit runs are cut, never overflow.
        bool ok = false;
        const qint32 page = text.left(std::min<qsizetype>(digits, 9)).toInt(&ok);
        if (ok)
            pages.append(page);
    }
    return pages;
}

qsizetype insertIndexLine(QStringList& list, const QString& line)
{
    // upper_bound puts a line after every line equal to it, case ignored, so earlier ties stay
    // first; the whole line is compared, not only the word.
    const auto place = std::upper_bound(list.begin(), list.end(), line, [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    const qsizetype row = place - list.begin();
    list.insert(row, line);
    return row;
}

QString indexWordFromSelection(const QString& selection)
{
    const QString text = trimBlanks(selection);
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Example: 'Hello,' becomes Hello; punctuation inside the text stays.
    while (end > begin && !isWordCharacter(text.at(end - 1)))
        --end;
    while (begin < end && !isWordCharacter(text.at(begin)))
        ++begin;
    return text.mid(begin, end - begin);
}

SpreadPlace spreadPlaceOf(qint32 page)
{
    // Page 1 and anything below it map to the first spread's left page, pane 0.
    if (page <= 1)
        return {1, 0};
    const Spread spread = spreadOf(page);
    return {spread.left, spread.pane};
}

} // namespace quillon
