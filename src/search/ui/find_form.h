#pragma once
// FindForm, the "String Search" dialog. It shows the state of the session's
// search (TextSearch) and forwards its controls to it: the search field
// with the strings found so far, the origin options, "Match Case", "Find
// Whole Word Only" and the Find and Cancel buttons. While it is up the main
// window takes no input; Cancel, Escape and the window manager's close all
// cancel.
#include "session/session_observer.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace quillon {

class ReaderSession;
class TextSearch;

class FindForm : public QDialog, public SessionObserver {
    Q_OBJECT

public:
    FindForm(ReaderSession& session, QWidget* mainWindow);
    ~FindForm() override;

    void sessionChanged(Changes changes) override;

    QComboBox* findCombo() const { return m_findCombo; }
    QRadioButton* fromCurrentPage() const { return m_fromCurrentPage; }
    QRadioButton* fromFirstPage() const { return m_fromFirstPage; }
    QCheckBox* matchCase() const { return m_matchCase; }
    QCheckBox* wholeWordOnly() const { return m_wholeWordOnly; }
    QPushButton* findButton() const { return m_findButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

public slots:
    // Escape and the window manager's close button cancel.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void connectControls();
    void showState();
    void showFoundStrings();
    void find();

    ReaderSession& m_session;
    TextSearch& m_search;
    QWidget* m_mainWindow;
    QComboBox* m_findCombo = nullptr;
    QRadioButton* m_fromCurrentPage = nullptr;
    QRadioButton* m_fromFirstPage = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeWordOnly = nullptr;
    QPushButton* m_findButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

} // namespace quillon
