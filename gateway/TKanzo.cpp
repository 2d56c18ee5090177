/*
 * Runs the life of the gateway connection and guards what reaches the user from it. The
 * connector's callbacks set connecting and connected, pass the new state to setConnectionStatus
 * for the status icon, and may raise a numbered warning through WarningNR. Those two flags are
 * what the reconnect timer polls while the window is active, so a lost connection is retried
 * without the event handlers asking for it. A change of account or demo first passes through
 * endAccountTurn, which cuts off replies still owed. The demo number and justActive also decide
 * which status text and warnings get through.
 */
#include "gateway/TKanzo.h"

#include "core/DeviceIdentity.h"
#include "core/DialogHooks.h"
#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "core/OutsidePrograms.h"
#include "core/RelayRoute.h"
#include "core/SourceWarnings.h"
#include "core/TorvixConnector.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "gateway/ConnectionState.h"
#include "gateway/IImageStore.h"
#include "gateway/IStatusIconHeader.h"
#include "gateway/KanzoServiceCalls.h"
#include "gateway/TChartStatisticsController.h"
#include "gateway/TDemoController.h"

#include <utility>

namespace {

constexpr int reconnectIntervalMs = 2000;
constexpr int activationMuteMs = 2000;

} // namespace

TKanzo::TKanzo(QObject *owner)
    : QObject(owner)
{
    DeviceName = GetDeviceName();
    orvixConnector = new TorvixConnector(this);
    orvixConnector->onConnectionFailed = [this](int e, int s, const QString &t) {
        ConnectionFailed(e, s, t);
    };
    orvixConnector->onConnectionSucces = [this](int s, const QString &t) {
        ConnectionSucces(s, t);
    };
    orvixConnector->onConnectionDisconnected = [this](const QString &t) {
        ConnectionDisconnect(t);
    };
    // m_accounts is still null here and is made further down, so neither this callback nor the
    // certificate one may run before the constructor is done.
    orvixConnector->onSSLFail = [this] { m_accounts->getDeviceAppCert(); };
    orvixConnector->onRequestFailed = [this](TorvixRequest *r) { RequestFailed(r); };
    orvixConnector->onRequestSucces = [this](TorvixRequest *r) { RequestSucces(r); };
    orvixConnector->onStatusData = [this](const QString &t) { ProcessStatusData(t); };
    // The connections' own lines (a route that failed, a connection dropped for a block too
    // long) go to the program's log.
    orvixConnector->onLog = [this](const QString &t) { log(QStringLiteral("Connection ") + t); };
    orvixConnector->onCertificateChecked = [this](const TorvixSettings *a,
                                                  const CertificateCheck &c) {
        m_accounts->applyCertificateCheck(a, c);
    };

    reconnecttimer.setInterval(reconnectIntervalMs);
    connect(&reconnecttimer, &ClockTimer::timeout, this, &TKanzo::onReconnectTimer);
    activetimer.setSingleShot(true);
    activetimer.setInterval(activationMuteMs);
    connect(&activetimer, &ClockTimer::timeout, this, &TKanzo::onActiveTimer);
    // The simulated gateway answers the demo calls while a demo runs.
    new TDemoController(this);
    // The chart views' statistics series, kept for the whole run.
    new TChartStatisticsController(this);
    // The HTTP and camera clients reach hosts behind the current account's gateway.
    setCurrentRelayRouteSource(mainThreadRelayRouteSource([kanzo = QPointer<TKanzo>(this)] {
        // Reads accountnr at the time of the call, so the route follows an account switch without
        // being registered again. The QPointer makes it yield no account once the controller is
        // gone.
        return kanzo ? kanzo->sharedAccount(kanzo->accountnr) : nullptr;
    }));
    m_serviceCalls = new KanzoServiceCalls(this);
    m_features = std::make_unique<FeatureRequests>(*this);
    m_accounts = std::make_unique<AccountRequests>(*this);
    m_profiles = std::make_unique<ProfileRequests>(*this);
    m_serviceCalls->getWindowsMessageFromServer();
}

