#pragma once
// One search step over a book paginated exactly as the reader does, timed
// on its own.
#include "search/text_search.h"

#include <QFont>
#include <QSizeF>
#include <QString>

namespace quillon::bench {

struct SearchRun {
    bool loaded = false;
    int foundPage = 0; // 1-based; 0 when nothing was found
    double milliseconds = 0;
};

// Paginates the book, then runs a search step for text from the first page,
// `repeat` times; the time is the median step.
SearchRun searchFile(const QString& path, const QSizeF& page, const QFont& font, const QString& text,
                     CaseRule caseRule, WordRule wordRule, int repeat = 1);

} // namespace quillon::bench
