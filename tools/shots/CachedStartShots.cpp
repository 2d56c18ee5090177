// The start of an account whose pages the program kept from its last run: the first window
// shows its cached page (the sample profile without web content) with the values kept then,
// before the gateway answers. The account has no host, so nothing is sent anywhere.

#include "ShotContext.h"

#include "core/StatusStore.h"
#include "core/TorvixSettings.h"
#include "gateway/TKanzo.h"
#include "shell/TMainForm.h"

#include <QFile>

namespace {

// The sample profile without its web row and its energy chart page.
QString profileWithoutWebContent()
{
    QFile file(QStringLiteral(ORVIX_SOURCE_DIR "/tools/profiles/sample/config.xml"));
    if (!file.open(QIODevice::ReadOnly))
        throw ShotFailure{QStringLiteral("the sample profile cannot be read")};
    QStringList kept;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.contains(QLatin1String("<type>url</type>")) &&
            !line.contains(QLatin1String("showchart=")))
            kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

} // namespace

ORVIX_SHOT_SCENE("cached-start",
                 "an account's cached page in the first window of a start, with the values "
                 "kept from the last run, before the gateway answers")
{
    TKanzo &kanzo = *ctx.form().kanzo();
    TorvixSettings &home =
        ctx.hostlessAccount(profileWithoutWebContent(), QStringLiteral("sample profile"));
    // The next start shows it in the design of the pictures.
    const bool designOne = ctx.design() == ShotDesign::One;
    home.designType = designOne ? 1 : 0;
    home.designColorScheme = designOne ? ctx.scheme().value_or(1) : 0;
    // Values of the living room kept from the last run; the others were never reported.
    const QString account = QString::number(kanzo.currentAccountNr()) + QLatin1Char('.');
    SetStatusString(account + QStringLiteral("1/1/2.I1"), QStringLiteral("1"));
    SetStatusString(account + QStringLiteral("2/0/1.F1"), QStringLiteral("21.5"));
    SetStatusString(account + QStringLiteral("2/0/2.F1"), QStringLiteral("850"));
    SetStatusString(account + QStringLiteral("2/0/6.S1"), QStringLiteral("7.5"));
    ctx.restart();
    ctx.save(QStringLiteral("cached-start"));
    // The rows below, scrolled into view as the user would: the set point and the thermostat.
    const struct
    {
        const char *row;
        const char *picture;
    } below[] = {{"Set point", "cached-start-setpoint"}, {"Thermostat", "cached-start-thermostat"}};
    for (const auto &shown : below) {
        ctx.row(QString::fromLatin1(shown.row));
        ctx.save(QString::fromLatin1(shown.picture));
    }
    // The status strip's clock. Where the strip has room for little more than its title
    // (400 × 650), its page is opened in the first frame to show the row.
    const TorvixBaseCell &clock = ctx.row(QStringLiteral("Clock"));
    if (clock.visibleRegion().boundingRect().height() < clock.height() / 2)
        ctx.openPage(QStringLiteral("Status"));
    ctx.save(QStringLiteral("cached-start-clock"));
}