TKanzo::~TKanzo()
{
    // The connector goes first, so no thread still carries a request the ledger frees.
    delete orvixConnector;
    // isConnected and onLocalRoute test this pointer, so a call during the rest of the destruction
    // gets "not connected" and "local".
    orvixConnector = nullptr;
}

void TKanzo::log(const QString &text)
{
    Log(text);
}

void TKanzo::startDemo(int number)
{
    // Runs even when another demo is on, so going from demo 1 to demo 2 also drops what demo 1
    // still owed.
    endAccountTurn();
    demo = number;
    if (TDemoController *demoController = DemoController())
        demoController->nameInCurrentLanguage();
}

bool TKanzo::endDemo()
{
    if (demo == 0)
        return false;
    endAccountTurn();
    demo = 0;
    return true;
}

void TKanzo::switchAccount(int index)
{
    // Choosing the account already shown keeps its pending requests. The connector is not told of
    // a change here: it takes the new account with the next Reconnect.
    if (index != accountnr)
        endAccountTurn();
    accountnr = index;
}

// The counter moves before anything is released, so a reply wrapped by inThisTurn that runs during
// the clean-up is already out of date: asked in turn 4, it is dropped once the counter reads 5.
void TKanzo::endAccountTurn()
{
    // What the account or demo left still owes is no one's now: its answers would show
    // another gateway's pages, lists, pictures and values as the new one's (and store them
    // in its files), and its failures would warn about an account the user no longer uses.
    ++m_accountTurn;
    RemoveAllSenders(nullptr);
    // No connection carries what the demo gateway still owes: it goes now, unanswered.
    for (TorvixRequest *request : m_requests.pendingOfDemo())
        m_requests.release(request);
    // A chart of the same series number must not show the one left's points.
    if (TChartStatisticsController *statistics = ChartStatistics())
        statistics->forgetSamples();
    if (IImageStore *store = ImageStore())
        store->accountTurnEnded();
}

void TKanzo::enterConfigMenu()
{
    inConfigMenu = true;
}

void TKanzo::leaveConfigMenu()
{
    inConfigMenu = false;
}

void TKanzo::muteConnectionWarnings()
{
    warnings.OtherWarning = true;
}

void TKanzo::setActive(bool a)
{
    // A repeated call with the same value must not clear the warnings or begin a new mute period.
    if (a == active)
        return;
    active = a;
    if (!a) {
        // Only the retries stop; a connection that is up stays up.
        reconnecttimer.stop();
        return;
    }
    ResetWarnings();
    startActivationTimer();
    reconnecttimer.start();
}

void TKanzo::startActivationTimer()
{
    justActive = true;
    activetimer.start();
}

void TKanzo::onActiveTimer()
{
    // Falls before the signal, because WarningNR is silent while it is set and failures of the
    // refresh should be able to warn.
    justActive = false;
    Q_EMIT valuesDue();
}

void TKanzo::onReconnectTimer()
{
    // The timer keeps running, so retries resume at the first tick after the pause ends.
    if (baseState().pauseReconnect)
        return;
    const TorvixSettings *account = currentAccount();
    if (!account || (account->LocalHost.isEmpty() && account->RemoteHost.isEmpty()))
        return;
    // After a failure both flags are false and the next tick tries again: a failure 500 ms after a
    // tick is retried about 1500 ms later. An attempt still under way is left alone.
    if (!connecting && !connected)
        Reconnect();
}

