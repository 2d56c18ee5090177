#pragma once

#include "widgets/TorvixBaseCell.h"

#include <QPointer>

class ISceneCellHost;

// The two-line row of the scene list editor for one part of a scene: the part's name on
// the top line, its component type below. The editor fills both lines and their colour,
// sets linkedObject to the scene item and linkedParent to itself (an ISceneCellHost). A tap
// that the base takes reports linkedObject to the editor.
class TorvixPartCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    explicit TorvixPartCell(QObject *AOwner, QWidget *parent = nullptr);

    void SelectCell(QObject *Sender) override;

    QPointer<ToLabel> topLabel;
    QPointer<ToLabel> bottomLabel;
    QPointer<QObject> linkedParent;
};
