#pragma once

#include <QImage>
#include <QRgb>
#include <QWidget>
#include <functional>

// One period button of a chart (hour, day, week, month, year): a rounded square with the
// period's calendar picture; a click runs clicked.
class ChartPeriodButton : public QWidget
{
public:
    explicit ChartPeriodButton(QWidget *parent = nullptr);

    // fill 0: no fill; stroke 0: no outline.
    void setLook(QRgb fill, QRgb stroke, qreal radius, const QImage &picture);
    QRgb fill() const { return m_fill; }
    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRgb m_fill = 0;
    QRgb m_stroke = 0;
    qreal m_radius = 3;
    QImage m_picture;
};