void TKanzo::Reconnect()
{
    TorvixSettings *account = currentAccount();
    if (TChartStatisticsController *statistics = ChartStatistics())
        statistics->resetLoad();
    // Comes before the usability check and also ends a redirection made by directRequestsTo.
    orvixConnector->setAccount(sharedAccount(accountnr));
    setConnectionStatus(ConnectionState::Connecting);
    // One host is enough, but user name and password are both needed: an account with just a
    // RemoteHost and both credentials passes.
    const bool usable = account &&
                        !(account->LocalHost.isEmpty() && account->RemoteHost.isEmpty()) &&
                        !account->Username.isEmpty() && !account->Password.isEmpty();
    log(QStringLiteral("Kanzo.Reconnect"));
    if (!usable) {
        setConnectionStatus(ConnectionState::NotConnected);
        orvixConnector->Disconnect();
        return;
    }
    // Set before the connector is called, so that an event raised during the call is not
    // overwritten afterwards.
    connecting = true;
    orvixConnector->Reconnect();
}

// Leaves the reconnect timer running: while the window is active, a tick that finds both flags
// false connects again.
void TKanzo::Disconnect()
{
    setConnectionStatus(ConnectionState::NotConnected);
    orvixConnector->Disconnect();
    log(QStringLiteral("Kanzo.Disconnect"));
}

void TKanzo::directRequestsTo(int index)
{
    // accountnr stays as it is, so currentAccount still returns the account shown, not the one
    // being asked.
    orvixConnector->setAccount(sharedAccount(index));
}

void TKanzo::setInBackground(bool background)
{
    orvixConnector->setBackground(background);
}

void TKanzo::closeConnection()
{
    orvixConnector->Disconnect();
    orvixConnector->CloseCon();
}

void TKanzo::ConnectionFailed(int errorNr, int statusCode, const QString &text)
{
    connecting = false;
    connected = false;
    log(QStringLiteral("Kanzo.ConnectionFailed"));
    setConnectionStatus(ConnectionState::Failed);
    Q_EMIT connectionLogged(text);
    // A result of 0 means that this failure has no warning.
    if (const int warning = connectionFailureWarning(errorNr, statusCode))
        WarningNR(warning, false);
}

void TKanzo::gatewayReached()
{
    // With no such warning on screen the flag below is left alone, so a mute set by
    // muteConnectionWarnings outlasts a successful connection.
    if (m_unreachableWarningId == 0)
        return;
    // The id is set to 0 before the box is closed, so a call arriving meanwhile finds nothing left
    // to close.
    CloseWarning(std::exchange(m_unreachableWarningId, 0));
    // The outage is over: the next one warns again.
    warnings.OtherWarning = false;
}

void TKanzo::ConnectionSucces(int statusCode, const QString &text)
{
    // Comes before the status warning below, so the outage's box and flag are cleared first.
    gatewayReached();
    SourceWarnings::reset();
    connecting = false;
    connected = true;
    log(QStringLiteral("Kanzo.ConnectionSucces"));
    setConnectionStatus(ConnectionState::Connected);
    firstConSucces = false;
    Q_EMIT connectionLogged(text);
    if (const int warning = connectionStatusWarning(statusCode))
        WarningNR(warning, false);
}

// Shows the same state as a failed attempt but raises no warning; the reconnect timer takes over
// from here.
void TKanzo::ConnectionDisconnect(const QString &text)
{
    connecting = false;
    connected = false;
    log(QStringLiteral("Kanzo.ConnectionDisconnect"));
    setConnectionStatus(ConnectionState::Failed);
    Q_EMIT connectionLogged(text);
}

void TKanzo::setConnectionStatus(int newStatus)
{
    log(QStringLiteral("Kanzo.setConnectionStatus %1").arg(newStatus));
    // An unchanged state is still passed on when the header has no icon yet.
    if (newStatus == currentStatus && (!statusIconHeader || statusIconHeader->hasStatusIcon()))
        return;
    // Stored even without a header, so that setStatusIconHeader can show it later.
    currentStatus = newStatus;
    if (!statusIconHeader)
        return;
    if (newStatus == ConnectionState::Connected && demo == 0)
        Q_EMIT gatewayConnected();
    if (const int icon = statusIconNumber(newStatus, demo != 0))
        statusIconHeader->showStatusIcon(icon);
}

