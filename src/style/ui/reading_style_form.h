#pragma once
// ReadingStyleForm, the "Reading Style" dialog: the page theme, the page
// margin (or the page's own), the line spacing, justification and joined
// paragraphs, filled from the session's style each time it comes up. OK
// hands the style to the session; Cancel, Escape and the window manager's
// close put the dialog away with nothing changed. While it is up the main
// window takes no input.
#include "session/session_observer.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QSpinBox;

namespace quillon {

class ReaderSession;
class ReadingStyleSetting;
struct ReadingStyle;

class ReadingStyleForm : public QDialog, public SessionObserver {
    Q_OBJECT

public:
    ReadingStyleForm(ReaderSession& session, QWidget* mainWindow);
    ~ReadingStyleForm() override;

    void sessionChanged(Changes changes) override;

    QComboBox* themeBox() const { return m_theme; }
    QSpinBox* marginBox() const { return m_margin; }
    QSpinBox* spacingBox() const { return m_spacing; }
    QCheckBox* justifyBox() const { return m_justify; }
    QCheckBox* joinedBox() const { return m_joined; }
    QDialogButtonBox* buttons() const { return m_buttons; }

public slots:
    void accept() override;
    void reject() override;

private:
    void showStyle(const ReadingStyle& style);
    ReadingStyle chosenStyle() const;

    ReaderSession& m_session;
    ReadingStyleSetting& m_setting;
    QWidget* m_mainWindow;
    QComboBox* m_theme = nullptr;
    QSpinBox* m_margin = nullptr;
    QSpinBox* m_spacing = nullptr;
    QCheckBox* m_justify = nullptr;
    QCheckBox* m_joined = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace quillon
