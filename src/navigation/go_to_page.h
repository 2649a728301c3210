#pragma once
// Go to Page: asks the reader for a page number and shows the spread that
// holds it. A number beyond the book is taken as its nearest page, so the
// reader lands on the first or the last spread rather than nowhere.
#include "engine/reader_state.h"
#include "session/command_unit.h"

#include <QString>

#include <optional>

namespace quillon {

class InputBox;
class MessageBox;
class PageDisplay;
class SessionRequests;

class GoToPage final : public CommandUnit {
public:
    GoToPage(const PageState& pages, const BookState& book, PageDisplay& display, InputBox& input,
             MessageBox& messages, SessionRequests& session);

    bool runs(Command command) const override { return command == Command::GoToPage; }
    // Asks for the page while a book is shown and no long work runs.
    void run(Command command) override;

    // The page an answer asks for, brought within 1 .. pageCount; nothing
    // when the answer is not a whole number.
    static std::optional<qint32> pageOfAnswer(const QString& answer, qint32 pageCount);

private:
    const PageState& m_pages;
    const BookState& m_book;
    PageDisplay& m_display;
    InputBox& m_input;
    MessageBox& m_messages;
    SessionRequests& m_session;
};

} // namespace quillon
