#pragma once
// KeptPages: the latest paginations of the open book, held in memory while
// it stays open, one for each page size and font it was paginated for. A
// reading surface the book was paginated for before (the main window
// restored, the full-screen window shown again) gets its pages back without
// reading or measuring the book.
//
// An entry is found by everything its pages depend on apart from the book's
// bytes, and is used only while the file still has the stamp it had when it
// was read: the same size, modification and change times (to the
// nanosecond) and the same file on the same device. A book rewritten in
// place, even to the same size, or replaced by another file is read again.
#include "page_records.h"
#include "platform/file_system.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace quillon {

class KeptPages {
public:
    // The main window, the main window maximised, the full-screen window.
    static constexpr int MaxKept = 3;

    // The pages kept under key for the file as stamp says it is now, or
    // null; an entry kept for another stamp (or with the file gone:
    // no stamp) is let go. A found entry becomes the most recently used.
    const PageRecords* find(const QByteArray& key, const std::optional<FileStamp>& stamp);
    bool contains(const QByteArray& key) const;
    // Keeps the pages under key for the file as stamp said it was before it
    // was read, dropping the least recently used entry beyond MaxKept;
    // without a stamp nothing is kept. The texts are shared, not copied.
    void keep(const QByteArray& key, const PageRecords& pages, const std::optional<FileStamp>& stamp);
    // Lets go of every entry: the book closed, or another is opened.
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    struct Entry {
        QByteArray key;
        PageRecords pages;
        FileStamp stamp;
    };
    QList<Entry> m_entries; // the most recently used first
};

} // namespace quillon
