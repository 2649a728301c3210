#pragma once
// The colours of each page theme: the page, its text, and the selection
// (which is also how a string found by the search shows), chosen so the
// selection stands out from both the page and the text. The design theme
// has none: its pages keep the desktop's colours.
#include "engine/reading_style.h"

#include <QColor>

#include <optional>

namespace quillon {

struct PageColours {
    QColor page;
    QColor text;
    QColor selection;
    QColor selectedText;
    // The page slider: the outline of its track and of its marker, and the
    // marker itself. The track is the page colour, its read part the
    // selection colour.
    QColor trackOutline;
    QColor marker;
    QColor markerOutline;
};

// The colours of theme; nothing for PageTheme::Design.
std::optional<PageColours> pageColours(PageTheme theme);

} // namespace quillon
