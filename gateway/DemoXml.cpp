/*
 * Writes the simulated gateway's XML replies from its records and reads the documents in which
 * scenes and schedules are saved. The list writers share one builder and hand it a function that
 * turns a record into a line. The readers search for tags as text instead of parsing XML, so they
 * depend on plain tags without attributes and, for scenes, on element order. A document lacking a
 * required number gives nothing at all, so callers never see a half-read record.
 */
#include "gateway/DemoXml.h"

#include "core/NumberRoutines.h"
#include "core/TextRoutines.h"

namespace {

const QLatin1String declaration("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");

// The text goes in as it is, so names have to pass through escaped first.
QString element(const char *name, const QString &text)
{
    const QLatin1String tag(name);
    return QLatin1Char('<') + tag + QLatin1Char('>') + text + QLatin1String("</") + tag +
           QLatin1Char('>');
}

QString element(const char *name, int value)
{
    return element(name, QString::number(value));
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString textBetween(const QString &text, const char *name)
{
    const QString tag = QLatin1String(name);
    return TextBetween(text, QLatin1Char('<') + tag + QLatin1Char('>'),
                       QLatin1String("</") + tag + QLatin1Char('>'));
}

// On false, value stays as it was, because demoWholeNumber writes only on success.
bool wholeBetween(const QString &text, const char *name, int &value)
{
    return demoWholeNumber(textBetween(text, name), value);
}

// The XML declaration, the opening text, one line per item and the closing text.
template <typename Item, typename Row>
QString listDocument(const QString &open, const std::vector<Item> &items, Row row,
                     QLatin1String close)
{
    QString xml = declaration + open + QLatin1Char('\n');
    for (const Item &item : items)
        xml += row(item) + QLatin1Char('\n');
    return xml + close;
}

// A period schedule lists its period (the reply's reader then knows it as enabled by period).
QString periodElements(const TScheduleinfo &s)
{
    // The saved form names the same two fields enabledFrom and enabledTo, and readSavedSchedule
    // looks for those.
    return s.enabled == 3 ? element("fromdd", s.fromdd) + element("todd", s.todd) : QString();
}

QString dayAndWeekElements(const TScheduleinfo &s)
{
    if (s.stype == 0)
        return {};
    // Both texts are markup kept as it was saved; escaping them would turn their tags into plain
    // text.
    return QLatin1String("<actions>") + s.actions + QLatin1String("</actions><times>") + s.times +
           QLatin1String("</times>");
}

} // namespace

QString demoScenesXml(const std::vector<TSceneinfo> &scenes)
{
    return listDocument(
        QStringLiteral("<scenes>"), scenes,
        [](const TSceneinfo &scene) -> QString {
            // The stated return type makes this a finished QString even where Qt's string builder
            // turns + into a lazy expression, whose temporaries would be gone once the lambda
            // returns.
            return QLatin1String("<scene>") + element("id", scene.sid) +
                   element("name", escaped(scene.name)) + QLatin1String("</scene>");
        },
        QLatin1String("</scenes>"));
}

QString demoSceneXml(const TSceneinfo &scene)
{
    return listDocument(
        QLatin1String("<scenedetail>") + element("id", scene.sid) + QLatin1String("<components>"),
        scene.parts,
        [](const TSceneInfoPart &part) -> QString {
            // TSceneInfoPart holds nothing for rvalue, gvalue and bvalue, so they are constant.
            return QLatin1String("<component>") + element("id", part.sid) +
                   element("name", escaped(part.name)) + element("type", part.stype) +
                   element("enabled", part.enabled) + element("ivalue", part.ival) +
                   element("fvalue", FloatToStrDot(double(part.fval))) +
                   QLatin1String("<rvalue>0</rvalue><gvalue>0</gvalue><bvalue>0</bvalue>"
                                 "</component>");
        },
        QLatin1String("</components></scenedetail>"));
}

QString demoCommandsXml()
{
    return declaration + QLatin1String("<COMMANDS></COMMANDS>");
}

QString demoSchedulesXml(const std::vector<TScheduleinfo> &schedules)
{
    return listDocument(
        QStringLiteral("<schedules><sun></sun>"), schedules,
        [](const TScheduleinfo &s) -> QString {
            // periodElements and dayAndWeekElements return empty text where they do not apply, so
            // such a schedule ends after type.
            return QLatin1String("<schedule>") + element("nr", s.sid) +
                   element("name", escaped(s.name)) + element("enabled", s.enabled) +
                   element("enabledComponent", s.enabledComp) +
                   element("enabledComponentOptions", s.enabledCompOpt) + element("year", s.year) +
                   element("month", s.month) + element("day", s.day) + element("wday", s.wday) +
                   element("hour", s.hour) + element("minute", s.minute) +
                   element("sceneID", s.sceneID) + element("componentID", s.compID) +
                   element("ivalue", s.ival) + element("fvalue", FloatToStrDot(double(s.fval))) +
                   element("rvalue", s.rval) + element("gvalue", s.gval) +
                   element("bvalue", s.bval) + QLatin1String("<command></command>") +
                   element("type", s.stype) + periodElements(s) + dayAndWeekElements(s) +
                   QLatin1String("</schedule>");
        },
        QLatin1String("</schedules>"));
}

QString demoScheduleActionsXml(const std::vector<TSceneInfoPart> &parts)
{
    return listDocument(
        QStringLiteral("<scheduleactions>"), parts,
        [](const TSceneInfoPart &part) -> QString {
            return QLatin1String("<action>") + element("id", part.sid) +
                   element("name", escaped(part.name)) + element("type", part.stype) +
                   QLatin1String("</action>");
        },
        QLatin1String("</scheduleactions>"));
}

std::optional<SavedScene> readSavedScene(const QString &data)
{
    SavedScene saved;
    // The first id is the scene's own, so it is read and cut off before the loop, which would
    // otherwise take it for a part.
    if (!wholeBetween(data, "id", saved.sceneId))
        return std::nullopt;
    QString kept = TextAfter(data, QStringLiteral("</id>"));
    // Each pass takes the first id and ivalue and then cuts past that ivalue, which moves the loop
    // on. Parts 14 with 5 and 16 with 1 give the pairs (14, 5) and (16, 1).
    while (kept.contains(QLatin1String("<id>"))) {
        std::pair<int, int> value;
        // One unreadable part drops the whole scene, including the values already collected.
        if (!wholeBetween(kept, "id", value.first) || !wholeBetween(kept, "ivalue", value.second))
            return std::nullopt;
        saved.values.push_back(value);
        kept = TextAfter(kept, QStringLiteral("</ivalue>"));
    }
    return saved;
}

std::optional<SavedSchedule> readSavedSchedule(const QString &data)
{
    SavedSchedule saved;
    if (!wholeBetween(data, "nr", saved.nr))
        return std::nullopt;
    const QString kept = TextAfter(data, QStringLiteral("</nr>"));
    // Checked before the fields because a removal needs only nr; the fields then keep their
    // defaults.
    saved.remove = kept.contains(QLatin1String("<delete>"));
    if (saved.remove)
        return saved;
    TScheduleinfo &f = saved.fields;
    f.sid = saved.nr;
    // Unescaped here because the writers escape names again; otherwise each save and reply would
    // add a layer.
    f.name = XmlUnescape(textBetween(kept, "name"));
    f.fval = float(StrToFloatSafe(textBetween(kept, "fvalue"), 0));
    // Pairs each required element with the field it fills. The pointers lead into saved, which
    // stays in place until the loops are done.
    const std::pair<const char *, int *> numbers[] = {
        {"enabled", &f.enabled},
        {"enabledComponent", &f.enabledComp},
        {"enabledComponentOptions", &f.enabledCompOpt},
        {"year", &f.year},
        {"month", &f.month},
        {"day", &f.day},
        {"wday", &f.wday},
        {"hour", &f.hour},
        {"minute", &f.minute},
        {"sceneID", &f.sceneID},
        {"componentID", &f.compID},
        {"ivalue", &f.ival},
        {"rvalue", &f.rval},
        {"gvalue", &f.gval},
        {"bvalue", &f.bval},
    };
    for (const auto &[name, field] : numbers) {
        if (!wholeBetween(kept, name, *field))
            return std::nullopt;
    }
    // Documents of editors that know only standard schedules leave these out.
    for (const auto &[name, field] : {std::pair{"type", &f.stype}, std::pair{"enabledFrom", &f.fromdd},
                                      std::pair{"enabledTo", &f.todd}}) {
        if (!wholeBetween(kept, name, *field))
            *field = 0;
    }
    f.actions = textBetween(kept, "actions");
    f.times = textBetween(kept, "times");
    return saved;
}

DemoStatsReply demoStatsReply(int sid, qint64 midnight)
{
    // The two offsets differ by 604800, the second being the smaller; the flag named second in the
    // table chooses between them.
    const qint64 firstOffset = midnight - 1368131400;
    const qint64 secondOffset = midnight - 1368736200;
    struct Series
    {
        int sid, sampleSet, type;
        bool second;
    };
    static constexpr Series named[] = {
        {89, 2, 30, true}, {93, 3, 10, false}, {94, 4, 30, true}, {95, 5, 30, true}};
    // Holds for a sid not in the table. For 95 the loop replaces it, giving sample set 5, type 30
    // and the second offset.
    Series chosen{sid, 1, 10, false};
    for (const Series &s : named) {
        if (s.sid == sid)
            chosen = s;
    }
    DemoStatsReply reply;
    reply.sampleSet = chosen.sampleSet;
    // statgroup is opened but not closed here, so the rest of the document has to follow this
    // header.
    reply.header = QStringLiteral("<statgroup>\n<id>%1</id>\n<vid>566</vid>\n<vtype>2</vtype>\n"
                                  "<type>%2</type>\n<timedif>%3</timedif>\n")
                       .arg(sid)
                       .arg(chosen.type)
                       .arg(chosen.second ? secondOffset : firstOffset);
    return reply;
}
