// Applying one reader's edits of index words and bookmarks to a file that
// another Quillon rewrote since the reader read it.
#include "test_support.h"

#include "library/preference_document.h"
#include "library/preference_merge.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(PreferenceMergeTest, IndexWordsKeepEachWritersChanges)
{
    const struct {
        const char* what;
        QStringList base, mine, theirs, merged;
    } cases[] = {
        {"file as read: mine", {"a", "b"}, {"b", "c"}, {"a", "b"}, {"b", "c"}},
        {"both added", {"a"}, {"a", "mine"}, {"a", "theirs"}, {"a", "theirs", "mine"}},
        {"I removed, they added", {"a", "b"}, {"b"}, {"a", "b", "c"}, {"b", "c"}},
        {"they removed, I kept", {"a", "b"}, {"a", "b"}, {"b"}, {"b"}},
        {"both added the same", {}, {"x"}, {"x"}, {"x"}},
        {"file emptied, I added", {"a"}, {"a", "n"}, {}, {"n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mergeIndexWords(c.base, c.mine, c.theirs), c.merged);
    }
}

// Bookmarks as a file would hold them: each read from its line.
QList<BookmarkRecord> read(const QStringList& lines)
{
    QList<BookmarkRecord> records;
    for (const QString& line : lines)
        records.append(*parseBookmarkLine(line));
    return records;
}

// The lines a file would be written with.
QStringList writtenLinesOf(const QList<BookmarkRecord>& records)
{
    QStringList lines;
    for (const BookmarkRecord& record : records)
        lines.append(bookmarkLine(record));
    return lines;
}

TEST(PreferenceMergeTest, BookmarksKeepEachWritersChanges)
{
    const QString one = QStringLiteral(" One -792ff--792ff-100");
    const QString two = QStringLiteral("Two-792ff-notes-792ff-200");
    const QString theirs = QStringLiteral("Theirs-792ff--792ff-300");
    const QStringList base{one, two};

    QList<BookmarkRecord> mine = read(base);
    mine[1].Notes = QStringLiteral("new notes"); // changed here
    mine.removeAt(0);                           // removed here
    mine.append(test::bookmark(QStringLiteral("Mine"), QString(), 400));

    // While the file is as read, the reader's list is written, untouched
    // lines as read.
    EXPECT_EQ(writtenLinesOf(mergeBookmarks(base, read(base), read(base))), base);
    EXPECT_EQ(writtenLinesOf(mergeBookmarks(base, mine, read(base))),
              (QStringList{"Two-792ff-new notes-792ff-200", "Mine-792ff--792ff-400"}));
    // Another writer added one and removed Two: its addition stays, and the
    // reader's change of Two brings it back changed.
    EXPECT_EQ(writtenLinesOf(mergeBookmarks(base, mine, read({one, theirs}))),
              (QStringList{theirs, "Two-792ff-new notes-792ff-200", "Mine-792ff--792ff-400"}));
    // A bookmark the reader did not touch and the other writer removed stays removed.
    EXPECT_EQ(writtenLinesOf(mergeBookmarks(base, read(base), read({two}))), QStringList{two});
}

} // namespace
} // namespace quillon
