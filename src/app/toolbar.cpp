#include "toolbar.h"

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

struct ToolbarEntry {
    int element;
    const char* caption;
    const char* toolHelp;
    const char* picture; // resources/icons/<picture>.png and its @2x twin
};

// Captions and tool help texts are shown exactly as written here, "&Index"
// on the String Search button included.
constexpr ToolbarEntry Entries[] = {
    {OpenElement, "&Open", " View The Reading List ", "open"},
    {CloseElement, "&Close", " Close Current Book ", "close"},
    {AddElement, "&Add", " Add This Book To Your Reading List ", "add"},
    {BookmarksElement, "Mark", " Bookmarks ", "mark"},
    {IndexElement, "&Index", " Show The Index ", "index"},
    {FontElement, "&Font", " Change The Display Font ", "font"},
    {AboutElement, "&About", " Brindle Software Information ", "about"},
    {ExitElement, "&Exit", " Exit Program ", "exit"},
    {FullScreenElement, "", " Full Screen ", "fullscreen"},
    {StringSearchElement, "&Index", " String Search ", "search"},
    {HelpElement, "&Help", " Help ", "help"},
};

const ToolbarEntry* entryOf(int element)
{
    for (const ToolbarEntry& entry : Entries) {
        if (entry.element == element)
            return &entry;
    }
    return nullptr;
}

// Space around the picture and the caption inside a button.
constexpr int PictureTop = 3;
constexpr int CaptionGap = 1;
constexpr int BottomGap = 3;
constexpr int SideGap = 6;
constexpr int MinimumButtonWidth = 56;

} // namespace

bool isToolbarElement(int element)
{
    return entryOf(element) != nullptr;
}

QString buttonCaption(int element)
{
    const ToolbarEntry* entry = entryOf(element);
    return entry ? QString::fromLatin1(entry->caption) : QString();
}

QString toolHelpText(int element)
{
    const ToolbarEntry* entry = entryOf(element);
    return entry ? QString::fromLatin1(entry->toolHelp) : QString();
}

QIcon buttonIcon(int element)
{
    const ToolbarEntry* entry = entryOf(element);
    if (!entry)
        return {};
    initToolbarResources();
    // The 64-pixel twin is for screens of twice the density.
    const QLatin1StringView name(entry->picture);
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

QString indexDialogCaption(const QString& mainCaption)
{
    const qsizetype dash = mainCaption.indexOf(u'-');
    return QStringLiteral("Index for ") + mainCaption.mid(dash + 1).trimmed();
}

QList<ButtonState> enableButtonsSteps(const BookState& book, const PageState& pages)
{
    QList<ButtonState> steps = {
        {OpenElement, true}, {AboutElement, true}, {FontElement, true}, {ExitElement, true}};
    const bool enoughPagesListed = pages.PageCount > 2 && book.BookIsListed;
    if (book.BookIsOpen) {
        steps += {{StringSearchElement, true}, {CloseElement, true}, {FullScreenElement, true}};
        if (!book.IndexIsLoaded)
            steps += {IndexElement, false};
        else if (enoughPagesListed)
            steps += {IndexElement, true};
        steps += {AddElement, !book.BookIsListed};
    } else {
        steps += {{FullScreenElement, false}, {StringSearchElement, false}, {IndexElement, false},
                  {CloseElement, false}, {AddElement, false}};
    }
    steps += {BookmarksElement, enoughPagesListed};
    return steps;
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

ToolbarButton::ToolbarButton(int element, QWidget* parent)
    : QToolButton(parent)
    , m_element(element)
    , m_picture(new ButtonPicture(buttonIcon(element), this))
{
    setObjectName(QStringLiteral("Button%1").arg(element));
    m_picture->setObjectName(QStringLiteral("ButtonPicture%1").arg(element));
    // The caption carries the access key: "&Open" answers Alt+O.
    setText(buttonCaption(element));
    setAutoRaise(true);
    setMouseTracking(true);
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
                         palette(), isEnabled(), text(), QPalette::ButtonText);
}

void ToolbarButton::mouseMoveEvent(QMouseEvent* event)
{
    emit pointedAt(m_element);
    QToolButton::mouseMoveEvent(event);
}

Toolbar::Toolbar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Toolbar"));
    for (int element : ToolbarElements) {
        auto* button = new ToolbarButton(element, this);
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

void Toolbar::SetButtonState(int element, bool enable)
{
    ToolbarButton* button = m_buttons.value(element);
    if (!button)
        return;
    m_intended.insert(element, enable);
    button->picture()->setLook(enable ? QIcon::Normal : QIcon::Disabled);
    button->setEnabled(enable);
    button->picture()->setEnabled(enable);
}

void Toolbar::disableAllButHelp()
{
    for (ToolbarButton* button : std::as_const(m_buttons)) {
        if (button->element() != HelpElement)
            button->setEnabled(false);
    }
}

} // namespace quillon
