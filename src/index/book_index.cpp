/*
 * Runs the index of the open book: each entry is a line holding a word and the pages that hold it,
 * kept in case-insensitive sorted order. Every search goes through AddAWord, which folds the
 * book's pages once per computation, matches the word on them and formats the result as a line. A
 * Computing guard around each computation marks IndexState::Updating, may hold the toolbar, and on
 * its end drops the folded pages and runs waiting work. Guards nest and only the outermost acts,
 * so a command's many AddAWord calls share one folding. Re-pagination results are cached by page
 * list and word list, most recent first.
 */
#include "index/book_index.h"

#include "engine/book_reader.h"
#include "engine/kept_pages.h"
#include "session/page_display.h"
#include "index/index_entry.h"
#include "library/line_file.h"
#include "library/preference_file.h"
#include "platform/file_system.h"
#include "platform/help_contexts.h"
#include "platform/input_box.h"
#include "platform/message_box.h"
#include "platform/time_sliced_pump.h"
#include "session/session_requests.h"
#include "session/session_view.h"

#include <algorithm>

namespace quillon {

namespace {

// Marks the index as computing for as long as it lives. With
// Commands::Hold the toolbar stops reacting meanwhile (the index command
// looks disabled), and a re-pagination asked for meanwhile runs after it.
// The folded pages the computation made are let go at its end.
class Computing {
public:
    // Hold greys the toolbar for the guard's lifetime; Leave keeps it as it is, and is what
    // AddAWord, loading and re-pagination use.
    enum class Commands { Hold, Leave };