void TKanzo::setStatusIconHeader(IStatusIconHeader *header)
{
    if (header == statusIconHeader)
        return;
    statusIconHeader = header;
    if (header && currentStatus > 0) {
        log(QStringLiteral("Kanzo.setStatusIconHeader"));
        updateStatusIcon();
    }
}

void TKanzo::updateStatusIcon()
{
    // Copied first, since the next call overwrites currentStatus. The detour through Unknown gets
    // past the "unchanged" test; in the Connected state outside a demo it also emits
    // gatewayConnected again.
    const int state = currentStatus;
    setConnectionStatus(ConnectionState::Unknown);
    setConnectionStatus(state);
}

bool TKanzo::isConnected() const
{
    // Asks the connector itself, not the connected flag, which follows its events.
    return orvixConnector && orvixConnector->status == 2;
}

bool TKanzo::onLocalRoute() const
{
    return !orvixConnector || orvixConnector->local;
}

// The account's connection may go on during a demo; its lines are dropped here.
// ProcessStatusDataDemo is the counterpart and drops delayed demo lines that arrive after the demo
// has ended.
void TKanzo::ProcessStatusData(const QString &text)
{
    if (demo == 0)
        Q_EMIT statusDataArrived(text);
}

void TKanzo::ProcessStatusDataDemo(const QString &text)
{
    if (demo != 0)
        Q_EMIT statusDataArrived(text);
}

void TKanzo::ResetWarnings()
{
    warnings.reset();
    SourceWarnings::reset();
    m_accounts->noteCertificateLoad(0);
}

// The order of the tests matters: claim stands last, so a muted warning does not use up the
// source's one turn.
void TKanzo::warnOncePerConnection(const QString &source, const QString &text)
{
    // Not over an alert (its page may be the one that asked): the source warns at its next
    // failure instead.
    if (justActive || demo != 0 || (alertOnScreen && alertOnScreen()) ||
        !SourceWarnings::claim(source))
        return;
    ShowWarning(text);
    BringAppToFront();
}

void TKanzo::WarningNR(int nr, bool alwaysShow)
{
    // While a demo runs the user is not using the account: its connection and requests go
    // on in the background and say nothing, so that its warnings come after the demo.
    if (justActive || demo != 0)
        return;
    // Claimed only after the mute tests above, so a silenced warning can still be shown later.
    if (warnings.claim(nr, alwaysShow)) {
        const TorvixSettings *account = currentAccount();
        const WarningText warning = warningText(nr, account ? int(account->Password.size()) : 0);
        switch (warning.kind) {
        case WarningKind::None:
            break;
        case WarningKind::Message:
            if (nr == unreachableWarning) {
                // The previous box goes first, and the new id is kept for gatewayReached to close.
                CloseWarning(m_unreachableWarningId);
                m_unreachableWarningId = ShowLapsingWarning(warning.text);
            } else {
                ShowWarning(warning.text);
            }
            break;
        case WarningKind::LoadProfileQuestion:
            // The two sentences are translated separately and then joined, so each is looked up by
            // its own text.
            AskWarning(this,
                       Translate(warning.text) + QLatin1Char(' ') +
                           Translate(QStringLiteral("Load profile configuration?")),
                       [this](bool load) {
                           if (!load)
                               return;
                           // Emitted before the reload starts, so the notice is requested before
                           // any of its work is done.
                           Q_EMIT loadingNoticeRequested();
                           m_profiles->reloadConfigProxy(nullptr);
                       });
            break;
        case WarningKind::SimulationChoice:
            AskChoice(this, warning.text, QStringLiteral("Warning"), QStringLiteral("Turn off"),
                      QStringLiteral("Close"), [this](bool turnOff) {
                          if (turnOff)
                              m_features->setSimulationStatus(-2);
                      });
            break;
        }
    }
    BringAppToFront();
}
