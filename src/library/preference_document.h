#pragma once
// PreferenceDocument: the contents of a per-book preference file "BK<n>.PRF"
// as a value, and the one place that knows how its lines are read and
// written. fromLines reads the lines of a file, the set functions edit the
// value, toLines gives the lines to write back. No file is touched here.
//
// A file as the program writes it (the current layout):
//   Title = ...            Author = ...           Path = ...
//   Preference File = BK<n>.PRF
//   Font = ...  FontSize = ...  FontBold = ...  FontItalic = ...
//   FontStrikethru = ...  FontUnderline = ...  Bookmark = <position>
//   Notes: / note lines / Notes End:
//   Index words: / one word a line / Index End:
//   BTones: / Name-792ff-Notes-792ff-CharPos a line / BTones End:
//
// Files written by hand or by older versions look different, and the
// document loses none of their lines: it keeps the lines each part was read
// from, and a part that no edit touched is written back exactly as it was
// read, so toLines() of a document just read gives the lines it was read
// from. An edit rewrites only its own part, with one exception: editing the
// head (setTitle, setAuthor, setFont) brings the whole file into the current
// layout. The identity lines are then sorted into their places (a missing
// one is made from its value), every section gets its opening and closing
// line, and head lines that have no place in the layout are kept after the
// last section.
#include "engine/reader_state.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillon {

// The font as a file stores it. A value the file does not give, or gives in
// a form that cannot be used, is empty.
struct PreferenceFont {
    std::optional<QString> name;
    std::optional<double> size; // points, between SmallestFontSize and LargestFontSize
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> strikethru;
    std::optional<bool> underline;

    bool operator==(const PreferenceFont&) const = default;
};

// One section of the file as it was read: the line that opened it, the
// lines in it and the line that closed it. An opening or closing line the
// file lacks is empty.
struct PreferenceSection {
    std::optional<QString> opener;
    QStringList lines;
    std::optional<QString> closer;
    // Set by an edit of the section's content, which is then written from
    // the document's values instead of lines.
    bool edited = false;
};

// How the lines of the file were laid out, so that what no edit touches is
// written back as it was read.
struct PreferenceLayout {
    QStringList identityLines;   // the lines before the first font or position line
    QStringList settingLines;    // from there up to the first section
    bool settingsEdited = false; // the font was set: the settings are written afresh
    PreferenceSection notes;
    PreferenceSection index;
    PreferenceSection bookmarks;
    QStringList tailLines;       // the lines after the last section
    bool currentLayout = false;  // the head was edited: see the top of this file
};

// The values are read through the getters and changed only through the set
// functions: a part of the file is written from its values only once an
// edit has touched it, so a value changed any other way would be lost.
class PreferenceDocument {
public:
    static PreferenceDocument fromLines(const QStringList& lines);
    QStringList toLines() const;

    // The book. Title and author are written as given and read back without
    // the blanks at their ends.
    const std::optional<QString>& title() const { return m_title; }
    const std::optional<QString>& author() const { return m_author; }
    const std::optional<QString>& path() const { return m_path; }
    // The file's own name, without directory.
    const std::optional<QString>& preferenceFile() const { return m_preferenceFile; }
    const PreferenceFont& font() const { return m_font; }
    // The "Bookmark = " line.
    const std::optional<qint32>& readingPosition() const { return m_readingPosition; }
    // The user's notes, one entry a line.
    const QStringList& notes() const { return m_notes; }
    const QStringList& indexWords() const { return m_indexWords; }
    // PageNo is not stored.
    const QList<BookmarkRecord>& bookmarks() const { return m_bookmarks; }
    // Lines of the bookmark section that are no bookmark (no name, a
    // separator missing, a position that is not above 0). They never reach
    // the bookmark table, so they are kept, after the bookmarks.
    const QStringList& otherBookmarkLines() const { return m_otherBookmarkLines; }
    const PreferenceLayout& layout() const { return m_layout; }

    // Each edit sets its value and marks its part to be written afresh.
    void setTitle(const QString& text);
    void setAuthor(const QString& text);
    // text holds the lines of the notes, separated by CR, LF or CR LF.
    void setNotes(const QString& text);
    // The six font lines. The size is kept as it reads back from its line,
    // which holds the shortest text of the size as a 32-bit float.
    void setFont(const DisplayFont& displayFont);
    // While the font lines are as read, every line among them that starts
    // with "bookmark =" (any letter case) is rewritten in place, and a file
    // without one stays without; after setFont the position line is written
    // with the font lines.
    void setReadingPosition(qint32 position);
    void setIndexWords(const QStringList& words);
    void setBookmarks(const QList<BookmarkRecord>& records);

    // Gives the identity values the file lacks: these title, path and file
    // name, and an empty author. They are written only when the file is
    // brought into the current layout, in place of the missing lines.
    void completeIdentity(const QString& titleText, const QString& pathText,
                          const QString& fileName);

    // The value of line `number` (from 0) of the lines before the first
    // section, as the summary view shows it: the text after the first "=",
    // blanks at both ends removed. Empty when there is no such line or it
    // holds no "=".
    QString headLineValue(qsizetype number) const;

private:
    std::optional<QString> m_title;
    std::optional<QString> m_author;
    std::optional<QString> m_path;
    std::optional<QString> m_preferenceFile;
    PreferenceFont m_font;
    std::optional<qint32> m_readingPosition;
    QStringList m_notes;
    QStringList m_indexWords;
    QList<BookmarkRecord> m_bookmarks;
    QStringList m_otherBookmarkLines;
    PreferenceLayout m_layout;
};

// A bookmark line: name, separator, notes, separator, character position.
// Nothing when the line is no bookmark (a separator missing, an empty
// name, a position that is not above 0). The record keeps the line.
std::optional<BookmarkRecord> parseBookmarkLine(const QString& line);

// True when the bookmark is still what its stored line says.
bool isAsStored(const BookmarkRecord& bookmark);

// The line of a bookmark: its stored line while it is as stored, else the
// line made from its name, notes and position.
QString bookmarkLine(const BookmarkRecord& bookmark);

} // namespace quillon
