#include "start_stop.h"

#include "library/settings.h"

namespace quillon {

void SetProgramTitle(ProgramNames& names, BookmarkState& bookmarks)
{
    names.SettingsAppName = SettingsAppName;
    names.ProductTitle = ProductName + ProductVersion;
    bookmarks.BookmarkLimit = DefaultBookmarkLimit;
}

bool prepareToEnd(MessageBox& messages, SettingsStore& settings, const BookState& book,
                  PageState& pages, const DisplayFont& font, const CloseBookStep& closeCurrentBook)
{
    if (messages.show(QuitQuestion, MessageButtons::YesNo, MessageTitle, QuitHelpContext)
        != MessageAnswer::Yes)
        return false;
    if (book.BookIsOpen && closeCurrentBook)
        closeCurrentBook();
    QString error;
    if (!SavePreferences(settings, messages, font, &error) && !error.isEmpty())
        // The program ends all the same; the reader learns what was lost.
        messages.show(QStringLiteral("The reading font could not be saved.") + QLatin1Char('\r') + error,
                      MessageButtons::Ok, MessageTitle, HelpContext::Greeting);
    // With the pages gone no spread may be shown any more.
    pages.PageArray.clear();
    pages.PageArray.squeeze();
    pages.PageCount = 0;
    return true;
}

} // namespace quillon
