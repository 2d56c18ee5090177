#pragma once

#include "core/AskerReply.h"
#include "core/ProgramClock.h"
#include "gateway/AccountConfiguration.h"
#include "gateway/AccountRequests.h"
#include "gateway/FeatureRequests.h"
#include "gateway/KanzoServiceCalls.h"
#include "gateway/KanzoWarnings.h"
#include "gateway/ProfileRequests.h"
#include "gateway/RequestBody.h"
#include "gateway/RequestLedger.h"
#include "gateway/RequestOptions.h"
#include "gateway/SettingsFile.h"
#include "model/IKanzo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IStatusIconHeader;
class TorvixAlerts;
class TorvixConnector;
struct FrameRecord;
class TorvixPageComponent;
class TorvixRequest;
class TorvixSettings;
struct CertificateCheck;
struct ParsedProfile;

// A gateway host as typed: "host" or "host:port".
struct GatewayAddress
{
    QString host;
    int port = 0;
};
inline constexpr int defaultGatewayPort = 2199;
// Empty when the port is not a decimal number.
std::optional<GatewayAddress> parseGatewayAddress(const QString &typed);

// The credentials a request to one host carries instead of the account's.
struct HostCredentials
{
    QString username, password, key;
};

// The one gateway controller: builds every gateway request, dispatches every
// reply, follows the connection state, reconnects, raises the numbered
// warnings and reports to the main window through its events. Main thread only.
class TKanzo : public QObject, public IKanzo, private KanzoSettingsValues
{
    Q_OBJECT
public:
    explicit TKanzo(QObject *owner = nullptr);
    ~TKanzo() override;

    // The accounts, the current account's index and the global values come from the
    // settings file (KanzoSettingsValues).
    // The current account; nullptr when the current index lies outside the list.
    TorvixSettings *currentAccount() override;
    // Reads the settings file of the application data folder. A damaged file is
    // moved aside and the user told where it was kept; what it held beyond the
    // accounts read stays at the defaults. The cache files and pictures of
    // accounts the file no longer holds are removed, so that no account shows
    // another's pages.
    void loadSettings();
    // Tells the user when the settings file cannot be written now, as saveSettings does.
    void checkSettingsCanBeSaved();
    // Writes the settings file. The first time in a run that it cannot be written (a
    // read-only or immutable file, a full disk) the user is told where it is.
    void saveSettings() override;
    void rescaleLayout() override;

    // The values of the settings file as they stand; they change only through the
    // operations below, and reach the file with the next saveSettings.
    const KanzoSettingsValues &settingsValues() const { return *this; }
    int accountCount() const { return int(settings.size()); }
    // The account at index; nullptr outside the list.
    TorvixSettings *account(int index);
    const TorvixSettings *account(int index) const;
    // The same account as a shared record, for holders that must outlive its place in
    // the list (the connection); nullptr outside the list.
    std::shared_ptr<TorvixSettings> sharedAccount(int index) const;
    // Appends an account to the list and returns it.
    TorvixSettings *addAccount(std::unique_ptr<TorvixSettings> account);
    // The account's place in the list; -1 when it is not (or no longer) in it.
    int indexOfAccount(const TorvixSettings *account) const;
    // Accounts from and to exchange places with their cache files, pictures and
    // stored values.
    void exchangeAccounts(int from, int to);
    // Removes the account at index; the accounts after it move up one place with
    // their files, pictures and stored values, and the last place's files go.
    void removeAccount(int index);
    void setLanguage(const QString &code);
    // Whether the introduction was shown (it is shown at the next start until it was).
    void setIntroductionShown(bool shown);
    // The window's place and state as stored for the next start.
    void storeWindowPlacement(int left, int top, int width, int height, int state);
    void setWindowOptions(bool snapToSides, bool autoHide, bool fullScreenButtons);
    // The user interface scale the settings keep.
    void chooseUiScale(float scale);
    // A new name for this client: the gateways learn it with the next registration.
    void renameDevice(const QString &name);
    void setSettingsPin(const SettingsPinGuard &pin);

    // The connection to the current account's gateway.
    const TorvixConnector *connector() const { return orvixConnector; }
    // Requests go to the gateway of the account at index, with its credentials, until
    // the next reconnect (the settings dialog asks an account it shows).
    void directRequestsTo(int index);
    // The window went to the background or came back: the connection slows down
    // or picks up.
    void setInBackground(bool background);
    // Ends the connection for good as the program closes.
    void closeConnection();

