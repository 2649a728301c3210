#include "platform/qt/page_theme.h"

#include "style/page_colours.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace quillon {

namespace {

// Set on a widget while it shows a theme other than the design's.
constexpr char ThemedProperty[] = "quillonPageThemed";

} // namespace

void applyPageTheme(QWidget& widget, PageTheme theme)
{
    const std::optional<PageColours> colours = pageColours(theme);
    if (!colours) {
        if (widget.property(ThemedProperty).toBool()) {
            // A palette with no role of its own: the widget inherits again.
            widget.setPalette(QPalette());
            widget.setProperty(ThemedProperty, QVariant());
        }
        return;
    }
    // Every colour group alike: a selection or a string found stays as
    // visible while a dialog has the focus as while the page has it.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, colours->page);
    palette.setColor(QPalette::Window, colours->page);
    palette.setColor(QPalette::Text, colours->text);
    palette.setColor(QPalette::WindowText, colours->text);
    palette.setColor(QPalette::Highlight, colours->selection);
    palette.setColor(QPalette::HighlightedText, colours->selectedText);
    palette.setColor(QPalette::Dark, colours->trackOutline);
    palette.setColor(QPalette::Button, colours->marker);
    palette.setColor(QPalette::Shadow, colours->markerOutline);
    widget.setPalette(palette);
    widget.setProperty(ThemedProperty, true);
}

} // namespace quillon
