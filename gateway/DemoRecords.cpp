/*
 * Fills the gateway's records and turns status values into text and back. The kind stored in a
 * status record decides both directions, so it has to be set before a value is stored. Scenes are
 * copied from the DemoData tables, with their names translated at that moment.
 */
#include "gateway/DemoRecords.h"

#include "core/Localisation.h"
#include "core/NumberRoutines.h"
#include "gateway/DemoData.h"

// value is written only on success, so a caller's old number survives bad text: " 42 " gives 42,
// while "4.5" and an empty text fail.
bool demoWholeNumber(const QString &text, int &value)
{
    bool ok = false;
    const int parsed = text.trimmed().toInt(&ok, 10);
    if (ok)
        value = parsed;
    return ok;
}

bool TStatusInfo::setValue(const QString &s)
{
    if (t == DemoData::kindInteger)
        return demoWholeNumber(s, i);
    if (t == DemoData::kindFloat)
        f = float(StrToFloatSafe(s, 0));
    return true;
}

QString TStatusInfo::getValue() const
{
    if (t == DemoData::kindInteger)
        return QString::number(i);
    if (t == DemoData::kindFloat)
        return FloatToStrDot(double(f));
    return QString();
}

void TSceneInfoPart::init(int isid, const QString &iname, int itype, int ien, int iival,
                          float ifval)
{
    sid = isid;
    name = iname;
    stype = itype;
    enabled = ien;
    ival = iival;
    fval = ifval;
}

void TSceneinfo::init(int isid)
{
    sid = isid;
    name.clear();
    // Cleared first so that a second call does not append to the parts of the first.
    parts.clear();
    for (const DemoData::Scene &scene : DemoData::scenes()) {
        if (scene.number != isid)
            continue;
        name = Translate(QLatin1String(scene.nameKey));
        for (const DemoData::ScenePart &part : DemoData::sceneParts()) {
            TSceneInfoPart p;
            p.init(part.sid, Translate(QLatin1String(part.nameKey)), part.stype, 0, 0, 0);
            // Parts missing from the scene's enabled list are still listed, with enabled and value
            // at 0.
            for (const DemoData::PartValue &on : scene.enabled) {
                if (on.sid == part.sid) {
                    p.enabled = 1;
                    p.ival = on.ival;
                }
            }
            parts.push_back(p);
        }
    }
}

// Members left out, stype among them, stay 0, which makes this a standard schedule; the named ones
// must keep their declaration order.
TScheduleinfo firstDemoSchedule()
{
    // 06:50 on Monday to Thursday (weekday bits 2, 4, 8 and 16): the bedroom
    // wall lights (id 14) to 5.
    return {.sid = 0,
            .name = Translate(QStringLiteral("DM Alarmclock")),
            .enabled = 1,
            .enabledComp = -1,
            .enabledCompOpt = 0,
            .wday = 30,
            .hour = 6,
            .minute = 50,
            .sceneID = -1,
            .compID = 14,
            .ival = 5};
}
