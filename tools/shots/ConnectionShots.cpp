// Scenes of an account whose gateway comes and goes: its cached page before the gateway
// answers (last known values, a dash for values never reported, the warning that it cannot
// be reached), the window once it answers again, and a demo over an account that cannot be
// reached.
//
// The account has no host, so nothing is sent anywhere: the controller is told of the
// failed and the made connection and of pushed values as its connector would tell it. The
// demo's account names a closed port on 127.0.0.1, so its connection really fails.

#include "ShotContext.h"

#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/StatusStore.h"
#include "core/TorvixSettings.h"
#include "gateway/SettingsFile.h"
#include "gateway/TKanzo.h"
#include "shell/MainPopups.h"
#include "shell/TMainForm.h"
#include "shell/TsettingsForm.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <sys/stat.h>

namespace {

// One page "Hallway" with rows whose values the cache holds, or never held.
const char hallwayProfile[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<components>
  <layout>
    <frame><type>p</type><pt>r</pt><id>1</id><page>1</page></frame>
  </layout>
  <md5>0c1a5e</md5>
  <startpage>1</startpage>
  <component><page>1</page><order>1</order><iex>0</iex><type>page</type><desc>Hallway</desc><value></value><sendgroup></sendgroup><statusgroup></statusgroup><extra></extra><rawextra></rawextra></component>
  <component><page>1</page><order>2</order><iex>0</iex><type>groupheader</type><desc>Climate</desc><value></value><sendgroup></sendgroup><statusgroup></statusgroup><extra></extra><rawextra></rawextra></component>
  <component><page>1</page><order>3</order><iex>0</iex><type>tempc</type><desc>Temperature</desc><value></value><sendgroup></sendgroup><statusgroup>2/1/1</statusgroup><extra>decimals=1</extra><rawextra></rawextra></component>
  <component><page>1</page><order>4</order><iex>0</iex><type>humid</type><desc>Humidity</desc><value></value><sendgroup></sendgroup><statusgroup>2/1/2</statusgroup><extra></extra><rawextra></rawextra></component>
  <component><page>1</page><order>5</order><iex>0</iex><type>freevalue</type><desc>Energy today</desc><value></value><sendgroup></sendgroup><statusgroup>2/1/3</statusgroup><extra>units=*s;kWh,decimals=1</extra><rawextra></rawextra></component>
  <component><page>1</page><order>6</order><iex>0</iex><type>groupheader</type><desc>Lights</desc><value></value><sendgroup></sendgroup><statusgroup></statusgroup><extra></extra><rawextra></rawextra></component>
  <component><page>1</page><order>7</order><iex>0</iex><type>switch</type><desc>Ceiling light</desc><value></value><sendgroup>1/1/1</sendgroup><statusgroup>1/1/2</statusgroup><extra>eis=1.001,icon=IM012</extra><rawextra></rawextra></component>
  <component><page>1</page><order>8</order><iex>0</iex><type>switch</type><desc>Night light (inverted)</desc><value></value><sendgroup>1/2/1</sendgroup><statusgroup>1/2/2</statusgroup><extra>eis=1.001,icon=IM012,Inv</extra><rawextra></rawextra></component>
</components>
)";

// The account "Home" without a host (nothing is sent), its configuration the hallway page
// and its cache the temperature and the ceiling light of an earlier run; then the view tree
// is built from the account's cache files, as at a start.
void cachedHallway(ShotContext &ctx)
{
    TKanzo &kanzo = *ctx.form().kanzo();
    ctx.hostlessAccount(QString::fromUtf8(hallwayProfile), QStringLiteral("hallway profile"));
    const QString account = QString::number(kanzo.currentAccountNr());
    SetStatusString(account + QStringLiteral(".2/1/1.F1"), QStringLiteral("21.5"));
    SetStatusString(account + QStringLiteral(".1/1/2.I1"), QStringLiteral("1"));
    kanzo.loadLayout();
    ctx.applyDesign();
    ctx.openPage(QStringLiteral("Hallway"));
}

} // namespace

