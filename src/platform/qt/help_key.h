#pragma once
// F1 in any window of the program: the help file at the topic of the help
// context that the focused control (or the nearest of its parents) carries,
// or at its top when none does. Message boxes answer F1 themselves.
#include <QObject>

#include <functional>

class QWidget;

namespace quillon {

// Gives a control the help topic F1 opens while it has the focus.
void setHelpContext(QWidget* control, int context);
// The help context of a control, from it or its parents; 0 when none.
int helpContextOf(const QWidget* control);

// Installed on the application, shows the topic of the focused control when
// F1 is pressed and nothing else took the key.
class HelpKeyFilter : public QObject {
public:
    explicit HelpKeyFilter(std::function<void(int context)> showTopic, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(int)> m_showTopic;
};

} // namespace quillon
