#pragma once

#include <QImage>
#include <QString>

// The in-app alert box of the layout: hidden until an alert shows.
class IAlertBox
{
public:
    virtual ~IAlertBox() = default;
    virtual void ShowMessage(const QString &message) = 0;
    // With a picture area that waits for setImage.
    virtual void ShowMessageWI(const QString &message) = 0;
    virtual void setImage(const QImage &bitmap) = 0;
    // The snapshot could not be had: a small "no picture" note in place of the picture area.
    virtual void setImageMissing() = 0;
};
