/*
 * Keeps IndexList sorted without regard to case by inserting each line at its upper bound, and
 * seeds the index from the preference file's words, each with the separator and no pages.
 */
#include "index_loading.h"

#include "library/preference_file.h"

#include <algorithm>

namespace quillon {

void addIndexLine(IndexState& index, const QString& line)
{
    QStringList& list = index.IndexList;
    const auto place = std::upper_bound(list.begin(), list.end(), line, [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    list.insert(place, line);
}

int LoadPreviousIndex(const LibraryContext& context, IndexState& index)
{
    const QStringList words = ReadIndexWords(context);
    for (const QString& word : words)
        addIndexLine(index, word + QStringLiteral(" - "));
    // Counts every word read, duplicates included.
    return int(words.size());
}

} // namespace quillon
