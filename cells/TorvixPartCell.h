#pragma once

#include "widgets/TorvixBaseCell.h"

#include <QPointer>

// The two-line row of the scene list editor for one part of a scene: the part's name on
// the top line, its component type below. The editor fills both lines and their colour and
// gives the row the part's scene value; a tap that the base takes opens it.
class TorvixPartCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    explicit TorvixPartCell(QObject *AOwner, QWidget *parent = nullptr);

    void SelectCell(QObject *Sender) override;

    QPointer<ToLabel> topLabel;
    QPointer<ToLabel> bottomLabel;
};
