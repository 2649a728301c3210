#pragma once
// ContentsForm, the "Contents" dialog: the chapter headings of the book
// being read, each with its page, from the session's contents
// (BookContents). A double click or Enter on a heading shows its spread;
// Escape and the window manager's close take the dialog down. While it is up
// the main window takes no input.
#include "session/session_observer.h"

#include <QDialog>

class QListWidget;

namespace quillon {

class BookContents;
class ReaderSession;

class ContentsForm : public QDialog, public SessionObserver {
    Q_OBJECT

public:
    ContentsForm(ReaderSession& session, QWidget* mainWindow);
    ~ContentsForm() override;

    void sessionChanged(Changes changes) override;

    QListWidget* contentsList() const { return m_list; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState();
    void showEntries();
    void goToCurrent();

    ReaderSession& m_session;
    BookContents& m_contents;
    QWidget* m_mainWindow;
    QListWidget* m_list = nullptr;
};

} // namespace quillon
