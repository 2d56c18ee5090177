// TKanzo: the gateway requests beyond value reads and writes.
#include "gateway/TKanzo.h"

#include "core/Localisation.h"
#include "core/ProgramClock.h"
#include "core/TorvixConThread.h"
#include "core/TorvixConnector.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "gateway/KanzoServiceCalls.h"
#include "gateway/RequestKind.h"

namespace {

// Page-open notices are known to gateways after this version.
constexpr int lastVersionWithoutPageOpen = 2005001;

} // namespace

// Splits at the first colon: "gw:8080" gives host "gw" and port 8080, while "gw" alone gets
// defaultGatewayPort. A colon followed by nothing or by something other than a number gives
// nullopt, so callers can tell a mistyped port from one left out. White space is trimmed around
// the port only; the host stays as typed.
std::optional<GatewayAddress> parseGatewayAddress(const QString &typed)
{
    const qsizetype colon = typed.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return GatewayAddress{typed, defaultGatewayPort};
    bool ok = false;
    const int port = typed.mid(colon + 1).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return GatewayAddress{typed.left(colon), port};
}

// Sends to the address and credentials the caller passes in, while the certificate still comes
// from the current account. False means nothing was sent, because there is no account or no
// request could be built. True says only that the request was handed on; success or failure
// arrives later through the reply handling.
bool TKanzo::sendToHost(const QString &path, int kind, const RequestBody &body, QObject *target,
                        KanzoRequestOptions options, const GatewayAddress &address, bool useOCS,
                        const HostCredentials &credentials)
{
    const TorvixSettings *account = currentAccount();
    if (!account)
        return false;
    TorvixRequest *request = buildRequest(path, kind, body, target, options);
    if (!request)
        return false;
    // The ledger takes ownership before the request goes out, because RequestSucces and
    // RequestFailed drop a request it does not know. The raw pointer is used below only while the
    // ledger keeps the request.
    m_requests.addPending(std::unique_ptr<TorvixRequest>(request));
    transmitTo(request, address, useOCS, credentials.username, credentials.password,
               credentials.key, account->appcert());
    return true;
}

void TKanzo::transmitTo(TorvixRequest *request, const GatewayAddress &address, bool useOCS,
                        const QString &UN, const QString &PW, const QString &SK,
                        const QString &certificate)
{
    orvixConnector->setAccount(sharedAccount(accountnr));
    orvixConnector->RequestS(request, address.host, address.port, useOCS, UN, PW, SK, certificate);
}

// Outside a demo this is an ordinary request. In a demo nothing is transmitted: a pending request
// is put into the ledger by hand, and answerDemoRequests later finds it by its kind and passes the
// text to answered.
void TKanzo::askList(const QString &path, int kind, const RequestBody &body,
                     KanzoRequestOptions options, Answered answered, std::function<void()> failed,
                     const QString &what, int id)
{
    if (demo == 0) {
        options.answered = std::move(answered);
        options.failed = [failed](const TorvixRequest &) { failed(); };
        // A request that could not be sent has no reply to report its failure, so failed is called
        // here. The lambda above holds a copy, which keeps this one usable after options has been
        // moved.
        if (!sendRequest(path, kind, body, nullptr, std::move(options)))
            failed();
        return;
    }
    auto request = std::make_unique<TorvixRequest>();
    request->postcom = path;
    request->toDo = kind;
    // answerDemoRequests skips requests whose turn differs from the current one, so without this
    // the demo would never answer.
    request->accountTurn = m_accountTurn;
    request->byDemo = true;
    request->onTime = programClock().now();
    request->doReturn = true;
    request->answered = std::move(answered);
    // Pending before onDemoList is called, so that a demo answering within that call already finds
    // the request.
    m_requests.addPending(std::move(request));
    if (onDemoList)
        onDemoList(what, id);
}

