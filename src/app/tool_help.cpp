#include "tool_help.h"

#include <algorithm>

namespace quillon {

ToolHelp::ToolHelp(QWidget* parent)
    : QObject(parent)
    , m_label(new QLabel(parent))
{
    m_label->setObjectName(QStringLiteral("ToolHelpLabel"));
    // Drawn like the desktop's own tool tips, so it reads on light and dark
    // themes alike.
    m_label->setAutoFillBackground(true);
    m_label->setBackgroundRole(QPalette::ToolTipBase);
    m_label->setForegroundRole(QPalette::ToolTipText);
    m_label->setFrameShape(QFrame::Box);
    m_label->setFixedHeight(labelHeight());
    m_label->hide();

    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, &ToolHelp::tick);
}

int ToolHelp::labelHeight() const
{
    return m_label->fontMetrics().height() + 2 * m_label->frameWidth() + 2;
}

void ToolHelp::ShowButton(int WhichButton, const QString& text, const QRect& buttonRect)
{
    m_label->setText(text);
    m_label->adjustSize();
    // Kept inside the window, so the text of a button at the right edge of
    // a narrow window is not cut off.
    const int room = m_label->parentWidget()->width() - m_label->width();
    const int left = std::max(0, std::min(buttonRect.left(), room));
    m_label->move(left, buttonRect.bottom() + 1);
    m_label->raise();

    if (!m_running || WhichButton != m_lastButton) {
        m_counter = 0;
        m_hiddenByClick = false;
        m_timer.start();
        tick();
    }
    m_lastButton = WhichButton;
}

void ToolHelp::tick()
{
    m_running = true;
    if (m_counter == ShowTick) {
        if (!m_hiddenByClick)
            m_label->show();
        ++m_counter;
    } else if (m_counter >= HideTick) {
        m_counter = 0;
        m_timer.stop();
        m_label->hide();
        m_running = false;
    } else {
        ++m_counter;
    }
}

void ToolHelp::hideText()
{
    m_label->hide();
    m_hiddenByClick = true;
}

} // namespace quillon
