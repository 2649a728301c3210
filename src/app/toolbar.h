#pragma once
// The main window's toolbar: the picture buttons `Button` 0 to 8, 11 and 12
// along its top, each with its caption, its picture (`ButtonPicture`) and its
// tool help text. Each button stands for the action of its command: it
// reacts when the action is enabled, and a click triggers it. Which commands
// are enabled is decided by the reader session; the toolbar only shows it.
#include "session/commands.h"

#include <QIcon>
#include <QList>
#include <QMap>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <optional>

class QAction;

namespace quillon {

// Every element, in the order the buttons stand from left to right: the
// elements of CommandTable's rows.
inline constexpr std::array<int, ButtonCount> ToolbarElements = [] {
    std::array<int, ButtonCount> elements{};
    for (std::size_t i = 0; i < elements.size(); ++i)
        elements[i] = commandRow(ToolbarCommands[i]).element;
    return elements;
}();

// The element number of a command's button (NoElement for none), and the
// command of an element.
int toolbarElement(Command command);
std::optional<Command> commandOfElement(int element);

// True for the element numbers that have a button.
bool isToolbarElement(int element);

// The caption of an element's button ("&Open"; none for Full Screen).
QString buttonCaption(int element);
// The tool help text shown under an element's button, with a blank at
// each end (" View The Reading List ").
QString toolHelpText(int element);
// The picture of an element in all its sizes; its Disabled mode is the
// greyed look.
QIcon buttonIcon(int element);

// The normal and the greyed look of an element's picture, at a size.
QPixmap EnabledPicture(int element, const QSize& size);
QPixmap DisabledPicture(int element, const QSize& size);

// A picture area drawn over the upper part of its button. It draws the
// picture it was last given, stretched to its whole area; the mouse goes
// through it to the button beneath, so pointing at or clicking the picture
// is pointing at or clicking the button.
class ButtonPicture : public QWidget {
    Q_OBJECT

public:
    ButtonPicture(const QIcon& icon, QWidget* parent);

    // Draws the normal (QIcon::Normal) or greyed (QIcon::Disabled) look.
    void setLook(QIcon::Mode look);
    QIcon::Mode look() const { return m_look; }
    // The picture as it is drawn now.
    QPixmap picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_icon;
    QIcon::Mode m_look = QIcon::Normal;
};

// One toolbar button: a flat button with its picture on top and its
// caption (with its access key underlined) beneath. It reacts while its
// command's action is enabled; the action carries the access key.
class ToolbarButton : public QToolButton {
    Q_OBJECT

public:
    ToolbarButton(Command command, QAction* action, QWidget* parent);

    Command command() const { return m_command; }
    int element() const { return toolbarElement(m_command); }
    QAction* action() const { return m_action; }
    ButtonPicture* picture() const { return m_picture; }

signals:
    // The mouse moved over the button or its picture.
    void pointedAt(int element);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Command m_command;
    QAction* m_action;
    ButtonPicture* m_picture;
};

class Toolbar : public QWidget {
    Q_OBJECT

public:
    // Picture size in device-independent pixels.
    static constexpr int PictureSize = 32;

    // actions holds the action of each command, in the order of Command.
    Toolbar(const QList<QAction*>& actions, QWidget* parent = nullptr);

    // The button of an element; null for a number without one.
    ToolbarButton* button(int element) const { return m_buttons.value(element); }
    ButtonPicture* buttonPicture(int element) const;

    // Draws each command's normal or greyed picture and enables its picture
    // with it. Whether the button reacts follows its action.
    void showCommandState(const CommandState& state);

    // Width and height of each button.
    QSize buttonSize() const;

signals:
    void buttonClicked(int element);
    void buttonPointedAt(int element);

private:
    QMap<int, ToolbarButton*> m_buttons;
};

} // namespace quillon
