#pragma once
// PageSlider: a proportional slider whose whole width stands for the whole
// book, drawn by hand as a track with a marker at CurrentPage / PageCount.
// It decides nothing: every mouse press, move (with or without a button
// held) and release is reported with its x position and the slider's width,
// and the page display decides which spread to show.
#include <QWidget>

namespace quillon {

class PageSlider : public QWidget {
    Q_OBJECT

public:
    explicit PageSlider(QWidget* parent = nullptr);

    // Where the marker stands: the left page on display of pageCount pages.
    void setPosition(qint32 currentPage, qint32 pageCount);
    qint32 currentPage() const { return m_currentPage; }
    qint32 pageCount() const { return m_pageCount; }
    // The x position of the marker's centre.
    int markerX() const;

    QSize sizeHint() const override;

signals:
    void pressed(Qt::MouseButton button, double x, double width);
    void moved(Qt::MouseButtons buttons, double x, double width);
    void released(double x, double width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qint32 m_currentPage = 0;
    qint32 m_pageCount = 0;
};

} // namespace quillon
