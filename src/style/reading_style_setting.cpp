/*
 * Holds the session's reading style and whether its dialog is shown. Every change is announced to
 * the view as Change::Style. setStyle brings a style into its ranges and refuses it when nothing
 * changed or while long work runs. It then writes the style to the settings, reporting a failed
 * write without undoing the change. The open book is paginated again only when the layout changed,
 * not just the colours. When the paragraph rule changed, the reading place and the bookmarks are
 * first moved to the offsets the new rule gives.
 */
#include "style/reading_style_setting.h"

#include "engine/book_reader.h"
#include "platform/help_contexts.h"
#include "platform/message_box.h"
#include "session/session_requests.h"
#include "session/session_view.h"
#include "style/reading_style_store.h"

#include <algorithm>

namespace quillon {

namespace {

// A margin below zero is the page's own layout.
ReadingStyle withinRanges(ReadingStyle style)
{
    // A margin of 250 becomes 200, and -3 becomes the default margin. A line spacing of 50 becomes
    // 80.
    style.pageMargin = style.pageMargin < 0 ? ReadingStyle{}.pageMargin
                                            : std::min(style.pageMargin, LargestPageMargin);
    style.lineSpacing = std::clamp(style.lineSpacing, SmallestLineSpacing, LargestLineSpacing);
    return style;
}

} // namespace

bool sameLayout(const ReadingStyle& a, const ReadingStyle& b)
{
    // Copying a's theme into b makes the equality compare every member except the theme.
    ReadingStyle recoloured = b;
    recoloured.theme = a.theme;
    return a == recoloured;
}

ReadingStyleSetting::ReadingStyleSetting(ReadingStyle& style, const BookState& book, BookmarkState& bookmarks,
                                         FileSystem& files, SessionView& view, SettingsStore& settings,
                                         MessageBox& messages, SessionRequests& requests)
    : m_style(style)
    , m_book(book)
    , m_bookmarks(bookmarks)
    , m_files(files)
    , m_view(view)
    , m_settings(settings)
    , m_messages(messages)
    , m_requests(requests)
{
}

void ReadingStyleSetting::run(Command command)
{
    if (command == Command::ReadingStyle)
        showDialog();
}

void ReadingStyleSetting::load()
{
    m_style = readReadingStyle(m_settings);
    m_view.notify(Change::Style);
}

void ReadingStyleSetting::showDialog()
{
    // A second request while the dialog is up, or any request during long work, changes nothing.
    if (m_shown || m_requests.longWorkRunning())
        return;
    m_shown = true;
    m_view.notify(Change::Style);
}

void ReadingStyleSetting::closeDialog()
{
    if (!m_shown)
        return;
    m_shown = false;
    m_view.notify(Change::Style);
}

bool ReadingStyleSetting::setStyle(const ReadingStyle& style)
{
    const ReadingStyle chosen = withinRanges(style);
    if (chosen == m_style || m_requests.longWorkRunning())
        return false;
    // Both values are taken from the old style before it is replaced.
    const bool layoutChanges = !sameLayout(chosen, m_style);
    const ParagraphRule ruleBefore = m_style.paragraphs;
    m_style = chosen;
    QString error;
    // The style holds for this session even when it could not be kept.
    if (!writeReadingStyle(m_settings, m_style, &error))
        m_messages.show(QStringLiteral("The reading style could not be saved.") + QLatin1Char('\r') + error,
                        MessageButtons::Ok, ProgramName, HelpContext::Reading);
    m_view.notify(Change::Style);
    if (layoutChanges && m_book.BookIsOpen)
        repaginate(ruleBefore);
    return true;
}

void ReadingStyleSetting::repaginate(ParagraphRule before)
{
    m_view.setBusy(true);
    // The place is read before the book is paginated again, so the reader stays at the same text.
    qint64 place = m_requests.readingPlace();
    const ParagraphRule after = m_style.paragraphs;
    if (before != after) {
        // Another paragraph rule gives the same text other offsets: the
        // reader's place and the bookmarks are carried over to them.
        const QString& path = m_book.CurrentBookPath;
        const bool lineFeeds = DoWeNeedLineFeeds(m_files, path);
        place = bookOffsetUnderRule(m_files, path, lineFeeds, place, before, after);
        for (BookmarkRecord& record : m_bookmarks.Bookmarks) {
            // Bookmarks with a negative offset are left unchanged.
            if (record.bookOffset >= 0)
                record.bookOffset = bookOffsetUnderRule(m_files, path, lineFeeds, record.bookOffset, before, after);
        }
    }
    m_requests.repaginateShowing(place);
}

} // namespace quillon
