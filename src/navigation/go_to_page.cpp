/*
 * Carries out the Go to Page command. run acts only when a book with at least one page is open and
 * no long work runs. It asks through the input box with the current page proposed, and treats an
 * empty answer as a cancel. It then turns the answer into a page with pageOfAnswer, and either
 * reports the answer as no page number or shows that page's spread.
 */
#include "go_to_page.h"

#include "platform/help_contexts.h"
#include "platform/input_box.h"
#include "platform/message_box.h"
#include "session/page_display.h"
#include "session/session_requests.h"

#include <algorithm>

namespace quillon {

GoToPage::GoToPage(const PageState& pages, const BookState& book, PageDisplay& display, InputBox& input,
                   MessageBox& messages, SessionRequests& session)
    : m_pages(pages)
    , m_book(book)
    , m_display(display)
    , m_input(input)
    , m_messages(messages)
    , m_session(session)
{
}

std::optional<qint32> GoToPage::pageOfAnswer(const QString& answer, qint32 pageCount)
{
    bool isNumber = false;
    // Read wide, so that a long run of digits still means "the last page".
    const qlonglong asked = answer.trimmed().toLongLong(&isNumber);
    // Text such as "12a" or "  " is not a number. A pageCount below 1 returns nothing here, so
    // std::clamp never gets an upper bound below its lower one.
    if (!isNumber || pageCount < 1)
        return std::nullopt;
    // With 300 pages, "0" and "-5" give 1, and " 42 " gives 42.
    return qint32(std::clamp<qlonglong>(asked, 1, pageCount));
}

void GoToPage::run(Command command)
{
    if (command != Command::GoToPage || !m_book.BookIsOpen || m_pages.PageCount < 1 || m_session.longWorkRunning())
        return;
    const qint32 pageCount = m_pages.PageCount;
    const QString answer = m_input.ask(QStringLiteral("Go to which page (1 to %1)?").arg(pageCount),
                                       QStringLiteral("Go to Page"), QString::number(m_pages.CurrentPage));
    if (answer.isEmpty())
        return;
    const std::optional<qint32> page = pageOfAnswer(answer, pageCount);
    if (!page) {
        m_messages.show(QStringLiteral("'%1' is not a page number.").arg(answer.trimmed()), MessageButtons::Ok,
                        ProgramName, HelpContext::Reading);
        return;
    }
    m_display.showSpreadOf(*page);
}

} // namespace quillon
