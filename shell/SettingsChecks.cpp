// The settings dialog's account check: the credentials sent over both routes
// after Apply, the result box, and the relay service advice once the round ends.
#include "shell/TsettingsForm.h"

#include "core/DialogHooks.h"
#include "core/Localisation.h"
#include "core/OrvixConfig.h"
#include "gateway/TKanzo.h"
#include "shell/AccountCheckPanel.h"

#include <QCheckBox>
#include <QTimer>
#include <QUrl>

namespace {

// The message is shown this long before the relay flag is switched on.
constexpr int enablingNoticeMs = 1500;
const QString checkingTitle = QStringLiteral("Checking...");

} // namespace

// The round is replaced before anything is sent, because sendCheck takes its tags from m_round and
// a new check must not build on the lines of the last one.
void TsettingsForm::startChecks()
{
    m_round = AccountCheckRound();
    PopupPanel->start();
    sendCheck(AccountCheckRound::localTag);
    sendCheck(AccountCheckRound::remoteTag);
}

// Sends the credentials over one route. First tries and the repeats that CheckResult asks for both
// come through here, and m_round.sendTag gives the tag under which the reply is later matched.
void TsettingsForm::sendCheck(int route)
{
    const TorvixSettings *account = shownAccount();
    if (!account)
        return;
    const bool local = route == AccountCheckRound::localTag;
    const int tag = m_round.sendTag(route);
    const QString host = local ? hostForm(account->LocalHost, account->LocalPort)
                               : hostForm(account->RemoteHost, account->RemotePort);
    // The local route never uses the relay. With the relay on, an empty remote host is no
    // obstacle, since the test below demands a host only when the relay is off.
    const bool relay = !local && account->useOCS;
    // Without a host there is nothing to reach on that route.
    const bool sent =
        !(host.isEmpty() && !relay) &&
        m_kanzo.accounts().checkAccountSettings(account->Username, account->Password,
                                                account->SharedKey, host, relay, this, tag);
    // A check that was not sent still needs a result, so code 0 is delivered in its place. It goes
    // through the event loop: with no local host, for example, startChecks has already sent the
    // remote check when the local 0 arrives. The timer's context drops the call if the form is
    // gone by then.
    if (!sent) {
        QTimer::singleShot(0, this, [this, tag] { CheckResult(0, tag); });
    }
}

// Receives replies as well as the zeros queued by sendCheck, and leaves the decision to
// m_round.take. Recorded is the one step that goes on to the display below the switch; the others
// return, after sending the route again or asking for the code where that is wanted.
void TsettingsForm::CheckResult(int code, int tag)
{
    // Either sign keeps the round open. Button2Click hides the panel without stopping the timer,
    // so results are still taken until ChecksDone has done both.
    if (!PopupPanel->isVisible() && !checktimer->isActive())
        return; // a result of a round that has ended
    const TorvixSettings *current = m_kanzo.currentAccount();
    const bool pinned = current && current->appcert().size() >= 3;
    // A repeat needs the route and not the old tag, because sendCheck draws a new tag from the
    // round.
    const int route = AccountCheckRound::routeOf(tag);
    switch (m_round.take(code, tag, pinned)) {
    case AccountCheckRound::Step::Ignore:
        return;
    case AccountCheckRound::Step::Retry:
        sendCheck(route);
        return;
    case AccountCheckRound::Step::AskCode:
        if (!current)
            return;
        // The prompt does not wait, so the callback keeps the route by value and looks up the
        // current account again, which may have changed or gone by the time the user answers.
        m_questions.askCode(this, Translate(QStringLiteral("Validation code")),
                            Translate(QStringLiteral("Found on web interface of device")),
                            current->MVC, [this, route](bool right) {
                                TorvixSettings *account = m_kanzo.currentAccount();
                                if (!right || !account)
                                    return; // the check stays open; the box's button ends it
                                // The confirmed code is stored on the account before the same
                                // route is sent again.
                                account->manMVC = account->MVC;
                                sendCheck(route);
                            });
        return;
    case AccountCheckRound::Step::Recorded:
        break;
    }
    const AccountCheckRound::Lines &lines = m_round.lines();
    PopupPanel->showResults(lines.credentials, lines.localHost, lines.remoteHost,
                            lines.buttonReadsOk, lines.busy);
    // Starting a timer that already runs begins its wait anew, so a later result moves the end of
    // the round. With 0 the timer is left as it is.
    if (m_round.endAfterMs() > 0) {
        checktimer->setInterval(m_round.endAfterMs());
        checktimer->start();
    }
}

