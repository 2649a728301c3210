/*
 * Keeps at most MaxKept paginations in a list whose front is the most recently used. find moves a
 * hit to the front and drops an entry whose stamp no longer matches; keep removes any entry with
 * the same key before prepending, so each key appears at most once.
 */
#include "kept_pages.h"

#include <algorithm>

namespace quillon {

const PageRecords* KeptPages::find(const QByteArray& key, const std::optional<FileStamp>& stamp)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).key != key)
            continue;
        // A stale entry is removed at once, so contains for that key is false afterwards.
        if (!stamp || m_entries.at(i).stamp != *stamp) {
            m_entries.removeAt(i);
            return nullptr;
        }
        m_entries.move(i, 0);
        return &m_entries.first().pages;
    }
    return nullptr;
}

bool KeptPages::contains(const QByteArray& key) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&key](const Entry& entry) { return entry.key == key; });
}

void KeptPages::keep(const QByteArray& key, const PageRecords& pages, const std::optional<FileStamp>& stamp)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).key == key) {
            m_entries.removeAt(i);
            break;
        }
    }
    // The old entry is gone even when there is no stamp to keep the new one under.
    if (!stamp)
        return;
    m_entries.prepend(Entry{key, pages, *stamp});
    // Trimming from the back drops the least recently used entries.
    while (m_entries.size() > MaxKept)
        m_entries.removeLast();
}

} // namespace quillon
