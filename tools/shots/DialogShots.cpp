// Scenes of the dialogs as a user opens them from the menus: the design dialog, the alert
// log with a snapshot, the presence simulation, the firmware update, the about box, the
// clean-screen lock and the four introduction pages. The gateway's answers come from the sample
// profile of the gateway test peer (tools/profiles/sample/), handed to the dialogs as the
// controller hands them over.

#include "ShotContext.h"
#include "core/Localisation.h"

#include "core/TorvixSettings.h"
#include "gateway/AlertLogReply.h"
#include "gateway/FirmwareResult.h"
#include "gateway/SceneReplies.h"
#include "gateway/TKanzo.h"
#include "shell/DialogForms.h"
#include "shell/MainMenus.h"
#include "shell/MainPopups.h"
#include "shell/TAboutForm.h"
#include "shell/TAlertLogForm.h"
#include "shell/TCleanScreenForm.h"
#include "shell/TFirmwareUpdateForm.h"
#include "shell/TIntroForm.h"
#include "shell/TMainForm.h"
#include "shell/TSimulationForm.h"
#include "shell/TStyleForm.h"

#include <QAction>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

QByteArray sampleFile(const QString &name)
{
    QFile file(QStringLiteral(ORVIX_SOURCE_DIR "/tools/profiles/sample/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw ShotFailure{QStringLiteral("cannot read the sample file %1").arg(name)};
    return file.readAll();
}

template <typename T> T &dialog(ShotContext &ctx)
{
    if (T *found = ctx.form().findChild<T *>())
        return *found;
    throw ShotFailure{QStringLiteral("the dialog forms were not made")};
}

// The warnings of a gateway that does not answer (nothing listens on the account's
// address) would stand in front of the dialogs: they are closed before each picture.
void closeWarnings(ShotContext &ctx)
{
    ctx.settle(300);
    while (ctx.form().popups().isShowing())
        ctx.form().popups().defaultClosePopup();
    ctx.settle(200);
}

void trigger(ShotContext &ctx, QAction *command)
{
    if (!command->isEnabled())
        throw ShotFailure{QStringLiteral("the menu item \"%1\" is disabled").arg(command->text())};
    command->trigger();
    ctx.settle(600);
    closeWarnings(ctx);
}

// A complete account, as a user has one: the alert log and the firmware update ask its
// gateway (nothing answers on this address; the sample's answers are handed over).
void useAccount(ShotContext &ctx)
{
    TorvixSettings &account = *ctx.form().kanzo()->currentAccount();
    account.Username = QStringLiteral("anna");
    account.Password = QStringLiteral("secret");
    account.RemoteHost = QStringLiteral("127.0.0.1:9");
    account.SN = QStringLiteral("ORX0001234");
    ctx.form().updateMenu();
}

// The main window with a window of its own drawn where it stands over it.
void saveOverWindow(ShotContext &ctx, QWidget &window, const QString &name)
{
    closeWarnings(ctx);
    QImage picture = ctx.form().grab().toImage();
    QPainter painter(&picture);
    const QPoint place = window.mapToGlobal(QPoint()) - ctx.form().mapToGlobal(QPoint());
    painter.fillRect(picture.rect(), QColor(0, 0, 0, 60));
    painter.drawPixmap(place, window.grab());
    painter.end();
    ctx.saveImage(picture, name);
}

} // namespace

ORVIX_SHOT_SCENE("dialog-design", "the design dialog from the Settings menu over demo 1, after "
                                  "a tap on another theme")
{
    createDialogForms(ctx.form());
    ctx.startDemo(1);
    trigger(ctx, ctx.form().menus().StyleSettingsMenu);
    ctx.save(QStringLiteral("design"));
    TStyleForm &design = dialog<TStyleForm>(ctx);
    QRadioButton &pink = *design.radioButton(3);
    ctx.tapAt(pink, QPoint(8, pink.height() / 2)); // on its circle
    closeWarnings(ctx);
    ctx.save(QStringLiteral("design-pink"));
    ctx.tap(*design.cancelButton());
}

ORVIX_SHOT_SCENE("dialog-alertlog", "the alert log from the View menu with the sample log, and "
                                    "the snapshot picture of an alert after a tap on it")
{
    createDialogForms(ctx.form());
    ctx.applyDesign();
    useAccount(ctx);
    trigger(ctx, ctx.form().menus().AlertLogMenu);
    ctx.form().featureDialog(ShellDialog::AlertLog); // made when first opened
    TAlertLogForm &alerts = dialog<TAlertLogForm>(ctx);
    ctx.save(QStringLiteral("alertlog-loading"));
    alerts.LogLoaded(parseAlertLogXML(QString::fromUtf8(sampleFile("alertlog.xml"))).alerts);
    closeWarnings(ctx);
    ctx.save(QStringLiteral("alertlog"));
    QTreeWidget &list = *alerts.list();
    const QRect garage = list.visualItemRect(list.topLevelItem(1));
    ctx.tapAt(*list.viewport(), garage.center());
    ctx.settle(300);
    alerts.snapshotsucces(7, sampleFile("snapshots/7.png"));
    closeWarnings(ctx);
    ctx.save(QStringLiteral("alertlog-snapshot"));
}

namespace {

// A home's lights and sockets that a simulation can switch, and a scene, which it
// cannot take up.
const QString simulationPartsXml =
    QStringLiteral("<scheduleactions>"
                   "<action><id>11</id><name>Ceiling light</name><type>1</type></action>"
                   "<action><id>12</id><name>Hall light</name><type>0</type></action>"
                   "<action><id>13</id><name>Kitchen lights</name><type>0</type></action>"
                   "<action><id>15</id><name>Porch light</name><type>0</type></action>"
                   "<action><id>16</id><name>Reading lamp</name><type>1</type></action>"
                   "<action><id>17</id><name>Garden lights</name><type>0</type></action>"
                   "<action><id>18</id><name>Radio socket</name><type>0</type></action>"
                   "<action><id>14</id><name>Set point</name><type>3</type></action>"
                   "<action><id>2</id><name>Evening</name><type>-1</type></action>"
                   "</scheduleactions>");

// The simulation reply with that status and five objects, one of them the scene.
SimulationReply simulationReply(int status)
{
    return parseSimulationXML(QStringLiteral("<simulation><status>%1</status><id>12</id>"
                                             "<id>11</id><id>17</id><id>15</id><id>2</id>"
                                             "</simulation>")
                                  .arg(status));
}

} // namespace

ORVIX_SHOT_SCENE("dialog-simulation", "the presence simulation from the Settings menu while it "
                                      "plays, its add panel open, and after it was set to record")
{
    createDialogForms(ctx.form());
    ctx.applyDesign();
    useAccount(ctx);
    trigger(ctx, ctx.form().menus().SimulationMenu);
    TSimulationForm &simulation = dialog<TSimulationForm>(ctx);
    simulation.PartsLoaded(parsePartsXML(simulationPartsXml).parts);
    SimulationReply reply = simulationReply(1);
    simulation.SimuLoaded(reply.access, std::move(reply.scenes), reply.simureadonly,
                          reply.simustatus);
    simulation.InitDelayed();
    closeWarnings(ctx);
    ctx.save(QStringLiteral("simulation"));
    simulation.AddPanelClick();
    closeWarnings(ctx);
    ctx.save(QStringLiteral("simulation-add"));
    simulation.AddPanelClick();
    reply = simulationReply(2);
    simulation.SimuLoaded(reply.access, std::move(reply.scenes), reply.simureadonly,
                          reply.simustatus);
    closeWarnings(ctx);
    ctx.save(QStringLiteral("simulation-recording"));
    ctx.tap(*simulation.cancelButton());
}

ORVIX_SHOT_SCENE("dialog-firmware", "the firmware update from the Actions menu: a newer "
                                    "firmware offered, then the update under way")
{
    createDialogForms(ctx.form());
    ctx.applyDesign();
    useAccount(ctx);
    // Without a serial number the dialog asks the web service nothing: its answer is the
    // sample's below.
    ctx.form().kanzo()->currentAccount()->SN.clear();
    trigger(ctx, ctx.form().menus().DeviceFirmwareMenu);
    TFirmwareUpdateForm &firmware = dialog<TFirmwareUpdateForm>(ctx);
    const auto show = [&ctx](const char *name) {
        ctx.settle(300);
        closeWarnings(ctx);
        ctx.save(QLatin1String(name));
    };
    firmware.fwResult(FirmwareResult::InfoArrived, 200, "Firmware\r\nCFWV: 2010005\r\n");
    show("firmware-checking");
    firmware.fwResult(FirmwareResult::Availability, 200, "OK\nFWVersion: 2011000\n");
    show("firmware-offered");
    ctx.tap(*firmware.installButton());
    ctx.settle(600); // the start request to the silent gateway has failed by now
    firmware.fwResult(FirmwareResult::UpdateAnswer, 200, "update\nfw status 40\n");
    show("firmware-updating");
    firmware.fwResult(FirmwareResult::StatusFailed, 0, {});
    show("firmware-rebooting");
    // A gateway too old to answer: the detail wraps to two lines.
    firmware.fwResult(FirmwareResult::InfoFailed, 0, {});
    show("firmware-too-old");
    ctx.tap(*firmware.closeButton());
    // The same in German, whose detail wraps as well, and the update under way.
    const QString language = currentLanguage();
    LoadLanguage(QStringLiteral("de"));
    trigger(ctx, ctx.form().menus().DeviceFirmwareMenu);
    firmware.fwResult(FirmwareResult::InfoFailed, 0, {});
    show("firmware-too-old-de");
    firmware.fwResult(FirmwareResult::UpdateAnswer, 200, "update\nfw status 40\n");
    show("firmware-updating-de");
    ctx.tap(*firmware.closeButton());
    LoadLanguage(language);
}

ORVIX_SHOT_SCENE("dialog-about", "the about box from the orvix menu")
{
    createDialogForms(ctx.form());
    ctx.applyDesign();
    trigger(ctx, ctx.form().menus().AboutAction);
    TAboutForm &about = dialog<TAboutForm>(ctx);
    saveOverWindow(ctx, about, QStringLiteral("about"));
    ctx.tap(*about.okButton());
}

ORVIX_SHOT_SCENE("dialog-clean", "the clean-screen lock from the orvix menu, black at first, "
                                 "after taps on circles 1 and 2, and white after 10 seconds")
{
    createDialogForms(ctx.form());
    trigger(ctx, ctx.form().menus().CleanScreenAction);
    TCleanScreenForm &clean = dialog<TCleanScreenForm>(ctx);
    ctx.waitFor([&] { return clean.isVisible(); }, QStringLiteral("the clean screen"));
    ctx.settle(1200);
    ctx.saveWidget(clean, QStringLiteral("clean"));
    clean.CircleClick(1);
    clean.CircleClick(2);
    ctx.settle(300);
    ctx.saveWidget(clean, QStringLiteral("clean-taps"));
    ctx.waitFor([&] { return clean.isWhite(); }, QStringLiteral("the white background"), 12000);
    ctx.saveWidget(clean, QStringLiteral("clean-white"));
    clean.doHide();
}

ORVIX_SHOT_SCENE("dialog-intro", "the four introduction pages of a first start with an account "
                                 "in use, and the design dialog their last button opens")
{
    createDialogForms(ctx.form());
    ctx.applyDesign();
    useAccount(ctx);
    ctx.form().kanzo()->setIntroductionShown(false);
    ctx.form().ShowIntro(); // as the first showing does
    ctx.settle(500);
    TIntroForm &intro = dialog<TIntroForm>(ctx);
    for (int page = 1; page <= 4; ++page) {
        closeWarnings(ctx);
        ctx.save(QStringLiteral("intro%1").arg(page));
        ctx.tap(*intro.button());
        ctx.settle(500);
    }
    closeWarnings(ctx);
    ctx.save(QStringLiteral("intro-design"));
}
