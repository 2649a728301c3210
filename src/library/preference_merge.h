#pragma once
// Merging a reader's own edits of a book's index words and bookmarks into a
// preference file that another Quillon may have rewritten since the reader
// read it. Each merge takes what the reader read (base), what the reader has
// now (mine) and what the file holds now (theirs). While the file still
// holds what was read, the reader's values are written as they are;
// otherwise only the reader's own changes are applied to the file's values:
// what the reader added is added, what the reader removed or changed is
// removed (a changed bookmark is added in its new form), and everything the
// other writer added stays.
#include "engine/reader_state.h"

#include <QList>
#include <QStringList>

namespace quillon {

// The lines the bookmarks were read from.
QStringList storedLinesOf(const QList<BookmarkRecord>& bookmarks);

QStringList mergeIndexWords(const QStringList& base, const QStringList& mine, const QStringList& theirs);

// base holds bookmark lines; mine and theirs are records whose storedLine
// is the line they were read from (empty for a bookmark made since).
QList<BookmarkRecord> mergeBookmarks(const QStringList& base, const QList<BookmarkRecord>& mine,
                                     const QList<BookmarkRecord>& theirs);

} // namespace quillon
