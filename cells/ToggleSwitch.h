#pragma once

#include <QAbstractButton>

// The on/off switch at the right edge of a switch row: a rounded track with a knob,
// coloured when on. It takes no clicks itself; the row's tap turns it.
class ToggleSwitch : public QAbstractButton
{
public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    // The track colour when on; 0 keeps the classic green.
    void setOnColor(QRgb color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRgb m_onColor = 0;
};
