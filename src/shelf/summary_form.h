#pragma once
// SummaryForm, "Notes on this Book": the title, author and notes of a shelf
// entry's preference file, to read and edit, and "Clear Bookmark" to start
// the book over. An edit shows "Save" and turns "OK" into "Cancel"; Save
// writes the entry's file through the bookshelf and closes, and a write
// that fails keeps the dialog and its fields. It waits over the bookshelf
// until it is closed; closing forgets the fields, never the check box.
#include "library/preference_file.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quillon {

class Bookshelf;

class SummaryForm : public QWidget {
    Q_OBJECT

public:
    SummaryForm(Bookshelf& shelf, QWidget* parent);

    // Shows the summary of shelf row row and waits until it is closed;
    // nothing else takes input meanwhile.
    void showSummary(qint16 row, QWidget* owner);

    QLineEdit* titleText() const { return m_title; }
    QLineEdit* authorText() const { return m_author; }
    QPlainTextEdit* noteText() const { return m_notes; }
    QCheckBox* bookmarkCheck() const { return m_clearBookmark; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* saveButton() const { return m_save; }
    bool edited() const { return m_edited; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectControls();
    void markEdited();
    void bookmarkCheckClicked();
    void save();
    void closeWithoutSaving();

    Bookshelf& m_shelf;
    QLineEdit* m_title;
    QLineEdit* m_author;
    QPlainTextEdit* m_notes;
    QCheckBox* m_clearBookmark;
    QPushButton* m_ok;
    QPushButton* m_save;
    qint16 m_row = -1;
    bool m_edited = false;
    bool m_filling = false; // the fields are being filled, not edited
};

} // namespace quillon
