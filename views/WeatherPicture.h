#pragma once

#include <QImage>
#include <QWidget>

// A picture fitted into the widget with its proportions kept, centred, optionally turned
// about its centre (the wind vane). Clicks pass through to the view below.
class WeatherPicture : public QWidget
{
public:
    explicit WeatherPicture(QWidget *parent = nullptr);
    void setImage(const QImage &image);
    void setRotation(qreal degrees);
    const QImage &image() const { return m_image; }
    qreal rotation() const { return m_rotation; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    qreal m_rotation = 0;
};
