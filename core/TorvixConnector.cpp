/*
 * Races two persistent connection threads, one for each route of the account, and promotes the
 * first that connects. A request goes to the promoted thread, to a waiting list while the race is
 * open, or to a thread of its own. The threads call TConListener on the main thread, which tells a
 * thread's role by comparing it with activeCon, localCon and remoteCon, updates those fields and
 * raises the connector's callbacks. A thread found in none of the three is a single request or a
 * route that was dropped. An account must be set first, because every thread is built from it.
 */
#include "core/TorvixConnector.h"

#include "core/GatewayWire.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"

#include <QDeadlineTimer>
#include <QPointer>

namespace {

// The total time Disconnect waits for all the threads it releases, not the time for each.
constexpr int DisconnectWaitMs = 1000;

} // namespace

// ---- listener -------------------------------------------------------------

void TConListener::onConnected(TorvixConThread *thread)
{
    // The constructor sets parent; the destructor and CloseCon clear it, so events that arrive
    // after either one end here.
    if (!parent)
        return;
    TorvixConnector &c = *parent;
    // Worked out before the fields below are cleared, as is the log line, because the role is read
    // from those same fields.
    const bool racing = thread == c.localCon || thread == c.remoteCon;
    // A route that connects is logged; a single request's connection is not.
    if (racing)
        c.roleLog(thread, QStringLiteral("Connected"));
    // A second route that connects before its interrupt takes effect stops here, so the first
    // winner is never replaced.
    if (!racing || c.activeCon)
        return;
    c.activeCon = thread;
    // Remembered beyond this connection: RequestEx uses it to pick the host for single requests
    // that name no route.
    c.local = thread == c.localCon;
    c.status = 2;
    TorvixConThread *other = c.local ? c.remoteCon.data() : c.localCon.data();
    if (other)
        other->interrupt(); // it ends without reaching the controller
    // With both fields empty, a late failure of the losing route no longer counts as a failed
    // route and cannot raise onConnectionFailed.
    c.localCon = nullptr;
    c.remoteCon = nullptr;
    // Sent before the callback, so requests made during the race are queued ahead of any the
    // callback makes.
    c.sendWaitingRequests();
    if (c.onConnectionSucces)
        c.onConnectionSucces(thread->StatusCode, QStringLiteral("Connected"));
}

// Handles three cases by role. A failed route is recorded, and the failure is reported only when
// no other route is left. The active connection is treated as disconnected. Anything else is
// cleaned up as a single thread.
void TConListener::onConnectFailed(TorvixConThread *thread)
{
    thread->requestInterruption();
    if (!parent) {
        TorvixConnector::discardUnstarted(thread);
        return;
    }
    TorvixConnector &c = *parent;
    c.roleLog(thread, QStringLiteral("Connect failed"));
    const bool wasLocal = thread == c.localCon;
    const bool wasRemote = thread == c.remoteCon;
    if (wasLocal || wasRemote) {
        (wasLocal ? c.localCon : c.remoteCon) = nullptr;
        // The first nonzero error is kept. If the local route fails with some error and the remote
        // one fails later with another, the local error is reported, except in the case below.
        if (saveEN == 0)
            saveEN = thread->ErrorNr;
        if (saveSC == 0)
            saveSC = thread->StatusCode;
        // A failed relay hash on the remote route replaces whatever the local route saved,
        // whichever of the two failed first.
        if (wasRemote && thread->ErrorNr == GatewayResult::RelayHashFailed)
            saveEN = GatewayResult::RelayHashFailed;
        c.forget(thread);
        TorvixConnector::discardUnstarted(thread);
        // While the other route is still trying, nothing is reported and the waiting requests stay
        // queued for it.
        if (!c.localCon && !c.remoteCon && !c.activeCon) {
            if (c.onConnectionFailed)
                c.onConnectionFailed(saveEN, saveSC, QStringLiteral("Could not connect."));
            // A route without a host fails with ErrorNr 0, so SendFailed stands in and no waiting
            // request fails with error 0.
            c.failWaitingRequests(saveEN != 0 ? saveEN : int(GatewayResult::SendFailed));
        }
        return;
    }
    if (thread == c.activeCon) {
        // A connection that was up ended on an unexpected error: to the
        // controller that is a disconnection, not a silent loss.
        onDisconnected(thread);
        return;
    }
    c.endSingle(thread);
}

