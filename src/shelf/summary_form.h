#pragma once
// The summary of a shelf entry: title, author, font and notes from its
// preference file, shown over the bookshelf until it is closed.
#include "library/preference_file.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quillon {

class SummaryForm : public QWidget {
    Q_OBJECT

public:
    explicit SummaryForm(QWidget* parent);

    // Shows the summary and waits until it is closed; nothing else takes
    // input meanwhile. Enter and Escape close it, as the Close button does.
    void showSummary(const PreferenceSummary& summary, QWidget* owner);

    QLabel* titleText() const { return m_title; }
    QLabel* authorText() const { return m_author; }
    QPlainTextEdit* noteText() const { return m_notes; }
    QPushButton* closeButton() const { return m_close; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_author;
    QLabel* m_font;
    QPlainTextEdit* m_notes;
    QPushButton* m_close;
};

} // namespace quillon