ORVIX_SHOT_SCENE("offline-cache",
                 "a cached page before the gateway answers, then the window once it answers")
{
    cachedHallway(ctx);
    TKanzo &kanzo = *ctx.form().kanzo();
    kanzo.ConnectionFailed(101, 0, QStringLiteral("Connection refused"));
    ctx.settle();
    ctx.save(QStringLiteral("offline-cache"));
    kanzo.ConnectionSucces(200, QStringLiteral("Connected"));
    kanzo.ProcessStatusData(QStringLiteral("S 2/1/1 F 22.0\nS 2/1/2 F 48\nS 2/1/3 F 6.4\n"
                                           "S 1/1/2 I 0\nS 1/2/2 I 0\n"));
    ctx.settle();
    if (ctx.form().popups().queue().head())
        throw ShotFailure{QStringLiteral("the connection warning stayed")};
    ctx.save(QStringLiteral("gateway-returns"));
}

ORVIX_SHOT_SCENE("demo-unreachable", "demo 1 over an account whose gateway cannot be reached")
{
    TKanzo &kanzo = *ctx.form().kanzo();
    TorvixSettings &home = *kanzo.account(0);
    home.Accountname = QStringLiteral("Home");
    home.Username = QStringLiteral("anna");
    home.Password = QStringLiteral("secret-1");
    home.RemoteHost.clear();
    ctx.startDemo(1);
    // The account's gateway goes out of reach under the demo: nobody listens there.
    home.LocalHost = QStringLiteral("127.0.0.1");
    home.LocalPort = 1;
    kanzo.Reconnect();
    ctx.waitFor([&] { return kanzo.connectionStatus() == 3; },
                QStringLiteral("the account's connection failing"));
    // Several more failed attempts go by.
    ctx.settle(5000);
    ctx.save(QStringLiteral("demo-unreachable"));
    if (const TPopupRec *shown = ctx.form().popups().queue().head())
        throw ShotFailure{QStringLiteral("a popup shows over the demo: %1").arg(shown->l2)};
}

ORVIX_SHOT_SCENE("settings-cancel",
                 "the cached page, the settings dialog with another profile and language "
                 "chosen, and the page after Cancel with its values as before")
{
    cachedHallway(ctx);
    TMainForm &form = ctx.form();
    TorvixSettings &home = *form.kanzo()->account(0);
    home.profiles = {{3, QStringLiteral("House")}, {4, QStringLiteral("Guest")}};
    home.Profile = 3;
    auto *dialog = dynamic_cast<TsettingsForm *>(form.featureDialog(ShellDialog::Settings));
    if (!dialog)
        throw ShotFailure{QStringLiteral("the main window has no settings dialog")};
    form.GeneralSettingsMenuClick();
    ctx.settle(600);
    dialog->ProfilesLV->setCurrentRow(1);
    // Another language than the picture's: it shows in the dialog at once.
    const QString other =
        currentLanguage() == QLatin1String("sv") ? QStringLiteral("nl") : QStringLiteral("sv");
    dialog->LangCB->setCurrentIndex(dialog->LangCB->findData(other));
    ctx.settle(300);
    ctx.save(QStringLiteral("settings-cancel-choices"));
    dialog->CancelButtonClick();
    ctx.settle();
    form.popups().defaultClosePopup();
    ctx.settle(300);
    ctx.save(QStringLiteral("settings-cancelled"));
}

ORVIX_SHOT_SCENE("settings-unreadable",
                 "the warning of a start whose settings file cannot be read (a pipe in its "
                 "place), kept aside")
{
    cachedHallway(ctx);
    TKanzo &kanzo = *ctx.form().kanzo();
    const QString path = baseState().appDataFolder + settingsFileName;
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".broken"));
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        throw ShotFailure{QStringLiteral("no pipe could be made at %1").arg(path)};
    // What a start does with the settings file.
    kanzo.loadSettings();
    ctx.settle();
    ctx.save(QStringLiteral("settings-unreadable"));
    ctx.form().popups().defaultClosePopup();
    QFile::remove(path + QStringLiteral(".broken"));
}