void TConListener::onDisconnected(TorvixConThread *thread)
{
    thread->requestInterruption();
    if (!parent)
        return;
    TorvixConnector &c = *parent;
    c.roleLog(thread, QStringLiteral("Disconnected"));
    // Read before forget clears the field; otherwise the disconnection would never be reported.
    const bool wasActive = thread == c.activeCon;
    c.forget(thread);
    if (wasActive && c.onConnectionDisconnected)
        c.onConnectionDisconnected(QStringLiteral("Disconnected"));
    // Waiting requests fail only when no connection remains that could still take them.
    if (!c.activeCon && !c.localCon && !c.remoteCon)
        c.failWaitingRequests(thread->ErrorNr != 0 ? int(thread->ErrorNr)
                                                   : int(GatewayResult::SendFailed));
}

void TConListener::onStatusUpdate(TorvixConThread *thread, const QString &text)
{
    if (!parent)
        return;
    if (parent->onStatusData)
        parent->onStatusData(text);
}

void TConListener::onRequestResponse(TorvixConThread *thread, TorvixRequest *request)
{
    if (!parent)
        return;
    TorvixConnector &c = *parent;
    // A single thread has done its work and leaves the list before the callback runs; a persistent
    // one stays for further requests.
    if (!thread->persist)
        c.endSingle(thread);
    if (request && c.onRequestSucces)
        c.onRequestSucces(request);
}

void TConListener::onRequestFailed(TorvixConThread *thread, TorvixRequest *request)
{
    reportFailure(thread, request, false);
}

// Reports one failed request. For a single request the thread holds the error and status code, and
// the status is copied into the request. A persistent connection may fail many requests at its
// end, so there the request's own ErrorNr counts.
void TConListener::reportFailure(TorvixConThread *thread, TorvixRequest *request,
                                 bool reportFollows)
{
    if (!parent)
        return;
    TorvixConnector &c = *parent;
    // A persistent connection fails the requests it still held when it ended;
    // its own end is reported by the connection event.
    const bool single = !thread->persist;
    if (single && request)
        request->statusCode = thread->StatusCode;
    const int errorNr = single || !request ? int(thread->ErrorNr) : request->ErrorNr;
    c.roleLog(thread, QStringLiteral("response failed %1 [%2]")
                          .arg(errorNr)
                          .arg(request ? request->statusCode : 0));
    if (single)
        c.endSingle(thread);
    if (request) {
        // Set before the callback, so the receiver knows whether the same request will be reported
        // again and must be kept alive until then.
        request->reportFollows = reportFollows;
        if (c.onRequestFailed)
            c.onRequestFailed(request);
    }
}

void TConListener::onLog(TorvixConThread *thread, const QString &text)
{
    if (parent)
        parent->roleLog(thread, text);
}

void TConListener::onSSLCertFailed(TorvixConThread *thread, TorvixRequest *request)
{
    if (!parent)
        return;
    if (parent->onSSLFail)
        parent->onSSLFail();
    if (request) {
        // For a single request, reportFailure copies this into request->statusCode, so the
        // receiver sees 88 as its status.
        thread->StatusCode = 88;
        // The thread fails its single request once more when its run ends: the request must
        // outlive this report.
        reportFailure(thread, request, true);
    }
}

void TConListener::onCertificateChecked(TorvixConThread *thread, const CertificateCheck &check)
{
    if (!parent || !parent->onCertificateChecked)
        return;
    // An account that was removed since the thread started takes no result.
    if (const std::shared_ptr<TorvixSettings> account = thread->account.lock())
        parent->onCertificateChecked(account.get(), check);
}

// ---- connector ------------------------------------------------------------

TorvixConnector::TorvixConnector(QObject *owner)
    : QObject(owner)
{
    Listener.parent = this;
}

TorvixConnector::~TorvixConnector()
{
    // Cleared first, so events raised while the threads are closing do not reach a connector that
    // is being destroyed.
    Listener.parent = nullptr;
    // Threads are children of the connector, so this also finds single requests and released
    // threads that are still running. They are deleted here rather than by QObject's destructor,
    // which would run after Listener and the callbacks are gone.
    const QList<TorvixConThread *> threads =
        findChildren<TorvixConThread *>(Qt::FindDirectChildrenOnly);
    // All are closed before the first is deleted: each deletion waits for its run, and this way
    // the runs wind down together.
    for (TorvixConThread *thread : threads) {
        thread->Listener = nullptr;
        thread->CloseCon();
    }
    // Every blocking step of a thread is woken by its close or bounded.
    qDeleteAll(threads);
}

void TorvixConnector::roleLog(TorvixConThread *thread, const QString &text)
{
    if (onLog)
        onLog(roleOf(thread) + text);
}

