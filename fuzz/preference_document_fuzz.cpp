// Fuzz target for the preference file as a value, in memory: the input is
// split into lines and read into a PreferenceDocument. Written back unedited
// it must give exactly the lines read; an edit of one section must leave
// every line outside it as it was and read back as set; closing the book
// (every part the program writes afresh) must keep every line it does not
// rewrite, read back as written and change nothing when done again; a
// summary must read back as saved.
#include "fuzz_check.h"

#include "library/line_file.h"
#include "library/preference_document.h"

#include <cstdint>
#include <functional>

namespace {

using namespace quillon;

const QStringList Markers{"Notes:", "Notes End:", "Index words:", "Index End:", "BTones:",
                          "BTones End:"};

bool isMarker(const QString& line)
{
    for (const QString& marker : Markers) {
        if (sameText(line, marker))
            return true;
    }
    return false;
}

QStringList partLines(const PreferenceSection& section)
{
    QStringList lines;
    if (section.opener)
        lines << *section.opener;
    lines << section.lines;
    if (section.closer)
        lines << *section.closer;
    return lines;
}

// Bookmarks as comparable text.
QStringList bookmarksOf(const QList<BookmarkRecord>& records)
{
    QStringList texts;
    for (const BookmarkRecord& record : records)
        texts << record.Name + u'|' + record.Notes + u'|' + QString::number(record.CharPos);
    return texts;
}

QStringList fontOf(const PreferenceFont& font)
{
    auto flag = [](const std::optional<bool>& value) {
        return value ? QString::number(*value) : QStringLiteral("-");
    };
    return {font.name.value_or("-"), font.size ? QString::number(*font.size, 'g', 17) : "-",
            flag(font.bold), flag(font.italic), flag(font.strikethru), flag(font.underline)};
}

// The lines of the file apart from those of one section: before it and after it.
struct Surroundings {
    QStringList before;
    QStringList after;
};

Surroundings around(const PreferenceDocument& document,
                    const PreferenceSection PreferenceLayout::*part)
{
    const PreferenceLayout& layout = document.layout();
    const PreferenceSection* sections[] = {&layout.notes, &layout.index, &layout.bookmarks};
    Surroundings lines;
    lines.before << layout.identityLines << layout.settingLines;
    bool passed = false;
    for (const PreferenceSection* section : sections) {
        if (section == &(layout.*part)) {
            passed = true;
            continue;
        }
        (passed ? lines.after : lines.before) << partLines(*section);
    }
    lines.after << layout.tailLines;
    return lines;
}

// Edits one section of document with edit and checks that only that
// section's lines changed; returns the document read back.
PreferenceDocument editOnly(const PreferenceDocument& document,
                            const PreferenceSection PreferenceLayout::*part,
                            const std::function<void(PreferenceDocument&)>& edit)
{
    PreferenceDocument edited = document;
    edit(edited);
    const QStringList lines = edited.toLines();
    const Surroundings unchanged = around(document, part);
    FUZZ_CHECK(lines.size() >= unchanged.before.size() + unchanged.after.size());
    FUZZ_CHECK(lines.mid(0, unchanged.before.size()) == unchanged.before);
    FUZZ_CHECK(lines.mid(lines.size() - unchanged.after.size()) == unchanged.after);
    return PreferenceDocument::fromLines(lines);
}

QStringList noteLinesOf(const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return plain.split(u'\n');
}

// What the program writes when it closes the book: everything but the
// title, author and notes afresh, from the values just read.
void closeBook(PreferenceDocument& document, const PreferenceDocument& read)
{
    DisplayFont font;
    font.name = read.font().name.value_or(font.name);
    font.size = read.font().size.value_or(font.size);
    font.bold = read.font().bold.value_or(font.bold);
    font.italic = read.font().italic.value_or(font.italic);
    font.strikethru = read.font().strikethru.value_or(font.strikethru);
    font.underline = read.font().underline.value_or(font.underline);
    document.completeIdentity("Fuzz", "/books/fuzz.txt", "BK0.PRF");
    document.setReadingPosition(read.readingPosition().value_or(0));
    document.setFont(font);
    document.setIndexWords(read.indexWords());
    document.setBookmarks(read.bookmarks());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = splitFileLines(bytes);
    const PreferenceDocument read = PreferenceDocument::fromLines(lines);
    FUZZ_CHECK(read.toLines() == lines);

    // One section edited: the rest stays, the section reads back as set.
    const PreferenceDocument words = editOnly(read, &PreferenceLayout::index, [&](auto& d) {
        d.setIndexWords(read.indexWords() + QStringList{"Index End:", "", "a-792ff-b"});
    });
    FUZZ_CHECK(words.indexWords() == read.indexWords() + QStringList({"Index End:", "", "a-792ff-b"}));
    const QString noteText = read.notes().join(u'\n') + QStringLiteral("\nNotes End:");
    const PreferenceDocument notes = editOnly(read, &PreferenceLayout::notes,
                                              [&](auto& d) { d.setNotes(noteText); });
    FUZZ_CHECK(notes.notes() == noteLinesOf(noteText));
    const PreferenceDocument marks = editOnly(read, &PreferenceLayout::bookmarks,
                                              [&](auto& d) { d.setBookmarks(read.bookmarks()); });
    FUZZ_CHECK(bookmarksOf(marks.bookmarks()) == bookmarksOf(read.bookmarks()));
    FUZZ_CHECK(marks.otherBookmarkLines() == read.otherBookmarkLines());

    // The book closed: no line lost that is not written afresh.
    PreferenceDocument closed = read;
    closeBook(closed, read);
    const QStringList written = closed.toLines();
    fuzz::checkNothingLost(lines, written, [&](const QString& line) {
        return isMarker(line) || line.startsWith(u"font", Qt::CaseInsensitive)
            || line.startsWith(u"bookmark", Qt::CaseInsensitive)
            || read.layout().index.lines.contains(line)
            || (read.layout().bookmarks.lines.contains(line)
                && (trimBlanks(line).isEmpty() || line.contains(RecordSeparator)));
    });
    const PreferenceDocument reopened = PreferenceDocument::fromLines(written);
    FUZZ_CHECK(reopened.title() == closed.title() && reopened.author() == closed.author());
    FUZZ_CHECK(reopened.path() == closed.path() && reopened.preferenceFile() == closed.preferenceFile());
    FUZZ_CHECK(fontOf(reopened.font()) == fontOf(closed.font()));
    FUZZ_CHECK(reopened.readingPosition() == closed.readingPosition());
    FUZZ_CHECK(reopened.notes() == read.notes());
    FUZZ_CHECK(reopened.indexWords() == read.indexWords());
    FUZZ_CHECK(bookmarksOf(reopened.bookmarks()) == bookmarksOf(read.bookmarks()));
    FUZZ_CHECK(reopened.otherBookmarkLines() == read.otherBookmarkLines());
    PreferenceDocument closedAgain = reopened;
    closeBook(closedAgain, reopened);
    FUZZ_CHECK(closedAgain.toLines() == written);

    // A summary made of the input reads back as saved.
    PreferenceDocument summary = read;
    summary.completeIdentity("Fuzz", "/books/fuzz.txt", "BK0.PRF");
    summary.setTitle(lines.value(0));
    summary.setAuthor(lines.value(1));
    summary.setNotes(lines.join(u'\n'));
    summary.setReadingPosition(0);
    const PreferenceDocument saved = PreferenceDocument::fromLines(summary.toLines());
    FUZZ_CHECK(saved.title() == trimBlanks(lines.value(0)));
    FUZZ_CHECK(saved.author() == trimBlanks(lines.value(1)));
    FUZZ_CHECK(saved.notes() == noteLinesOf(lines.join(u'\n')));
    FUZZ_CHECK(saved.indexWords() == read.indexWords());
    FUZZ_CHECK(bookmarksOf(saved.bookmarks()) == bookmarksOf(read.bookmarks()));
    return 0;
}
