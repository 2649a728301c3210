// Tests of the per-book preference file: the exact bytes of a new and a
// rewritten file, every quirk of the reader, the escape of text that would
// break the line format, files in older or damaged layouts rewritten without
// loss, and rewrites interrupted at each step.
#include "library_world.h"
#include "test_support.h"

#include "library/directory_setup.h"
#include "library/line_file.h"
#include "library/preference_document.h"
#include "library/preference_merge.h"
#include "library/preference_file.h"
#include "platform/faulty_file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Checks how the library writes and reads a book's preference file on disk, where the earlier
// tests worked on the document in memory. The fixture combines gtest with a LibraryWorld over a
// FaultyFileSystem, so its shelf, book, font, pages, bookmarks and directories are the state the
// library calls read and change, and chosen file operations can be made to fail. Each test puts
// bytes in the book's file and calls WriteBookPreferenceFile, GetBookPreferences,
// ReadPreferenceSummary, ReadIndexWords or ReplaceIndexSection. It then compares the file against
// golden data or against lines built with crlf and currentLayout, or compares the fixture's state.
// A rewrite meant to merge the reader's changes into the file as it stands needs openedAsItIs
// called after the file is written and before the rewrite. PrintTo lets gtest print a QString as
// quoted text.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quillon {
namespace {

// Bookmarks as comparable text: name | notes | position | page.
QStringList describe(const QList<BookmarkRecord>& records)
{
    // Joining the four fields into one string per record lets whole lists be compared with
    // EXPECT_EQ and shows which field differs when a test fails.
    QStringList texts;
    for (const BookmarkRecord& record : records)
        texts << QStringLiteral("%1 | %2 | %3 | %4")
                     .arg(record.Name, record.Notes)
                     .arg(record.CharPos)
                     .arg(record.PageNo);
    return texts;
}

using test::bookmark;
using test::readBytes;

QByteArray golden(const QString& name)
{
    // Golden files sit in the test data folder preference_file/ and are compared byte for byte, CR
    // LF line ends included.
    return readBytes(test::dataPath(QStringLiteral("preference_file/") + name));
}

// The bytes of a file of these lines, each ended by CR LF.
QByteArray crlf(std::initializer_list<const char*> lines)
{
    // Every line ends in CR LF, the last one too. So crlf({}) is empty, crlf({""}) is the two
    // bytes of one empty line, and two results joined form one longer file.
    QByteArray bytes;
    for (const char* line : lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

// The lines of a preference file in the current layout, with the sections given.
QByteArray currentLayout(std::initializer_list<const char*> notes,
                         std::initializer_list<const char*> words,
                         std::initializer_list<const char*> bookmarks)
{
    // These are the twelve head lines up to the notes opener. Size 14, all four flags True and
    // position 4321 differ from the fixture's font, so a read that applies them is visible. The
    // author is empty.
    QByteArray bytes = crlf({"Title = Moby Dick", "Author = ", "Path = /books/moby.txt",
                             "Preference File = BK0.PRF", "Font = Arial", "FontSize = 14",
                             "FontBold = True", "FontItalic = True", "FontStrikethru = True",
                             "FontUnderline = True", "Bookmark = 4321", "Notes:"});
    // With empty sections, currentLayout gives the 17 lines of a complete file: 12 head lines plus
    // the five remaining markers.
    bytes += crlf(notes) + crlf({"Notes End:", "Index words:"}) + crlf(words);
    // The bookmarks are followed by the closing marker only, so lines after the end are added by
    // the tests that need them.
    bytes += crlf({"Index End:", "BTones:"}) + crlf(bookmarks) + crlf({"BTones End:"});
    return bytes;
}

// FaultyFileSystem makes it possible to fail a given operation on a path (failOn), which the
// interrupted-rewrite test relies on.
class PreferenceFileTest : public ::testing::Test, protected test::LibraryWorld<FaultyFileSystem> {
protected:
    // Each test gets a fresh temporary data directory and a shelf holding exactly one book, open
    // and listed, at index 0.
    void SetUp() override
    {
        ASSERT_TRUE(m_directory.isValid());
        // The trailing slash matters: path() appends the file name directly to DataDirectory.
        setDataDirectory(directories, m_directory.path() + QStringLiteral("/data/"));
        ASSERT_TRUE(QDir().mkpath(directories.DataDirectory));
        // LastShelfIndex is the index of the last used row. Setting it to -1, as one test does,
        // leaves the shelf empty.
        shelf.LastShelfIndex = 0;
        // The title here is what a file without its Title line gets back when it is rewritten.
        shelf.ShelfTable[0] = {QStringLiteral("/home/reader/books/moby.txt"),
                               QStringLiteral("Moby Dick"), QStringLiteral("BK0.PRF")};
        // The book state must match row 0 so that a write for index 0 is taken as a write for the
        // open book.
        book.CurrentShelfIndex = 0;
        book.CurrentBookPath = shelf.ShelfTable[0].Path;
        book.ListedPreferenceFile = shelf.ShelfTable[0].PreferenceFile;
        book.BookIsOpen = true;
        book.BookIsListed = true;
        // The book's entry on the shelf, which every write looks for.
        ASSERT_TRUE(test::writeFile(directories.ShelfFilePath,
                                    "Books in list:\r\n/home/reader/books/moby.txt-792ff-BK0.PRF-792ff-Moby Dick\r\n"
                                    "End of book list.\r\n"));
        // This differs from every font stored in the test files, and 9.75 checks that sizes are
        // written as their shortest text.
        font.name = QStringLiteral("DejaVu Serif");
        font.size = 9.75;
        font.bold = true;
    }

    // What opening the book read of its file as it is now: a rewrite
    // applies the reader's changes since to what the file then holds.
    void openedAsItIs()
    {
        // The file is parsed as it is now, and its index words and bookmark lines are stored as
        // the baseline. A later rewrite applies the reader's changes since then to this baseline.
        const PreferenceDocument read = PreferenceDocument::fromLines(splitFileLines(readBytes(path())));
        // The index words and bookmark lines are taken from the parsed document, not from
        // GetBookPreferences, so the fixture's IndexWords and Bookmarks stay as the test set them.
        book.StoredIndexWords = read.indexWords();
        book.StoredBookmarkLines = storedLinesOf(read.bookmarks());
    }

    // The default name matches the preference file of shelf row 0.
    QString path(const QString& name = QStringLiteral("BK0.PRF")) const
    {
        return directories.DataDirectory + name;
    }

    // A failed ASSERT inside this void helper ends only the helper, so the test itself goes on
    // after a failed write.
    void writePreferences(const QByteArray& bytes, const QString& name = QStringLiteral("BK0.PRF"))
    {
        ASSERT_TRUE(test::writeFile(path(name), bytes));
    }

    // A font other than the fixture's, to see what a read applies.
    void resetFont()
    {
        // "Before" and size 20 appear in no test file, so if these values remain after a read, the
        // read skipped the font.
        font = DisplayFont{};
        font.name = QStringLiteral("Before");
        font.size = 20;
    }

    // The directory is removed with the fixture, so files never carry over from one test to the
    // next.
    QTemporaryDir m_directory;
};

// --- Writing -------------------------------------------------------------

TEST_F(PreferenceFileTest, NewFileIsExactlyTheSeventeenLinesOfANewBook)
{
    // Non-default values for underline and position make the golden file record that both are
    // written.
    font.underline = true;
    pages.BookmarkPosition = 12345;

    // No file exists yet, so this call creates the file rather than rewriting it.
    ASSERT_TRUE(WriteBookPreferenceFile(FromSummary::No, 0, context));

    EXPECT_EQ(readBytes(path()), golden("new_book.prf"));
    // The shared scratch path must not be left behind by a write.
    EXPECT_FALSE(QFile::exists(directories.TempFilePath));
}

TEST_F(PreferenceFileTest, RewriteKeepsTitleAuthorAndNotesAndWritesTheRestFromTheBook)
{
    writePreferences(golden("before_rewrite.prf"));
    openedAsItIs();
    // The new position and the added Storm bookmark are changes made since openedAsItIs. The
    // rewrite must write them in place of what the file holds.
    pages.BookmarkPosition = 8000;
    bookmarks.Bookmarks = {bookmark("Chapter one", "the start", 1200),
                           bookmark("Storm", "big\nwave", 9000)};
    // A word keeps its own hyphens; an entry without one is not written.
    const QStringList IndexList{"whale - 3, 7", "well-known - 5", "ocean"};

    // The summary is empty because FromSummary::No takes nothing from it. Each index entry is a
    // word, then " - ", then its pages.
    ASSERT_TRUE(WriteBookPreferenceFile(FromSummary::No, 0, context, {}, IndexList));

    EXPECT_EQ(readBytes(path()), golden("after_rewrite.prf"));
}

TEST_F(PreferenceFileTest, SummaryRewriteTakesTitleAuthorNotesAndClearsThePosition)
{
    writePreferences(golden("before_rewrite.prf"));
    openedAsItIs();
    pages.BookmarkPosition = 8000;
    bookmarks.Bookmarks = {bookmark("Chapter one", "the start", 1200),
                           bookmark("Storm", "big\nwave", 9000)};
    // The notes hold a line equal to the notes end marker. It has to be escaped when written, or
    // the read would stop the notes early.
    const SummaryFields summary{"The White Whale", "H. Melville",
                                "First line.\nNotes End:\nLast line.", true};

    ASSERT_TRUE(WriteBookPreferenceFile(FromSummary::Yes, 0, context, summary,
                                        {"whale - 3", "well-known - 5"}));

    // The summary write takes title, author and notes from the summary, sets the position line to
    // zero, and takes the bookmarks from the book.
    EXPECT_EQ(readBytes(path()), golden("after_summary.prf"));
    // The summary is read back by shelf index and is empty when no file can be read.
    const std::optional<PreferenceSummary> read = ReadPreferenceSummary(context, 0);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->TitleText, "The White Whale");
    EXPECT_EQ(read->AuthorText, "H. Melville");
    // The escaped marker line reads back as plain text, with LF line breaks.
    EXPECT_EQ(read->NoteText, "First line.\nNotes End:\nLast line.");
    EXPECT_EQ(read->FontNameText, "DejaVu Serif");
    // The size is returned as the text written in the file, not as a number.
    EXPECT_EQ(read->FontSizeText, "9.75");
}

TEST_F(PreferenceFileTest, NotesOfTheSummaryBecomeLinesBetweenTheNotesMarkers)
{
    struct Case {
        QString NoteText;
        QByteArray lines;
    };
    // Empty text gives one empty note line, CR LF and LF both split lines, a trailing break leaves
    // an empty last line, and a marker line in any letter case is written with the "-792nu-"
    // prefix.
    const Case cases[] = {
        {"", crlf({"Notes:", ""})},
        {"one", crlf({"Notes:", "one"})},
        {"one\r\ntwo\nthree", crlf({"Notes:", "one", "two", "three"})},
        {"ends with a break\n", crlf({"Notes:", "ends with a break", ""})},
        {"notes end:", crlf({"Notes:", "-792nu-notes end:"})},
    };
    for (const Case& c : cases) {
        // The same starting file is written for each case, so one case's result does not feed the
        // next.
        writePreferences(currentLayout({"old note"}, {}, {}));
        ASSERT_TRUE(WriteBookPreferenceFile(FromSummary::Yes, 0, context, {"T", "A", c.NoteText, false}));
        const QByteArray bytes = readBytes(path());
        // The notes end marker and the index opener must follow the expected lines directly, so no
        // extra line may appear between them.
        EXPECT_TRUE(bytes.contains(c.lines + "Notes End:\r\nIndex words:\r\n")) << bytes.constData();
        // Line breaks read back as LF alone: "one\r\ntwo\nthree" reads back as "one\ntwo\nthree".
        EXPECT_EQ(ReadPreferenceSummary(context, 0)->NoteText,
                  QString(c.NoteText).replace("\r\n", "\n"));
    }
}

TEST_F(PreferenceFileTest, SizesAreTheShortestTextOfAFloat)
{
    // Each size is written as the shortest text that reads back as the same float: 12 gets no
    // decimal point, and 9.75 keeps only its two digits.
    const std::pair<double, const char*> cases[] = {
        {12, "FontSize = 12\r\n"}, {9.75, "FontSize = 9.75\r\n"}, {10.5, "FontSize = 10.5\r\n"},
        {8.25, "FontSize = 8.25\r\n"}};
    for (const auto& [size, line] : cases) {
        // Removing the file makes each write a new file, not a rewrite of the previous case's
        // file.
        QFile::remove(path());
        font.size = size;
        ASSERT_TRUE(WriteBookPreferenceFile(FromSummary::No, 0, context));
        EXPECT_TRUE(readBytes(path()).contains(line)) << line;
    }
}

TEST_F(PreferenceFileTest, NewNamesTakeTheFirstNumberNeitherOnDiskNorOnTheShelf)
{
    shelf.LastShelfIndex = -1;
    // With an empty shelf and an empty data directory the first number is 0.
    EXPECT_EQ(NewPreferenceFileName(context), "BK0.PRF");
    writePreferences("x", "BK0.PRF");
    // With BK0 and BK2 on disk, the lowest free number is 1.
    writePreferences("x", "BK2.PRF");
    EXPECT_EQ(NewPreferenceFileName(context), "BK1.PRF");
    // A row whose file was deleted keeps its name from being given twice.
    shelf.LastShelfIndex = 0;
    // The shelf's name is compared without regard to letter case. So "bk1.prf" blocks 1, and with
    // 0 and 2 on disk the next free number is 3.
    shelf.ShelfTable[0].PreferenceFile = "bk1.prf";
    EXPECT_EQ(NewPreferenceFileName(context), "BK3.PRF");
}

TEST_F(PreferenceFileTest, OnlyPlainFileNamesArePreferenceFiles)
{
    // Only a bare name ending in .PRF, in any case, is accepted. Path separators of either system,
    // drive prefixes, dot names, line breaks, the shelf list's own name Book.prf and the scratch
    // name are all refused.
    const std::pair<QString, bool> cases[] = {
        {"BK0.PRF", true},       {"bk12.prf", true},     {"My notes.PRF", true},
        {"", false},             {".", false},           {"..", false},
        {"../BK0.PRF", false},   {"..BK0.PRF", false},   {"sub/BK0.PRF", false},
        {"/etc/passwd", false},  {"C:\\BK0.PRF", false}, {"..\\BK0.PRF", false},
        {"C:BK0.PRF", false},    {"Book.prf", false},    {"BOOK.PRF", false},
        {"temp.tmp", false},     {"BK\n0.PRF", false},
    };
    for (const auto& [name, plain] : cases) {
        EXPECT_EQ(IsPlainPreferenceFileName(name, directories), plain) << name.toStdString();
        // PreferenceFilePath returns an empty path for every refused name, so callers can test for
        // emptiness instead of checking the name again.
        EXPECT_EQ(PreferenceFilePath(directories, name).isEmpty(), !plain);
    }
}

// A shelf entry read from a file must never lead a write or read out of the
// data directory, nor onto the bookshelf list.
TEST_F(PreferenceFileTest, AnEntryWithAPathForItsFileHasNoPreferenceFile)
{
    const QString outside = m_directory.path() + "/outside.PRF";
    ASSERT_TRUE(test::writeFile(outside, currentLayout({}, {"secret"}, {})));
    // The shelf file is overwritten with a marker text, so any write that reached it would show.
    ASSERT_TRUE(test::writeFile(directories.ShelfFilePath, "shelf"));
    // The names tried are a relative step out of the directory, an absolute path to a real file,
    // and the shelf file's own name.
    for (const QString& name : {QString("../outside.PRF"), outside, QString("Book.prf")}) {
        shelf.ShelfTable[0].PreferenceFile = name;
        EXPECT_FALSE(WriteBookPreferenceFile(FromSummary::No, 0, context));
        EXPECT_FALSE(ReplaceIndexSection(context, {"word - 1"}));
        GetBookPreferences(ChangeFonts::Yes, context);
    }
    // Even though the file outside holds the index word "secret", the read stops before opening
    // it.
    EXPECT_TRUE(book.IndexWords.isEmpty());
    EXPECT_EQ(readBytes(outside), currentLayout({}, {"secret"}, {}));
    EXPECT_EQ(readBytes(directories.ShelfFilePath), "shelf");
}

TEST_F(PreferenceFileTest, AnEntryWithoutAFileNameWritesNothing)
{
    // The shelf row and the book state are both cleared, so no name is left to fall back on.
    shelf.ShelfTable[0].PreferenceFile.clear();
    book.ListedPreferenceFile.clear();
    EXPECT_FALSE(WriteBookPreferenceFile(FromSummary::No, 0, context));
    // Only the shelf file written in SetUp remains, so no file was made under an empty or default
    // name.
    EXPECT_EQ(QDir(directories.DataDirectory).entryList(QDir::Files), QStringList{"Book.prf"});
}

// --- Reading -------------------------------------------------------------

TEST_F(PreferenceFileTest, ReadingAppliesTheFontAndCollectsPositionWordsAndBookmarks)
{
    // The index holds an empty line between two words. The first bookmark has blanks around its
    // name and notes.
    writePreferences(currentLayout({"a note"}, {"whale", "", "sea"},
                                   {"Start -792ff- first  -792ff-120", "End-792ff--792ff-999"}));
    resetFont();

    // ChangeFonts::Yes applies the stored font and also reads the position, words and bookmarks.
    GetBookPreferences(ChangeFonts::Yes, context);

    EXPECT_EQ(font.name, "Arial");
    EXPECT_EQ(font.size, 14);
    EXPECT_TRUE(font.bold && font.italic && font.strikethru && font.underline);
    // The position comes from the Bookmark line of the head, not from the bookmark section.
    EXPECT_EQ(pages.BookmarkPosition, 4321);
    // An empty line of the index section is a word as well.
    EXPECT_EQ(book.IndexWords, QStringList({"whale", "", "sea"}));
    // The name loses its blanks at both ends; the notes keep theirs.
    const QList<BookmarkRecord> expected{bookmark("Start", " first  ", 120),
                                         bookmark("End", "", 999)};
    EXPECT_EQ(describe(bookmarks.Bookmarks), describe(expected));
}

TEST_F(PreferenceFileTest, FormattingAnewReadsPositionAndWordsButNotFontOrBookmarks)
{
    // The file's bookmark would be visible in the table if it were read.
    writePreferences(currentLayout({}, {"whale"}, {"Start-792ff--792ff-120"}));
    resetFont();

    // ChangeFonts::No leaves the font and the bookmark table untouched, but still sets the
    // position and the index words.
    GetBookPreferences(ChangeFonts::No, context);

    EXPECT_EQ(font.name, "Before");
    EXPECT_EQ(font.size, 20);
    EXPECT_FALSE(font.bold);
    EXPECT_EQ(pages.BookmarkPosition, 4321);
    EXPECT_EQ(book.IndexWords, QStringList({"whale"}));
    EXPECT_TRUE(bookmarks.Bookmarks.isEmpty());
}

TEST_F(PreferenceFileTest, ReadingTwiceWithoutEmptyingDoublesWordsAndBookmarks)
{
    writePreferences(currentLayout({}, {"whale"}, {"Start-792ff--792ff-120"}));
    // GetBookPreferences appends to IndexWords and Bookmarks instead of replacing them, so a
    // caller must empty both before reading again.
    GetBookPreferences(ChangeFonts::Yes, context);
    GetBookPreferences(ChangeFonts::Yes, context);
    EXPECT_EQ(book.IndexWords, QStringList({"whale", "whale"}));
    EXPECT_EQ(bookmarks.Bookmarks.size(), 2);
}

TEST_F(PreferenceFileTest, BookmarkLinesThatAreNotBookmarksAreSkipped)
{
    // Lines are skipped when they have one separator, a blank name, a position of zero or less,
    // text or too many digits for a position, or are empty. A fractional position is rounded.
    writePreferences(currentLayout({}, {}, {
        "One separator only-792ff-120",
        "   -792ff-empty name-792ff-130",
        "At the start-792ff--792ff-0",
        "Before the start-792ff--792ff--5",
        "Not a number-792ff--792ff-12abc",
        "Too far-792ff--792ff-99999999999",
        "First-792ff-kept-792ff-140",
        "",
        "Rounded down-792ff--792ff-150.5",
        "Rounded up-792ff--792ff-151.5",
        "Blanks around-792ff--792ff- 160 ",
    }));

    GetBookPreferences(ChangeFonts::Yes, context);

    // Halves round to the even whole number: 150.5 becomes 150 and 151.5 becomes 152.
    const QList<BookmarkRecord> expected{
        bookmark("First", "kept", 140), bookmark("Rounded down", "", 150),
        bookmark("Rounded up", "", 152), bookmark("Blanks around", "", 160)};
    EXPECT_EQ(describe(bookmarks.Bookmarks), describe(expected));

    // Never in the table, the skipped lines stay in the file, after the
    // bookmarks, which the reader did not touch and are written as read.
    ASSERT_TRUE(WriteBookPreferenceFile(FromSummary::No, 0, context));
    // The list holds everything after the BTones: opener, the end marker included.
    const QStringList lines = splitFileLines(readBytes(path()));
    const QStringList section = lines.mid(lines.indexOf("BTones:") + 1);
    // The bookmarks from the table come first, in table order, with their lines as read. The
    // skipped lines follow in file order.
    EXPECT_EQ(section, QStringList({
        "First-792ff-kept-792ff-140",
        "Rounded down-792ff--792ff-150.5",
        "Rounded up-792ff--792ff-151.5",
        "Blanks around-792ff--792ff- 160 ",
        "One separator only-792ff-120",
        "   -792ff-empty name-792ff-130",
        "At the start-792ff--792ff-0",
        "Before the start-792ff--792ff--5",
        "Not a number-792ff--792ff-12abc",
        "Too far-792ff--792ff-99999999999",
        "BTones End:",
    }));
}

TEST_F(PreferenceFileTest, TheCharacterAfterAKeyIsAlwaysSkipped)
{
    // The reader drops one character after each key whatever it is. So "Font =Arial" gives "rial",
    // "FontSize =12" gives 2, "Bookmark =77" gives 7, and "FontBold =True" gives "rue".
    writePreferences(crlf({"Title = T", "Author = ", "Path = p", "Preference File = BK0.PRF",
                           "Font =Arial", "FontSize =12", "FontBold =True", "FontItalic = True",
                           "FontStrikethru = False", "FontUnderline = False", "Bookmark =77",
                           "Notes:", "Notes End:", "Index words:", "Index End:", "BTones:",
                           "BTones End:"}));
    resetFont();
    GetBookPreferences(ChangeFonts::Yes, context);
    EXPECT_EQ(font.name, "rial");
    EXPECT_EQ(font.size, 2);
    // "rue" is no flag: the flag keeps its value.
    EXPECT_FALSE(font.bold);
    EXPECT_TRUE(font.italic);
    EXPECT_EQ(pages.BookmarkPosition, 7);
}

TEST_F(PreferenceFileTest, AFileWithoutStyleLinesKeepsFlagsAndPositionButIsRead)
{
    // The older layout has no FontBold to FontUnderline lines, so the Bookmark line sits where the
    // first style line is expected.
    writePreferences(golden("older_layout.prf"));
    resetFont();
    // Italic and the position are set beforehand to show that the read leaves them as they were.
    font.italic = true;
    pages.BookmarkPosition = 55;

    GetBookPreferences(ChangeFonts::Yes, context);

    // The name and size are still read, because their lines are where the reader expects them.
    EXPECT_EQ(font.name, "Times New Roman");
    EXPECT_EQ(font.size, 10);
    EXPECT_TRUE(font.italic);
    EXPECT_FALSE(font.bold);
    // The position line is taken for the style line; the line after it is not one.
    EXPECT_EQ(pages.BookmarkPosition, 55);
    EXPECT_EQ(book.IndexWords, QStringList({"anchor"}));
    EXPECT_EQ(describe(bookmarks.Bookmarks), describe({bookmark("Harbour", "", 3000)}));
}

TEST_F(PreferenceFileTest, FontKeysCountOnlyAtTheStartOfALine)
{
    // "font = " inside the title and "fontsize = 99" after "Author = " are not keys, because only
    // a line's start is matched.
    writePreferences(crlf({"Title = The font = war", "Author = fontsize = 99", "Path = p",
                           "Preference File = BK0.PRF", "Font = Arial", "FontSize = 11",
                           "FontBold = False", "FontItalic = False", "FontStrikethru = False",
                           "FontUnderline = False", "Bookmark = 5", "Notes:", "Notes End:",
                           "Index words:", "Index End:", "BTones:", "BTones End:"}));
    resetFont();
    GetBookPreferences(ChangeFonts::Yes, context);
    EXPECT_EQ(font.name, "Arial");
    EXPECT_EQ(font.size, 11);
    EXPECT_EQ(pages.BookmarkPosition, 5);
}

TEST_F(PreferenceFileTest, ValuesThatCannotBeUsedAreSkippedAndReadingGoesOn)
{
    // An empty name, size 0, "perhaps" and a position too large are skipped. "1", "0" and "TRUE"
    // count as flags.
    writePreferences(crlf({"Title = T", "Author = ", "Path = p", "Preference File = BK0.PRF",
                           "Font = ", "FontSize = 0", "FontBold = perhaps", "FontItalic = 1",
                           "FontStrikethru = 0", "FontUnderline = TRUE",
                           "Bookmark = 99999999999", "Notes:", "Notes End:", "Index words:",
                           "kept", "Index End:", "BTones:", "Mark-792ff--792ff-10",
                           "BTones End:"}));
    resetFont();
    pages.BookmarkPosition = 3;
    GetBookPreferences(ChangeFonts::Yes, context);
    // Because the name and size are skipped, the reset font's "Before" and 20 remain.
    EXPECT_EQ(font.name, "Before");
    EXPECT_EQ(font.size, 20);
    EXPECT_FALSE(font.bold);
    // "1" sets italic, "0" clears strikethru, and the upper-case "TRUE" sets underline.
    EXPECT_TRUE(font.italic);
    EXPECT_FALSE(font.strikethru);
    EXPECT_TRUE(font.underline);
    // The position too large for the field is skipped, and the value set before the read is kept.
    EXPECT_EQ(pages.BookmarkPosition, 3);
    EXPECT_EQ(book.IndexWords, QStringList({"kept"}));
    EXPECT_EQ(bookmarks.Bookmarks.size(), 1);
}

TEST_F(PreferenceFileTest, PositionsAndSizesAreReadAsTheNumberAtTheStartOfTheValue)
{
    // A comma reads as a decimal point, blanks inside a number are dropped, trailing text is
    // ignored, and 1e1 reads as 10. A negative position is accepted here, and a position without a
    // number reads as 0. Keys match in any case. Sizes up to 512 are applied, while 600 and "big"
    // are not.
    const std::tuple<const char*, const char*, double, qint32> cases[] = {
        {"FontSize = 9.75", "Bookmark = 1200", 9.75, 1200},
        {"FontSize = 9,75", "Bookmark = 12.5", 9.75, 12},
        {"FontSize = 13pt", "Bookmark = 13.5 chars", 13, 14},
        {"FontSize = 1 2", "Bookmark = -7", 12, -7},
        {"FontSize = 1e1", "bookmark = 250", 10, 250},
        {"FontSize = big", "BOOKMARK = none", 20, 0},
        // Beyond what the font dialog gives: a damaged value, not applied.
        {"FontSize = 600", "Bookmark = 5", 20, 5},
        {"FontSize = 512", "Bookmark = 5", 512, 5},
    };
    for (const auto& [sizeLine, positionLine, size, position] : cases) {
        writePreferences(crlf({"Title = T", "Author = ", "Path = p", "Preference File = BK0.PRF",
                               "Font = Arial", sizeLine, "FontBold = False", "FontItalic = False",
                               "FontStrikethru = False", "FontUnderline = False", positionLine,
                               "Notes:", "Notes End:", "Index words:", "Index End:", "BTones:",
                               "BTones End:"}));
        // The font is reset for each case, so a size that is not applied shows as 20. The position
        // needs no reset, because every case's file has a Bookmark line.
        resetFont();
        GetBookPreferences(ChangeFonts::Yes, context);
        EXPECT_EQ(font.size, size) << sizeLine;
        EXPECT_EQ(pages.BookmarkPosition, position) << positionLine;
    }
}

TEST_F(PreferenceFileTest, MarkersAreFoundInAnyLetterCase)
{
    // After each end marker, the next line is taken as the next section's opener whatever it says:
    // "whatever it says" opens the index and "anything" opens the bookmarks. Nothing after the
    // bookmark end marker is read.
    writePreferences(crlf({"Title = T", "Author = ", "Path = p", "Preference File = BK0.PRF",
                           "Font = Arial", "FontSize = 11", "FontBold = False",
                           "FontItalic = False", "FontStrikethru = False", "FontUnderline = False",
                           "Bookmark = 5", "NOTES:", "note", "notes end:", "whatever it says",
                           "word", "INDEX END:", "anything", "Mark-792ff--792ff-10",
                           "btones END:", "Late-792ff--792ff-20"}));
    GetBookPreferences(ChangeFonts::Yes, context);
    // Only "word" lies between the taken opener and the index end marker.
    EXPECT_EQ(book.IndexWords, QStringList({"word"}));
    EXPECT_EQ(describe(bookmarks.Bookmarks), describe({bookmark("Mark", "", 10)}));
}

// The words of a listed book's index are read from its index section, as
// they stand there.
TEST_F(PreferenceFileTest, IndexWordsAreReadFromTheIndexSection)
{
    // With no file the result is empty and nothing fails.
    EXPECT_TRUE(ReadIndexWords(context).isEmpty()); // no file yet
    writePreferences(currentLayout({"a note"}, {"whale", "Ahab", "x-ray", "anchor"}, {"M-792ff--792ff-9"}));
    EXPECT_EQ(ReadIndexWords(context), QStringList({"whale", "Ahab", "x-ray", "anchor"}));
}

TEST_F(PreferenceFileTest, AMissingOrUnreadableFileChangesNothing)
{
    resetFont();
    pages.BookmarkPosition = 9;
    GetBookPreferences(ChangeFonts::Yes, context);
    // A directory at the file's path makes the open fail while something is still there.
    ASSERT_TRUE(QDir().mkpath(path()));
    GetBookPreferences(ChangeFonts::Yes, context);
    EXPECT_EQ(font.name, "Before");
    EXPECT_EQ(pages.BookmarkPosition, 9);
    EXPECT_TRUE(book.IndexWords.isEmpty());
}

// --- The escape ----------------------------------------------------------

TEST(FieldEscape, TextWithoutCodesIsWrittenAsItIsAndEverythingReadsBack)
{
    // Text with no complete code stays as it is, so "-7920" and "-792x-" are unchanged. CR and LF
    // become codes, and a code already in the text gets "-792es-" put before its letters.
    const std::pair<QString, QString> cases[] = {
        {"plain", "plain"},
        {"C:\\books\\new.txt", "C:\\books\\new.txt"},
        {"-7920 and -792x- stay", "-7920 and -792x- stay"},
        {"two\r\nlines", "two-792cr--792lf-lines"},
        {"a-792ff-b", "a-792es-ff-b"},
        {"ends in -792ff", "ends in -792es-ff"},
        {"-792es- itself", "-792es-es- itself"},
        {"-792lf- typed", "-792es-lf- typed"},
        {"-792nu-", "-792es-nu-"},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(escapeField(text), escaped);
        EXPECT_EQ(unescapeField(escaped), text);
    }
    // escapeLine adds the "-792nu-" prefix only when the whole line equals one of the markers
    // given. unescapeField removes the prefix.
    EXPECT_EQ(escapeLine("Index End:", {"Index End:"}), "-792nu-Index End:");
    EXPECT_EQ(unescapeField("-792nu-Index End:"), "Index End:");
}

// Names and notes holding line breaks, separators and marker lines survive
// a write and a read unchanged.
TEST_F(PreferenceFileTest, AwkwardTextSurvivesAWriteAndARead)
{
    // The third name looks like a whole bookmark line with its own position, and the notes of the
    // second are a marker line.
    const QList<BookmarkRecord> marks{
        bookmark("two\nlines", "notes\r\nwith -792ff- inside", 10),
        bookmark("ends -792ff", "BTones End:", 20),
        bookmark("x-792ff-y-792ff-30", "-792ff-", 30),
    };
    bookmarks.Bookmarks = marks;
    // Every section marker appears in the notes as its own line, and each must read back as a
    // note.
    const QString notes = "Notes End:\nnotes end:\nIndex words:\nBTones End:\nlast";
    writePreferences(currentLayout({}, {}, {}));
    // The index entries' words are themselves marker lines, and each must be escaped in the index
    // section.
    ASSERT_TRUE(WriteBookPreferenceFile(FromSummary::Yes, 0, context,
                                        {"Title -792ff-\nwith break", "Au\rthor", notes, false},
                                        {"Index End: - 1", "BTones: - 2"}));
    // The table is emptied so that only the read can fill it.
    bookmarks.Bookmarks.clear();

    GetBookPreferences(ChangeFonts::Yes, context);

    EXPECT_EQ(describe(bookmarks.Bookmarks), describe(marks));
    EXPECT_EQ(book.IndexWords, QStringList({"Index End:", "BTones:"}));
    const std::optional<PreferenceSummary> summary = ReadPreferenceSummary(context, 0);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->TitleText, "Title -792ff-\nwith break");
    EXPECT_EQ(summary->AuthorText, "Au\rthor");
    EXPECT_EQ(summary->NoteText, notes);
}

// --- Files in other layouts ---------------------------------------------

TEST_F(PreferenceFileTest, AnOlderLayoutIsRewrittenInTheCurrentOneKeepingEveryLine)
{
    writePreferences(golden("older_layout.prf"));
    shelf.ShelfTable[0].PreferenceFile = "BK0.PRF";
    // The older file is read first, so the book's state matches it before the font and position
    // change.
    GetBookPreferences(ChangeFonts::Yes, context);
    font = DisplayFont{};
    font.name = "DejaVu Serif";
    font.size = 9.75;
    font.bold = true;
    pages.BookmarkPosition = 8000;

    // The rewrite must give the current layout, with the style lines added and every old line
    // kept.
    ASSERT_TRUE(WriteBookPreferenceFile(FromSummary::No, 0, context, {}, {"anchor - 4"}));

    EXPECT_EQ(readBytes(path()), golden("older_layout_rewritten.prf"));
}

// Files cut short or missing an end line: each rewrite must keep every line
// of content, and what the reader found must read back the same.
TEST_F(PreferenceFileTest, ShortFilesAndMissingEndLinesLoseNothing)
{
    // The head ends at the Bookmark line, so each case's body decides which sections and end
    // markers exist.
    const QByteArray head = crlf({"Title = T", "Author = A", "Path = p",
                                  "Preference File = BK0.PRF", "Font = Arial", "FontSize = 11",
                                  "FontBold = False", "FontItalic = False",
                                  "FontStrikethru = False", "FontUnderline = False",
                                  "Bookmark = 5"});
    struct Case {
        const char* what;
        QByteArray body;
        QStringList words;
        int bookmarkCount;
        QStringList keptLines;
    };
    const Case cases[] = {
        {"no sections", {}, {}, 0, {}},
        {"cut inside the notes", crlf({"Notes:", "first note"}), {}, 0, {"first note"}},
        {"no notes end", crlf({"Notes:", "n1", "Index words:", "w1", "Index End:", "BTones:",
                               "M-792ff--792ff-10", "BTones End:"}),
         {"w1"}, 1, {"n1"}},
        {"no index end", crlf({"Notes:", "n1", "Notes End:", "Index words:", "w1", "w2",
                               "BTones:", "M-792ff--792ff-10", "BTones End:"}),
         {"w1", "w2"}, 1, {"n1"}},
        {"cut inside the index", crlf({"Notes:", "n1", "Notes End:", "Index words:", "w1"}),
         {"w1"}, 0, {"n1"}},
        {"no bookmark end", crlf({"Notes:", "Notes End:", "Index words:", "Index End:",
                                  "BTones:", "M-792ff--792ff-10", "N-792ff--792ff-20"}),
         {}, 2, {}},
        {"lines after the end", crlf({"Notes:", "Notes End:", "Index words:", "Index End:",
                                      "BTones:", "BTones End:", "after one", "after two"}),
         {}, 0, {"after one", "after two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writePreferences(head + c.body);
        // Both lists are emptied, because a read appends to them.
        book.IndexWords.clear();
        bookmarks.Bookmarks.clear();
        GetBookPreferences(ChangeFonts::Yes, context);
        EXPECT_EQ(book.IndexWords, c.words);
        EXPECT_EQ(bookmarks.Bookmarks.size(), c.bookmarkCount);

        // One entry per word read makes the rewrite keep exactly the words found.
        QStringList IndexList;
        for (const QString& word : std::as_const(book.IndexWords))
            IndexList << word + " - 1";
        ASSERT_TRUE(WriteBookPreferenceFile(FromSummary::No, 0, context, {}, IndexList));

        const QStringList lines = splitFileLines(readBytes(path()));
        for (const QString& kept : c.keptLines)
            EXPECT_TRUE(lines.contains(kept)) << kept.toStdString();
        // The four identity lines come first whatever the body held.
        EXPECT_EQ(lines.mid(0, 4), QStringList({"Title = T", "Author = A", "Path = p",
                                                "Preference File = BK0.PRF"}));
        // Each marker appears exactly once: missing end markers are added and none is written
        // twice.
        for (const char* marker : {"Notes:", "Notes End:", "Index words:", "Index End:",
                                   "BTones:", "BTones End:"})
            EXPECT_EQ(lines.count(marker), 1) << marker;

        // The lists from the first read are kept to show that the rewritten file reads back as the
        // same words and bookmarks.
        const QStringList wordsBefore = book.IndexWords;
        const QList<BookmarkRecord> marksBefore = bookmarks.Bookmarks;
        book.IndexWords.clear();
        bookmarks.Bookmarks.clear();
        GetBookPreferences(ChangeFonts::Yes, context);
        EXPECT_EQ(book.IndexWords, wordsBefore);
        EXPECT_EQ(describe(bookmarks.Bookmarks), describe(marksBefore));
    }
}

// A file without its title or author lines gets them back from the shelf;
// lines that fit nowhere are kept at its end.
TEST_F(PreferenceFileTest, MissingIdentityLinesAreMadeFromTheShelfRow)
{
    // The file has no Title or Author line, a remark between settings, no style lines, and no
    // sections after the notes.
    writePreferences(crlf({"Path = /books/moby.txt", "hand-written remark", "Font = Arial",
                           "FontSize = 11", "Bookmark = 5", "Notes:", "Notes End:"}));
    pages.BookmarkPosition = 5;
    ASSERT_TRUE(WriteBookPreferenceFile(FromSummary::No, 0, context));
    const QStringList lines = splitFileLines(readBytes(path()));
    // The result is 17 lines of the current layout plus the kept remark.
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines.mid(0, 4), QStringList({"Title = Moby Dick", "Author = ",
                                            "Path = /books/moby.txt",
                                            "Preference File = BK0.PRF"}));
    // Notes: follows the eleven head lines, since the style lines were added.
    EXPECT_EQ(lines.at(11), "Notes:");
    EXPECT_EQ(lines.last(), "hand-written remark");
}

// --- The summary of another book ----------------------------------------

TEST_F(PreferenceFileTest, TheSummaryOfAnotherBookGoesToThatBooksFileOnly)
{
    shelf.LastShelfIndex = 1;
    // A second row at index 1, whose file BK1.PRF is written below.
    shelf.ShelfTable[1] = {"/books/other.txt", "Other", "BK1.PRF"};
    ASSERT_TRUE(test::writeFile(directories.ShelfFilePath,
                                "Books in list:\r\n/home/reader/books/moby.txt-792ff-BK0.PRF-792ff-Moby Dick\r\n"
                                "/books/other.txt-792ff-BK1.PRF-792ff-Other\r\nEnd of book list.\r\n"));
    const QByteArray current = currentLayout({"mine"}, {"whale"}, {"Mine-792ff--792ff-10"});
    const QByteArray other = currentLayout({"theirs"}, {"ocean"}, {"Theirs-792ff--792ff-20"});
    writePreferences(current, "BK0.PRF");
    writePreferences(other, "BK1.PRF");
    bookmarks.Bookmarks = {bookmark("Open book", "", 99)};
    pages.BookmarkPosition = 8000;

    // Shelf index 1 directs the summary to BK1.PRF and away from the open book's file.
    ASSERT_TRUE(WriteBookPreferenceFile(FromSummary::Yes, 1, context, {"New", "Who", "fresh", true},
                                        {"whale - 1"}));

    EXPECT_EQ(readBytes(path("BK0.PRF")), current);
    // Only the title, author, position and notes change. The index words and bookmarks of BK1
    // stay, even though an index list and the open book's bookmarks are given.
    QByteArray expected = other;
    expected.replace("Title = Moby Dick", "Title = New").replace("Author = ", "Author = Who");
    expected.replace("Bookmark = 4321", "Bookmark = 0").replace("theirs", "fresh");
    EXPECT_EQ(readBytes(path("BK1.PRF")), expected);
}

// --- Index section replacement -------------------------------------------

TEST_F(PreferenceFileTest, IndexReplacementChangesOnlyTheIndexSection)
{
    const QByteArray before = currentLayout({"a note"}, {"old", "words"}, {"M-792ff--792ff-10"});
    writePreferences(before);
    openedAsItIs();
    // "new - 1, 2" gives new, "well-known - 3" gives well-known and "x-ray - " gives x-ray.
    // "old-style" has no " - " and becomes old, and "no hyphen" has no hyphen at all and is
    // dropped.
    ASSERT_TRUE(ReplaceIndexSection(context, {"new - 1, 2", "well-known - 3", "x-ray - ", "old-style", "no hyphen"}));
    QByteArray expected = before;
    // An entry without " - " ends at its first hyphen, as older versions read it.
    expected.replace("old\r\nwords\r\n", "new\r\nwell-known\r\nx-ray\r\nold\r\n");
    EXPECT_EQ(readBytes(path()), expected);
}

// A note line that reads like the index's opening line is a note: the index
// section is the one after the notes.
TEST_F(PreferenceFileTest, ANoteThatReadsLikeTheIndexIsNoIndex)
{
    // The notes hold "Index words:" and "fake", which must stay notes.
    const QByteArray before = currentLayout({"Index words:", "fake"}, {"real"}, {});
    writePreferences(before);
    openedAsItIs();
    // The index read is the section after the notes end marker, so only "real" is found.
    EXPECT_EQ(ReadIndexWords(context), QStringList{"real"});
    ASSERT_TRUE(ReplaceIndexSection(context, {"new - 1"}));
    QByteArray expected = before;
    // Only the word after the real index opener is replaced, and the fake one in the notes is left
    // as it was.
    expected.replace("Notes End:\r\nIndex words:\r\nreal", "Notes End:\r\nIndex words:\r\nnew");
    EXPECT_EQ(readBytes(path()), expected);
}

TEST_F(PreferenceFileTest, IndexReplacementWithoutAnIndexEndKeepsTheBookmarks)
{
    writePreferences(crlf({"Title = T", "Notes:", "Notes End:", "Index words:", "old",
                           "BTones:", "M-792ff--792ff-10", "BTones End:"}));
    openedAsItIs();
    // The file has no index end marker, so the replacement must not swallow the bookmark section.
    ASSERT_TRUE(ReplaceIndexSection(context, {"new - 1"}));
    // The missing Index End: line is added before BTones:.
    EXPECT_EQ(readBytes(path()), crlf({"Title = T", "Notes:", "Notes End:", "Index words:",
                                       "new", "Index End:", "BTones:", "M-792ff--792ff-10",
                                       "BTones End:"}));
}

// --- Interrupted rewrites -------------------------------------------------

TEST_F(PreferenceFileTest, ARewriteThatFailsAtAnyStepLeavesTheOldFileIntact)
{
    const QByteArray before = golden("before_rewrite.prf");
    struct Case {
        const char* what;
        FileOperation operation;
        QString pathPart;
    };
    // Each case fails one step: writing the new file in place, or reading the old one.
    const Case cases[] = {
        {"the new file cannot be written", FileOperation::ReplaceFileAtomically, "BK0.PRF"},
        // A file that is there but cannot be read must not be taken for a missing one.
        {"the old file cannot be read", FileOperation::ReadFile, "BK0.PRF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writePreferences(before);
        // Faults from the previous case are cleared before the next one is set.
        fileSystem.clearFaults();
        fileSystem.failOn(c.operation, c.pathPart);
        QString error;
        // A failed write returns false and fills in the error text.
        EXPECT_FALSE(WriteBookPreferenceFile(FromSummary::No, 0, context, {}, {"x - 1"}, &error));
        EXPECT_FALSE(error.isEmpty());
        // The same fault makes the index replacement and the summary write fail as well.
        EXPECT_FALSE(ReplaceIndexSection(context, {"x - 1"}));
        EXPECT_FALSE(WriteBookPreferenceFile(FromSummary::Yes, 0, context, {"T", "A", "N", true}));
        EXPECT_EQ(readBytes(path()), before);
        EXPECT_FALSE(QFile::exists(directories.TempFilePath));
    }
}

// Two Quillons closing books at once must never share a scratch file: a
// rewrite uses a scratch file of its own beside the file, and temp.tmp,
// here a directory in the way, plays no part.
TEST_F(PreferenceFileTest, ARewriteOnDiskUsesNoSharedScratchFile)
{
    // A real disk file system replaces the faulty one, so the scratch file is really created on
    // disk.
    QtFileSystem disk;
    LibraryContext onDisk = contextOver(disk);
    writePreferences(golden("before_rewrite.prf"));
    // A directory at the shared scratch path would make any write that used it fail.
    ASSERT_TRUE(QDir().mkpath(directories.TempFilePath));

    EXPECT_TRUE(WriteBookPreferenceFile(FromSummary::No, 0, onDisk));

    EXPECT_TRUE(QFileInfo(directories.TempFilePath).isDir());
    // Only the book's file and the shelf file are left, so the scratch file beside the book's file
    // was removed.
    EXPECT_EQ(QDir(directories.DataDirectory).entryList(QDir::Files), QStringList({"BK0.PRF", "Book.prf"}));
}

// --- Reopening -----------------------------------------------------------

// What closing writes is what opening reads back, each item once.
TEST_F(PreferenceFileTest, ABookClosedAndReopenedGetsBackFontPositionWordsAndBookmarks)
{
    font.italic = true;
    pages.BookmarkPosition = 31337;
    const QList<BookmarkRecord> marks{bookmark("One", "first", 100), bookmark("Two", "", 200)};
    bookmarks.Bookmarks = marks;
    // The first write creates the file with the font, position and bookmarks.
    ASSERT_TRUE(WriteBookPreferenceFile(FromSummary::No, 0, context));
    // The second write is a rewrite that adds the index words. The bookmarks must not be doubled.
    ASSERT_TRUE(WriteBookPreferenceFile(FromSummary::No, 0, context, {}, {"whale - 1", "sea - 2"}));
    const DisplayFont written = font;

    // Everything read is cleared or reset, so only the read can restore it.
    resetFont();
    pages.BookmarkPosition = 0;
    bookmarks.Bookmarks.clear();
    GetBookPreferences(ChangeFonts::Yes, context);

    EXPECT_EQ(font.name, written.name);
    EXPECT_EQ(font.size, written.size);
    EXPECT_EQ(font.bold, written.bold);
    EXPECT_EQ(font.italic, written.italic);
    EXPECT_EQ(pages.BookmarkPosition, 31337);
    EXPECT_EQ(book.IndexWords, QStringList({"whale", "sea"}));
    EXPECT_EQ(describe(bookmarks.Bookmarks), describe(marks));
}

} // namespace
} // namespace quillon
