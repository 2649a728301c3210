#include "application.h"

namespace quillon {

QuillonApp::QuillonApp(const Platform& platform, const QString& defaultProgramDirectory)
    : m_session(platform, defaultProgramDirectory)
    , m_window(m_session)
    , m_bookListForm(m_session.bookshelf(), &m_window)
    , m_moveCopyForm(&m_window)
    , m_findForm(m_session, &m_window)
    , m_bookmarkForm(m_session, &m_window)
{
    useDialogs(nullptr, nullptr);
    QObject::connect(&m_window, &BookMain::commandTriggered, &m_window,
                     [this](Command command) { runCommand(command); });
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
    switch (command) {
    case Command::Open:
        m_session.openBookCommand();
        break;
    case Command::Close:
        m_session.closeBook(CloseQuestion::Ask);
        break;
    case Command::Add:
        m_session.addToShelf();
        break;
    case Command::Exit:
        EndProgram();
        break;
    case Command::Index:
        // The index dialog is shown with this caption, at its normal size,
        // in the middle of the screen.
        m_indexCaption = m_session.indexCaption();
        break;
    case Command::Search:
        m_session.search().showDialog();
        break;
    case Command::Bookmarks:
        m_session.bookmarkList().showDialog();
        break;
    case Command::Font:
    case Command::About:
    case Command::FullScreen:
    case Command::Help:
        // Each has its dialog or window still to come.
        break;
    }
}

bool QuillonApp::EndProgram()
{
    m_window.close();
    return false;
}

} // namespace quillon
