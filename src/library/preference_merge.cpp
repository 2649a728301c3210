#include "library/preference_merge.h"

#include "library/preference_document.h"

#include <QHash>

namespace quillon {

namespace {

// How many times each text occurs: lines and words may stand twice.
using Counts = QHash<QString, int>;

Counts countsOf(const QStringList& texts)
{
    Counts counts;
    for (const QString& text : texts)
        ++counts[text];
    return counts;
}

// Takes one occurrence of text out of counts; false when there is none.
bool take(Counts& counts, const QString& text)
{
    const auto found = counts.find(text);
    if (found == counts.end() || *found == 0)
        return false;
    --*found;
    return true;
}

} // namespace

QStringList storedLinesOf(const QList<BookmarkRecord>& bookmarks)
{
    QStringList lines;
    for (const BookmarkRecord& bookmark : bookmarks)
        lines.append(bookmark.storedLine);
    return lines;
}

QStringList mergeIndexWords(const QStringList& base, const QStringList& mine, const QStringList& theirs)
{
    if (theirs == base)
        return mine;
    const Counts read = countsOf(base);
    Counts kept = countsOf(mine);
    QStringList merged;
    for (const QString& word : theirs) {
        const bool wasRead = read.value(word) > 0;
        // A word the reader read and no longer has was removed by the reader.
        if (take(kept, word) || !wasRead)
            merged.append(word);
    }
    Counts unread = read;
    for (const QString& word : mine) {
        if (!take(unread, word) && !merged.contains(word))
            merged.append(word);
    }
    return merged;
}

QList<BookmarkRecord> mergeBookmarks(const QStringList& base, const QList<BookmarkRecord>& mine,
                                     const QList<BookmarkRecord>& theirs)
{
    if (storedLinesOf(theirs) == base)
        return mine;
    Counts read = countsOf(base);
    Counts untouched;
    for (const BookmarkRecord& record : mine) {
        if (isAsStored(record))
            ++untouched[record.storedLine];
    }
    QList<BookmarkRecord> merged;
    for (const BookmarkRecord& record : theirs) {
        // A line the reader read stays only while the reader still has it
        // as it was; one the other writer added always stays.
        if (!take(read, record.storedLine) || take(untouched, record.storedLine))
            merged.append(record);
    }
    for (const BookmarkRecord& record : mine) {
        if (!isAsStored(record))
            merged.append(record);
    }
    return merged;
}

} // namespace quillon
