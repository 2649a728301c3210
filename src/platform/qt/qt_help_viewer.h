#pragma once
// QtHelpViewer: the program's help window, a non-modal window with a
// QTextBrowser that shows the HTML help file it is given, from the top or
// at a topic's "context-N" anchor. It reloads the file when the file changes,
// and shows the program's built-in copy when there is no file.
#include "platform/help_viewer.h"

#include <QDateTime>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace quillon {

class QtHelpViewer final : public QWidget, public HelpViewer {
    Q_OBJECT

public:
    explicit QtHelpViewer(QWidget* parent = nullptr);

    void showContents(const QString& helpFile) override;
    void showContext(const QString& helpFile, int context) override;

    QTextBrowser* browser() const;

private:
    void load(const QString& helpFile);
    void loadBuiltIn(const QString& helpFile);
    void present();

    QTextBrowser* m_browser;
    QUrl m_loadedUrl;
    QDateTime m_loadedModified;
};

} // namespace quillon