// Asks for the same thing over routes 1 and 2. The first good answer makes dropTwinAnswer silence
// the other request; if one fails first, reportFailure unlinks the two and leaves the reporting to
// the one still running.
void TKanzo::sendTwins(int kind, const RequestBody &body, QObject *target)
{
    // Linked before either is sent: a failure at once already knows its twin.
    const QString path = QStringLiteral("/iphone/proxygeturl");
    KanzoRequestOptions options = proxiedRequest();
    TorvixRequest *first = buildRequest(path, kind, body, target, options);
    if (!first)
        return;
    auto *second = buildRequest(path, kind, body, target, options);
    first->relatedRequest = second;
    second->relatedRequest = first;
    options.route = 1;
    enqueue(first, options);
    options.route = 2;
    enqueue(second, options);
}

void TKanzo::getSonosImage(const QString &urls, BytesReply art)
{
    // Remembers the latest asker: an answer to an earlier one can then be told apart by targets
    // that do not take every answer.
    m_sonosImageRequester = art.asker();
    KanzoRequestOptions options = proxiedRequest();
    options.subVersion = 3;
    QObject *asker = art.asker();
    options.answered = [art](const TorvixRequest &reply) mutable {
        art.deliver(reply.requestData);
    };
    sendRequest(QStringLiteral("/iphone/proxysonosimage"), RequestKind::SonosAlbumArt,
                RequestBody().line(QString()).line(QString()).line(urls), asker,
                std::move(options));
}

void TKanzo::learnScene(int sceneID)
{
    if (demo == 0)
        sendRequest(QStringLiteral("/iphone/lscene"), RequestKind::LearnScene, sidLine(sceneID),
                    nullptr, unansweredRequest(3, 2));
}

void TKanzo::getStatistics(int sid, TextReply samples)
{
    if (demo != 0) {
        if (onDemoStatistics)
            onDemoStatistics(sid, std::move(samples));
        return;
    }
    KanzoRequestOptions options = singleRequest(3);
    // On a 404, reportFailure builds its warning key from this id: series 12 gives "statistics
    // 12", so each series warns once per connection on its own.
    options.nid = sid; // a failure names its series
    // The asker is read before the reply object is moved into the callbacks on the next line.
    QObject *asker = samples.asker();
    answerText(options, std::move(samples));
    sendRequest(QStringLiteral("/iphone/gstatistic"), RequestKind::Statistics,
                sidLine(sid).line({}), asker, std::move(options));
}

// Sets both outcomes: the reply's text on success, nullopt on failure, so a receiver can tell a
// failed request from an empty answer. Each callback holds its own copy of the reply object.
void TKanzo::answerText(KanzoRequestOptions &options, TextReply answer)
{
    options.answered = [answer](const TorvixRequest &reply) mutable {
        answer.deliver(reply.requestResultString);
    };
    options.failed = [answer](const TorvixRequest &) mutable { answer.deliver(std::nullopt); };
}

// In a demo this returns without delivering anything, so the asker must not count on an answer.
void TKanzo::getSnapShot(int snapshot, int snapdevice, PictureReply picture)
{
    if (demo != 0)
        return;
    KanzoRequestOptions options = singleRequest(3);
    options.nid = snapshot;
    QObject *asker = picture.asker();
    options.answered = [picture](const TorvixRequest &reply) mutable {
        picture.deliver(reply.requestData);
    };
    // RequestFailed raises no warning for snapshots, which leaves this nullopt as the asker's
    // notice of the failure.
    options.failed = [picture](const TorvixRequest &) mutable { picture.deliver(std::nullopt); };
    sendRequest(QStringLiteral("/iphone/getsnapshot"), RequestKind::AlertSnapshot,
                RequestBody()
                    .field(QStringLiteral("snapshot"), QString::number(snapshot))
                    .field(QStringLiteral("device"), QString::number(snapdevice))
                    .line({}),
                asker, std::move(options));
}

