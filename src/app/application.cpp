#include "application.h"

#include "engine/book_reader.h"

namespace quillon {

QuillonApp::QuillonApp()
    : m_window(m_pages, m_book, m_events)
    , m_display(m_pages, m_book, m_window, m_events)
    , m_pagination(m_pages, m_book, m_font, m_window, m_display, m_events, m_hooks)
    , m_loader(m_book, m_pagination, m_hooks)
{
    m_pagination.setReopen([this](const QString& path, qint16 fileType, bool changeFonts) {
        return m_loader.LoadBookWithPreferences(path, fileType, changeFonts);
    });
    connectHooks();
    m_window.attachEngine(&m_display, &m_pagination);
    m_window.setDisplayFont(m_font.font());
}

QuillonApp::~QuillonApp()
{
    // The window outlives the engine units it forwards to.
    m_window.attachEngine(nullptr, nullptr);
}

void QuillonApp::connectHooks()
{
    m_hooks.showBookCaption = [this] { m_window.setBookCaption(m_book.CurrentBookPath); };
}

bool QuillonApp::openBook(const QString& path)
{
    if (m_pages.LoadRunning)
        return false;
    qint16 fileType = FileTypeCode::Other;
    GetFileType(path, fileType);
    if (fileType != FileTypeCode::Text)
        return false;

    m_book.CurrentBookPath = path;
    m_book.CurrentFileType = fileType;
    m_book.BookIsListed = false;
    m_pages.BookmarkPosition = 0;
    m_window.setBusyCursor(true);
    m_window.updateProcessLabel(QStringLiteral("Opening Book"));

    const bool loaded = m_loader.LoadBookWithPreferences(path, fileType, true);
    m_book.BookIsOpen = loaded;
    m_window.setBookCaption(loaded ? path : QString());

    m_window.updateProcessLabel(QString());
    m_window.setBusyCursor(false);
    return loaded;
}

} // namespace quillon
