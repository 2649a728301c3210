#pragma once
// Timing the book index: Update All for a list of words over a book
// paginated as the reader does.
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace quillon {
class ReaderSession;
}

namespace quillon::bench {

// Lists the words in the open book's index with their pages, as the reader
// adds them one by one; Update All then finds them all anew.
void listIndexWords(ReaderSession& session, const QStringList& words);

struct IndexRun {
    bool loaded = false;
    int pages = 0;
    double milliseconds = 0; // Update All alone
    QStringList lines;       // the index afterwards
};

// Opens the book in a reader session without windows (its files in a
// temporary directory), puts it on the shelf, lists words in its index and
// times Update All.
IndexRun updateIndexOfFile(const QString& path, const QSizeF& page, const QFont& font, const QStringList& words);

} // namespace quillon::bench
