/*
 * Lays the page text out one paragraph at a time into QTextLayouts, caches them for the current
 * text width and answers line, baseline and hit queries from that cache, while painting draws each
 * visible paragraph with the selection as a format range. New text, font or layout, or a new
 * width, make the cache stale, and every reader calls ensureLayout() first to rebuild it. Display
 * lines are numbered across paragraphs, so line n's slot starts margin + n × lineHeight from the
 * top. The selection is an anchor and a cursor moved by the mouse and by select().
 */
#include "platform/qt/page_view.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

// Clipboard text uses the platform's plain line feeds.
QString withPlainLineFeeds(QString text)
{
    // CR LF first, so it becomes one line feed and not two; then lone CRs and Unicode paragraph
    // separators.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar(0x2029), QLatin1Char('\n'));
    return text;
}

// A line holding glyphs of a taller fallback font (CJK, for instance) gets
// a larger ascent from the layout and would sit lower than its neighbours,
// its descent reaching into the next line. Every line is moved so that its
// baseline lies the page font's ascent below the top of its line slot; the
// slots are lineHeight apart.
void alignBaselines(QTextLayout& layout, qreal pageAscent, qreal lineHeight)
{
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        // Example: page ascent 12, lineHeight 18; line i = 2 with a layout ascent of 15 is put at
        // y = 36 + 12 − 15 = 33, so its baseline lies at 48, where a line of the page font would
        // have it.
        line.setPosition(QPointF(line.x(), i * lineHeight + pageAscent - line.ascent()));
    }
}

} // namespace

PageView::PageView(QWidget* parent)
    : QWidget(parent)
    , m_font(font())
{
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
}

PageView::~PageView() = default;

void PageView::setText(const QString& text)
{
    m_text = text;
    // Positions in the old text mean nothing in the new one, so the selection collapses to the
    // start.
    m_anchor = m_cursor = 0;
    m_selecting = false;
    invalidateLayout();
}

void PageView::setPageFont(const QFont& font)
{
    m_font = font;
    setFont(font);
    invalidateLayout();
}

void PageView::setPageLayout(const PageTextLayout& layout)
{
    // An equal layout keeps the cached lines and skips the repaint.
    if (layout == m_layout)
        return;
    m_layout = layout;
    invalidateLayout();
}

qreal PageView::lineHeight() const
{
    return spacedLineHeight(m_font, m_layout.lineSpacing);
}

// The width the text breaks at: the page less its margins.
int PageView::textWidth() const
{
    return width() - 2 * m_layout.margin;
}

void PageView::invalidateLayout()
{
    m_layoutValid = false;
    update();
}

void PageView::ensureLayout() const
{
    // Rebuilt when marked stale or when the width differs from the one it was built for.
    if (m_layoutValid && m_layoutWidth == textWidth())
        return;
    m_paragraphs.clear();
    m_layoutWidth = textWidth();
    const qreal pageAscent = QFontMetricsF(m_font).ascent();
    const qreal spacing = lineHeight();
    int lineNumber = 0;
    for (const ParagraphSpan& span : splitParagraphs(m_text)) {
        // Each paragraph is laid out on its own, as the measuring side does,
        // so the line breaks cannot differ.
        auto layout = std::make_unique<QTextLayout>(m_text.mid(span.start, span.length));
        configurePageLayout(*layout, m_font, m_layout.justify);
        breakPageLines(*layout, m_layoutWidth, m_font);
        alignBaselines(*layout, pageAscent, spacing);
        // firstLine is the count of display lines before this paragraph: after paragraphs of 3 and
        // 2 lines the third starts at 5.
        Paragraph paragraph{span, std::move(layout), lineNumber};
        lineNumber += paragraph.layout->lineCount();
        m_paragraphs.push_back(std::move(paragraph));
    }
    m_layoutValid = true;
}

QList<LineSpan> PageView::displayLines() const
{
    ensureLayout();
    QList<LineSpan> lines;
    for (const Paragraph& paragraph : m_paragraphs) {
        for (int i = 0; i < paragraph.layout->lineCount(); ++i) {
            const QTextLine line = paragraph.layout->lineAt(i);
            lines.append({paragraph.span.start + line.textStart(), line.textLength()});
        }
    }
    return lines;
}

