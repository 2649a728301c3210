#pragma once
// PageBreakCache: where each page of a book was cut, kept between runs, so
// that a book opened again at the same page size and font gets its pages
// from its text and the stored cuts without measuring a line.
//
// An entry is keyed by everything the cuts depend on (see PageBreakKey):
// the book's bytes, the font as it resolves on this system with a measured
// probe text (a changed font file or text engine gives other widths), the
// page width and lines, the page-number spacing and the program's version.
// An entry holds the length of each page's book text.
//
// The cache is a directory of at most MaxEntries slot files and an index
// that lists them, the most recently used first; the least recently used
// are dropped to stay within MaxEntries and MaxBytes. Every read and write
// goes through the FileSystem, every write replaces its file atomically.
// Nothing read is trusted: an entry that is damaged, cut short or made for
// another key is a miss and is replaced by the next store. A directory that
// is missing and cannot be made, read-only or full only costs the time of
// measuring again; no failure ever reaches the user.
#include "reading_style.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace quillon {

class FileSystem;

// What the page cuts of one pagination depend on.
struct PageBreakKey {
    PageBreakKey() = default;
    PageBreakKey(QByteArray hash, bool lineFeeds, QFont pageFont, double textWidth, int lines, QString spaces)
        : bookHash(std::move(hash))
        , needLineFeeds(lineFeeds)
        , font(std::move(pageFont))
        , width(textWidth)
        , allowableLines(lines)
        , spaceString(std::move(spaces))
    {
    }

    QByteArray bookHash; // ContentHash of the book file
    bool needLineFeeds = false;
    QFont font;
    double width = 0;
    int allowableLines = 0;
    QString spaceString;
    // The page's margin and line spacing, and the paragraph rule; written
    // out only when they are not the program's own, so that the keys of
    // pages laid out as the program's own page stay what they always were.
    int margin = 0;
    int lineSpacing = 100;
    ParagraphRule paragraphs = ParagraphRule::Design;

    // The key as stored: every field written out, the font as it resolves.
    QByteArray serialized() const;
    // The margin, spacing and paragraph lines of the key: none by default.
    QByteArray styleLines() const;
};

class PageBreakCache {
public:
    static constexpr int MaxEntries = 64;
    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;

    // An empty directory turns the cache off.
    PageBreakCache(FileSystem& files, const QString& directory);

    // The per-user cache directory's folder for page breaks, or empty when
    // the system names none.
    static QString standardDirectory();

    // The lengths of the pages' book texts stored for key: at most
    // maxPages, none negative. Nothing when there is no sound entry.
    std::optional<QList<qint32>> find(const QByteArray& key, qint32 maxPages);
    // Keeps the page lengths under key, dropping the least recently used
    // entries beyond the bounds. Failures are ignored.
    void store(const QByteArray& key, const QList<qint32>& pageLengths);

private:
    struct Slot {
        int number = 0;
        QByteArray digest; // of the key, in hex
        qint64 bytes = 0;
    };

    QList<Slot> readIndex();
    void writeIndex(const QList<Slot>& entries);
    QString slotPath(int number) const;
    QString indexPath() const;
    static int freeSlotNumber(const QList<Slot>& entries);

    FileSystem& m_files;
    QString m_directory;
};

} // namespace quillon
