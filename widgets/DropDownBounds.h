#pragma once

#include <QObject>
#include <QRect>

// Where an open drop-down list lies: moved, and shortened where it is too high, to stay inside
// bounds (its window on its screen), as near as it can to where it was to open.
QRect dropDownListPlace(const QRect &list, const QRect &bounds);

// Keeps every open drop-down list of the application inside the window of its field and on
// that window's screen; a list shortened so scrolls. Installed once on the application.
class DropDownBounds : public QObject
{
    Q_OBJECT
public:
    explicit DropDownBounds(QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
