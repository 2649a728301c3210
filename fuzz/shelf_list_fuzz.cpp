// Fuzz target for the bookshelf list: the input is written as "Book.prf",
// loaded, a book is added and then unlisted again. The append may not lose a
// line; after the unlisting the list must load as it did at first, with its
// header lines and every entry beyond the table still in the file.
#include "fuzz_check.h"
#include "library_world.h"

#include "library/directory_setup.h"
#include "library/line_file.h"
#include "library/shelf_list.h"
#include "platform/qt_file_system.h"
#include "platform/scripted_dialogs.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>

namespace {

using namespace quillon;

// Runs the shelf code over the real file system, with the data directory in a scratch temporary
// directory; world() keeps one instance for the whole process, so every input starts by calling
// reset and removing the files left in that directory.
struct World : test::LibraryWorld<QtFileSystem> {
    World()
    {
        setDataDirectory(directories, directory.path());
    }

    void reset()
    {
        shelf = ShelfState{};
        book = BookState{};
        book.BookIsOpen = true;
        book.CurrentBookPath = QStringLiteral("/books/new -792ff- book.txt");
        pages = PageState{};
        bookmarks = BookmarkState{};
    }

    // Created from the template that prefers memory over disk, and removed with its files when the
    // World is destroyed.
    QTemporaryDir directory{fuzz::scratchDirectoryTemplate()};
};

World& world()
{
    static World instance;
    return instance;
}

// Each row is "path|preference file|title", so a row whose three fields are all empty reads "||",
// which the checks below count as an empty row.
QStringList rowsOf(const ShelfState& shelf, qint16 count)
{
    QStringList rows;
    for (qint16 row = 0; row < count; ++row) {
        const ShelfEntry& entry = shelf.ShelfTable[row];
        rows << entry.Path + u'|' + entry.PreferenceFile + u'|' + entry.Title;
    }
    return rows;
}

// The lines of the list before "Books in list:" and after "End of book list.",
// and how many lines between them are not blank.
struct Frame {
    QStringList header;
    QStringList tail;
    qsizetype entries = 0;
    bool hasList = false;
};

// Matches both marker lines with sameText; without "Books in list:" every line goes to header and
// hasList stays false. Without "End of book list." the tail stays empty and entries counts to the
// last line. For example {"Font = x", "Books in list:", "a", "", "End of book list.", "z"} gives
// header {"Font = x"}, entries 1, tail {"z"}.
Frame frameOf(const QStringList& lines)
{
    Frame frame;
    qsizetype i = 0;
    while (i < lines.size() && !sameText(lines.at(i), QStringLiteral("Books in list:")))
        frame.header << lines.at(i++);
    if (i >= lines.size())
        return frame;
    frame.hasList = true;
    for (++i; i < lines.size(); ++i) {
        if (sameText(lines.at(i), QStringLiteral("End of book list."))) {
            frame.tail = lines.mid(i + 1);
            break;
        }
        if (!trimBlanks(lines.at(i)).isEmpty())
            ++frame.entries;
    }
    return frame;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    World& w = world();
    w.reset();
    // Removes the files an earlier input left, such as the preference file the add creates, so
    // only the shelf file written next is present.
    for (const QString& name : QDir(w.directories.DataDirectory).entryList(QDir::Files))
        QFile::remove(w.directories.DataDirectory + name);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    FUZZ_CHECK(fuzz::writeBytes(w.directories.ShelfFilePath, bytes));
    const QStringList before = splitFileLines(bytes);

    const qint16 count = LoadBookListForm(w.context);
    FUZZ_CHECK(count >= 0 && count <= ShelfTableRows);
    const QStringList rows = rowsOf(w.shelf, count);
    const Frame frame = frameOf(before);

    ScriptedInputBox inputBox;
    ScriptedMessageBox messageBox;
    inputBox.queueAnswer(QStringLiteral(" Title -792ff- of the new book "));
    const AddToShelfResult added = AddItToTheList(w.context, inputBox, messageBox, {});
    // A full table may take no book, and its file must then stay byte for byte as written.
    if (count == ShelfTableRows) {
        FUZZ_CHECK(added == AddToShelfResult::ShelfFull);
        FUZZ_CHECK(fuzz::readBytes(w.directories.ShelfFilePath) == bytes);
        return 0;
    }
    FUZZ_CHECK(added == AddToShelfResult::Added);
    FUZZ_CHECK(w.book.CurrentShelfIndex == count && w.shelf.LastShelfIndex == count);

    const QStringList appended = splitFileLines(fuzz::readBytes(w.directories.ShelfFilePath));
    // No line may change here: each line of the input must still appear in the appended file at
    // least as many times.
    fuzz::checkNothingLost(before, appended, [](const QString&) { return false; });
    // The shelf is emptied so the reload reads only the file; the new row's preference file name
    // is taken from the reload, as the add chose it.
    w.shelf = ShelfState{};
    FUZZ_CHECK(LoadBookListForm(w.context) == count + 1);
    QStringList expectedRows = rows;
    expectedRows << QStringLiteral("/books/new -792ff- book.txt|%1|Title -792ff- of the new book")
                        .arg(w.shelf.ShelfTable[count].PreferenceFile);
    FUZZ_CHECK(rowsOf(w.shelf, qint16(count + 1)) == expectedRows);

    w.shelf.LastShelfIndex = count;
    FUZZ_CHECK(UnlistShelfEntry(count, w.context));
    FUZZ_CHECK(!w.book.BookIsListed);
    const QStringList unlisted = splitFileLines(fuzz::readBytes(w.directories.ShelfFilePath));
    const Frame frameAfter = frameOf(unlisted);
    FUZZ_CHECK(frameAfter.hasList);
    // With a list, the lines around it must come back unchanged; empty input gets two default font
    // lines as its header; other input without a list keeps all its lines as the header.
    if (frame.hasList) {
        FUZZ_CHECK(frameAfter.header == frame.header);
        FUZZ_CHECK(frameAfter.tail == frame.tail);
    } else if (before.isEmpty()) {
        FUZZ_CHECK(frameAfter.header == QStringList({"Font = Default", "Font size = Default"}));
    } else {
        FUZZ_CHECK(frameAfter.header == before);
    }
    // Rows with nothing in them are not written back; every other entry is.
    qsizetype emptyRows = 0;
    for (const QString& row : rows)
        emptyRows += row == QStringLiteral("||") ? 1 : 0;
    FUZZ_CHECK(frameAfter.entries == (frame.hasList ? frame.entries : 0) - emptyRows);

    w.shelf = ShelfState{};
    const qint16 reloaded = LoadBookListForm(w.context);
    QStringList rowsAfter = rowsOf(w.shelf, reloaded);
    QStringList rowsWithContent = rows;
    rowsWithContent.removeAll(QStringLiteral("||"));
    // Only the first rows are compared: the reload may also bring in entries that the table could
    // not hold when the file was first loaded.
    FUZZ_CHECK(rowsAfter.mid(0, rowsWithContent.size()) == rowsWithContent);
    return 0;
}