// An empty snapac fetches the picture from the gateway, any other through the service calls. The
// demo check is needed here only for the second way, as the other overload makes its own.
void TKanzo::getSnapShot(int snapshot, int snapdevice, const QString &snapac, PictureReply picture)
{
    if (snapac.isEmpty())
        getSnapShot(snapshot, snapdevice, std::move(picture));
    else if (demo == 0)
        m_serviceCalls->getSnapShot(snapshot, snapdevice, snapac, inThisTurn(std::move(picture)));
}

void TKanzo::getOCSinfoFromServer(const TorvixSettings &msetting,
                                  KanzoServiceCalls::OCSInfoAnswer done)
{
    // Without a current account the question is still asked, with 0 as the client id.
    const TorvixSettings *account = currentAccount();
    m_serviceCalls->getOCSinfoFromServer(account ? account->cliID : 0, msetting,
                                         inThisTurn(std::move(done)));
}

void TKanzo::tryEnableOCS()
{
    if (const TorvixSettings *account = currentAccount())
        m_serviceCalls->tryEnableOCS(*account);
}

// During a demo nothing is asked and result is not called.
void TKanzo::getFirmwareUpdateAV(const QString &SN, const QString &username,
                                 KanzoServiceCalls::FirmwareAnswer result)
{
    if (demo == 0)
        m_serviceCalls->getFirmwareUpdateAV(SN, username, inThisTurn(std::move(result)));
}

void TKanzo::cancelAllHTTPcalls()
{
    m_serviceCalls->cancelAllHTTPcalls();
}

void TKanzo::PageOpened(int p)
{
    // The version test excludes the limit itself: 2005001 sends nothing, 2005002 does. Page 3 of
    // profile 7 is sent as "pageopened=7,3".
    const TorvixSettings *account = currentAccount();
    if (demo != 0 || !account || GatewayVersion <= lastVersionWithoutPageOpen)
        return;
    sendRequest(QStringLiteral("/iphone/pageopen"), RequestKind::PageOpen,
                RequestBody().line(QStringLiteral("pageopened=%1,%2").arg(account->Profile).arg(p)),
                nullptr, unansweredRequest(2));
}

// A good answer only ends the loading notice, in dispatchReply. A failure ends it too and then
// forces warning 8, or 9 when switching off.
void TKanzo::enableRemoteAccess()
{
    if (demo == 0)
        sendRequest(QStringLiteral("/iphone/enableremoteaccess"), RequestKind::RemoteAccessOn,
                    RequestBody().line({}), nullptr, singleRequest(3));
}

void TKanzo::disableRemoteAccess()
{
    if (demo == 0)
        sendRequest(QStringLiteral("/iphone/disableremoteaccess"), RequestKind::RemoteAccessOff,
                    RequestBody().line({}), nullptr, singleRequest(3));
}

// Unlike the statistics, this has no demo branch and always goes through sendRequest. A failure
// reaches the receiver as nullopt through answerText.
void TKanzo::getSEMhtml(TextReply html, bool combinedfases, int phase, int chart)
{
    KanzoRequestOptions options = singleRequest(2);
    QObject *asker = html.asker();
    answerText(options, std::move(html));
    sendRequest(QStringLiteral("/semcharts"), RequestKind::EnergyChart,
                RequestBody().line(QStringLiteral("sum=%1,lang=%2,phase=%3,chart=%4")
                                       .arg(combinedfases ? 1 : 0)
                                       .arg(currentLanguage())
                                       .arg(phase)
                                       .arg(chart)),
                asker, std::move(options));
}

void TKanzo::execOnSEM(ValueReply element, quint64 sid, const QString &command)
{
    KanzoRequestOptions options = singleRequest(2);
    // dispatchReply delivers the command's answer under this id. As text it keeps the full 64-bit
    // range of sid.
    options.snid = QString::number(sid);
    QObject *asker = element.asker();
    options.value = std::move(element);
    sendRequest(QStringLiteral("/semset"), RequestKind::EnergyCommand, RequestBody().line(command),
                asker, std::move(options));
}
