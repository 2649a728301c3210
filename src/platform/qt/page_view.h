#pragma once
// PageView: one page of the book as the reader sees it. It shows a page text
// read-only, broken into display lines by the same page layout functions the
// measuring side of pagination uses, so the lines on screen are exactly the
// lines pagination counted. The text is laid out as the page's
// PageTextLayout says: inside a blank margin on every side (none by
// default), each line spacedLineHeight() pixels below the last, justified or
// ragged; there is no frame or scroll bar. A page of N lines needs exactly
// 2 x margin plus N line heights. The text can be selected with the mouse
// or by select(), and Ctrl+C copies the selection.
#include "engine/page_layout.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QTextLayout;

namespace quillon {

class PageView : public QWidget {
    Q_OBJECT

public:
    explicit PageView(QWidget* parent = nullptr);
    ~PageView() override;

    void setText(const QString& text);
    QString text() const { return m_text; }

    void setPageFont(const QFont& font);
    QFont pageFont() const { return m_font; }

    // Margin, line spacing and justification, as the pages shown were
    // paginated for.
    void setPageLayout(const PageTextLayout& layout);
    const PageTextLayout& pageLayout() const { return m_layout; }

    // Selects length characters from start, in positions of the page text
    // (a CR LF line break counts as two characters).
    void select(int start, int length);
    void selectAll();
    void clearSelection();
    QString selectedText() const;
    int selectionStart() const;
    int selectionLength() const;
    bool hasSelection() const { return m_anchor != m_cursor; }

    // Puts the selection on the clipboard, line breaks as "\n".
    void copy() const;

    // The display lines of the page, starts relative to the whole text.
    QList<LineSpan> displayLines() const;
    // The baseline of each display line, in widget coordinates.
    QList<qreal> displayLineBaselines() const;
    // The text position nearest to a point of the widget.
    int positionAt(const QPointF& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Paragraph {
        ParagraphSpan span;
        std::unique_ptr<QTextLayout> layout;
        int firstLine = 0; // display line number of its first line
    };

    void invalidateLayout();
    void ensureLayout() const;
    void setCursorPosition(int position, bool keepAnchor);
    qreal lineHeight() const;
    int textWidth() const;

    QString m_text;
    QFont m_font;
    PageTextLayout m_layout;
    int m_anchor = 0; // selection: from m_anchor to m_cursor, either order
    int m_cursor = 0;
    bool m_selecting = false;

    // The layout is built on demand for the current width, so a page that
    // is hidden or not yet shown still reports the lines it would show.
    mutable std::vector<Paragraph> m_paragraphs;
    mutable int m_layoutWidth = -1;
    mutable bool m_layoutValid = false;
};

} // namespace quillon
