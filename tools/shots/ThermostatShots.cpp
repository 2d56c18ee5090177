// Scenes of the thermostat rows of the three demos and of the popup with its ring.

#include "ShotContext.h"

#include "cells/TRTCPopupForm.h"
#include "cells/ThermostatDial.h"
#include "cells/TorvixRTCCell.h"
#include "core/DialogHooks.h"
#include "widgets/TScrollBoxFix.h"
#include "widgets/ToLabel.h"

#include <QtMath>

namespace {

struct DemoThermostat
{
    int demo;
    const char *page;
    const char *caption;
};

constexpr DemoThermostat demoThermostats[] = {
    {1, "Climate", "Living room thermostat"},
    {2, "Climate", "Open space thermostat"},
    {3, "Climate and weather", "Thermostat"},
};

// A point on the popup's ring at the angle (degrees clockwise from the positive x axis).
QPoint ringPoint(const QWidget &ring, double degrees)
{
    const double r = ring.width() * 0.44;
    const double a = qDegreesToRadians(degrees);
    return QPoint(qRound(ring.width() / 2.0 + r * std::cos(a)),
                  qRound(ring.height() / 2.0 + r * std::sin(a)));
}

void closePopup()
{
    TRTCPopupForm *popup = TRTCPopupForm::existing();
    if (popup && dialogHooks().closeOverlayWindow)
        dialogHooks().closeOverlayWindow(popup->ScrollBoxFix1);
}

// Design one: the compact row opens the popup; a tap on the ring moves the set point, sent
// once the ring rested.
void popupPictures(ShotContext &ctx, TorvixBaseCell &row, const QString &name)
{
    ctx.tap(row);
    ctx.settle(800);
    ctx.save(name + QStringLiteral("-popup"));
    TRTCPopupForm *popup = TRTCPopupForm::existing();
    if (!popup || popup->CirclePanel->isHidden())
        return;
    ctx.tapAt(*popup->CirclePanel, ringPoint(*popup->CirclePanel, 306));
    ctx.settle(1800);
    ctx.save(name + QStringLiteral("-popup-changed"));
    closePopup();
    ctx.settle(400);
}

// Classic: a row with a fan opens its fan panel from the caption.
void fanPanelPicture(ShotContext &ctx, TorvixBaseCell &row, const QString &name)
{
    auto *classic = dynamic_cast<TorvixRTCCell *>(&row);
    if (!classic || !classic->options().showFanIcon)
        return;
    ctx.tap(*classic->topLabel);
    ctx.save(name + QStringLiteral("-fan"));
}

} // namespace

ORVIX_SHOT_SCENE("thermostats", "the thermostat rows of the three demos; in design one the popup "
                                "with its ring, in the classic design the fan panel")
{
    for (const DemoThermostat &t : demoThermostats) {
        const QString name = QStringLiteral("thermostat-demo%1").arg(t.demo);
        ctx.startDemo(t.demo);
        ctx.openPage(QString::fromUtf8(t.page));
        ctx.settle(1500); // the status read answers at once; the row redraws
        TorvixBaseCell &row = ctx.row(QString::fromUtf8(t.caption));
        ctx.save(name);
        if (ctx.design() == ShotDesign::One)
            popupPictures(ctx, row, name);
        else
            fanPanelPicture(ctx, row, name);
        ctx.endDemo();
    }
}
