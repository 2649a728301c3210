#pragma once
// The page theme on a reading window's widgets (its pages, the page slider,
// the full-screen window), through each widget's own palette, so nothing
// else of the program changes colour.
#include "engine/reading_style.h"

class QWidget;

namespace quillon {

// Gives widget and its children the colours of theme. The design theme
// leaves a widget that was never given a theme exactly as it is, and gives
// one that was its inherited palette back.
void applyPageTheme(QWidget& widget, PageTheme theme);

} // namespace quillon