// Only stores the relay information. ChecksDone reads it when the round ends, so whatever arrived
// last by then decides the advice.
void TsettingsForm::DoneOCSinfo(const TOCSRect &info)
{
    myOCSinfo = info;
}

// The user closes the result box: the profiles are loaded if at least one route succeeded,
// otherwise the dialog just stays as it is.
void TsettingsForm::Button2Click()
{
    PopupPanel->hide();
    if (m_round.anySucceeded())
        RefreshProfilesButtonClick();
}

// Ends the round. Once the panel is hidden and the timer stopped, CheckResult turns away any late
// reply, so the advice rests on results that no longer change.
void TsettingsForm::ChecksDone()
{
    PopupPanel->hide();
    checktimer->stop();
    const TorvixSettings *account = shownAccount();
    if (!account)
        return;
    adviseRelay(relayAdvice(myOCSinfo, account->useOCS, m_round, m_doprofilesload));
}

// Carries out the advice worked out by relayAdvice. Some cases only inform the user, while the
// others switch the relay on, alert the device after a yes, or load the profiles.
void TsettingsForm::adviseRelay(RelayAdvice advice)
{
    switch (advice) {
    case RelayAdvice::None:
        return;
    case RelayAdvice::EnableAndRecheck:
        ShowMessageText(checkingTitle, QStringLiteral("Enabling OCS and rechecking connection."));
        // The rest runs after the notice has had its time, so the form may have been left
        // meanwhile. The popup is closed before that is tested, so that the notice goes away in
        // either case.
        QTimer::singleShot(enablingNoticeMs, this, [this] {
            if (const auto &close = dialogHooks().closePopup)
                close();
            if (!scrollBox->isVisible())
                return; // the dialog was left meanwhile
            // The box is ticked first, so that Apply runs with the relay already chosen.
            OCSCB->setChecked(true);
            ApplyButtonClick();
        });
        return;
    case RelayAdvice::FirmwareTooOld:
        ShowMessageText(checkingTitle,
                        QStringLiteral("Firmware of your device is to old to use the OCS, no "
                                       "connection could be made at this moment. If you would "
                                       "like to use the OCS, please update your firmware."));
        return;
    case RelayAdvice::AskToAlertDevice:
        m_questions.askYesNo(this, checkingTitle,
                             QStringLiteral("OCS active, but device is not connected, do you "
                                            "want us to try to alert the device to use the OCS?"),
                             [this](bool yes) {
                                 if (yes)
                                     m_kanzo.tryEnableOCS();
                             });
        return;
    case RelayAdvice::NoSubscriptionForDevice:
        // Only the host name of the configured service address is put into the text, without
        // scheme or path.
        ShowMessageText(checkingTitle,
                        QStringLiteral("OCS active, but subscription is not set for this device. "
                                       "You can can change the subscription for devices on ") +
                            QUrl(OrvixConfig::get().serviceBaseUrl).host() + QStringLiteral(" ."));
        return;
    case RelayAdvice::NoSubscription:
        ShowMessageText(
            checkingTitle,
            QStringLiteral("Your device could not be reached, with the OCS it is possible to "
                           "connect to your orvix securely from the internet without any "
                           "port-forwarding. A paid subscription is required for this service, "
                           "you can purchase this subscription through the service shop, when "
                           "you can a local connection with your device."));
        return;
    case RelayAdvice::LoadProfiles:
        RefreshProfilesButtonClick();
        return;
    }
}
