// Two Quillons on one bookshelf: two sessions over one program directory
// on the real disk, their steps interleaved as two windows' would be. Each
// case ends with the shelf and every preference file checked: each file's
// own Path and Preference File lines match its entry, and no bookmark or
// index word added in either window is lost or lands in another book.
#include "reader_rig.h"
#include "test_support.h"

#include "library/line_file.h"
#include "library/preference_document.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quillon {
namespace {

using test::ReaderRig;

struct Listed {
    QString title;
    QString path;
    QString preferenceFile;
};

class SharedShelfTest : public ::testing::Test {
protected:
    // A book in the books directory whose text holds word.
    QString book(const QString& name, const QString& word)
    {
        const QString path = a.directories.BooksDirectory + name + QStringLiteral(".txt");
        QByteArray text;
        for (int i = 0; i < 40; ++i)
            text += "A line of " + name.toUtf8() + " with " + word.toUtf8() + " in it.\r\n";
        EXPECT_TRUE(test::writeFile(path, text));
        return path;
    }

    // Puts a new book on the shelf from rig, then closes it.
    void shelve(ReaderRig& rig, const QString& title)
    {
        ASSERT_TRUE(rig.session.openBook(book(title, title.toLower())));
        ASSERT_EQ(rig.addToShelf(title), AddToShelfResult::Added);
        ASSERT_TRUE(rig.session.closeBook(CloseQuestion::DontAsk));
    }

    static qint16 rowOf(const Bookshelf& shelf, const ShelfState& state, const QString& title)
    {
        Q_UNUSED(shelf);
        for (qint16 row = 0; row <= state.LastShelfIndex; ++row) {
            if (state.ShelfTable[row].Title.trimmed() == title)
                return row;
        }
        return -1;
    }

    // Opens the listed book of that title from rig's bookshelf.
    void openListed(ReaderRig& rig, const QString& title)
    {
        rig.shelfDialog.queue([&rig, title](Bookshelf& shelf) {
            return shelf.OpeningAFile(rowOf(shelf, rig.shelfState, title));
        });
        rig.session.openBookCommand();
        ASSERT_TRUE(rig.book.BookIsListed);
        ASSERT_EQ(rig.shelfState.ShelfTable[rig.book.CurrentShelfIndex].Title, title);
    }

    // Unlists the book of that title from rig's bookshelf; before, when
    // given, runs while the dialog shows the table it loaded.
    void unlist(ReaderRig& rig, const QString& title, std::function<void()> before = {})
    {
        rig.platform.messageBox.queueAnswer(MessageAnswer::Yes);
        rig.shelfDialog.queue([&rig, title, before](Bookshelf& shelf) {
            if (before)
                before();
            EXPECT_TRUE(shelf.UnlistSelection(rowOf(shelf, rig.shelfState, title)));
            return std::optional<ShelfChoice>();
        });
        rig.session.openBookCommand();
    }

    // Opens rig's bookshelf and leaves it without a choice.
    static void lookAtShelf(ReaderRig& rig)
    {
        rig.shelfDialog.queue([](Bookshelf&) { return std::optional<ShelfChoice>(); });
        rig.session.openBookCommand();
    }

    static void addBookmark(ReaderRig& rig, const QString& name)
    {
        BookmarkList& list = rig.session.bookmarkList();
        list.showDialog();
        for (const BookmarkRecord& record : list.Bookmarks()) {
            if (record.PageNo == rig.pages.CurrentPage) {
                rig.platform.messageBox.queueAnswer(MessageAnswer::Yes); // "already marked, add it anyway?"
                break;
            }
        }
        rig.platform.inputBox.queueAnswer(name);
        list.AddButtonClick();
    }

    static void addIndexWord(ReaderRig& rig, const QString& word)
    {
        rig.platform.inputBox.queueAnswer(word);
        rig.session.bookIndex().addCommand();
    }

