// Tests of the preference file as a value, in memory: what is read from the
// lines, that lines read are written back where they were, that an edit
// rewrites only its own section, and that editing the head brings the file
// into the current layout.
#include "test_support.h"

#include "library/line_file.h"
#include "library/preference_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <type_traits>
#include <utility>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quillon {
namespace {

using test::bookmark;

QStringList goldenLines(const QString& name)
{
    return splitFileLines(test::readBytes(test::dataPath(QStringLiteral("preference_file/") + name)));
}

QString text(const std::optional<QString>& value)
{
    return value ? *value : QStringLiteral("<none>");
}

template <typename T>
QString number(const std::optional<T>& value)
{
    if (!value)
        return QStringLiteral("<none>");
    if constexpr (std::is_floating_point_v<T>)
        return QString::number(*value, 'g', 17);
    else
        return QString::number(*value);
}

// Every value of a document as comparable text.
QStringList valuesOf(const PreferenceDocument& document)
{
    const PreferenceFont& font = document.font();
    QStringList values{
        "title " + text(document.title()),
        "author " + text(document.author()),
        "path " + text(document.path()),
        "file " + text(document.preferenceFile()),
        "font " + text(font.name) + " " + number(font.size) + " " + number(font.bold) + " "
            + number(font.italic) + " " + number(font.strikethru) + " " + number(font.underline),
        "position " + number(document.readingPosition()),
    };
    for (const QString& note : document.notes())
        values << "note " + note;
    for (const QString& word : document.indexWords())
        values << "word " + word;
    for (const BookmarkRecord& record : document.bookmarks())
        values << QStringLiteral("bookmark %1|%2|%3").arg(record.Name, record.Notes).arg(record.CharPos);
    for (const QString& line : document.otherBookmarkLines())
        values << "other " + line;
    return values;
}

// The values are read-only from outside: a change goes through a set
// function, which marks its part of the file to be written.
template <typename Value>
constexpr bool readOnly = !std::is_assignable_v<Value, std::remove_cvref_t<Value>>;
static_assert(readOnly<decltype(std::declval<PreferenceDocument&>().title())>);
static_assert(readOnly<decltype(std::declval<PreferenceDocument&>().font())>);
static_assert(readOnly<decltype(std::declval<PreferenceDocument&>().readingPosition())>);
static_assert(readOnly<decltype(std::declval<PreferenceDocument&>().notes())>);
static_assert(readOnly<decltype(std::declval<PreferenceDocument&>().indexWords())>);
static_assert(readOnly<decltype(std::declval<PreferenceDocument&>().bookmarks())>);
static_assert(readOnly<decltype(std::declval<PreferenceDocument&>().layout())>);

// A hand-kept file in the older layout: a remark among the settings, a
// notes section opened in lower case and never closed, a line in the
// bookmark section that is no bookmark, and a line after the last section.
const QStringList HandKept{
    "Title = Old Book", "Author = Someone", "Path = C:\\BOOKS\\OLD.TXT",
    "Preference File = BK3.PRF", "Font = Times New Roman", "FontSize = 10", "Bookmark = 777",
    "Remember to finish this", "notes:", "An old note.", "Index words:", "anchor", "Index End:",
    "BTones:", "Harbour-792ff--792ff-3000", "no bookmark", "BTones End:", "A line at the end"};

TEST(PreferenceDocument, EveryLineReadIsWrittenBackWhereItWas)
{
    const QList<QStringList> files{
        {},
        goldenLines("before_rewrite.prf"),
        goldenLines("older_layout.prf"),
        HandKept,
        {"only a remark"},
        {"Path = p", "hand-written remark", "Font = Arial", "Bookmark = 5", "Notes:", "cut"},
        {"Title = T", "NOTES:", "note", "notes end:", "whatever it says", "word", "INDEX END:",
         "anything", "Mark-792ff--792ff-10", "btones END:", "Late"},
        {"Title = T", "Notes:", "n1", "Index words:", "w1", "BTones:", "junk", "",
         "M-792ff--792ff-10"},
        {"Index End:", "Notes End:", "BTones:", "BTones:", "-792nu-Notes End:"},
    };
    for (const QStringList& lines : files)
        EXPECT_EQ(PreferenceDocument::fromLines(lines).toLines(), lines) << lines.join(" / ").toStdString();
}

TEST(PreferenceDocument, ReadsTheValuesOfEachPart)
{
    EXPECT_EQ(valuesOf(PreferenceDocument::fromLines(goldenLines("before_rewrite.prf"))),
              QStringList({"title Moby Dick", "author Herman Melville",
                           "path /home/reader/books/moby.txt", "file BK0.PRF",
                           "font MS Sans Serif 12 0 0 0 0", "position 500",
                           "note Call me Ishmael.", "note   Indented second line.", "word whale",
                           "word harpoon", "bookmark Chapter one|the start|1200"}));
    // Without style lines the position line is taken for one, so no position is read.
    EXPECT_EQ(valuesOf(PreferenceDocument::fromLines(HandKept)),
              QStringList({"title Old Book", "author Someone", "path C:\\BOOKS\\OLD.TXT",
                           "file BK3.PRF", "font Times New Roman 10 <none> <none> <none> <none>",
                           "position <none>", "note An old note.", "word anchor",
                           "bookmark Harbour||3000", "other no bookmark"}));
}

// The settings are read from the head alone: a section line right after a
// cut-short head is not taken for a style or position line.
TEST(PreferenceDocument, NoSectionLineCountsAsASetting)
{
    const PreferenceDocument document = PreferenceDocument::fromLines(
        {"Title = T", "Font = Arial", "Notes:", "FontBold = True", "Bookmark = 99", "Notes End:"});
    EXPECT_EQ(document.font().name, "Arial");
    EXPECT_EQ(document.font().bold, std::nullopt);
    EXPECT_EQ(document.readingPosition(), std::nullopt);
    EXPECT_EQ(document.notes(), QStringList({"FontBold = True", "Bookmark = 99"}));
}

TEST(PreferenceDocument, AnEditRewritesOnlyItsOwnSection)
{
    const struct {
        const char* what;
        std::function<void(PreferenceDocument&)> edit;
        qsizetype first;
        qsizetype count;
        QStringList written;
    } cases[] = {
        {"index words", [](PreferenceDocument& d) { d.setIndexWords({"whale", "Index End:"}); },
         10, 3, {"Index words:", "whale", "-792nu-Index End:", "Index End:"}},
        {"bookmarks",
         [](PreferenceDocument& d) { d.setBookmarks({bookmark("Storm", "big\nwave", 9000)}); },
         13, 4, {"BTones:", "Storm-792ff-big-792lf-wave-792ff-9000", "no bookmark", "BTones End:"}},
        // An edited section always gets its end line.
        {"notes", [](PreferenceDocument& d) { d.setNotes("First\r\nSecond"); },
         8, 2, {"notes:", "First", "Second", "Notes End:"}},
        {"reading position", [](PreferenceDocument& d) { d.setReadingPosition(0); },
         6, 1, {"Bookmark = 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PreferenceDocument document = PreferenceDocument::fromLines(HandKept);
        c.edit(document);
        QStringList expected = HandKept;
        expected.remove(c.first, c.count);
        for (qsizetype i = 0; i < c.written.size(); ++i)
            expected.insert(c.first + i, c.written.at(i));
        EXPECT_EQ(document.toLines(), expected);
    }
}

TEST(PreferenceDocument, EditingTheHeadBringsTheFileIntoTheCurrentLayout)
{
    PreferenceDocument document = PreferenceDocument::fromLines(HandKept);
    DisplayFont font;
    font.name = "DejaVu Serif";
    font.size = 9.75;
    font.bold = true;
    document.setFont(font);
    document.setReadingPosition(8000);

    // The remark among the settings moves after the last section.
    const QStringList written{
        "Title = Old Book", "Author = Someone", "Path = C:\\BOOKS\\OLD.TXT",
        "Preference File = BK3.PRF", "Font = DejaVu Serif", "FontSize = 9.75", "FontBold = True",
        "FontItalic = False", "FontStrikethru = False", "FontUnderline = False", "Bookmark = 8000",
        "notes:", "An old note.", "Notes End:", "Index words:", "anchor", "Index End:", "BTones:",
        "Harbour-792ff--792ff-3000", "no bookmark", "BTones End:", "Remember to finish this",
        "A line at the end"};
    EXPECT_EQ(document.toLines(), written);
    EXPECT_EQ(valuesOf(PreferenceDocument::fromLines(written)), valuesOf(document));
}

// A file without its identity lines gets them from the values given; the
// lines that are none of them are kept after the sections.
TEST(PreferenceDocument, MissingIdentityLinesAreMadeFromTheValues)
{
    PreferenceDocument document = PreferenceDocument::fromLines(
        {"Path = /books/moby.txt", "remark", "Font = Arial", "FontSize = 11", "Notes:"});
    document.completeIdentity("Moby Dick", "/elsewhere.txt", "BK0.PRF");
    document.setAuthor("Melville");
    EXPECT_EQ(document.toLines(),
              QStringList({"Title = Moby Dick", "Author = Melville", "Path = /books/moby.txt",
                           "Preference File = BK0.PRF", "Font = Arial", "FontSize = 11",
                           "Notes:", "Notes End:", "Index words:", "Index End:", "BTones:",
                           "BTones End:", "remark"}));
}

// Text holding line breaks, separators and marker lines is written so that
// it reads back as the same value.
TEST(PreferenceDocument, WhatIsWrittenReadsBackAsTheSameValue)
{
    PreferenceDocument document;
    document.completeIdentity("Title -792ff-\nwith break", "/books/a-792lf-b.txt", "BK0.PRF");
    document.setAuthor("Au\rthor");
    document.setNotes("Notes End:\nnotes end:\nIndex words:\n\nBTones End:\nlast");
    DisplayFont font;
    font.size = 10.1;
    font.italic = true;
    document.setFont(font);
    document.setReadingPosition(-7);
    document.setIndexWords({"Index End:", "", "BTones:", "two\nlines"});
    document.setBookmarks({bookmark("two\nlines", "notes\r\nwith -792ff- inside", 10),
                           bookmark("ends -792ff", "BTones End:", 20)});

    const QStringList lines = document.toLines();
    EXPECT_EQ(lines.size(), 17 + 6 + 4 + 2);
    EXPECT_EQ(valuesOf(PreferenceDocument::fromLines(lines)), valuesOf(document));
}

} // namespace
} // namespace quillon
