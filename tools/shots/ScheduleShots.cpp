// Scenes of the schedule editor: its list, a standard, a day and a week schedule open, the
// action popup and the target chooser. The gateway's lists are the sample profile's
// (tools/profiles/sample/), handed to the editor as its own requests hand them over.

#include "ShotContext.h"

#include "core/TorvixSettings.h"
#include "gateway/ScheduleReply.h"
#include "gateway/TKanzo.h"
#include "shell/DialogForms.h"
#include "shell/LoadFailurePanel.h"
#include "shell/MainMenus.h"
#include "shell/MainPopups.h"
#include "shell/ScheduleDayWeekPanel.h"
#include "shell/TMainForm.h"
#include "shell/TPopupLayer.h"
#include "shell/TSchedulerForm.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace {

// The path is built in from ORVIX_SOURCE_DIR, so the source tree has to be present where the
// program runs. A file that cannot be opened throws, so no scene goes on with an empty list.
QString sampleText(const QString &name)
{
    QFile file(QStringLiteral(ORVIX_SOURCE_DIR "/tools/profiles/sample/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw ShotFailure{QStringLiteral("cannot read the sample file %1").arg(name)};
    return QString::fromUtf8(file.readAll());
}

// Opens the first schedule whose row text starts with name, case included; the row may go on with
// other text after it. The editor has to show its list, and a name that is not there throws.
void openSchedule(ShotContext &ctx, TSchedulerForm &editor, const QString &name)
{
    for (int n = 0; n < editor.SchedulersLV->count(); ++n) {
        if (editor.SchedulersLV->item(n)->text().startsWith(name)) {
            editor.SchedulersLV->setCurrentRow(n);
            ctx.settle(600);
            return;
        }
    }
    throw ShotFailure{QStringLiteral("the schedule list has no \"%1\"").arg(name)};
}

} // namespace

ORVIX_SHOT_SCENE("schedules", "the schedule editor over demo 1 with the sample gateway's "
                              "schedules: the list, a standard schedule at a fixed time and one "
                              "at sunset, a day schedule with its time popup, a week schedule, "
                              "an action and the target chooser")
{
    ctx.startDemo(1);
    ctx.settle(600);
    // The editor is made when it is first opened.
    ctx.form().SchedulersMenuClick();
    auto *editor = ctx.form().findChild<TSchedulerForm *>();
    if (!editor)
        throw ShotFailure{QStringLiteral("the main window has no schedule editor")};
    // The demo's own list has to be in before the sample's is handed over, or it could arrive
    // later and replace it.
    ctx.waitFor([&] { return editor->SchedulersLV->count() > 1; },
                QStringLiteral("the demo's schedule list"));
    // The sample file is parsed with the sunrise and sunset times the demo's gateway state holds,
    // as the parser takes them from its caller.
    const FeatureRequests::ListReplyState &lists = ctx.form().kanzo()->features().listReplyState();
    editor->CommandsLoaded(parseCommandsXML(sampleText(QStringLiteral("commands.xml"))).commands);
    editor->PartsLoaded(parsePartsXML(sampleText(QStringLiteral("scheduleactions.xml"))).parts);
    editor->SchedulersLoaded(parseschedulersXML(sampleText(QStringLiteral("schedules.xml")),
                                                lists.sunrisetime, lists.sunsettime)
                                 .schedules);
    ctx.settle(800);
    ctx.save(QStringLiteral("schedules-list"));

    openSchedule(ctx, *editor, QStringLiteral("Wake up"));
    ctx.save(QStringLiteral("schedules-standard"));
    // Nothing was changed, so Cancel leads straight back to the list, where the next schedule can
    // be selected.
    editor->CancelButtonClick();
    openSchedule(ctx, *editor, QStringLiteral("Evening lights"));
    ctx.save(QStringLiteral("schedules-sunset"));
    editor->CancelButtonClick();
    openSchedule(ctx, *editor, QStringLiteral("Heating day"));
    ctx.save(QStringLiteral("schedules-day"));
    // A tap on an empty hour of the calendar, then Add in its menu: the time popup.
    auto *dayWeek = editor->ScrollBox()->findChild<ScheduleDayWeekPanel *>();
    dayWeek->TimeClick(10);
    ctx.settle(300);
    // The Add handler is called directly and not through the menu, so the menu has to be closed by
    // hand or it would stay in the picture.
    dayWeek->TimeItemPopup->close();
    dayWeek->PopupAddItemClick();
    ctx.settle(400);
    ctx.save(QStringLiteral("schedules-time"));
    // Accepting the time changes the day schedule, which is what makes the last Cancel below ask.
    dayWeek->OKTimeButtonClick();
    ctx.settle(300);
    editor->ActionsLBItemClick(2);
    ctx.settle(400);
    ctx.save(QStringLiteral("schedules-action"));
    editor->ChangeActionButtonClick();
    ctx.settle(600);
    ctx.save(QStringLiteral("schedules-chooser"));
    // Cancel steps back: the chooser, the action, then the day schedule, which changed by the
    // time added above and asks first; No leaves it as it was.
    for (int step = 0; step < 3; ++step) {
        ctx.tap(*editor->CancelButton);
        ctx.settle(300);
    }
    // This check also guards the tap that follows: button2() is the prompt's No, and without a
    // prompt the tap would have nothing to answer.
    if (!ctx.form().popups().isShowing())
        throw ShotFailure{QStringLiteral("the changed day schedule did not ask before it closed")};
    ctx.tap(*ctx.form().popups().layer()->button2());
    ctx.settle(300);
    openSchedule(ctx, *editor, QStringLiteral("Week music"));
    ctx.save(QStringLiteral("schedules-week"));
    // The first Cancel leaves the week schedule for the list, the second closes the editor.
    editor->CancelButtonClick();
    editor->CancelButtonClick();
    ctx.settle(400);
}

ORVIX_SHOT_SCENE("load-failures", "the schedule editor, the scenario editor and the alert log "
                                  "of an account whose gateway cannot be reached: each says its "
                                  "list could not be loaded and offers to close")
{
    // No demo is started in this scene, so the dialogs are created here, before the design is
    // applied to them.
    createDialogForms(ctx.form());
    ctx.applyDesign();
    TorvixSettings &account = *ctx.form().kanzo()->currentAccount();
    account.Username = QStringLiteral("anna");
    account.Password = QStringLiteral("secret");
    account.RemoteHost = QStringLiteral("127.0.0.1:9"); // nothing answers there
    // A disabled QAction ignores trigger(), so the menu has to take in the changed account before
    // the loop uses its commands.
    ctx.form().updateMenu();
    const struct
    {
        // A pointer to member lets the table name each menu command before there is a MainMenus
        // object at hand; the loop binds it to the form's menus.
        QAction *MainMenus::*command;
        const char *picture;
    } dialogs[] = {
        {&MainMenus::SchedulersMenu, "load-failure-schedules"},
        {&MainMenus::ScenariosMenu, "load-failure-scenarios"},
        {&MainMenus::AlertLogMenu, "load-failure-alertlog"},
    };
    // Several dialogs can hold a failure panel of their own, so only visibility tells which one is
    // meant. It returns null while none is shown, which the wait below polls for.
    const auto shownFailure = [&ctx]() -> LoadFailurePanel * {
        for (LoadFailurePanel *panel : ctx.form().findChildren<LoadFailurePanel *>()) {
            if (panel->isVisible())
                return panel;
        }
        return nullptr;
    };
    for (const auto &d : dialogs) {
        (ctx.form().menus().*d.command)->trigger();
        ctx.waitFor([&] { return shownFailure() != nullptr; },
                    QStringLiteral("the failure of %1").arg(QLatin1String(d.picture)));
        // The panel may be deleted while the waits below run events. QPointer turns null then, so
        // the later check throws instead of using a dead pointer.
        const QPointer<LoadFailurePanel> failure = shownFailure();
        // The gateway's own warning stands in front: the picture is the dialog's.
        ctx.settle(300);
        // Closing one popup can bring up another, so this goes on until none is showing.
        while (ctx.form().popups().isShowing())
            ctx.form().popups().defaultClosePopup();
        ctx.settle(400);
        ctx.save(QLatin1String(d.picture));
        if (!failure || !failure->isVisible())
            throw ShotFailure{QStringLiteral("the failure of %1 went").arg(d.picture)};
        // The panel has to be gone before the next round, or shownFailure() would find it at once
        // and the wait would end on the wrong dialog.
        ctx.tap(*failure->closeButton);
        ctx.settle(400);
    }
}