    // A guard made while Updating is already set is inner: it sets nothing and undoes nothing, so
    // BackGroundAddAWord's guard around AddAWord's gives one folding and one restore. The commands
    // are captured even by an inner guard but used only when held.
    Computing(IndexState& index, SessionView& view, SessionRequests& session, QStringList& foldedPages,
              Commands commands)
        : m_index(index)
        , m_view(view)
        , m_session(session)
        , m_foldedPages(foldedPages)
        , m_outermost(!index.Updating)
        , m_holdCommands(commands == Commands::Hold && m_outermost)
        , m_commandsBefore(view.commands())
    {
        if (!m_outermost)
            return;
        m_index.Updating = true;
        if (m_holdCommands) {
            m_view.SetButtonState(Command::Index, false);
            m_view.DisableButtons();
        }
        // Observers see Updating set before any search starts.
        m_view.notify(Change::Index);
    }
    ~Computing()
    {
        if (!m_outermost)
            return;
        // Cleared before the notification so observers see the index idle; the folded pages go so
        // the next computation folds the pages current then.
        m_index.Updating = false;
        m_foldedPages.clear();
        m_view.notify(Change::Index);
        // The book, its pages and its listing are what they were: the
        // commands are given back exactly as found. The toolbar rules would
        // leave Index greyed (and grey Mark) on a listed book of one or two
        // pages.
        if (m_holdCommands)
            m_view.restoreCommands(m_commandsBefore);
        // Last, so work that waited starts only once Updating is off and the commands are back.
        m_session.runWaitingWork();
    }
    Computing(const Computing&) = delete;
    Computing& operator=(const Computing&) = delete;

private:
    IndexState& m_index;
    SessionView& m_view;
    SessionRequests& m_session;
    QStringList& m_foldedPages;
    bool m_outermost;
    bool m_holdCommands;
    // The toolbar as it was when the outermost guard began.
    CommandState m_commandsBefore;
};

} // namespace

BookIndex::BookIndex(IndexState& index, LibraryContext& context, SessionView& view, PageDisplay& display,
                     MessageBox& messages, InputBox& inputBox, EventPump& eventPump, SessionRequests& session)
    : m_index(index)
    , m_context(context)
    , m_view(view)
    , m_display(display)
    , m_messages(messages)
    , m_inputBox(inputBox)
    , m_eventPump(eventPump)
    , m_session(session)
{
}

bool BookIndex::available() const
{
    const BookState& book = m_context.book;
    return book.BookIsOpen && book.BookIsListed && !m_session.longWorkRunning();
}

void BookIndex::changed()
{
    m_view.notify(Change::Index);
}

void BookIndex::deselect()
{
    m_index.SelectedEntry = -1;
    changed();
}

// Entries whose word cannot be read, or is empty, are skipped, so the result may be shorter than
// IndexList; the order is the list's.
QStringList BookIndex::words() const
{
    QStringList words;
    for (const QString& entry : m_index.IndexList) {
        const std::optional<QString> word = indexEntryWord(entry);
        if (word && !word->isEmpty())
            words.append(*word);
    }
    return words;
}

// Any new list drops the selection and its pages, since rows no longer name the same entries.
void BookIndex::setIndexList(const QStringList& lines)
{
    m_index.IndexList = lines;
    m_index.SelectedEntry = -1;
    m_index.PageList.clear();
    changed();
}

QList<qint32> BookIndex::pagesOf(const QString& word)
{
    // Folded once for all the words of one computation; the pages cannot
    // change while it runs.
    if (m_foldedPages.isEmpty()) {
        const PageState& pages = m_context.pages;
        // PageArray may hold more texts than PageCount; only the counted pages are searched, so
        // page numbers run from 1 to PageCount.
        m_foldedPages = foldedPages(pages.PageArray.mid(0, pages.PageCount));
    }
    // The pump gets a chance after each matching page, so a long search lets window events
    // through.
    TimeSlicedPump pump(m_eventPump);
    return pagesHoldingWord(m_foldedPages, word, [&pump] { pump.maybeProcess(); });
}

qint32 BookIndex::AddAWord(const QString& TheWord, QString& ReturnedLine)
{
    // Inner when a command already holds a guard; called alone, it still marks Updating and drops
    // the folded pages when it returns.
    const Computing computing(m_index, m_view, m_session, m_foldedPages, Computing::Commands::Leave);
    const QList<qint32> found = pagesOf(TheWord);
    if (found.isEmpty()) {
        m_messages.show(QStringLiteral("'") + TheWord + QStringLiteral("' is not found in the current book."),
                        MessageButtons::Ok, ProgramName, HelpContext::Index);
        // ReturnedLine is left untouched when nothing is found.
        return 0;
    }
    ReturnedLine = indexLine(TheWord, found);
    // Example: pages 3, 4, 5 and 9 make a line ending in 3-5, 9, and 4 is returned: the count of
    // pages, not of runs.
    return qint32(found.size());
}

// A word no page holds has been reported by AddAWord and is left out; the rest go in at their
// sorted place, whatever the order of words.
QStringList BookIndex::linesOf(const QStringList& words)
{
    QStringList lines;
    for (const QString& word : words) {
        QString line;
        if (AddAWord(word, line) > 0)
            insertIndexLine(lines, line);
    }
    return lines;
}

bool BookIndex::ThisWordIsListed(const QString& TheWord, qint16& WordLine)
{
    const QStringList& list = m_index.IndexList;
    // An empty list returns false and selects nothing.
    if (list.isEmpty())
        return false;
    for (qsizetype row = 0; row < list.size(); ++row) {
        const std::optional<QString> word = indexEntryWord(list.at(row));
        if (word && sameText(*word, TheWord)) {
            selectEntry(row);
            WordLine = qint16(row);
            return true;
        }
    }
    // After a miss the last entry is selected; BackGroundAddAWord then keeps that selection on the
    // same entry when it inserts.
    selectEntry(list.size() - 1);
    return false;
}

void BookIndex::BackGroundAddAWord(const QString& AddString)
{
    const QString word = AddString.trimmed();
    if (word.isEmpty())
        return;
    qint16 row = -1;
    // The question comes before the guard exists, so the toolbar is greyed only during the search,
    // not while the reader answers.
    if (ThisWordIsListed(word, row)) {
        if (m_messages.show(QStringLiteral("This word already exists, do you want it updated?"),
                            MessageButtons::YesNo, ProgramName, HelpContext::Index)
            != MessageAnswer::Yes)
            return;
        // The old entry is removed before the search; if its word is no longer found it stays
        // removed.
        m_index.IndexList.removeAt(row);
        m_index.PageList.clear();
        deselect();
    }
    QString line;
    const Computing computing(m_index, m_view, m_session, m_foldedPages, Computing::Commands::Hold);
    // Not found: the reader was told and nothing is inserted.
    if (AddAWord(word, line) == 0)
        return;
    const qsizetype at = insertIndexLine(m_index.IndexList, line);
    // Keeps the same entry selected: with rows 0 to 2 and row 2 selected, a line inserted at row 1
    // moves the selection to 3. After a replacement SelectedEntry is -1 and nothing shifts.
    if (m_index.SelectedEntry >= at)
        ++m_index.SelectedEntry;
    changed();
}

// Out-of-range rows are ignored. The entry is removed first and re-inserted at its sorted place,
// which can be another row; an entry without a word, or whose word no page holds, is not put back.
void BookIndex::UpdateOneSelection(qint16 WhichLine)
{
    if (WhichLine < 0 || WhichLine >= m_index.IndexList.size())
        return;
    const std::optional<QString> word = indexEntryWord(m_index.IndexList.at(WhichLine));
    m_index.IndexList.removeAt(WhichLine);
    deselect();
    if (!word || word->isEmpty())
        return;
    QString line;
    const Computing computing(m_index, m_view, m_session, m_foldedPages, Computing::Commands::Hold);
    if (AddAWord(*word, line) > 0)
        insertIndexLine(m_index.IndexList, line);
    changed();
}

void BookIndex::UpdateAllWords()
{
    // The guard spans the whole list, so every word reuses one folding of the pages.
    const Computing computing(m_index, m_view, m_session, m_foldedPages, Computing::Commands::Hold);
    setIndexList(linesOf(words()));
}

bool BookIndex::SaveListToPrfFile()
{
    const BookState& book = m_context.book;
    if (!book.BookIsOpen)
        return false;
    // Only an unlisted book asks to be shelved; the remove commands never reach this question,
    // since available() requires a listed book.
    if (!book.BookIsListed) {
        if (m_messages.show(
                QStringLiteral("You will be able to save this index for future use if you add it to your book list.")
                    + QLatin1Char('\r') + QStringLiteral("Would you like to do this now?"),
                MessageButtons::YesNo, ProgramName, HelpContext::Index)
            != MessageAnswer::Yes)
            return false;
        // A title question left empty adds nothing and writes nowhere.
        if (m_session.addToShelf() != AddToShelfResult::Added)
            return false;
    }
    // book is a reference, so the preference file named here is read after addToShelf and is
    // whatever it left in the context.
    const QString path = PreferenceFilePath(m_context.directories, book.ListedPreferenceFile);
    if (path.isEmpty() || !m_context.fileSystem.exists(path)) {
        m_messages.show(QStringLiteral("The preference file is missing!"), MessageButtons::Ok, ProgramName,
                        HelpContext::Bookshelf);
        return false;
    }
    QString error;
    // error carries the reason into the message shown.
    if (!ReplaceIndexSection(m_context, m_index.IndexList, &error)) {
        m_messages.show(QStringLiteral("The index words could not be saved.") + QLatin1Char('\r') + error,
                        MessageButtons::Ok, ProgramName, HelpContext::Index);
        return false;
    }
    return true;
}

void BookIndex::LoadPreviousIndex()
{
    const QStringList stored = ReadIndexWords(m_context);
    if (stored.isEmpty())
        return;
    const Computing computing(m_index, m_view, m_session, m_foldedPages, Computing::Commands::Leave);
    // The stored words are first set as lines without pages, in sorted order, so the list shows
    // them while their pages are sought; words() then reads them back from those lines in that
    // order.
    QStringList placeholders;
    for (const QString& word : stored)
        insertIndexLine(placeholders, word + IndexLineSeparator);
    setIndexList(placeholders);
    setIndexList(linesOf(words()));
}

// No words empties the index; words and pages seen before reuse their lines; otherwise every word
// is searched once and the result cached.
void BookIndex::findPagesAgain()
{
    const QStringList held = words();
    if (held.isEmpty()) {
        setIndexList({});
        return;
    }
    // The pointer leads into m_foundLines and is copied out at once, before anything changes that
    // list.
    if (const QStringList* lines = foundBefore(held)) {
        setIndexList(*lines);
        return;
    }
    const Computing computing(m_index, m_view, m_session, m_foldedPages, Computing::Commands::Leave);
    const QStringList lines = linesOf(held);
    rememberFound(held, lines);
    setIndexList(lines);
}

const QStringList* BookIndex::foundBefore(const QStringList& words)
{
    // Lists that share their data compare at once; other pages of the same
    // count differ early, in their first page.
    const QStringList& pages = m_context.pages.PageArray;
    for (qsizetype i = 0; i < m_foundLines.size(); ++i) {
        if (m_foundLines.at(i).words == words && m_foundLines.at(i).pages == pages) {
            // A hit moves to the front, so the pagination used last is dropped last.
            m_foundLines.move(i, 0);
            return &m_foundLines.first().lines;
        }
    }
    return nullptr;
}

void BookIndex::rememberFound(const QStringList& words, const QStringList& lines)
{
    m_foundLines.prepend(FoundLines{m_context.pages.PageArray, words, lines});
    // At most KeptPages::MaxKept paginations are remembered; the oldest go first.
    while (m_foundLines.size() > KeptPages::MaxKept)
        m_foundLines.removeLast();
}

void BookIndex::clear()
{
    // The cache goes too: its lines belong to the old pages.
    m_foundLines.clear();
    setIndexList({});
}

// Out-of-range rows change nothing and notify nothing.
void BookIndex::selectEntry(qsizetype row)
{
    if (row < 0 || row >= m_index.IndexList.size())
        return;
    m_index.SelectedEntry = row;
    m_index.PageList = goToPages(m_index.IndexList.at(row));
    changed();
}

void BookIndex::addCommand()
{
    if (!available())
        return;
    const QString answer =
        m_inputBox.ask(QStringLiteral("Word to add?"), QStringLiteral("Add a word to the index"), QString());
    // An empty answer adds nothing; a blank one is trimmed to nothing in BackGroundAddAWord.
    if (!answer.isEmpty())
        BackGroundAddAWord(answer);
}

void BookIndex::offerWordFromPage(const QString& selectedText)
{
    if (!available())
        return;
    // A selection with no letter, digit or colon at all asks nothing.
    const QString word = indexWordFromSelection(selectedText);
    if (word.isEmpty())
        return;
    const QString answer = m_inputBox.ask(
        QStringLiteral("What word would you like to add to the index?"), QStringLiteral("New index word"), word);
    if (!answer.isEmpty())
        BackGroundAddAWord(answer);
}

void BookIndex::removeSelection()
{
    if (!available() || m_index.SelectedEntry < 0 || m_index.SelectedEntry >= m_index.IndexList.size())
        return;
    m_index.IndexList.removeAt(m_index.SelectedEntry);
    m_index.PageList.clear();
    deselect();
    // Each removal is written to the preference file at once.
    SaveListToPrfFile();
}

void BookIndex::removeAll()
{
    if (!available())
        return;
    if (m_index.IndexList.isEmpty()) {
        m_messages.show(QStringLiteral("There are no index entries to remove."), MessageButtons::Ok, ProgramName,
                        HelpContext::Index);
        return;
    }
    if (m_messages.show(QStringLiteral("Are you sure you want to clear the index for this book?"),
                        MessageButtons::YesNo, ProgramName, HelpContext::Index)
        != MessageAnswer::Yes)
        return;
    m_index.IndexList.clear();
    deselect();
    SaveListToPrfFile();
}

void BookIndex::updateSelection()
{
    if (!available() || m_index.SelectedEntry < 0)
        return;
    // The updated entry ends unselected, whatever row it lands on.
    UpdateOneSelection(qint16(m_index.SelectedEntry));
    deselect();
}

void BookIndex::updateAll()
{
    if (!available())
        return;
    if (m_index.IndexList.isEmpty()) {
        m_messages.show(QStringLiteral("There are no index entries to update."), MessageButtons::Ok, ProgramName,
                        HelpContext::Index);
        return;
    }
    UpdateAllWords();
}

void BookIndex::goToPage(qsizetype pageRow)
{
    const PageState& pages = m_context.pages;
    // Nothing happens without pages or for a row outside the page list.
    if (!available() || pageRow < 0 || pageRow >= m_index.PageList.size() || pages.PageCount < 1)
        return;
    // A page the book no longer has goes to the nearest one it has.
    const qint32 page = std::clamp<qint32>(m_index.PageList.at(pageRow), 1, pages.PageCount);
    // Example: a stored page 250 in a book of 240 pages goes to page 240; the spread's left page
    // is what DisplayPages takes, and its pane is where the word is shown.
    const SpreadPlace place = spreadPlaceOf(page);
    qint32 left = place.leftPage;
    m_display.DisplayPages(left);
    if (m_index.SelectedEntry < 0 || m_index.SelectedEntry >= m_index.IndexList.size())
        return;
    const std::optional<QString> word = indexEntryWord(m_index.IndexList.at(m_index.SelectedEntry));
    // Only while a valid entry is selected is its word, lower-cased, shown in that pane.
    if (word)
        m_display.DisplayText(place.pane, word->toLower());
}

} // namespace quillon
