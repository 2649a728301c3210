#pragma once
// The straightforward measuring page and fill loop, kept as the reference the
// fast paginator must agree with. After every appended piece the whole text
// it holds is laid out again from its start; pages are cut with GetNLines
// exactly as the reader's pagination rules describe.
#include "engine/page_layout.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace quillon::test {

class ReferenceMeasuringPage {
public:
    ReferenceMeasuringPage(const QFont& font, qreal width);

    // Lays out no more than `lines` display lines (0: all of them). Qt makes
    // a layout's lines one after the other, each from where the last one
    // ended, so the lines made are those of the whole layout; the fill loop
    // never asks past the line after a page, and a giant paragraph costs a
    // page's lines per measurement instead of all of its own.
    void setLineLimit(int lines);

    void append(const QString& piece);
    // Number of display lines (at most the line limit); an empty page holds none.
    int lineCount() const;
    // Character offset at which display line n (from 1) begins, or -1.
    int lineStart(int n) const;
    // Length of the display line holding offset, its line break excluded.
    int lineLength(int offset) const;
    void removeFront(int count);
    const QString& text() const { return m_text; }

private:
    const QList<LineSpan>& lines() const;

    QFont m_font;
    qreal m_width;
    int m_lineLimit = 0;
    QString m_text;
    mutable QList<LineSpan> m_lines;
    mutable bool m_dirty = true;
};

// Cuts the first AllowableLines display lines from the page and returns them.
QString GetNLines(ReferenceMeasuringPage& page, int AllowableLines, int& AmountRemoved);

// Book texts of the pages the fill loop takes from these pieces.
QStringList referencePages(const QStringList& pieces, const QFont& font, qreal width, int allowableLines);

} // namespace quillon::test
