#pragma once
// The main window's toolbar: the picture buttons `Button` 0 to 8, 11 and 12
// along its top, each with its caption, its picture (`ButtonPicture`) and its
// tool help text, and the rules that decide which commands the reader may
// use in each state of the program. The toolbar only reports clicks and the
// mouse pointing at a button; the main window runs the commands.
#include "engine/reader_state.h"

#include <QIcon>
#include <QList>
#include <QMap>
#include <QString>
#include <QToolButton>
#include <QWidget>

namespace quillon {

// Element numbers of the toolbar's commands. There are no elements 9 and 10.
enum ToolbarElement : int {
    OpenElement = 0,
    CloseElement = 1,
    AddElement = 2,
    BookmarksElement = 3,
    IndexElement = 4,
    FontElement = 5,
    AboutElement = 6,
    ExitElement = 7,
    FullScreenElement = 8,
    StringSearchElement = 11,
    HelpElement = 12,
};

// Every element, in the order the buttons stand from left to right.
inline constexpr int ToolbarElements[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12};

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

// The caption of the index dialog for a main window caption: "Index for "
// and what follows the caption's first "-", without surrounding blanks (the
// whole caption when it has none).
QString indexDialogCaption(const QString& mainCaption);

// One toolbar command enabled (with its normal picture) or greyed.
struct ButtonState {
    int element = 0;
    bool enable = false;

    bool operator==(const ButtonState&) const = default;
};

// What EnableButtons sets, in its order, for the state of the book. The
// Index command is left out when the rules leave it as it is: index loaded,
// but too few pages or a book that is not listed.
QList<ButtonState> enableButtonsSteps(const BookState& book, const PageState& pages);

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
// caption (with its access key underlined) beneath.
class ToolbarButton : public QToolButton {
    Q_OBJECT

public:
    ToolbarButton(int element, QWidget* parent);

    int element() const { return m_element; }
    ButtonPicture* picture() const { return m_picture; }

signals:
    // The mouse moved over the button or its picture.
    void pointedAt(int element);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_element;
    ButtonPicture* m_picture;
};

class Toolbar : public QWidget {
    Q_OBJECT

public:
    // Picture size in device-independent pixels.
    static constexpr int PictureSize = 32;

    explicit Toolbar(QWidget* parent = nullptr);

    // The button of an element; null for a number without one.
    ToolbarButton* button(int element) const { return m_buttons.value(element); }
    ButtonPicture* buttonPicture(int element) const;

    // Draws the normal or greyed picture of an element, then enables or
    // disables both its button and its picture.
    void SetButtonState(int element, bool enable);
    // The state the last SetButtonState gave an element (enabled before any).
    bool intendedState(int element) const { return m_intended.value(element, true); }
    // Disables the buttons of every element but Help without changing their
    // pictures: the toolbar looks as it did but does not react.
    void disableAllButHelp();

    // Width and height of each button.
    QSize buttonSize() const;

signals:
    void buttonClicked(int element);
    void buttonPointedAt(int element);

private:
    QMap<int, ToolbarButton*> m_buttons;
    QMap<int, bool> m_intended;
};

} // namespace quillon