    // The configuration of the current account, replaced as a whole by a new
    // profile configuration (profiles().parseProfileXML) or by the account's cache files
    // (loadLayout). The main window's view tree shows it: it builds its frames from the
    // frame records; the records and the page tree stay here.
    const AccountConfiguration &configuration() const { return m_configuration; }
    TorvixPageComponent *pageTree() const { return m_configuration.pageTree(); }
    const FrameRecord *startFrame() const { return m_configuration.startFrame(); }

    // Whether an alert box is on screen (warnings about other things keep out of its way);
    // set by the main window.
    std::function<bool()> alertOnScreen;
    // Applies a UI scale to the theme (its scale and shared fonts); set by the main
    // window. Unset, only the scale changes.
    std::function<void(float scale)> applyScale;

    // Takes the trees of a complete profile configuration, made ready for the running
    // demo or the current account (configurationEnding first).
    void takeConfiguration(ParsedProfile &profile);
    // Replaces the configuration with the current account's cache files (empty
    // trees without them; no trees when one is damaged) and has it shown
    // (configurationEnding, then configurationShown). At start-up and when the current
    // account changes.
    void loadLayout();
    // Has the configuration in memory shown anew, at the settings' scale
    // (configurationEnding, then configurationShown).
    void recreateLayout();

    // Demo mode number (1 to 3) from now on: reads, writes and lists go to the
    // simulated gateway, and requests that only a real gateway knows are not sent.
    // The caller then loads the demo's profile (profiles().parseProfileXML).
    void startDemo(int number);
    // Back to the current account's gateway; false when no demo ran.
    bool endDemo();
    // Makes account index the current one; nothing when index lies outside the list.
    void switchAccount(int index);
    // While the settings are open, failures and unusual answers of asked requests
    // raise no warnings.
    void enterConfigMenu();
    void leaveConfigMenu();
    bool isInConfigMenu() const { return inConfigMenu; }
    // The connection failure warnings stay silent until the warnings are reset (while
    // the user looks for a validation code).
    void muteConnectionWarnings();
    const KanzoWarningFlags &warningFlags() const { return warnings; }
    KanzoWarningFlags &warningFlags() { return warnings; }
    // Until ended by Disconnect or a failure, the connector is making a connection.
    bool isConnecting() const { return connecting; }
    // The connector's last connection event was a success.
    bool connectionSucceeded() const { return connected; }
    // The connection state the status icon shows (ConnectionState), -1 before the first.
    int connectionStatus() const { return currentStatus; }
    // The controller keeps the connection up (the window is active).
    bool isActive() const { return active; }
    // Warnings stay silent for a moment after activation.
    bool warningsMutedAfterActivation() const { return justActive; }

    // The simulated gateway of demo mode answers reads and group writes.
    std::function<void(const QString &statusgroup, ValueReply value, int tag)> onDemoRead;
    std::function<void(const QString &value, const QString &group, const QString &eis,
                       QObject *target)>
        onDemoWrite;

    void setActive(bool a);
    void Reconnect();
    void Disconnect();
    void setConnectionStatus(int newStatus);
    IStatusIconHeader *currentStatusIconHeader() const override { return statusIconHeader; }
    void setStatusIconHeader(IStatusIconHeader *header) override;
    void updateStatusIcon() override;

    // Connector events.
    void ConnectionFailed(int errorNr, int statusCode, const QString &text);
    void ConnectionSucces(int statusCode, const QString &text);
    void ConnectionDisconnect(const QString &text);
    void RequestSucces(TorvixRequest *req);
    void RequestFailed(TorvixRequest *req);
    void ProcessStatusData(const QString &text);
    void ProcessStatusDataDemo(const QString &text);

    // Warnings.
    void WarningNR(int nr, bool alwaysShow);
    // A warning about one failing source (named by source): shown once per connection, apart
    // from the numbered warnings' flags, muted as they are and while an alert box shows.
    void warnOncePerConnection(const QString &source, const QString &text);
    void ResetWarnings();

    // IKanzo
    void getValueForGroup(const QString &statusgroup, ValueReply value, int tag) override;
    void setValueForGroup(const QString &group, const QString &eis, const QString &value,
                          QObject *target) override;
    void setValueForCID(const QString &value, quint64 cid, int valuetype, QObject *target) override;
    void initMultiSend() override;
    void doMultiSend() override;
    void initMultiRequest() override;
    void doMultiRequest() override;
    void whenBatchSettles(AskerReply<> settled) override;
    void RemoveAllSenders(QObject *target) override;
    int currentAccountNr() const override { return accountnr; }
    const TorvixSettings *currentAccount() const;
    int demoNumber() const override { return demo; }
    void getSEMjson(ValueReply element, quint64 sid) override;
    void getSEMelements(TextReply elements) override;
    void getLocalImage(const TImageInfo &Item) override;
    bool multiGetStarted() const override { return MultiGetStarted; }
    bool isConnected() const override;
    bool onLocalRoute() const override;
    TorvixAlerts *alertDefinitions() override { return m_configuration.alerts(); }

