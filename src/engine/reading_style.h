#pragma once
// ReadingStyle: how the reader likes the pages to look, beyond the font.
// Every member's default is the program's own page, so a reader who never
// sets one reads, and paginates, exactly as before.
#include <QString>

namespace quillon {

enum class PageTheme { Design, Light, Sepia, Dark };
enum class ParagraphRule { Design, Joined };

struct ReadingStyle {
    PageTheme theme = PageTheme::Design;
    // Blank pixels around the text inside each page; -1 keeps the page's
    // own layout.
    int pageMargin = -1;
    // Percent of the font's line height between lines.
    int lineSpacing = 100;
    // Lines stretched to the page width; the breaks stay those of the
    // unjustified layout.
    bool justify = false;
    ParagraphRule paragraphs = ParagraphRule::Design;

    bool operator==(const ReadingStyle&) const = default;
    // True when nothing differs from the program's own page.
    bool isDesign() const { return *this == ReadingStyle{}; }
};

} // namespace quillon
