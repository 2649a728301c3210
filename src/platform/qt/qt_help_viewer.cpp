/*
 * Loads the help file into the browser only when its path or modification time differs from the
 * last one loaded, falls back to the built-in copy when no such file exists, then brings the
 * window forward, un-minimised. Contents are shown from the top, a topic by scrolling to the
 * anchor helpAnchor gives for its context.
 */
#include "platform/qt/qt_help_viewer.h"

#include "library/directory_setup.h"

#include <QFileInfo>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace quillon {

QtHelpViewer::QtHelpViewer(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_browser(new QTextBrowser(this))
{
    setWindowTitle(tr("Quillon Help"));
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(640, 520);
}

void QtHelpViewer::showContents(const QString& helpFile)
{
    load(helpFile);
    present();
    // Reset after present(), so a window shown before does not keep its old scroll position.
    m_browser->horizontalScrollBar()->setValue(0);
    m_browser->verticalScrollBar()->setValue(0);
}

void QtHelpViewer::showContext(const QString& helpFile, int context)
{
    load(helpFile);
    present();
    m_browser->scrollToAnchor(helpAnchor(context));
}

QTextBrowser* QtHelpViewer::browser() const
{
    return m_browser;
}

void QtHelpViewer::load(const QString& helpFile)
{
    const QFileInfo info(helpFile);
    if (!info.isFile()) {
        loadBuiltIn(helpFile);
        return;
    }
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    const QDateTime modified = info.lastModified();
    // Same file with the same modification time: nothing is reloaded.
    if (url == m_loadedUrl && modified == m_loadedModified)
        return;
    // The browser skips loading a source it already shows, so a changed
    // file is loaded again explicitly.
    if (m_browser->source().adjusted(QUrl::RemoveFragment) == url)
        m_browser->reload();
    else
        m_browser->setSource(url, QTextDocument::HtmlResource);
    m_loadedUrl = url;
    m_loadedModified = modified;
}

void QtHelpViewer::loadBuiltIn(const QString& helpFile)
{
    // The program folder may be read-only, so that the copy could not be
    // written there: the program shows the copy it carries instead.
    const QUrl builtIn = builtInHelpUrl();
    if (m_loadedUrl == builtIn)
        return;
    if (builtInHelpText().isEmpty()) {
        // Cleared because the browser now holds the message: a later call loads the file again
        // even when it was the last one shown.
        m_loadedUrl.clear();
        m_browser->setPlainText(tr("The help file %1 cannot be found.").arg(helpFile));
        return;
    }
    m_browser->setSource(builtIn, QTextDocument::HtmlResource);
    m_loadedUrl = builtIn;
    // No time is kept for the built-in copy; it is recognised by URL alone.
    m_loadedModified = {};
}

void QtHelpViewer::present()
{
    // Clears only the minimised flag, so a maximised window stays maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

} // namespace quillon
