#pragma once
// BookmarkForm, the "Bookmarks" dialog. It shows the bookmarks of the open
// book and the state of the session's BookmarkList, and forwards its
// controls to it: the name list, the notes field and the Add (or Move),
// Go, Rename, Delete and Exit buttons. It leaves the main window usable and
// hides itself when it stops being the active window, except while a
// question or input box of its own is up. Escape and the window manager's
// close do what Exit does.
#include "session/session_observer.h"

#include <QDialog>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace quillon {

class BookmarkList;
class ReaderSession;

class BookmarkForm : public QDialog, public SessionObserver {
    Q_OBJECT

public:
    // How long the dialog waits, after a question or input box of its own,
    // to be the active window again before a loss of activation counts.
    static constexpr int RegainActivationMs = 1000;

    BookmarkForm(ReaderSession& session, QWidget* mainWindow);
    ~BookmarkForm() override;

    void sessionChanged(Changes changes) override;

    QListWidget* nameList() const { return m_nameList; }
    QPlainTextEdit* bookmarkText() const { return m_bookmarkText; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* goButton() const { return m_goButton; }
    QPushButton* renButton() const { return m_renButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* exitButton() const { return m_exitButton; }

public slots:
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void connectControls();
    // Runs an action that may put up a question or input box, during
    // which the loss of activation does not hide the dialog.
    void ask(void (BookmarkList::*action)());
    void hideIfInactive();
    bool notesKey(QKeyEvent* event);
    void showState();
    void showNames();

    ReaderSession& m_session;
    BookmarkList& m_bookmarks;
    QWidget* m_mainWindow;
    QListWidget* m_nameList = nullptr;
    QPlainTextEdit* m_bookmarkText = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_goButton = nullptr;
    QPushButton* m_renButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_exitButton = nullptr;
    int m_asking = 0;          // questions of its own up now
    bool m_regaining = false;  // after a question, waiting to be active again
    bool m_showingState = false;
};

} // namespace quillon
