/*
 * Builds the reader's top level: the application holds the book, page, font, bookmark, shelf and
 * directory state, and hands references to it to the window, display, pagination, loader,
 * bookshelf and opener it creates. The constructor fills the hook and close-step callbacks, which
 * the engine units call back through, and gives the window its command handler and close question.
 * start then sets the program title, directories and preferences and shows the window. runCommand
 * sends each toolbar element to its command; several commands are still empty.
 */
#include "application.h"

#include "toolbar.h"

#include "page_slider.h"

#include "index/index_loading.h"
#include "library/directory_setup.h"
#include "library/preference_file.h"
#include "library/settings.h"

namespace quillon {

// Each unit takes references to state members and to units built before it, so the order of this
// list matters; m_dialogs is passed to the opener for two parameters.
QuillonApp::QuillonApp(const Platform& platform, const QString& defaultProgramDirectory)
    : m_platform(platform)
    , m_defaultProgramDirectory(defaultProgramDirectory)
    , m_window(m_pages, m_book, m_platform.eventPump)
    , m_display(m_pages, m_book, m_window, m_platform.eventPump)
    , m_pagination(m_pages, m_book, m_font, m_window, m_display, m_platform.eventPump, m_hooks,
                   m_platform.fileSystem)
    , m_loader(m_book, m_pagination, m_hooks)
    , m_context{m_directories, m_platform.fileSystem, m_shelfState, m_book, m_pages, m_font, m_bookmarks}
    , m_bookshelf(m_context, m_index, m_platform.messageBox, m_platform.openFileDialog, m_hooks, m_closeSteps)
    , m_bookListForm(m_bookshelf, &m_window)
    , m_moveCopyForm(&m_window)
    , m_opener(m_context, m_index, m_bookshelf, m_loader, m_window, m_hooks, m_platform.messageBox, m_dialogs,
               m_dialogs)
{
    // Starts with the built-in list and move/copy forms; a later call with real dialogs replaces
    // them.
    useDialogs(nullptr, nullptr);
    // Pagination reopens a book through the loader, which reads its preferences again.
    m_pagination.setReopen([this](const QString& path, qint16 fileType, bool changeFonts) {
        return m_loader.LoadBookWithPreferences(path, fileType, changeFonts);
    });
    connectHooks();
    connectCloseSteps();
    m_window.attachEngine(&m_display, &m_pagination);
    m_window.setCommandHandler([this](int element) { runCommand(element); });
    m_window.setCloseQuestion([this] { return mayEndProgram(); });
    m_window.setDisplayFont(m_font.font());
}

QuillonApp::~QuillonApp()
{
    // The window outlives the engine units it forwards to.
    m_window.attachEngine(nullptr, nullptr);
    // Both callbacks capture this, so they are cleared before the application's members go away.
    m_window.setCommandHandler(nullptr);
    m_window.setCloseQuestion(nullptr);
}

// A null pointer selects the application's own form for that dialog.
void QuillonApp::useDialogs(BookshelfDialog* shelfDialog, MoveCopyDialog* moveCopyDialog)
{
    m_dialogs.shelf = shelfDialog ? shelfDialog : &m_bookListForm;
    m_dialogs.moveCopy = moveCopyDialog ? moveCopyDialog : &m_moveCopyForm;
}

void QuillonApp::connectHooks()
{
    m_hooks.readBookPreferences = [this](bool changeFonts) {
        GetBookPreferences(changeFonts, m_context);
        // The window's display font changes only when the preferences were read with font changes
        // allowed.
        if (changeFonts)
            m_window.setDisplayFont(m_font.font());
    };
    m_hooks.clearIndexLists = [this] { m_index.IndexList.clear(); };
    m_hooks.loadPreviousIndex = [this] { LoadPreviousIndex(m_context, m_index); };
    m_hooks.showBookCaption = [this] { m_window.setBookCaption(bookCaption(m_context)); };
    m_hooks.setButtonState = [this](int element, bool enable) { m_window.SetButtonState(element, enable); };
}

void QuillonApp::connectCloseSteps()
{
    m_closeSteps.clearReadingDisplay = [this] { clearReadingDisplay(); };
    m_closeSteps.rememberReadingPosition = [this] { m_pagination.RememberReadingPosition(); };
}

// Empties the pages and hides the page and goto labels, the slider and both turn-page controls,
// then blanks the caption.
void QuillonApp::clearReadingDisplay()
{
    m_window.clearMainPages();
    m_window.setPageLabelVisible(false);
    m_window.setGotoLabelsVisible(false);
    m_window.setSliderVisible(false);
    m_window.setTurnPageVisible(0, false);
    m_window.setTurnPageVisible(1, false);
    m_window.setBookCaption(QString());
}

// Called once a book is on the shelf: it can be closed but not added again, and search, bookmarks
// and index become usable.
void QuillonApp::showListedBook(const QString& title)
{
    m_window.SetButtonState(CloseElement, true);
    m_window.SetButtonState(AddElement, false);
    for (int element : {StringSearchElement, BookmarksElement, IndexElement})
        m_window.SetButtonState(element, true);
    m_window.setBookCaption(title);
    m_window.EnableButtons();
}

// SetUpPreferences fills m_font before it is handed to the window, and the buttons are set before
// the window is shown.
void QuillonApp::start()
{
    m_names.HelpFileName = HelpFileName;
    SetProgramTitle(m_names, m_bookmarks);
    m_window.setProductTitle(m_names.ProductTitle);
    m_directories = DirectorySetup(m_platform.settingsStore, m_platform.fileSystem,
                                   m_defaultProgramDirectory);
    SetUpPreferences(m_platform.settingsStore, m_font);
    m_window.setDisplayFont(m_font.font());
    m_window.EnableButtons();
    m_window.showMaximized();
}

bool QuillonApp::openBook(const QString& path)
{
    return m_opener.openFromCommandLine(path);
}

// Elements without a case are ignored.
void QuillonApp::runCommand(int element)
{
    switch (element) {
    case OpenElement:
        openBookCommand();
        break;
    case CloseElement:
        closeBookCommand();
        break;
    case AddElement:
        addToShelfCommand();
        break;
    case BookmarksElement:
        bookmarksCommand();
        break;
    case IndexElement:
        indexCommand();
        break;
    case FontElement:
        fontCommand();
        break;
    case AboutElement:
        aboutCommand();
        break;
    case ExitElement:
        EndProgram();
        break;
    case FullScreenElement:
        fullScreenCommand();
        break;
    case StringSearchElement:
        stringSearchCommand();
        break;
    case HelpElement:
        helpCommand();
        break;
    default:
        break;
    }
}

void QuillonApp::openBookCommand()
{
    m_opener.OpenBookCommand();
}

void QuillonApp::closeBookCommand()
{
    closeCurrentBook(false);
}

void QuillonApp::closeCurrentBook(bool dontAsk)
{
    // Does nothing with no book open or while a load runs; the buttons are refreshed only when the
    // bookshelf reports the book closed.
    if (!m_book.BookIsOpen || m_pages.LoadRunning)
        return;
    if (m_bookshelf.CloseCurrentBook(dontAsk, m_book.CurrentShelfIndex))
        m_window.EnableButtons();
}

void QuillonApp::addToShelfCommand()
{
    // Only an open, unlisted book can be added, and not while it is loading.
    if (!m_book.BookIsOpen || m_book.BookIsListed || m_pages.LoadRunning)
        return;
    AddToShelfSteps steps;
    steps.RememberReadingPosition = [this] { m_pagination.RememberReadingPosition(); };
    steps.showListedBook = [this](const QString& title) { showListedBook(title); };
    AddItToTheList(m_context, m_platform.inputBox, m_platform.messageBox, steps);
}

void QuillonApp::bookmarksCommand()
{
    // The bookmark dialog comes with bookmarks.
}

void QuillonApp::indexCommand()
{
    // The index dialog, which comes with the index, is shown with this
    // caption, at its normal size, in the middle of the screen.
    m_indexCaption = indexDialogCaption(m_window.windowTitle());
}

void QuillonApp::fontCommand()
{
    // The font dialog comes with the display font command.
}

void QuillonApp::aboutCommand()
{
    // The about box comes with help and about.
}

void QuillonApp::fullScreenCommand()
{
    // Full-screen reading comes with its own window.
}

void QuillonApp::stringSearchCommand()
{
    // The search dialog comes with text search; it disables the main
    // window while it is shown.
}

void QuillonApp::helpCommand()
{
    // The help window comes with help and about.
}

bool QuillonApp::EndProgram()
{
    // Qualified so the call reaches the namespace function rather than this member.
    return quillon::EndProgram(m_window);
}

bool QuillonApp::mayEndProgram()
{
    // Used as the window's close question; prepareToEnd gets closeCurrentBook as the step that
    // closes an open book, with its dontAsk choice passed through.
    return prepareToEnd(m_platform.messageBox, m_platform.settingsStore, m_book, m_pages, m_font,
                        [this](bool dontAsk) { closeCurrentBook(dontAsk); });
}

} // namespace quillon
