#include "application.h"

#include <QApplication>

#include <utility>

namespace quillon {

QuillonApp::QuillonApp(const Platform& platform, const QString& defaultProgramDirectory)
    : m_session(platform, defaultProgramDirectory)
    , m_window(m_session)
    , m_bookListForm(m_session.bookshelf(), &m_window)
    , m_moveCopyForm(&m_window)
    , m_indexForm(m_session, &m_window)
    , m_helpKey([this](int context) { m_session.showHelpTopic(context); })
    , m_fullScreenForm(m_session)
    , m_findForm(m_session, &m_window)
    , m_bookmarkForm(m_session, &m_window)
    , m_contentsForm(m_session, &m_window)
    , m_readingStyleForm(m_session, &m_window)
{
    qApp->installEventFilter(&m_helpKey);
    useDialogs(nullptr, nullptr);
    QObject::connect(&m_window, &BookMain::commandTriggered, &m_window,
                     [this](Command command) { runCommand(command); });
    QObject::connect(&m_fullScreenForm, &FullScreenForm::quitAsked, &m_window, [this] { EndProgram(); });
    m_handedBookRetry.setSingleShot(true);
    m_handedBookRetry.setInterval(100);
    QObject::connect(&m_handedBookRetry, &QTimer::timeout, &m_window, [this] { openHandedBookWhenFree(); });
}

void QuillonApp::useDialogs(BookshelfDialog* shelfDialog, MoveCopyDialog* moveCopyDialog)
{
    m_session.useDialogs(shelfDialog ? shelfDialog : &m_bookListForm,
                         moveCopyDialog ? moveCopyDialog : &m_moveCopyForm);
}

void QuillonApp::start()
{
    m_session.start();
    m_window.showMaximized();
}

void QuillonApp::runCommand(Command command)
{
    // The session runs every command that needs no window of its own.
    if (m_session.runCommand(command))
        return;
    switch (command) {
    case Command::Exit:
        EndProgram();
        break;
    case Command::Index:
        // The index dialog comes up under the book's caption, at its normal
        // size, in the middle of the screen.
        m_indexForm.showIndex();
        break;
    case Command::FullScreen:
        // Full-screen reading covers the screen that holds the main window.
        if (!m_state.pages().FullScreenMode)
            m_fullScreenForm.coverScreen(m_window.screen());
        m_session.ToggleFullScreen();
        break;
    default:
        break;
    }
}

void QuillonApp::takeHandedBook(const QString& path)
{
    bringToFront();
    if (path.isEmpty())
        return;
    m_handedBook = path;
    openHandedBookWhenFree();
}

void QuillonApp::bringToFront()
{
    // The window that reads, or the dialog the reader has to answer first.
    QWidget* window = m_state.pages().FullScreenMode ? static_cast<QWidget*>(&m_fullScreenForm) : &m_window;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (QWidget* modal = QApplication::activeModalWidget())
        window = modal;
    window->raise();
    window->activateWindow();
}

void QuillonApp::openHandedBookWhenFree()
{
    if (m_handedBook.isEmpty())
        return;
    // A dialog's event loop or a load's pumped events may be what runs this:
    // the book waits until the program is back where Open is at hand.
    if (QApplication::activeModalWidget() || !m_state.commands().isReacting(Command::Open)) {
        m_handedBookRetry.start();
        return;
    }
    openBook(std::exchange(m_handedBook, QString()));
}

bool QuillonApp::EndProgram()
{
    m_window.close();
    return false;
}

} // namespace quillon
