#pragma once

#include "widgets/Backdrop.h"

#include <QImage>
#include <QWidget>

// A picture fitted into the widget with its proportions kept, centred, optionally turned
// about its centre (the wind vane). Clicks pass through to the view below. A text drawn over
// it (the wind force in its ring) stands out from it too.
class WeatherPicture : public QWidget, public BackdropSource
{
public:
    explicit WeatherPicture(QWidget *parent = nullptr);
    // The picture's average under area, see-through where it is; turning is left out.
    std::optional<ArgbColor> backdropAt(const QRect &area) const override;
    void setImage(const QImage &image);
    void setRotation(qreal degrees);
    const QImage &image() const { return m_image; }
    qreal rotation() const { return m_rotation; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF fittedRect() const;

    QImage m_image;
    qreal m_rotation = 0;
};
