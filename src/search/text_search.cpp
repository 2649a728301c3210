/*
 * Finds the search dialog's string in the book's pages and shows the page that holds it. A
 * SearchPattern marks, for the first and last UTF-16 unit of the string, every unit that can
 * compare equal under its case rule, so that nextIn fully compares only at places where both ends
 * fit. firstIn adds the whole-word rule, and findPage tries page texts in order from an origin.
 * TextSearch keeps the dialog's state (origin, case, whole word, remembered strings), runs a
 * search on Find, moves the display to the spread of the match and marks it there, and reports
 * every change of state through changed().
 */
#include "text_search.h"

#include "session/page_display.h"
#include "library/line_file.h"
#include "platform/event_pump.h"
#include "platform/help_contexts.h"
#include "platform/message_box.h"
#include "session/session_view.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace quillon {

namespace {

// A letter, digit or combining mark continues a word.
bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// The character that ends just before `at`, or none at the start; a
// surrogate pair is the one character it encodes.
std::optional<char32_t> characterBefore(QStringView text, qsizetype at)
{
    if (at <= 0)
        return std::nullopt;
    const QChar last = text.at(at - 1);
    // A low surrogate with no high surrogate before it counts as a character of its own.
    if (last.isLowSurrogate() && at >= 2 && text.at(at - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(at - 2), last);
    return last.unicode();
}

// The character that starts at `at`, or none at the end.
std::optional<char32_t> characterAt(QStringView text, qsizetype at)
{
    if (at >= text.size())
        return std::nullopt;
    const QChar first = text.at(at);
    if (first.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(first, text.at(at + 1));
    return first.unicode();
}

// Marks the UTF-16 units that compare equal to `unit` in an occurrence.
void markUnitsLike(std::bitset<0x10000>& units, char16_t unit, Qt::CaseSensitivity cs)
{
    // Under the case-sensitive rule, only the unit itself can match.
    if (cs == Qt::CaseSensitive) {
        units.set(unit);
        return;
    }
    if (QChar::isSurrogate(unit)) {
        // The case of a surrogate is that of its pair: the comparison decides.
        units.set();
        return;
    }
    const char32_t folded = QChar::toCaseFolded(char32_t(unit));
    // Every unit in the basic plane is folded and compared, once per end of the pattern when it is
    // built, not once per search position.
    for (char32_t other = 0; other < 0x10000; ++other) {
        if (QChar::toCaseFolded(other) == folded)
            units.set(other);
    }
}

} // namespace

SearchPattern::SearchPattern(const QString& text, CaseRule caseRule, WordRule wordRule)
    : m_text(text)
    , m_case(caseRule == CaseRule::Match ? Qt::CaseSensitive : Qt::CaseInsensitive)
    , m_wordRule(wordRule)
    , m_units(std::make_unique<std::array<UnitSet, 2>>())
{
    // An empty pattern leaves both sets empty; firstIn returns -1 for it before they are read.
    if (text.isEmpty())
        return;
    markUnitsLike((*m_units)[0], text.front().unicode(), m_case);
    markUnitsLike((*m_units)[1], text.back().unicode(), m_case);
}

bool SearchPattern::standsAlone(QStringView text, qsizetype at) const
{
    const std::optional<char32_t> before = characterBefore(text, at);
    const std::optional<char32_t> after = characterAt(text, at + length());
    // A match stands alone when the page starts or ends next to it, or when the characters on
    // either side are not word characters.
    return !(before && isWordCharacter(*before)) && !(after && isWordCharacter(*after));
}

qsizetype SearchPattern::nextIn(QStringView text, qsizetype from) const
{
    const qsizetype length = m_text.size();
    // The last start at which the pattern still fits: a 10-unit text and a 3-unit pattern give 7.
    // It is negative when the text is shorter than the pattern, and then the loop does not run.
    const qsizetype last = text.size() - length;
    const char16_t* units = text.utf16();
    const auto& [first, final] = *m_units;
    // Both marks are read at every place (a bitwise and, of ints, not &&), so
    // the one branch is rarely taken even where the first unit is a common
    // one (a blank, say).
    for (qsizetype at = from; at <= last; ++at) {
        // The marks only rule places out; the full comparison under the case rule decides.
        if ((int(first[units[at]]) & int(final[units[at + length - 1]])) != 0
            && text.sliced(at, length).compare(m_text, m_case) == 0)
            return at;
    }
    return -1;
}

qsizetype SearchPattern::firstIn(QStringView text) const
{
    if (m_text.isEmpty())
        return -1;
    qsizetype at = nextIn(text, 0);
    if (m_wordRule == WordRule::WholeWord) {
        // The search starts again one unit after a rejected occurrence, so an overlapping one is
        // still tried: "cat" in "cats cat" is rejected at 0 because "s" follows, then found at 5.
        while (at >= 0 && !standsAlone(text, at))
            at = nextIn(text, at + 1);
    }
    return at;
}

qint32 findPage(const QStringList& pages, qint32 first, qint32 end, const SearchPattern& pattern)
{
    // end is cut to the number of pages and a negative first starts at page 0; -1 when no page in
    // the range holds the pattern.
    end = std::min<qint32>(end, qint32(pages.size()));
    for (qint32 i = std::max<qint32>(first, 0); i < end; ++i) {
        if (pattern.firstIn(pages.at(i)) >= 0)
            return i;
    }
    return -1;
}

TextSearch::TextSearch(const PageState& pages, PageDisplay& display, SessionView& view, EventPump& events,
                       MessageBox& messages)
    : m_pages(pages)
    , m_display(display)
    , m_view(view)
    , m_events(events)
    , m_messages(messages)
{
}

QString TextSearch::findButtonCaption() const
{
    return m_state.findNext ? QStringLiteral("Find Next") : QStringLiteral("Find");
}

void TextSearch::showDialog()
{
    m_state.shown = true;
    changed();
}

qint32 TextSearch::FindButtonClick(const QString& text)
{
    // The pages are being replaced; there is nothing to search yet.
    if (m_pages.LoadRunning)
        return -1;
    // showMatch leaves the origin on the page of the last match, so Find Next starts one page
    // later; the increment stops at the largest qint32.
    if (m_state.origin == OriginOption::FromCurrentPage) {
        if (m_state.SearchOrigin < std::numeric_limits<qint32>::max())
            ++m_state.SearchOrigin;
    } else {
        m_state.SearchOrigin = 0;
    }
    // An empty string still moves the origin and tells the view.
    if (text.isEmpty()) {
        changed();
        return -1;
    }
    const SearchPattern pattern(text, m_state.MatchCase ? CaseRule::Match : CaseRule::Ignore,
                                m_state.WholeWordOnly ? WordRule::WholeWord : WordRule::AnyText);
    const qint32 found = findPage(m_pages.PageArray, m_state.SearchOrigin, m_pages.PageCount, pattern);
    if (found < 0)
        tellNotFound();
    else
        showMatch(found, text, pattern);
    changed();
    return found;
}

void TextSearch::showMatch(qint32 index, const QString& text, const SearchPattern& pattern)
{
    m_state.HasFoundMatch = true;
    m_state.findNext = true;
    m_state.SearchOrigin = index;
    const Spread found = spreadOf(index + 1);
    qint32 spread = found.left;
    m_display.DisplayPages(spread);
    // The pending events are processed after the spread is displayed and before the pane's text is
    // read for the selection.
    m_events.processPendingEvents();

    const qint16 pane = found.pane;
    if (m_state.WholeWordOnly) {
        // The occurrence that matched, not a first one inside a longer word.
        const qsizetype at = pattern.firstIn(m_view.pageText(ReadingWindow::Main, pane));
        if (at >= 0)
            m_view.selectOnPage(ReadingWindow::Main, pane, int(at), int(pattern.length()));
    } else {
        m_display.DisplayText(pane, text);
    }
    rememberString(text);
    m_state.origin = OriginOption::FromCurrentPage;
}

void TextSearch::tellNotFound()
{
    const QString text = m_state.HasFoundMatch
        ? QStringLiteral("No more occurences of this search string were found.")
        : QStringLiteral("No occurences of this search string were found.");
    m_messages.show(text, MessageButtons::Ok, ProgramName, HelpContext::Search);
    // After a failed search the next Find starts again at the first page, and the button reads
    // Find.
    m_state.origin = OriginOption::FromFirstPage;
    m_state.findNext = false;
    m_state.HasFoundMatch = false;
}

void TextSearch::rememberString(const QString& text)
{
    const QString key = trimBlanks(text);
    // A string already remembered, blanks trimmed and case ignored, is not added again; the
    // spelling stored first is kept.
    for (const QString& found : std::as_const(m_state.foundStrings)) {
        if (trimBlanks(found).compare(key, Qt::CaseInsensitive) == 0)
            return;
    }
    m_state.foundStrings.append(text);
}

void TextSearch::keyPressedInField()
{
    // Typing a new string restarts the search at the first page.
    m_state.origin = OriginOption::FromFirstPage;
    m_state.findNext = false;
    changed();
}

void TextSearch::setOrigin(OriginOption origin)
{
    m_state.origin = origin;
    changed();
}

void TextSearch::setMatchCase(bool matchCase)
{
    m_state.MatchCase = matchCase;
    changed();
}

void TextSearch::setWholeWordOnly(bool wholeWordOnly)
{
    m_state.WholeWordOnly = wholeWordOnly;
    changed();
}

void TextSearch::CancelButtonClick()
{
    m_state.origin = OriginOption::FromFirstPage;
    m_state.findNext = false;
    m_state.shown = false;
    changed();
}

void TextSearch::bookClosed()
{
    // Only the remembered strings are cleared; the origin and the case and whole-word options stay
    // as they were.
    m_state.foundStrings.clear();
    changed();
}

void TextSearch::changed()
{
    m_view.notify(Change::Search);
}

} // namespace quillon
