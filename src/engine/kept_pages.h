#pragma once
// KeptPages: the latest paginations of the open book, held in memory while
// it stays open, one for each page size and font it was paginated for. A
// reading surface the book was paginated for before (the main window
// restored, the full-screen window shown again) gets its pages back without
// reading or measuring the book.
//
// An entry is found by everything its pages depend on apart from the book's
// bytes (the book stays the same while it is open), and is used only while
// the file still has the size it had.
#include <QByteArray>
#include <QList>
#include <QStringList>

namespace quillon {

class KeptPages {
public:
    // The main window, the main window maximised, the full-screen window.
    static constexpr int MaxKept = 3;

    // The stored page texts kept under key for a file of fileSize bytes,
    // or null. A found entry becomes the most recently used.
    const QStringList* find(const QByteArray& key, qint64 fileSize);
    bool contains(const QByteArray& key) const;
    // Keeps the page texts under key, dropping the least recently used
    // entry beyond MaxKept. The texts are shared, not copied.
    void keep(const QByteArray& key, const QStringList& texts, qint64 fileSize);
    // Lets go of every entry: the book closed, or another is opened.
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    struct Entry {
        QByteArray key;
        QStringList texts;
        qint64 fileSize = 0;
    };
    QList<Entry> m_entries; // the most recently used first
};

} // namespace quillon
