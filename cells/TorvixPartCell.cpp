#include "cells/TorvixPartCell.h"

#include "widgets/DockLayout.h"
#include "widgets/ISceneValue.h"
#include "widgets/ToLabel.h"

namespace {

constexpr int typeLinePointSize = 12;

} // namespace

TorvixPartCell::TorvixPartCell(QObject *AOwner, QWidget *parent)
    : TorvixBaseCell(AOwner, nullptr, parent)
    , topLabel(new ToLabel(this))
    , bottomLabel(new ToLabel(this))
{
    // The two lines take the place of the caption and the value text.
    delete leftLabel;
    delete rightLabel;
    leftBox = nullptr;
    rightBox = nullptr;
    // Each line is one text line high and spans the cell less its margins.
    const QMargins margins(15, 5, 5, 5);
    const auto dockLine = [&](ToLabel *label, const QFont &font, Dock dock) {
        label->setFont(font);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->resize(label->width(), QFontMetrics(font).height());
        childDock()->addWidget(label, dock, margins);
        return label->height() + margins.top() + margins.bottom();
    };
    QFont typeFont = FS;
    typeFont.setPointSize(typeLinePointSize);
    const int lines =
        dockLine(topLabel, FS, Dock::Top) + dockLine(bottomLabel, typeFont, Dock::Bottom);
    // A long part name is set smaller rather than cut.
    topLabel->setShrinkToFit(true);
    // The row grows when the two lines do not fit its usual height.
    if (lines > height()) {
        setCellHeight(lines);
        innerHeight = lines;
    }
}

void TorvixPartCell::SelectCell(QObject *)
{
    if (!acceptTap())
        return;
    if (ISceneValue *value = sceneValue())
        value->open();
}
