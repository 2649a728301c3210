#include "application.h"

#include "toolbar.h"

#include "engine/book_reader.h"
#include "library/directory_setup.h"
#include "library/settings.h"

namespace quillon {

QuillonApp::QuillonApp(const Platform& platform, const QString& defaultProgramDirectory)
    : m_platform(platform)
    , m_defaultProgramDirectory(defaultProgramDirectory)
    , m_window(m_pages, m_book, m_platform.eventPump)
    , m_display(m_pages, m_book, m_window, m_platform.eventPump)
    , m_pagination(m_pages, m_book, m_font, m_window, m_display, m_platform.eventPump, m_hooks)
    , m_loader(m_book, m_pagination, m_hooks)
{
    m_pagination.setReopen([this](const QString& path, qint16 fileType, bool changeFonts) {
        return m_loader.LoadBookWithPreferences(path, fileType, changeFonts);
    });
    connectHooks();
    m_window.attachEngine(&m_display, &m_pagination);
    m_window.setCommandHandler([this](int element) { runCommand(element); });
    m_window.setCloseQuestion([this] { return mayEndProgram(); });
    m_window.setDisplayFont(m_font.font());
}

QuillonApp::~QuillonApp()
{
    // The window outlives the engine units it forwards to.
    m_window.attachEngine(nullptr, nullptr);
    m_window.setCommandHandler(nullptr);
    m_window.setCloseQuestion(nullptr);
}

void QuillonApp::connectHooks()
{
    m_hooks.showBookCaption = [this] { m_window.setBookCaption(m_book.CurrentBookPath); };
    m_hooks.setButtonState = [this](int element, bool enable) { m_window.SetButtonState(element, enable); };
}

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
    if (m_pages.LoadRunning)
        return false;
    qint16 fileType = FileTypeCode::Other;
    GetFileType(path, fileType);
    if (fileType != FileTypeCode::Text)
        return false;

    m_window.setBusyCursor(true);
    m_window.UpdateProcessLabel(QStringLiteral("Opening Book"));
    if (m_book.BookIsOpen)
        closeCurrentBook(true);
    m_window.DisableButtons();

    m_book.CurrentBookPath = path;
    m_book.CurrentFileType = fileType;
    m_book.BookIsListed = false;
    m_pages.BookmarkPosition = 0;
    const bool loaded = m_loader.LoadBookWithPreferences(path, fileType, true);
    m_book.BookIsOpen = loaded;
    m_window.setBookCaption(loaded ? path : QString());
    if (loaded) {
        // A book from the drive is not on the shelf: it may be added, and
        // it has no index yet.
        m_window.SetButtonState(CloseElement, true);
        m_window.SetButtonState(StringSearchElement, true);
        m_window.SetButtonState(FullScreenElement, true);
        m_window.SetButtonState(AddElement, true);
        m_book.IndexIsLoaded = false;
    }
    m_window.EnableButtons();

    m_window.UpdateProcessLabel(QString());
    m_window.setBusyCursor(false);
    return loaded;
}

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
    // The bookshelf dialog and file intake will offer the book to open.
}

void QuillonApp::closeBookCommand()
{
    closeCurrentBook(false);
}

void QuillonApp::closeCurrentBook(bool dontAsk)
{
    Q_UNUSED(dontAsk);
    // Writing the preference file and emptying the book's state come with
    // the bookshelf.
}

void QuillonApp::addToShelfCommand()
{
    // Putting the open book on the shelf comes with the bookshelf list.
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
    return quillon::EndProgram(m_window);
}

bool QuillonApp::mayEndProgram()
{
    return prepareToEnd(m_platform.messageBox, m_platform.settingsStore, m_book, m_pages, m_font,
                        [this](bool dontAsk) { closeCurrentBook(dontAsk); });
}

} // namespace quillon
