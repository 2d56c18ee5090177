// A floor plan whose values are hard to fit at narrow widths: a full weather view with its
// forecast hours, a clock with seconds beside a switch, and a free value fed a number of 308
// digits. The account has no host, so nothing is sent anywhere: the values arrive as pushed
// status, as its connector would hand them over.

#include "ShotContext.h"

#include "gateway/DemoWeather.h"
#include "gateway/TKanzo.h"
#include "pages/TorvixPhotoIcon.h"
#include "shell/TMainForm.h"

#include <QDateTime>

namespace {

const char planProfile[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<components>
  <layout>
    <frame><type>p</type><pt>r</pt><id>1</id><page>1</page></frame>
  </layout>
  <md5>5e1a7d</md5>
  <startpage>1</startpage>
  <component><page>1</page><order>1</order><iex>1</iex><type>page</type><desc>Terrace plan</desc><value>1</value><sendgroup></sendgroup><statusgroup></statusgroup><extra></extra><rawextra></rawextra></component>
  <component><page>1</page><order>2</order><iex>0</iex><type>weatherinfo</type><desc>Weather forecast</desc><value></value><sendgroup></sendgroup><statusgroup>weather</statusgroup><extra></extra><rawextra>posx=30,posy=30,type=2,ifc=1</rawextra></component>
  <component><page>1</page><order>3</order><iex>0</iex><type>time</type><desc>Clock</desc><value></value><sendgroup></sendgroup><statusgroup>95</statusgroup><extra>date=0</extra><rawextra>posx=30,posy=880</rawextra></component>
  <component><page>1</page><order>4</order><iex>0</iex><type>switch</type><desc>Terrace light</desc><value></value><sendgroup>1/1/1</sendgroup><statusgroup>1/1/2</statusgroup><extra>SW001</extra><rawextra>posx=200,posy=850,pfgicon0=1-0-0,pfgicon1=2-0-0</rawextra></component>
  <component><page>1</page><order>5</order><iex>0</iex><type>freevalue</type><desc>Meter</desc><value></value><sendgroup></sendgroup><statusgroup>3/0/1</statusgroup><extra>decimals=0,factor=0.1,shift=2,units=*s;W</extra><rawextra>posx=600,posy=880,sizex=150</rawextra></component>
</components>
)";

} // namespace

ORVIX_SHOT_SCENE("plan-values", "a floor plan with a full forecast, a clock with seconds beside a "
                                "switch and a free value of 1E+308 (factor 0.1, shift 2)")
{
    TKanzo &kanzo = *ctx.form().kanzo();
    ctx.hostlessAccount(QString::fromUtf8(planProfile), QStringLiteral("plan profile"));
    kanzo.loadLayout();
    ctx.applyDesign();
    ctx.openPage(QStringLiteral("Terrace plan"));
    kanzo.ConnectionSucces(200, QStringLiteral("Connected"));
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 clock = now.toSecsSinceEpoch() + now.offsetFromUtc();
    kanzo.ProcessStatusData(QStringLiteral("S weather S %1\nS 95 I %2\nS 3/0/1 F 1e308\n")
                                .arg(demoWeatherValue(now.toSecsSinceEpoch()))
                                .arg(clock));
    ctx.settle(1500);
    ctx.save(QStringLiteral("plan-values"));
}