    // The shelf as the list file holds it.
    QList<Listed> shelfNow()
    {
        const QStringList lines = splitFileLines(test::readBytes(a.directories.ShelfFilePath));
        QList<Listed> shelf;
        bool inList = false;
        for (const QString& line : lines) {
            if (sameText(line, QStringLiteral("Books in list:"))) {
                inList = true;
            } else if (sameText(line, QStringLiteral("End of book list."))) {
                break;
            } else if (inList) {
                const QStringList fields = line.split(RecordSeparator);
                shelf.append({fields.value(2), fields.value(0), fields.value(1)});
            }
        }
        return shelf;
    }

    std::optional<PreferenceDocument> preferencesOf(const QString& title)
    {
        for (const Listed& entry : shelfNow()) {
            if (entry.title == title) {
                return PreferenceDocument::fromLines(
                    splitFileLines(test::readBytes(a.directories.DataDirectory + entry.preferenceFile)));
            }
        }
        return std::nullopt;
    }

    QStringList bookmarksOf(const QString& title)
    {
        QStringList names;
        if (const std::optional<PreferenceDocument> document = preferencesOf(title)) {
            for (const BookmarkRecord& record : document->bookmarks())
                names.append(record.Name);
        }
        return names;
    }

    QStringList indexWordsOf(const QString& title)
    {
        const std::optional<PreferenceDocument> document = preferencesOf(title);
        return document ? document->indexWords() : QStringList();
    }

    QStringList titles()
    {
        QStringList result;
        for (const Listed& entry : shelfNow())
            result.append(entry.title);
        return result;
    }

    // Every entry's file names its book and itself, and every preference
    // file in the data directory belongs to an entry.
    void expectFilesMatchTheShelf()
    {
        QStringList owned;
        for (const Listed& entry : shelfNow()) {
            SCOPED_TRACE(entry.title.toStdString());
            const std::optional<PreferenceDocument> document = preferencesOf(entry.title);
            ASSERT_TRUE(document);
            EXPECT_EQ(document->path().value_or(QString()), entry.path);
            EXPECT_EQ(document->preferenceFile().value_or(QString()), entry.preferenceFile);
            EXPECT_EQ(document->title().value_or(QString()), entry.title);
            owned.append(entry.preferenceFile);
        }
        QStringList files = QDir(a.directories.DataDirectory).entryList({QStringLiteral("BK*.PRF")}, QDir::Files);
        owned.sort();
        files.sort();
        EXPECT_EQ(files, owned);
    }

    // No write of either window went through a scratch file they share.
    void expectNoSharedScratchFile()
    {
        for (ReaderRig* rig : {&a, &b}) {
            for (const FileCall& call : rig->platform.fileSystem.calls) {
                EXPECT_FALSE(call.path.endsWith(QStringLiteral("temp.tmp"))) << call.path.toStdString();
                EXPECT_FALSE(call.secondPath.endsWith(QStringLiteral("temp.tmp")));
            }
        }
    }

