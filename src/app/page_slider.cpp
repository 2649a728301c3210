/*
 * Draws a book-position slider by hand and turns raw mouse events into signals. setPosition stores
 * the page pair and schedules a repaint. paintEvent draws the track, the read part up to markerX
 * and the marker. Each mouse handler reports the pointer's x with the current width, so the
 * receiver can turn it into a page.
 */
#include "page_slider.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quillon {

namespace {

constexpr int TrackHeight = 6;
constexpr int MarkerWidth = 8;

} // namespace

PageSlider::PageSlider(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void PageSlider::setPosition(qint32 currentPage, qint32 pageCount)
{
    // Repeating the same pair skips update(), so such calls cost no repaint.
    if (currentPage == m_currentPage && pageCount == m_pageCount)
        return;
    m_currentPage = currentPage;
    m_pageCount = pageCount;
    update();
}

int PageSlider::markerX() const
{
    if (m_pageCount <= 0)
        return 0;
    // For example, page 50 of 200 on a 201-pixel slider gives 0.25 × 200 + 0.5 = 50.5, truncated
    // to 50. The clamp pins pages past the end, or below zero, to the edges.
    const double fraction = std::clamp(double(m_currentPage) / double(m_pageCount), 0.0, 1.0);
    return int(fraction * (width() - 1) + 0.5);
}

QSize PageSlider::sizeHint() const
{
    return {200, 20};
}

void PageSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();

    // The half-pixel offsets put the one-pixel antialiased outline on pixel centres.
    const QRectF track(0.5, (height() - TrackHeight) / 2.0 + 0.5, width() - 1.0, TrackHeight - 1.0);
    painter.setPen(colours.color(QPalette::Dark));
    painter.setBrush(colours.color(QPalette::Base));
    painter.drawRoundedRect(track, 3, 3);

    // With no pages, only the empty track is drawn.
    if (m_pageCount <= 0)
        return;
    const int x = markerX();
    QRectF read = track;
    read.setRight(x);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.color(QPalette::Highlight));
    painter.drawRoundedRect(read, 3, 3);

    // The clamp keeps the whole marker inside the widget when x is near either end.
    const qreal left = std::clamp<qreal>(x - MarkerWidth / 2.0, 0.5, width() - MarkerWidth - 0.5);
    const QRectF marker(left, 1.5, MarkerWidth, height() - 3.0);
    painter.setPen(colours.color(QPalette::Shadow));
    painter.setBrush(colours.color(QPalette::Button));
    painter.drawRoundedRect(marker, 2, 2);
}

void PageSlider::mousePressEvent(QMouseEvent* event)
{
    emit pressed(event->button(), event->position().x(), width());
}

void PageSlider::mouseMoveEvent(QMouseEvent* event)
{
    emit moved(event->buttons(), event->position().x(), width());
}

void PageSlider::mouseReleaseEvent(QMouseEvent* event)
{
    emit released(event->position().x(), width());
}

} // namespace quillon
