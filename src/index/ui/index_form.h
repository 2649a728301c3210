#pragma once
// IndexForm: the index of the book being read. It shows the index lines and
// the "Go to:" pages of the selected line, and sends every button, click and
// double click to the session's book index. It is not modal, has no close
// box (a window-manager close acts as Close), and hides when the book it
// shows is closed.
#include "session/session_observer.h"

#include <QDialog>

#include <array>

class QLabel;
class QListWidget;
class QPushButton;

namespace quillon {

class ReaderSession;

class IndexForm : public QDialog, public SessionObserver {
    Q_OBJECT

public:
    // The buttons, in the order of their numbers.
    enum Button { Add, RemoveSelection, RemoveAll, UpdateSelection, UpdateAll, Close, ButtonCount };

    IndexForm(ReaderSession& session, QWidget* mainWindow);
    ~IndexForm() override;

    // Shows the dialog with its caption, restored and centred, without
    // waiting for it.
    void showIndex();

    QListWidget* indexList() const { return m_indexList; }
    QListWidget* pageList() const { return m_pageList; }
    QPushButton* button(Button which) const { return m_buttons.at(which); }

    void sessionChanged(Changes changes) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void connectControls();
    void showIndexState();
    void closeIndex();

    ReaderSession& m_session; // for commands
    const ReaderSession& m_state; // the same session, read only
    QWidget* m_mainWindow;
    QListWidget* m_indexList = nullptr;
    QListWidget* m_pageList = nullptr;
    std::array<QPushButton*, ButtonCount> m_buttons{};
};

} // namespace quillon