QList<qreal> PageView::displayLineBaselines() const
{
    ensureLayout();
    QList<qreal> baselines;
    for (const Paragraph& paragraph : m_paragraphs) {
        // Baseline = top of the paragraph's first slot + the line's y from alignBaselines + its
        // ascent; margin 10, firstLine 4, lineHeight 18, y 0, ascent 12 give 10 + 72 + 12 = 94.
        const qreal top = m_layout.margin + paragraph.firstLine * lineHeight();
        for (int i = 0; i < paragraph.layout->lineCount(); ++i) {
            const QTextLine line = paragraph.layout->lineAt(i);
            baselines.append(top + line.y() + line.ascent());
        }
    }
    return baselines;
}

int PageView::positionAt(const QPointF& point) const
{
    ensureLayout();
    const qreal lineStep = lineHeight();
    const QPointF inText = point - QPointF(m_layout.margin, m_layout.margin);
    // Above the top margin, or with no line height, the start of the text.
    if (inText.y() < 0 || lineStep <= 0)
        return 0;
    const int lineNumber = int(std::floor(inText.y() / lineStep));
    for (const Paragraph& paragraph : m_paragraphs) {
        const int inParagraph = lineNumber - paragraph.firstLine;
        // Paragraphs come in order, so the first one with more lines than the offset holds the
        // line.
        if (inParagraph < paragraph.layout->lineCount()) {
            const QTextLine line = paragraph.layout->lineAt(inParagraph);
            return paragraph.span.start + line.xToCursor(inText.x());
        }
    }
    return int(m_text.size());
}

void PageView::select(int start, int length)
{
    const int size = int(m_text.size());
    // Both ends are clamped to the text and a negative length selects nothing: select(5, -3)
    // leaves an empty selection at 5 when the text has at least 5 characters.
    const int from = std::clamp(start, 0, size);
    m_anchor = from;
    m_cursor = std::clamp(from + std::max(0, length), 0, size);
    update();
}

void PageView::selectAll()
{
    select(0, int(m_text.size()));
}

void PageView::clearSelection()
{
    m_anchor = m_cursor;
    update();
}

int PageView::selectionStart() const
{
    return std::min(m_anchor, m_cursor);
}

int PageView::selectionLength() const
{
    return std::abs(m_cursor - m_anchor);
}

QString PageView::selectedText() const
{
    return m_text.mid(selectionStart(), selectionLength());
}

void PageView::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(withPlainLineFeeds(selectedText()));
}

void PageView::setCursorPosition(int position, bool keepAnchor)
{
    m_cursor = position;
    if (!keepAnchor)
        m_anchor = position;
    update();
}

void PageView::paintEvent(QPaintEvent* event)
{
    ensureLayout();
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    const qreal lineStep = lineHeight();
    const int selectionFrom = selectionStart();
    const int selectionTo = selectionFrom + selectionLength();
    QTextCharFormat selectedFormat;
    selectedFormat.setBackground(palette().brush(QPalette::Highlight));
    selectedFormat.setForeground(palette().brush(QPalette::HighlightedText));

    for (const Paragraph& paragraph : m_paragraphs) {
        const qreal top = m_layout.margin + paragraph.firstLine * lineStep;
        const qreal bottom = top + paragraph.layout->lineCount() * lineStep;
        if (bottom < event->rect().top() || top > event->rect().bottom())
            continue;
        QList<QTextLayout::FormatRange> selections;
        // The selection is cut to this paragraph and made relative to it: a selection 8–20 over a
        // paragraph spanning 15–30 marks its first 5 characters.
        const int from = std::max(selectionFrom, paragraph.span.start);
        const int to = std::min(selectionTo, paragraph.span.start + paragraph.span.length);
        if (from < to)
            selections.append({from - paragraph.span.start, to - from, selectedFormat});
        paragraph.layout->draw(&painter, QPointF(m_layout.margin, top), selections);
    }
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a change of text width drops the layout; a change of height alone keeps it.
    if (textWidth() != m_layoutWidth)
        invalidateLayout();
}

void PageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Shift keeps the existing anchor and extends from it; otherwise the press starts a new, empty
    // selection.
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    setCursorPosition(positionAt(event->position()), extend);
    m_selecting = true;
}

void PageView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_selecting && (event->buttons() & Qt::LeftButton))
        setCursorPosition(positionAt(event->position()), true);
}

void PageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_selecting) {
        setCursorPosition(positionAt(event->position()), true);
        m_selecting = false;
    } else {
        event->ignore();
    }
}

void PageView::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy)
        copy();
    else if (event == QKeySequence::SelectAll)
        selectAll();
    else
        QWidget::keyPressEvent(event);
}

} // namespace quillon
