#pragma once
// FontDialog: lets the user choose the display font's face and size.
#include <QString>

namespace quillon {

struct FontChoice {
    QString name;
    double size = 0;

    bool operator==(const FontChoice&) const = default;
};

class FontDialog {
public:
    virtual ~FontDialog() = default;

    // Opens preset with the given font; returns the chosen font, or preset
    // unchanged when the user cancels.
    virtual FontChoice choose(const FontChoice& preset) = 0;
};

} // namespace quillon
