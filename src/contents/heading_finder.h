#pragma once
// HeadingFinder: the chapter headings of a plain-text book, found in one
// pass over its text. The text may come in pieces (the pages' book texts,
// say); a line may run on from one piece into the next.
//
// Two kinds of books are understood:
// - Books in chapters: a heading is a line after a blank line (or at the
//   start, or right after another heading) that reads as one: a heading
//   word with its number ("CHAPTER 12", "Chapter XII.", "BOOK II",
//   "PART THREE", "ACT I", "Book the First", "Chapter 1: The Beginning")
//   or a word that stands alone as a heading ("PROLOGUE"). A short line
//   right after it, followed by a blank line, is its title.
// - Books in verses, whose books are their chapters: a short line standing
//   alone between blank lines whose next non-blank line starts with the
//   first verse "1:1", or, where every verse line carries its book's short
//   name ("Ge1:1 In the beginning"), the first verse of each book.
//
// Offsets count UTF-16 units of the text added, as book offsets of pages do.
// QtCore only.
#include <QList>
#include <QString>
#include <QStringView>

namespace quillon {

class PageRecords;

struct Heading {
    qint64 bookOffset = 0; // the first non-blank character of the heading line
    QString text;          // the heading line, its blanks simplified
    QString title;         // the title line after it, or empty
    bool operator==(const Heading&) const = default;
};

// Whether a line, standing alone, reads as a chapter heading (see above).
bool isHeadingLine(QStringView line);

// The book of a verse line that opens one with its short name ("Ge1:1 ..."),
// written out where the short name is known; empty for any other line.
QString bookOfFirstVerse(QStringView line);

class HeadingFinder {
public:
    // The next piece of the book's text.
    void add(QStringView piece);
    // The end of the text: the headings found, in the order of the book.
    QList<Heading> finish();

private:
    void takeLine(qint64 offset, QStringView line);
    void takeHeadingLine(qint64 offset, QStringView line);
    void takeCandidateLine(qint64 offset, QStringView line);
    void closeHeading(bool withTitle);

    enum class Wait {
        Nothing,
        TitleLine,       // a heading was read: its title line may follow
        BlankAfterTitle, // a title line was read: a blank line confirms it
        BlankAfterLine,  // a line that may name a book of verses was read
        FirstVerse,      // ... and stood alone: its first verse may follow
    };

    QList<Heading> m_found;
    Heading m_open;            // the heading or candidate being confirmed
    Wait m_wait = Wait::Nothing;
    bool m_afterBreak = true;  // the last line was blank or a heading (or none)
    QString m_line;            // the unfinished line at the end of the last piece
    qint64 m_lineOffset = 0;   // where m_line starts
    qint64 m_offset = 0;       // text added so far
    bool m_carriageReturn = false; // the last piece ended in "\r"
};

// The headings of a whole text.
QList<Heading> findHeadings(QStringView text);
// The headings of the book text on the first pageCount pages.
QList<Heading> findHeadings(const PageRecords& pages, qint32 pageCount);

} // namespace quillon
