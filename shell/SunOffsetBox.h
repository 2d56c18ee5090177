#pragma once

#include <QSpinBox>

// The offset of a sunrise or sunset time in minutes (-120 to 120), stepped through
// -120, -60, -30, -15, 0, 15, 30, 60 and 120 and never typed.
int nextSunOffset(int minutes, int steps);

class SunOffsetBox : public QSpinBox
{
public:
    explicit SunOffsetBox(QWidget *parent = nullptr);

    void stepBy(int steps) override;
};
