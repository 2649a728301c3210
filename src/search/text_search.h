#pragma once
// TextSearch: the search behind the "String Search" dialog. One search step
// looks, page by page over the stored page texts (what the reader sees,
// decorations included), for the first page from the origin that holds the
// search string, shows the spread with that page and selects the
// occurrence on it. It keeps the dialog's state for the whole run: the
// origin, whether the last step matched, the options, and the strings found
// while the book is open, which the dialog offers again.
//
// It never copies the book: every page is searched where it lies, and case
// is ignored by Qt's case-insensitive comparison of the original text, so a
// position found is a position on the page. To be quick, a step first marks
// the characters that may stand first and last in an occurrence (in any
// letter case) and compares only where both stand. QtCore and QtGui only; the dialog shows
// this state and forwards its controls.
#include "engine/reader_state.h"
#include "session/book_lifecycle.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <bitset>
#include <memory>

namespace quillon {

class EventPump;
class MessageBox;
class PageDisplay;
class SessionView;

// The two option buttons of "Search Origin".
enum class OriginOption { FromFirstPage, FromCurrentPage };
// "Match Case": whether letter case must agree.
enum class CaseRule { Ignore, Match };
// "Find Whole Word Only": whether an occurrence may lie inside a word.
enum class WordRule { AnyText, WholeWord };

// A search string with its rules, ready to be looked for in many texts.
class SearchPattern {
public:
    SearchPattern(const QString& text, CaseRule caseRule, WordRule wordRule);

    // Where the first occurrence in text starts, or -1. With
    // WordRule::WholeWord an occurrence counts only when the characters on
    // either side of it are no letters, digits or combining marks.
    qsizetype firstIn(QStringView text) const;
    qsizetype length() const { return m_text.size(); }

private:
    // The first occurrence from `from` on, whole word or not.
    qsizetype nextIn(QStringView text, qsizetype from) const;
    bool standsAlone(QStringView text, qsizetype at) const;

    QString m_text;
    Qt::CaseSensitivity m_case;
    WordRule m_wordRule;
    using UnitSet = std::bitset<0x10000>;
    // The UTF-16 units that may stand first and last in an occurrence.
    std::unique_ptr<std::array<UnitSet, 2>> m_units;
};

// The index of the first of pages first .. end - 1 that holds pattern, or -1.
qint32 findPage(const QStringList& pages, qint32 first, qint32 end, const SearchPattern& pattern);

// What the dialog shows and the search keeps between steps, for the whole
// run of the program.
struct SearchState {
    bool shown = false;      // the dialog is up
    qint32 SearchOrigin = 0; // page index where the last step started, or matched
    bool HasFoundMatch = false;
    OriginOption origin = OriginOption::FromFirstPage;
    bool findNext = false;   // the search button reads "Find Next", not "Find"
    bool MatchCase = false;
    bool WholeWordOnly = false;
    QStringList foundStrings; // the list of the search field, in the order found
};

class TextSearch : public BookLifecycle {
public:
    TextSearch(const PageState& pages, PageDisplay& display, SessionView& view, EventPump& events,
               MessageBox& messages);

    const SearchState& state() const { return m_state; }
    // "Find" or "Find Next".
    QString findButtonCaption() const;

    // The dialog comes up; it keeps its state from the last time.
    void showDialog();
    // One search step for the text of the search field, exactly as typed.
    // Returns the index of the page found, or -1.
    qint32 FindButtonClick(const QString& text);
    // A key pressed in the search field, other than Enter and Tab: the
    // next step is a new search from the first page.
    void keyPressedInField();
    void setOrigin(OriginOption origin);
    void setMatchCase(bool matchCase);
    void setWholeWordOnly(bool wholeWordOnly);
    // Cancel: the dialog goes, ready for a new search next time; the
    // origin, HasFoundMatch and the strings found stay.
    void CancelButtonClick();
    // The book was closed: the strings found are forgotten.
    void bookClosed() override;

private:
    void showMatch(qint32 index, const QString& text, const SearchPattern& pattern);
    void tellNotFound();
    void rememberString(const QString& text);
    void changed();

    const PageState& m_pages;
    PageDisplay& m_display;
    SessionView& m_view;
    EventPump& m_events;
    MessageBox& m_messages;
    SearchState m_state;
};

} // namespace quillon