    ReaderRig a;
    ReaderRig b{a.programDirectory};
};

// A opens Y; B unlists X, which moves the rows up; A's bookshelf, loaded
// again, has W in Y's old row. Closing Y writes Y's file, not W's.
TEST_F(SharedShelfTest, RowsMovedByTheOtherWindowDoNotMoveTheBook)
{
    shelve(a, "X");
    shelve(a, "Y");
    shelve(a, "W");
    openListed(a, "W");
    addBookmark(a, "w mark");
    addIndexWord(a, "w");
    ASSERT_TRUE(a.session.closeBook(CloseQuestion::DontAsk));

    openListed(a, "Y");
    addBookmark(a, "y mark");
    addIndexWord(a, "y");
    unlist(b, "X");
    lookAtShelf(a);
    EXPECT_TRUE(a.book.BookIsListed);
    EXPECT_EQ(a.shelfState.ShelfTable[a.book.CurrentShelfIndex].Title, "Y");
    ASSERT_TRUE(a.session.closeBook(CloseQuestion::DontAsk));

    EXPECT_EQ(titles(), (QStringList{"Y", "W"}));
    EXPECT_EQ(bookmarksOf("Y"), QStringList{"y mark"});
    EXPECT_EQ(indexWordsOf("Y"), QStringList{"y"});
    EXPECT_EQ(bookmarksOf("W"), QStringList{"w mark"});
    EXPECT_EQ(indexWordsOf("W"), QStringList{"w"});
    expectFilesMatchTheShelf();
    expectNoSharedScratchFile();
}

// A has X open; B unlists X and adds Z. Z never gets X's file name while A
// holds X, and closing X writes nothing into Z's file.
TEST_F(SharedShelfTest, AFileNameIsNotGivenAgainWhileItsBookIsOpen)
{
    shelve(a, "X");
    openListed(a, "X");
    const QString xFile = a.book.ListedPreferenceFile;
    addBookmark(a, "x mark");
    unlist(b, "X");
    shelve(b, "Z");
    ASSERT_NE(shelfNow().value(0).preferenceFile, xFile);

    a.platform.messageBox.queueAnswer(MessageAnswer::Ok);
    ASSERT_TRUE(a.session.closeBook(CloseQuestion::DontAsk));
    // The reader learns that the place and bookmarks of X were not kept.
    ASSERT_FALSE(a.platform.messageBox.calls.isEmpty());
    EXPECT_TRUE(a.platform.messageBox.calls.last().text.contains(QStringLiteral("no longer on the bookshelf")));

    EXPECT_EQ(titles(), QStringList{"Z"});
    EXPECT_TRUE(bookmarksOf("Z").isEmpty());
    EXPECT_FALSE(QFile::exists(a.directories.DataDirectory + xFile));
    expectFilesMatchTheShelf();

    // Once A lets go of X, its name is free again.
    shelve(b, "V");
    EXPECT_EQ(shelfNow().value(1).preferenceFile, xFile);
}

// A's bookshelf shows the table it loaded; B adds a book meanwhile; A
// unlists X from its old table. B's book stays on the shelf.
TEST_F(SharedShelfTest, UnlistingFromAnOldTableKeepsWhatTheOtherWindowAdded)
{
    shelve(a, "X");
    shelve(a, "Y");
    unlist(a, "X", [&] { shelve(b, "Book B"); });

    EXPECT_EQ(titles(), (QStringList{"Y", "Book B"}));
    EXPECT_EQ(a.shelfState.LastShelfIndex, 1);
    expectFilesMatchTheShelf();
}

// Both windows have Y open; each adds bookmarks and index words, A closes
// first. Everything added in either window is kept.
TEST_F(SharedShelfTest, TheSameBookInTwoWindowsKeepsWhatEachAdded)
{
    shelve(a, "Y");
    openListed(a, "Y");
    addBookmark(a, "in the first window");
    addIndexWord(a, "line");
    ASSERT_TRUE(a.session.closeBook(CloseQuestion::DontAsk));
    openListed(a, "Y");
    openListed(b, "Y");
    addBookmark(a, "first again");
    addBookmark(b, "in the second window");
    addIndexWord(b, "y");
    ASSERT_TRUE(a.session.closeBook(CloseQuestion::DontAsk));
    ASSERT_TRUE(b.session.closeBook(CloseQuestion::DontAsk));

    EXPECT_EQ(bookmarksOf("Y"),
              (QStringList{"in the first window", "first again", "in the second window"}));
    EXPECT_EQ(indexWordsOf("Y"), (QStringList{"line", "y"}));
    expectFilesMatchTheShelf();
}

// What one window removes goes, what the other keeps stays: removing a
// bookmark in B does not bring back one A removed, nor drop one A added.
TEST_F(SharedShelfTest, RemovalsInEitherWindowStayRemoved)
{
    shelve(a, "Y");
    openListed(a, "Y");
    for (const QString name : {"one", "two", "three"})
        addBookmark(a, name);
    ASSERT_TRUE(a.session.closeBook(CloseQuestion::DontAsk));
    openListed(a, "Y");
    openListed(b, "Y");
    a.session.bookmarkList().RemoveMark(0); // "one"
    addBookmark(a, "four");
    b.session.bookmarkList().RemoveMark(2); // "three"
    ASSERT_TRUE(a.session.closeBook(CloseQuestion::DontAsk));
    ASSERT_TRUE(b.session.closeBook(CloseQuestion::DontAsk));

    EXPECT_EQ(bookmarksOf("Y"), (QStringList{"two", "four"}));
    expectFilesMatchTheShelf();
    expectNoSharedScratchFile();
}

} // namespace
} // namespace quillon