// The role follows the fields at the time of the call: the winning route is "local: " or "remote:
// " until onConnected promotes it, then "active: ". A single request's thread is "unknown: ".
QString TorvixConnector::roleOf(TorvixConThread *thread) const
{
    if (thread == localCon)
        return QStringLiteral("local: ");
    if (thread == remoteCon)
        return QStringLiteral("remote: ");
    if (thread == activeCon)
        return QStringLiteral("active: ");
    return QStringLiteral("unknown: ");
}

// Callers must have checked m_account, which is dereferenced here. The connector becomes the
// parent, which is how the destructor finds the thread.
TorvixConThread *TorvixConnector::makeThread(const QString &username, const QString &password,
                                             const QString &sharedKey, const QString &certificate)
{
    auto *thread = new TorvixConThread(this);
    thread->Username = username;
    thread->Password = password;
    thread->SharedKey = sharedKey;
    if (!certificate.isEmpty())
        thread->CertStr = certificate;
    thread->account = m_account;
    // The lambda may be called after the connector is gone, so it holds a QPointer and then gives
    // no account.
    thread->relayRoute = mainThreadRelayRouteSource([connector = QPointer<TorvixConnector>(this)] {
        return connector ? connector->m_account : nullptr;
    });
    thread->manMVC = m_account->manMVC;
    thread->Listener = &Listener;
    // Decided once for each thread: an onLog set later does not bring out the own lines of threads
    // that already exist.
    thread->logged = bool(onLog);
    return thread;
}

TorvixConThread *TorvixConnector::makeAccountThread()
{
    return makeThread(m_account->Username, m_account->Password, m_account->SharedKey,
                      m_account->appcert());
}

// Starts a new race after releasing routes still trying from an earlier one. Waiting requests are
// kept and go to whichever route wins.
void TorvixConnector::Connect()
{
    Listener.saveEN = 0;
    Listener.saveSC = 0;
    status = 1;
    for (QPointer<TorvixConThread> *route : {&localCon, &remoteCon}) {
        if (*route)
            ReleaseConThread(*route);
        *route = nullptr;
    }
    if (!m_account)
        return;
    TorvixConThread *localThread = makeAccountThread();
    localThread->Host = m_account->LocalHost;
    localThread->Port = m_account->LocalPort;
    TorvixConThread *remoteThread = makeAccountThread();
    remoteThread->Host = m_account->RemoteHost;
    remoteThread->Port = m_account->RemotePort;
    remoteThread->useOCS = m_account->useOCS;
    // Both fields are set before either thread is started or failed. If both hosts are empty, the
    // first failure still sees the other route and stays quiet, and the second raises
    // onConnectionFailed once.
    localCon = localThread;
    remoteCon = remoteThread;
    for (TorvixConThread *thread : {localThread, remoteThread}) {
        if (!thread->Host.isEmpty())
            thread->startPersistant();
        else
            Listener.onConnectFailed(thread);
    }
}

// Ends every connection and then settles every request they held. Since the threads lose their
// listener here, onConnectionDisconnected is not raised for a disconnection asked for by the
// controller.
void TorvixConnector::Disconnect()
{
    status = 4;
    TorvixConThread::OwedRequests owed;
    // Taken before the release below: a thread without a listener would drop these requests
    // unreported.
    if (activeCon)
        owed = activeCon->takeOwedRequests();
    QList<TorvixConThread *> released;
    for (QPointer<TorvixConThread> *field : {&activeCon, &localCon, &remoteCon}) {
        if (*field) {
            released.append(*field);
            ReleaseConThread(*field);
        }
        *field = nullptr;
    }
    // One deadline is shared by up to three threads: if the first takes 700 ms to end, the others
    // have 300 ms left.
    const QDeadlineTimer deadline(DisconnectWaitMs);
    for (TorvixConThread *thread : released) {
        // Threads still running delete themselves when their run ends.
        if (thread->wait(deadline))
            thread->deleteLater();
    }
    // Callbacks run last, when all three fields are empty, so a request made from one does not go
    // to a connection being closed.
    for (TorvixRequest *request : owed.answered) {
        if (onRequestSucces)
            onRequestSucces(request);
    }
    for (TorvixRequest *request : owed.unanswered)
        failRequest(request, GatewayResult::SendFailed);
    failWaitingRequests(GatewayResult::SendFailed);
}

void TorvixConnector::Reconnect()
{
    // Must come first: while activeCon is set, onConnected promotes no new route.
    Disconnect();
    Connect();
}

void TorvixConnector::CloseCon()
{
    // Nothing in this class sets parent again, so thread events stay silent from here on.
    Listener.parent = nullptr;
    for (TorvixConThread *thread : {activeCon.data(), localCon.data(), remoteCon.data()}) {
        if (thread)
            thread->CloseCon();
    }
}

