#pragma once
// The rules behind the Font, Help and About commands that need no session:
// whether a font chosen in the font dialog changes the display font, the
// caption a book shows, and the text of the About box.
#include "platform/font_dialog.h"

#include <QString>

namespace quillon {

// True when chosen is a usable font (a name, a size that rounds to more than
// 0) that differs from current in size or in the face it resolves to. A
// name that the font system substitutes (the stored default "MS Sans Serif")
// is the same font as the face it is shown in, so a dialog that hands back
// the substitute changes nothing.
bool fontChoiceChanges(const FontChoice& current, const FontChoice& chosen);

// The book's part of the window caption: title unchanged, unless it is the
// book's path (the book has no title), which shows as its file name without
// directory and extension.
QString captionTitle(const QString& title, const QString& bookPath);

// The About box: seventeen lines joined by CR.
QString aboutText(const QString& productTitle);

} // namespace quillon