    // Request bookkeeping.
    // Builds a request with the account's hash line first and hands it to the
    // connector; nullptr (nothing sent) when the body would be unsafe.
    TorvixRequest *sendRequest(const QString &path, int kind, const RequestBody &body,
                               QObject *target, KanzoRequestOptions options = {});
    // The same request on both routes at once, each linked to the other as its twin: the
    // first good answer is taken, a failure is reported when both failed.
    void sendTwins(int kind, const RequestBody &body, QObject *target);
    // A request to one host with its own credentials instead of the account's gateway
    // (an account is checked before it is stored); false (nothing sent) when no account
    // is current or the body would be unsafe.
    bool sendToHost(const QString &path, int kind, const RequestBody &body, QObject *target,
                    KanzoRequestOptions options, const GatewayAddress &address, bool useOCS,
                    const HostCredentials &credentials);
    int pendingRequestCount() const { return m_requests.pendingCount(); }

    // Other gateway requests. Those that only exist against a real gateway do
    // nothing in demo mode.
    void getSonosImage(const QString &urls, BytesReply art) override;
    void setSonosImageRequester(QObject *requester) override { m_sonosImageRequester = requester; }
    QObject *sonosImageRequester() const override { return m_sonosImageRequester; }

    // Calls to the maker's web service.
    KanzoServiceCalls &serviceCalls() { return *m_serviceCalls; }
    // The relay service check of an account being edited, for the current account's client.
    void getOCSinfoFromServer(const TorvixSettings &msetting,
                              KanzoServiceCalls::OCSInfoAnswer done);
    void tryEnableOCS();
    // Nothing in demo mode.
    void getFirmwareUpdateAV(const QString &SN, const QString &username,
                             KanzoServiceCalls::FirmwareAnswer result);
    // With an access code from the web service (nothing in demo mode), else from the gateway.
    void getSnapShot(int snapshot, int snapdevice, const QString &snapac, PictureReply picture);
    // Cancels every running web request of the controller; none reports afterwards.
    void cancelAllHTTPcalls();
    void learnScene(int sceneID) override;
    // The requests of the editors and dialogs (scenes, schedules, alert log, simulation,
    // firmware).
    FeatureRequests &features() { return *m_features; }
    // The account checks, this client's registration and the certificate validation.
    AccountRequests &accounts() { return *m_accounts; }
    // The profile list and the profile configuration.
    ProfileRequests &profiles() { return *m_profiles; }
    void getStatistics(int sid, TextReply samples) override;
    // Only the gateway's own snapshot (an empty access code).
    void getSnapShot(int snapshot, int snapdevice, PictureReply picture) override;
    void PageOpened(int p) override;
    void enableRemoteAccess();
    void disableRemoteAccess();
    void getSEMhtml(TextReply html, bool combinedfases, int phase, int chart) override;
    void execOnSEM(ValueReply element, quint64 sid, const QString &command) override;
    using Answered = std::function<void(const TorvixRequest &reply)>;
    // A request whose answer goes to its asker alone (answered); failed runs when it fails
    // or cannot be sent. In demo mode it waits for the demo gateway, which is asked for the
    // list (what, with id), and is never sent.
    void askList(const QString &path, int kind, const RequestBody &body,
                 KanzoRequestOptions options, Answered answered, std::function<void()> failed,
                 const QString &what, int id = 0);
    // The demo gateway's answer to its list requests of that kind: every one pending gets it.
    void answerDemoRequests(int kind, const QString &text);

