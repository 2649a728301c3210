#include "reader_session.h"

#include "engine/book_reader.h"
#include "session/font_and_help.h"
#include "library/directory_setup.h"
#include "library/preference_file.h"
#include "library/settings.h"
#include "platform/help_contexts.h"

#include <QTimer>

#include <utility>

namespace quillon {

ReaderSession::ReaderSession(const Platform& platform, const QString& defaultProgramDirectory)
    : m_platform(platform)
    , m_defaultProgramDirectory(defaultProgramDirectory)
    , m_view(m_book, m_pages, m_platform.eventPump)
    , m_context{m_directories, m_platform.fileSystem, m_shelf, m_book, m_pages, m_font, m_bookmarks}
    , m_pageDisplay(m_pages, m_book, m_view, m_platform.eventPump)
    , m_pagination(m_pages, m_font, m_view, m_pageDisplay, m_platform.eventPump, m_platform.fileSystem)
    , m_bookshelf(m_context, m_index, m_platform.messageBox, m_platform.openFileDialog,
                  [this](ShelfChange change) { shelfChanged(change); })
    , m_markupConverter(m_platform.fileSystem, m_platform.messageBox, m_platform.eventPump,
                        [this](const QString& caption) { showConversionProgress(caption); })
    , m_bookIndex(m_index, m_context, m_view, m_pageDisplay, m_platform.messageBox, m_platform.inputBox,
                  m_platform.eventPump, *this)
    , m_opener(m_context, m_view, m_bookshelf, m_markupConverter, m_bookIndex, m_platform.messageBox,
               m_platform.settingsStore, *this)
    , m_fullScreen(m_pages, m_book, m_view, m_pageDisplay, *this)
    , m_search(m_pages, m_pageDisplay, m_view, m_platform.eventPump, m_platform.messageBox)
    , m_bookmarkList(m_bookmarks, m_pages, m_pagination, m_pageDisplay, m_view, m_platform.messageBox,
                     m_platform.inputBox)
    , m_contents(m_pages, m_book, m_pageDisplay, m_view)
{
}

void ReaderSession::start()
{
    m_names.HelpFileName = HelpFileName;
    SetProgramTitle(m_names, m_bookmarks);
    m_view.notify(Change::Caption);
    m_directories = DirectorySetup(m_platform.settingsStore, m_platform.fileSystem, m_defaultProgramDirectory);
    SetUpPreferences(m_platform.settingsStore, m_font);
    m_view.notify(Change::Font);
    m_readingStyle.load();
    m_view.EnableButtons();
}

void ReaderSession::useDialogs(BookshelfDialog* shelfDialog, MoveCopyDialog* moveCopyDialog)
{
    m_opener.useDialogs(shelfDialog, moveCopyDialog);
}

bool ReaderSession::runCommand(Command command)
{
    switch (command) {
    case Command::Open:
        openBookCommand();
        return true;
    case Command::Close:
        closeBook(CloseQuestion::Ask);
        return true;
    case Command::Add:
        addToShelf();
        return true;
    case Command::Font:
        ChangeUserFont();
        return true;
    case Command::About:
        ShowAbout();
        return true;
    case Command::Help:
        ShowHelp();
        return true;
    case Command::Search:
        m_search.showDialog();
        return true;
    case Command::Bookmarks:
        m_bookmarkList.showDialog();
        return true;
    case Command::Exit:
    case Command::Index:
    case Command::FullScreen:
        return false;
    default:
        break;
    }
    for (CommandUnit* unit : m_commandUnits) {
        if (unit->runs(command)) {
            unit->run(command);
            return true;
        }
    }
    return false;
}

void ReaderSession::openBookCommand()
{
    m_opener.OpenBookCommand();
}

bool ReaderSession::openBook(const QString& path)
{
    return m_opener.openFromCommandLine(path);
}

void ReaderSession::setDisplayFont(const DisplayFont& font)
{
    m_font = font;
    m_view.notify(Change::Font);
}

QString ReaderSession::bookCaption() const
{
    if (m_book.BookIsListed && m_book.CurrentShelfIndex >= 0 && m_book.CurrentShelfIndex < ShelfTableRows) {
        const QString title = m_shelf.ShelfTable[m_book.CurrentShelfIndex].Title.trimmed();
        if (!title.isEmpty())
            return title;
    }
    return m_book.CurrentBookPath;
}

void ReaderSession::showBookCaption()
{
    m_view.setBookCaption(captionTitle(bookCaption(), m_book.CurrentBookPath));
}

void ReaderSession::ChangeUserFont()
{
    if (longWorkRunning())
        return;
    const FontChoice current{m_font.name, m_font.size};
    const FontChoice chosen = m_platform.fontDialog.choose(current);
    if (!fontChoiceChanges(current, chosen))
        return;
    DisplayFont font = m_font;
    font.name = chosen.name;
    font.size = double(float(chosen.size));
    setDisplayFont(font);
    if (m_book.BookIsOpen) {
        m_view.setBusy(true);
        repaginateKeepingPlace();
    } else {
        SavePreferences(m_platform.settingsStore, m_platform.messageBox, m_font);
    }
}

void ReaderSession::ShowHelp()
{
    m_platform.helpViewer.showContents(m_directories.HelpFilePath);
}

void ReaderSession::showHelpTopic(int context)
{
    if (context == HelpContext::Contents)
        ShowHelp();
    else
        m_platform.helpViewer.showContext(m_directories.HelpFilePath, context);
}

void ReaderSession::ShowAbout()
{
    m_platform.messageBox.show(aboutText(m_names.ProductTitle), MessageButtons::Ok, ProgramName,
                               HelpContext::About);
}

QString ReaderSession::windowCaption() const
{
    const QString& book = m_view.display().status.bookCaption;
    return book.isEmpty() ? m_names.ProductTitle : m_names.ProductTitle + QStringLiteral(" - ") + book;
}

QString ReaderSession::indexCaption() const
{
    return indexDialogCaption(windowCaption());
}

bool ReaderSession::LoadBookWithPreferences(const QString& path, qint16 fileType, ChangeFonts fonts)
{
    if (fileType != FileTypeCode::Text) {
        m_book.BookIsOpen = false;
        return false;
    }
    if (m_book.BookIsListed) {
        GetBookPreferences(fonts, m_context);
        if (fonts == ChangeFonts::Yes)
            m_view.notify(Change::Font);
    }

    // Pages kept from earlier paginations serve re-paginations of the book
    // that stays open, never a book being opened.
    if (fonts == ChangeFonts::Yes)
        m_pagination.forgetKeptPages();
    qint32 numberOfPages = 0;
    const bool loaded = m_pagination.LoadBook(path, fileType, numberOfPages);
    // The pages were cut for the page size the window had as the load
    // began. Whether the size changed since is looked at once the load is
    // over: the window's report that the size settled may have come while
    // the load ran, while the book did not count as open yet, or not yet.
    if (loaded)
        m_waiting = std::max(m_waiting, Waiting::SizeChange);
    runWaitingWork();
    m_view.notify(Change::Pages);
    if (!loaded) {
        m_book.BookIsOpen = false;
        // What a book that did not open brought from its file is dropped;
        // the next book's file would otherwise receive it.
        if (fonts == ChangeFonts::Yes) {
            m_bookmarkList.bookClosed();
            m_book.IndexWords.clear();
        }
        return false;
    }
    m_book.BookIsOpen = true;
    // The words of the index find their pages once the index does; until
    // then the index list loaded from the file stands for them.
    m_book.IndexWords.clear();
    m_bookmarkList.placeBookmarks();
    tellUnits(fonts == ChangeFonts::Yes ? &BookLifecycle::bookOpened : &BookLifecycle::bookPaginated);
    return true;
}

void ReaderSession::runWaitingWork()
{
    if (longWorkRunning())
        return;
    const Waiting waiting = std::exchange(m_waiting, Waiting::Nothing);
    if (waiting == Waiting::Nothing)
        return;
    // Runs from the event loop, once the caller of this load has finished.
    QTimer::singleShot(0, &m_deferredWork, [this, waiting] {
        if (waiting == Waiting::FullScreenSwitch)
            ToggleFullScreen();
        else if (waiting == Waiting::KeepingPlace)
            repaginateKeepingPlace();
        else if (waiting == Waiting::Reload && m_book.BookIsOpen)
            ReloadPageArray();
        else if (waiting == Waiting::SizeChange)
            fitMainPagesToWindow();
    });
}

void ReaderSession::fitMainPagesToWindow()
{
    if (!m_book.BookIsOpen || m_pages.FullScreenMode)
        return;
    // Pages made for the size the window has now, on display, are left as
    // they are.
    const bool madeForSize = m_view.pageSize(ReadingWindow::Main) == m_pages.PaginatedPageSize;
    const bool shown = m_pages.PageCount == 0 || !m_view.display().surface(ReadingWindow::Main).left.isEmpty();
    if (madeForSize && shown)
        return;
    pageSizeSettled();
}

void ReaderSession::ReloadPageArray()
{
    if (longWorkRunning()) {
        // Carried out once, after the running load.
        m_waiting = std::max(m_waiting, Waiting::Reload);
        return;
    }
    // A pagination that fails leaves the pages as they were: the new ones
    // are put in place only on success.
    if (m_pages.FullScreenMode) {
        const bool paginated = paginateAgain();
        if (paginated && m_book.BookIsListed)
            m_bookIndex.findPagesAgain();
        if (paginated)
            m_view.UpdateProcessLabel(QStringLiteral("Formatting pages"));
        m_view.setBusy(false);
        m_view.UpdateProcessLabel(QString());
        if (!paginated)
            tellWhyPagesStay();
        return;
    }
    // From here the re-pagination counts as running, so the toolbar stays
    // still and nothing starts another one while the book is reopened.
    m_pages.LoadRunning = true;
    m_view.DisableButtons();
    m_view.clearPages(ReadingWindow::Main);
    m_view.clearPages(ReadingWindow::FullScreen);
    m_view.setSliderVisible(false);
    m_view.setTurnPageVisible(0, false);
    m_view.setTurnPageVisible(1, false);
    m_view.setPageLabel(QString());

    m_view.UpdateProcessLabel(QStringLiteral("Opening Book"));
    m_pagination.CleanUpModGUI(LoadStage::Before);
    m_view.DisableButtons();
    if (!paginateAgain()) {
        // The book stays open on the pages it had, at the reader's place.
        qint32 page = m_pages.CurrentPage;
        m_pageDisplay.DisplayPages(page);
        m_view.EnableButtons();
        m_view.setBusy(false);
        m_view.UpdateProcessLabel(QString());
        tellWhyPagesStay();
        return;
    }
    showBookCaption();

    m_view.UpdateProcessLabel(QStringLiteral("Formatting pages"));
    if (m_book.BookIsListed) {
        m_book.IndexIsLoaded = true;
        m_view.UpdateProcessLabel(QStringLiteral("Loading index"));
        // The words held now, those added since the file was written too.
        m_bookIndex.findPagesAgain();
        if (m_pages.PageCount > 2)
            m_view.SetButtonState(Command::Index, true);
    } else {
        m_book.IndexIsLoaded = false;
    }
    m_view.EnableButtons();
    m_view.setBusy(false);
    m_view.UpdateProcessLabel(QString());
}

bool ReaderSession::paginateAgain()
{
    // Reopening the book reads its reading position from its preference
    // file for the new pages; the pages that stay keep the one they had.
    const qint32 position = m_pages.BookmarkPosition;
    if (LoadBookWithPreferences(m_book.CurrentBookPath, m_book.CurrentFileType, ChangeFonts::No))
        return true;
    m_pages.PageCount = qint16(m_pages.PageArray.size());
    m_pages.takeGeometryOfPages();
    m_pages.BookmarkPosition = position;
    m_pages.LoadRunning = false;
    runWaitingWork();
    m_book.BookIsOpen = true;
    m_book.IndexWords.clear();
    m_view.notify(Change::Pages);
    return false;
}

void ReaderSession::tellWhyPagesStay()
{
    const QString& path = m_book.CurrentBookPath;
    // A pipe or a device put in the book's place is refused without being
    // read, and named for what it is.
    const QString why = m_pagination.lastFailure() == LoadFailure::TooManyPages
        ? QStringLiteral("At this size and font the book would have more than %1 pages.").arg(MaxPageCount)
        : m_platform.fileSystem.kind(path) == FileSystem::Kind::Other
        ? notAnOrdinaryFileMessage(path)
        : QStringLiteral("The book file %1 could not be read again.").arg(path);
    m_platform.messageBox.show(why + QLatin1Char('\r') + QStringLiteral("Its pages stay as they were."),
                               MessageButtons::Ok, ProgramName, HelpContext::OpeningBooks);
}

void ReaderSession::tellWhyBookDidNotOpen(const QString& path)
{
    // The progress of the load is not left on the page label.
    m_view.setPageLabel(QString());
    m_view.setPageLabelVisible(false);
    const QString why = m_pagination.lastFailure() == LoadFailure::TooManyPages
        ? QStringLiteral("The book '") + GetShortName(path)
            + QStringLiteral("' would have more than %1 pages at this size and font.").arg(MaxPageCount)
        : m_platform.fileSystem.kind(path) == FileSystem::Kind::Other
        ? notAnOrdinaryFileMessage(path)
        : QStringLiteral("The book '") + GetShortName(path) + QStringLiteral("' could not be read.");
    m_platform.messageBox.show(why, MessageButtons::Ok, ProgramName, HelpContext::OpeningBooks);
}

void ReaderSession::repaginateKeepingPlace()
{
    if (longWorkRunning()) {
        // Carried out once, after the running load, with the values then.
        m_waiting = std::max(m_waiting, Waiting::KeepingPlace);
        return;
    }
    if (!m_book.BookIsOpen)
        return;
    repaginateShowing(readingPlace());
}

qint64 ReaderSession::readingPlace() const
{
    // Counted in book text: the decorations differ between paginations.
    const qint32 left = m_pages.CurrentPage;
    const qint64 spreadStart = m_pagination.bookOffsetOfPage(left);
    // Until the reader turns a page, the place a re-pagination was asked to
    // show stays the place: a second re-pagination (a window shown again
    // and then maximised) does not drift to the start of an earlier spread.
    if (m_carriedPlace >= spreadStart && m_carriedPlace < m_pagination.bookOffsetOfPage(left + 2))
        return m_carriedPlace;
    return spreadStart;
}

void ReaderSession::repaginateShowing(qint64 bookOffset)
{
    m_carriedPlace = bookOffset;
    ReloadPageArray();
    if (m_pages.PageCount > 0) {
        qint32 page = std::max<qint32>(1, m_pagination.findPageOfBookOffset(bookOffset));
        m_pageDisplay.DisplayPages(page);
    }
}

void ReaderSession::ToggleFullScreen()
{
    if (longWorkRunning()) {
        // A switch re-paginates for the window that reads then, so it
        // stands for any re-pagination waiting with it.
        m_waiting = Waiting::FullScreenSwitch;
        return;
    }
    m_fullScreen.switchReadingWindow();
}

void ReaderSession::pageSizeChanging()
{
    if (!m_book.BookIsOpen || longWorkRunning())
        return;
    m_view.clearPages(ReadingWindow::Main);
    m_view.setPageLabel(QString());
    m_view.setTurnPageVisible(0, false);
    m_view.setTurnPageVisible(1, false);
}

void ReaderSession::pageSizeSettled()
{
    if (longWorkRunning()) {
        // Taken up once the work is over, for the size the window has then
        // (a book being opened is open by that time).
        m_waiting = std::max(m_waiting, Waiting::SizeChange);
        return;
    }
    // The main window's pages are made again when it reads again.
    if (!m_book.BookIsOpen || m_pages.FullScreenMode)
        return;
    if (m_view.pageSize(ReadingWindow::Main) == m_pages.PaginatedPageSize) {
        // Back at the size the book was paginated for: show the spread again.
        m_pageDisplay.showSpreadOf(m_pages.CurrentPage);
        return;
    }
    m_view.setBusy(true);
    repaginateKeepingPlace();
}

bool ReaderSession::mainPagesAtHand() const
{
    if (!m_book.BookIsOpen || m_pages.FullScreenMode || longWorkRunning())
        return false;
    return m_view.pageSize(ReadingWindow::Main) == m_pages.PaginatedPageSize
        || m_pagination.hasKeptPages(m_book.CurrentBookPath);
}

void ReaderSession::clearReadingDisplay()
{
    m_view.clearPages(ReadingWindow::Main);
    m_view.setPageLabelVisible(false);
    m_view.setGotoLabelsVisible(false);
    m_view.setSliderVisible(false);
    m_view.setTurnPageVisible(0, false);
    m_view.setTurnPageVisible(1, false);
    m_view.setBookCaption(QString());
}

bool ReaderSession::CloseCurrentBook(CloseQuestion question)
{
    if (question == CloseQuestion::Ask
        && m_platform.messageBox.show(QStringLiteral("Close the current book?"), MessageButtons::YesNo,
                                      ProgramName, HelpContext::OpeningBooks)
            != MessageAnswer::Yes)
        return false;
    clearReadingDisplay();
    if (m_book.BookIsListed) {
        if (m_book.ReadingPositionCleared)
            m_pages.BookmarkPosition = 0;
        else
            m_fullScreen.RememberReadingPosition();
        // The book is closed all the same; the reader learns what was lost.
        QString error;
        if (!WriteBookPreferenceFile(FromSummary::No, m_book.CurrentShelfIndex, m_context, {}, m_index.IndexList,
                                     &error))
            m_platform.messageBox.show(QStringLiteral("The reading place, index words and bookmarks of '")
                                           + bookCaption() + QStringLiteral("' could not be saved.")
                                           + QLatin1Char('\r') + error,
                                       MessageButtons::Ok, ProgramName, HelpContext::OpeningBooks);
    }
    m_pages.PageCount = 0;
    m_pages.CurrentPage = 0;
    for (Command command :
         {Command::Close, Command::Add, Command::Search, Command::Bookmarks, Command::Index, Command::FullScreen})
        m_view.SetButtonState(command, false);
    m_book.BookIsOpen = false;
    m_book.ReadingPositionCleared = false;
    m_preferenceHold.reset();
    tellUnits(&BookLifecycle::bookClosed);
    m_carriedPlace = -1;
    m_book.IndexWords.clear();
    m_view.notify(Change::Book | Change::Pages);
    return true;
}

bool ReaderSession::closeBook(CloseQuestion question)
{
    if (!m_book.BookIsOpen || longWorkRunning())
        return false;
    if (!CloseCurrentBook(question))
        return false;
    m_view.EnableButtons();
    return true;
}

AddToShelfResult ReaderSession::addToShelf()
{
    if (!m_book.BookIsOpen || m_book.BookIsListed || longWorkRunning())
        return AddToShelfResult::Cancelled;
    AddToShelfSteps steps;
    steps.RememberReadingPosition = [this] { m_fullScreen.RememberReadingPosition(); };
    steps.showListedBook = [this](const QString& title) { showListedBook(title); };
    const AddToShelfResult result = AddItToTheList(m_context, m_platform.inputBox, m_platform.messageBox, steps);
    if (result == AddToShelfResult::Added)
        holdListedBookFile();
    return result;
}

void ReaderSession::holdListedBookFile()
{
    const QString path = PreferenceFilePath(m_directories, m_book.ListedPreferenceFile);
    m_preferenceHold = path.isEmpty() ? nullptr : m_platform.fileSystem.hold(path);
}

void ReaderSession::showListedBook(const QString& title)
{
    m_view.SetButtonState(Command::Close, true);
    m_view.SetButtonState(Command::Add, false);
    for (Command command : {Command::Search, Command::Bookmarks, Command::Index})
        m_view.SetButtonState(command, true);
    m_view.setBookCaption(title);
    m_view.notify(Change::Book | Change::Shelf);
    m_view.EnableButtons();
}

void ReaderSession::shelfChanged(ShelfChange change)
{
    Changes changes;
    if (change.rows)
        changes |= Change::Shelf;
    if (change.bookListing)
        changes |= Change::Book;
    m_view.notify(changes);
}

void ReaderSession::tellUnits(void (BookLifecycle::*event)())
{
    for (BookLifecycle* unit : m_units)
        (unit->*event)();
}

void ReaderSession::showConversionProgress(const QString& caption)
{
    if (!m_view.display().surface(ReadingWindow::Main).navigation.pageLabelVisible)
        m_view.setPageLabelVisible(true);
    m_view.setPageLabel(caption);
}

bool ReaderSession::mayEndProgram()
{
    return prepareToEnd(m_platform.messageBox, m_platform.settingsStore, m_book, m_pages, m_font,
                        [this] { closeBook(CloseQuestion::DontAsk); });
}

} // namespace quillon