void TorvixConnector::RequestEx(TorvixRequest *request, bool usePersistent, int route)
{
    if (!m_account)
        return;
    // Without an active or pending connection, even a request that asks for the persistent one
    // gets its own thread.
    if (usePersistent && (activeCon || localCon || remoteCon)) {
        if (!activeCon)
            m_waitingRequests.append(request); // sent once a route connects
        else if (!activeCon->addPost(request))
            failRequest(request, GatewayResult::SendFailed);
        return;
    }
    // Route 1 forces the local host and 2 the remote one; any other value follows the last winner.
    // Request passes 3, so after a remote win (local false) it uses the remote host.
    const bool useLocal = route == 1 || (route != 2 && local);
    TorvixConThread *thread = makeAccountThread();
    thread->Host = useLocal ? m_account->LocalHost : m_account->RemoteHost;
    thread->Port = useLocal ? m_account->LocalPort : m_account->RemotePort;
    thread->useOCS = !useLocal && m_account->useOCS;
    startSingle(thread, request);
}

void TorvixConnector::Request(TorvixRequest *request, bool usePersistent)
{
    RequestEx(request, usePersistent, 3);
}

void TorvixConnector::RequestS(TorvixRequest *request, const QString &host, int port, bool useRelay,
                               const QString &username, const QString &password,
                               const QString &sharedKey, const QString &certificate)
{
    if (!m_account)
        return;
    TorvixConThread *thread = makeThread(username, password, sharedKey, certificate);
    thread->Host = host;
    thread->Port = port;
    thread->useOCS = useRelay;
    startSingle(thread, request);
}

void TorvixConnector::setAccount(std::shared_ptr<TorvixSettings> account)
{
    // Existing threads keep the credentials they copied; a new connection is needed for them to
    // change.
    m_account = std::move(account);
}

void TorvixConnector::setBackground(bool background)
{
    if (activeCon)
        activeCon->inBackground = background;
}

void TorvixConnector::startSingle(TorvixConThread *thread, TorvixRequest *request)
{
    singleConnectors.append(thread);
    if (!thread->Host.isEmpty()) {
        thread->doPost(request);
        return;
    }
    // Without a host no thread is started: the failure is reported before this call returns, and
    // endSingle discards the thread.
    thread->ErrorNr = GatewayResult::SendFailed;
    request->ErrorNr = GatewayResult::SendFailed;
    thread->singlerequest = request;
    Listener.onRequestFailed(thread, request);
}

void TorvixConnector::ReleaseConThread(TorvixConThread *thread)
{
    thread->CloseCon();
    thread->Listener = nullptr;
    thread->requestInterruption();
    discardUnstarted(thread);
}

// Static, because it is also needed when the listener has no parent. Deletion is deferred since
// callers such as Connect still hold the pointer.
void TorvixConnector::discardUnstarted(TorvixConThread *thread)
{
    // A started thread deletes itself when its run ends.
    if (!thread->wasStarted())
        thread->deleteLater();
}

void TorvixConnector::forget(TorvixConThread *thread)
{
    for (QPointer<TorvixConThread> *field : {&activeCon, &localCon, &remoteCon}) {
        if (*field == thread)
            *field = nullptr;
    }
}

void TorvixConnector::endSingle(TorvixConThread *thread)
{
    singleConnectors.removeAll(thread);
    // Also sweeps out entries whose threads have deleted themselves. Calling this twice for one
    // thread, as after a rejected certificate, changes nothing more.
    singleConnectors.removeAll(nullptr);
    thread->requestInterruption();
    discardUnstarted(thread);
    forget(thread);
}

void TorvixConnector::sendWaitingRequests()
{
    // The list is emptied before the loop, so a callback that queues a new request does not change
    // the list being walked.
    const QList<TorvixRequest *> waiting = std::exchange(m_waitingRequests, {});
    for (TorvixRequest *request : waiting) {
        // Checked for each request, because a failure callback may have disconnected in the
        // meantime.
        if (!activeCon || !activeCon->addPost(request))
            failRequest(request, GatewayResult::SendFailed);
    }
}

void TorvixConnector::failWaitingRequests(int errorNr)
{
    const QList<TorvixRequest *> waiting = std::exchange(m_waitingRequests, {});
    for (TorvixRequest *request : waiting)
        failRequest(request, errorNr);
}

void TorvixConnector::failRequest(TorvixRequest *request, int errorNr)
{
    request->ErrorNr = errorNr;
    roleLog(nullptr,
            QStringLiteral("response failed %1 [%2]").arg(errorNr).arg(request->statusCode));
    if (onRequestFailed)
        onRequestFailed(request);
}
