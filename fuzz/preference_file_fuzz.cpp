// Fuzz target for the preference file on disk, through the functions the
// program calls (preference_document_fuzz checks the value in memory): the
// input is written as a book's preference file, read as a book is opened,
// and rewritten as the book is closed. No line may be lost that the rewrite
// does not put afresh from what was read; what was read must read back the
// same; a second rewrite and an index replacement must change nothing; a
// summary must read back as saved.
#include "fuzz_check.h"
#include "library_world.h"

#include "library/directory_setup.h"
#include "library/line_file.h"
#include "library/preference_file.h"
#include "platform/qt_file_system.h"

#include <QSet>
#include <QTemporaryDir>

#include <cstdint>

namespace {

using namespace quillon;

const QStringList Markers{"Notes:", "Notes End:", "Index words:", "Index End:", "BTones:",
                          "BTones End:"};

struct World : test::LibraryWorld<QtFileSystem> {
    World()
    {
        setDataDirectory(directories, directory.path());
        shelf.LastShelfIndex = 0;
        shelf.ShelfTable[0] = {QStringLiteral("/books/fuzz.txt"), QStringLiteral("Fuzz"),
                               QStringLiteral("BK0.PRF")};
        path = directories.DataDirectory + QStringLiteral("BK0.PRF");
        // The book's entry, which every write looks for.
        fuzz::writeBytes(directories.ShelfFilePath,
                         "Books in list:\r\n/books/fuzz.txt-792ff-BK0.PRF-792ff-Fuzz\r\nEnd of book list.\r\n");
    }

    // The state of a listed book about to be opened.
    void reset()
    {
        book = BookState{};
        book.CurrentShelfIndex = 0;
        book.CurrentBookPath = shelf.ShelfTable[0].Path;
        book.ListedPreferenceFile = shelf.ShelfTable[0].PreferenceFile;
        book.BookIsOpen = true;
        book.BookIsListed = true;
        pages = PageState{};
        font = DisplayFont{};
        bookmarks = BookmarkState{};
    }

    QTemporaryDir directory{fuzz::scratchDirectoryTemplate()};
    QString path;
};

World& world()
{
    static World instance;
    return instance;
}

struct Reading {
    QStringList words;
    QStringList bookmarks;
    qint32 position = 0;
    QString fontName;
    float fontSize = 0;
    bool styles[4] = {};
};

Reading readAsOpened(World& w)
{
    w.reset();
    GetBookPreferences(ChangeFonts::Yes, w.context);
    Reading reading;
    reading.words = w.book.IndexWords;
    for (const BookmarkRecord& record : std::as_const(w.bookmarks.Bookmarks))
        reading.bookmarks << record.Name + u'|' + record.Notes + u'|'
                + QString::number(record.CharPos);
    reading.position = w.pages.BookmarkPosition;
    reading.fontName = w.font.name;
    reading.fontSize = float(w.font.size);
    reading.styles[0] = w.font.bold;
    reading.styles[1] = w.font.italic;
    reading.styles[2] = w.font.strikethru;
    reading.styles[3] = w.font.underline;
    return reading;
}

bool sameReading(const Reading& a, const Reading& b)
{
    return a.words == b.words && a.bookmarks == b.bookmarks && a.position == b.position
        && a.fontName == b.fontName && a.fontSize == b.fontSize
        && std::equal(std::begin(a.styles), std::end(a.styles), std::begin(b.styles));
}

// Index list entries as the index dialog builds them, one per word read.
QStringList indexListOf(const QStringList& words)
{
    QStringList entries;
    for (const QString& word : words)
        entries << word + QStringLiteral(" - 1");
    return entries;
}

bool isMarker(const QString& line)
{
    for (const QString& marker : Markers) {
        if (sameText(line, marker))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    World& w = world();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    FUZZ_CHECK(fuzz::writeBytes(w.path, bytes));
    const QStringList before = splitFileLines(bytes);
    for (const QString& line : before)
        FUZZ_CHECK(unescapeField(escapeField(line)) == line);

    const Reading opened = readAsOpened(w);
    const std::optional<PreferenceSummary> summaryBefore = ReadPreferenceSummary(w.context, 0);
    FUZZ_CHECK(summaryBefore);

    // Close the book: the state just read is written back.
    FUZZ_CHECK(WriteBookPreferenceFile(FromSummary::No, 0, w.context, {}, indexListOf(opened.words)));
    const QByteArray rewritten = fuzz::readBytes(w.path);
    const QStringList after = splitFileLines(rewritten);

    const QSet<QString> wordsRead(opened.words.begin(), opened.words.end());
    fuzz::checkNothingLost(before, after, [&](const QString& line) {
        return trimBlanks(line).isEmpty() || isMarker(line)
            || line.startsWith(u"font", Qt::CaseInsensitive)
            || line.startsWith(u"bookmark", Qt::CaseInsensitive)
            || wordsRead.contains(unescapeField(line)) || line.contains(RecordSeparator);
    });

    const Reading reopened = readAsOpened(w);
    Reading expected = opened;
    expected.words.clear();
    // An empty word stands for nothing: the index drops it, and so does the
    // writer.
    for (const QString& entry : indexListOf(opened.words)) {
        if (const QString word = *indexEntryWord(entry); !word.isEmpty())
            expected.words << word;
    }
    FUZZ_CHECK(sameReading(reopened, expected));
    const std::optional<PreferenceSummary> summaryAfter = ReadPreferenceSummary(w.context, 0);
    FUZZ_CHECK(summaryAfter && summaryAfter->NoteText == summaryBefore->NoteText);

    // Closing again changes nothing, nor does saving the same index.
    FUZZ_CHECK(WriteBookPreferenceFile(FromSummary::No, 0, w.context, {}, indexListOf(reopened.words)));
    FUZZ_CHECK(fuzz::readBytes(w.path) == rewritten);
    FUZZ_CHECK(ReplaceIndexSection(w.context, indexListOf(reopened.words)));
    FUZZ_CHECK(fuzz::readBytes(w.path) == rewritten);

    // A summary made of the input reads back as saved.
    const QString text = before.join(u'\n');
    const SummaryFields summary{before.value(0), before.value(1), text, false};
    FUZZ_CHECK(WriteBookPreferenceFile(FromSummary::Yes, 0, w.context, summary, indexListOf(reopened.words)));
    const std::optional<PreferenceSummary> saved = ReadPreferenceSummary(w.context, 0);
    FUZZ_CHECK(saved);
    FUZZ_CHECK(saved->TitleText == trimBlanks(summary.TitleText));
    FUZZ_CHECK(saved->AuthorText == trimBlanks(summary.AuthorText));
    FUZZ_CHECK(saved->NoteText == text);
    FUZZ_CHECK(sameReading(readAsOpened(w), expected));
    return 0;
}
