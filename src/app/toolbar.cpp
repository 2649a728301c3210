#include "toolbar.h"

#include "platform/qt/help_key.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

// Resources of a static library are registered by hand, from the global
// namespace, before the first use.
static void initToolbarResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace quillon {

namespace {

// Space around the picture and the caption inside a button.
constexpr int PictureTop = 3;
constexpr int CaptionGap = 1;
constexpr int BottomGap = 3;
constexpr int SideGap = 6;
constexpr int MinimumButtonWidth = 56;

} // namespace

int toolbarElement(Command command)
{
    return commandRow(command).element;
}

std::optional<Command> commandOfElement(int element)
{
    for (Command command : ToolbarCommands) {
        if (toolbarElement(command) == element)
            return command;
    }
    return std::nullopt;
}

bool isToolbarElement(int element)
{
    return commandOfElement(element).has_value();
}

QString buttonCaption(int element)
{
    const std::optional<Command> command = commandOfElement(element);
    return command ? commandCaption(*command) : QString();
}

QString toolHelpText(int element)
{
    const std::optional<Command> command = commandOfElement(element);
    return command ? commandToolHelp(*command) : QString();
}

QIcon buttonIcon(int element)
{
    const std::optional<Command> command = commandOfElement(element);
    if (!command)
        return {};
    initToolbarResources();
    // The 64-pixel twin is for screens of twice the density.
    const std::string_view picture = commandRow(*command).picture;
    const QLatin1StringView name(picture.data(), qsizetype(picture.size()));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/%1.png").arg(name), QSize(32, 32));
    icon.addFile(QStringLiteral(":/icons/%1@2x.png").arg(name), QSize(64, 64));
    return icon;
}

QPixmap EnabledPicture(int element, const QSize& size)
{
    return buttonIcon(element).pixmap(size, QIcon::Normal);
}

QPixmap DisabledPicture(int element, const QSize& size)
{
    return buttonIcon(element).pixmap(size, QIcon::Disabled);
}

ButtonPicture::ButtonPicture(const QIcon& icon, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ButtonPicture::setLook(QIcon::Mode look)
{
    if (look == m_look)
        return;
    m_look = look;
    update();
}

QPixmap ButtonPicture::picture() const
{
    return m_icon.pixmap(size(), devicePixelRatioF(), m_look);
}

void ButtonPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture());
}

ToolbarButton::ToolbarButton(Command command, QAction* action, QWidget* parent)
    : QToolButton(parent)
    , m_command(command)
    , m_action(action)
    , m_picture(new ButtonPicture(buttonIcon(toolbarElement(command)), this))
{
    setObjectName(QStringLiteral("Button%1").arg(element()));
    m_picture->setObjectName(QStringLiteral("ButtonPicture%1").arg(element()));
    // The caption is drawn with its access key underlined, but the key
    // itself belongs to the action, so it is not claimed twice.
    setText(commandCaption(command).remove(u'&'));
    setAutoRaise(true);
    setMouseTracking(true);
    // Neither a click nor Tab gives a button the focus: the focus stays
    // with the pages, where Space turns a spread instead of pressing the
    // button. Every command has its access key.
    setFocusPolicy(Qt::NoFocus);
    setHelpContext(this, commandRow(command).helpContext);
    setEnabled(action->isEnabled());
    connect(action, &QAction::changed, this, [this] { setEnabled(m_action->isEnabled()); });
}

bool ToolbarButton::event(QEvent* event)
{
    // The tool help under the button takes the place of a tooltip.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QToolButton::event(event);
}

void ToolbarButton::paintEvent(QPaintEvent*)
{
    // The style draws the button's face; the picture is a child widget of
    // its own, and the caption goes beneath it.
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    const int captionTop = m_picture->geometry().bottom() + 1 + CaptionGap;
    const QRect captionRect(0, captionTop, width(), height() - captionTop);
    painter.drawItemText(captionRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic,
                         palette(), isEnabled(), commandCaption(m_command), QPalette::ButtonText);
}

void ToolbarButton::mouseMoveEvent(QMouseEvent* event)
{
    emit pointedAt(element());
    QToolButton::mouseMoveEvent(event);
}

Toolbar::Toolbar(const QList<QAction*>& actions, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Toolbar"));
    for (Command command : ToolbarCommands) {
        const int element = toolbarElement(command);
        auto* button = new ToolbarButton(command, actions.at(int(command)), this);
        m_buttons.insert(element, button);
        connect(button, &QToolButton::clicked, this, [this, element] { emit buttonClicked(element); });
        connect(button, &ToolbarButton::pointedAt, this, &Toolbar::buttonPointedAt);
    }

    const QSize size = buttonSize();
    int left = 0;
    for (int element : ToolbarElements) {
        ToolbarButton* button = m_buttons.value(element);
        button->setGeometry(left, 0, size.width(), size.height());
        button->picture()->setGeometry((size.width() - PictureSize) / 2, PictureTop, PictureSize,
                                       PictureSize);
        left += size.width();
    }
    setMinimumHeight(size.height());
    setMaximumHeight(size.height());
}

QSize Toolbar::buttonSize() const
{
    const QFontMetrics metrics = fontMetrics();
    int captionWidth = 0;
    for (int element : ToolbarElements) {
        QString caption = buttonCaption(element);
        caption.remove(u'&');
        captionWidth = std::max(captionWidth, metrics.horizontalAdvance(caption));
    }
    const int width = std::max(MinimumButtonWidth, captionWidth + 2 * SideGap);
    const int height = PictureTop + PictureSize + CaptionGap + metrics.height() + BottomGap;
    return {width, height};
}

ButtonPicture* Toolbar::buttonPicture(int element) const
{
    ToolbarButton* button = m_buttons.value(element);
    return button ? button->picture() : nullptr;
}

void Toolbar::showCommandState(const CommandState& state)
{
    for (ToolbarButton* button : std::as_const(m_buttons)) {
        const bool enabled = state.isEnabled(button->command());
        button->picture()->setLook(enabled ? QIcon::Normal : QIcon::Disabled);
        button->picture()->setEnabled(enabled);
    }
}

} // namespace quillon
