#pragma once
// MoveCopyForm, "Move, copy or leave file?": asks what to do with a book
// file that is not in the books directory.
#include "session/open_book.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace quillon {

class MoveCopyForm : public QWidget, public MoveCopyDialog {
    Q_OBJECT

public:
    explicit MoveCopyForm(QWidget* mainWindow);

    // The option chosen with OK. A window closed another way (its title bar,
    // Escape) moves and copies nothing: the file is left where it is.
    IntakeChoice chooseIntake() override;

    QRadioButton* option(int element) const { return m_options.at(element); }
    QPushButton* okButton() const { return m_ok; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void optionClicked();

    QWidget* m_mainWindow;
    QButtonGroup* m_group;
    std::array<QRadioButton*, 3> m_options{};
    QPushButton* m_ok;
    bool m_confirmed = false; // OK ended the last showing
};

} // namespace quillon
