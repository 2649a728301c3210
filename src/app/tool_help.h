#pragma once
// ToolHelp: the short help text under a toolbar button. Pointing at a
// button starts a cycle of six ticks of `ToolTimer`: the text
// (`ToolHelpLabel`) appears at the first tick after the pointing and goes at
// the sixth, even when the mouse stays. Pointing again at the same button
// while a cycle runs does not start it again; pointing at another button
// does.
#include <QLabel>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

namespace quillon {

class ToolHelp : public QObject {
    Q_OBJECT

public:
    static constexpr int TickMs = 200;
    // The tick at which the text appears, and the one at which it goes.
    static constexpr int ShowTick = 1;
    static constexpr int HideTick = 6;

    // The label is made a child of parent, which holds the toolbar.
    explicit ToolHelp(QWidget* parent);

    // The mouse points at element's button, whose rectangle (in parent's
    // coordinates) is buttonRect: shows text under it for one cycle.
    void ShowButton(int WhichButton, const QString& text, const QRect& buttonRect);
    // One tick of ToolTimer.
    void tick();
    // Hides the text for the rest of the cycle (a button was clicked).
    void hideText();

    QLabel* ToolHelpLabel() const { return m_label; }
    QTimer& ToolTimer() { return m_timer; }
    bool cycleRunning() const { return m_running; }
    int lastButton() const { return m_lastButton; }
    // Height of the label, whatever its text: the row kept free for it.
    int labelHeight() const;

private:
    QLabel* m_label;
    QTimer m_timer;
    int m_lastButton = -1;
    int m_counter = 0;
    bool m_running = false;
    bool m_hiddenByClick = false;
};

} // namespace quillon