    // Where demo mode answers list requests instead of the gateway.
    std::function<void(const QString &what, int id)> onDemoList;
    std::function<void(int sid, TextReply samples)> onDemoStatistics;
    std::function<void(const QString &what, const QString &data)> onDemoSave;
    int releasedRequestCount() const { return m_requests.releasedCount(); }

Q_SIGNALS:
    // What the main window's view tree follows.
    // The configuration is about to be replaced or shown anew: whatever shows it goes now,
    // while its trees still exist.
    void configurationEnding();
    // The configuration (pageTree, startFrame) is to be shown: the view tree is rebuilt.
    void configurationShown();
    // Status text from the gateway, or from the demo gateway while a demo runs: alert lines
    // and the lines for the cells.
    void statusDataArrived(const QString &text);
    // The shown values are due for a refresh (the window became active a moment ago).
    void valuesDue();
    // The connection to the gateway (not a demo) was made, with a status header shown.
    void gatewayConnected();
    // A gateway picture arrived, or its request ended without one.
    void imagesArrived();
    // A warning's question chose to load the profile: the loading notice shows.
    void loadingNoticeRequested();
    // A remote access switch, or the profile lists of both routes, ended: the loading
    // notice goes.
    void loadingNoticeDone();
    // The connector's text of a connection event, and the notes of a profile parse.
    void connectionLogged(const QString &text);

protected:
    // Hands a pending request to the connector.
    virtual void transmit(TorvixRequest *request, bool usePersistent, int route);
    // Hands a pending request to the connector for one host with its own credentials.
    virtual void transmitTo(TorvixRequest *request, const GatewayAddress &address, bool useOCS,
                            const QString &UN, const QString &PW, const QString &SK,
                            const QString &certificate);

private:
    TorvixConnector *orvixConnector = nullptr; // owned
    IStatusIconHeader *statusIconHeader = nullptr;
    AccountConfiguration m_configuration;
    QPointer<QObject> m_sonosImageRequester;
    // The reply's text goes to answer, a failure as std::nullopt.
    static void answerText(KanzoRequestOptions &options, TextReply answer);
    TorvixRequest *buildRequest(const QString &path, int kind, const RequestBody &body,
                                QObject *target, KanzoRequestOptions &options);
    void enqueue(TorvixRequest *request, const KanzoRequestOptions &options);
    void log(const QString &text);
    void onReconnectTimer();
    void onActiveTimer();
    void startActivationTimer();
    QString settingsPath() const;
    void tellSettingsUnsaved();
    // Whose values the page tree keeps: the account number, or "demo<n>".
    QString valueOwner() const;
    void applyUiScaleOf(float scale);
    void deliverSingleStatus(TorvixRequest *req);
    void deliverBatchedStatus(TorvixRequest *req);
    void dispatchReply(TorvixRequest *req);
    // The twin of a request whose answer was taken: its own answer is dropped.
    void dropTwinAnswer(TorvixRequest *req);
    // Another account or demo is shown from now on: nothing of the one left is answered.
    void endAccountTurn();
    // The answer or failure of a request made before the account or demo shown now.
    void dropAnswerOfTurnLeft(TorvixRequest *req);
    // reply, delivered only while the account or demo it was asked for is still shown.
    template <typename... Args> AskerReply<Args...> inThisTurn(AskerReply<Args...> reply)
    {
        return {this, [this, turn = m_accountTurn, reply](Args... args) mutable {
                    if (turn == m_accountTurn)
                        reply.deliver(std::forward<Args>(args)...);
                }};
    }
    void reportFailure(TorvixRequest *req);
    // The gateway answered: the warning that it could not be reached is taken back.
    void gatewayReached();

    KanzoServiceCalls *m_serviceCalls = nullptr; // owned
    std::unique_ptr<FeatureRequests> m_features;
    std::unique_ptr<AccountRequests> m_accounts;
    std::unique_ptr<ProfileRequests> m_profiles;
    ClockTimer reconnecttimer;
    ClockTimer activetimer;

    RequestLedger m_requests;

    int demo = 0;
    // Counts the changes of the account or demo shown; each request keeps the turn it was
    // made in.
    int m_accountTurn = 0;
    // The settings file could not be read nor moved aside: this run does not save over it.
    bool m_settingsFileUnread = false;
    // The user was told that the settings cannot be saved (once a run).
    bool m_toldSettingsUnsaved = false;
    bool connecting = false;
    bool connected = false;
    bool active = false;
    bool justActive = false;
    bool firstConSucces = true;
    bool inConfigMenu = false;
    int currentStatus = -1;
    KanzoWarningFlags warnings;
    // The shown warning that the gateway could not be reached (0: none), closed once it answers.
    int m_unreachableWarningId = 0;

    bool MultiGetStarted = false;
    std::vector<BatchedRead> MultiGetRequests;
    RequestBody MultiGetRequestString;
    QSet<QString> MultiGetIds; // the ids in MultiGetRequestString: each is asked once
    SettleNotice MultiGetSettled; // goes with the batch
    bool MultiSendStarted = false;
    RequestBody MultiSendString;
    // Appends lines to a batch unless they would add lines of their own.
    bool appendToBatch(RequestBody &batch, const RequestBody &lines);
};
