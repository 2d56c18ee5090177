// TKanzo: value reads and writes, single and batched.
#include "gateway/TKanzo.h"

#include "core/ProgramClock.h"
#include "core/TorvixConnector.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "gateway/IImageStore.h"
#include "gateway/KanzoServiceCalls.h"
#include "gateway/RequestBody.h"
#include "gateway/RequestKind.h"
#include "model/ImageIndex.h"

namespace {

// One write is these three fields in this order. Batched writes are simply joined one after
// another, so the fields of one write must stay together.
RequestBody groupWriteLines(const QString &group, const QString &eis, const QString &value)
{
    RequestBody lines;
    lines.field(QStringLiteral("group"), group)
        .field(QStringLiteral("eis"), eis)
        .field(QStringLiteral("value"), value);
    return lines;
}

// Builds one line: value "21.5", cid 7 and valuetype 2 give "cid=7,type=f,value=21.5". Types 1 to
// 3 pick entries 0 to 2 of the table; any other type yields an empty line. The value is appended
// after arg() has run, so a "%1" inside it stays as it is.
RequestBody cidWriteLine(const QString &value, quint64 cid, int valuetype)
{
    static const char *const types[] = {",type=i,value=", ",type=f,value=", ",type=s,value="};
    RequestBody line;
    if (valuetype >= 1 && valuetype <= 3)
        line.line(QStringLiteral("cid=%1").arg(cid) + QLatin1String(types[valuetype - 1]) + value);
    else
        line.line(QString());
    return line;
}

} // namespace

// Returns null when there is no current account or a value holds a line break; nothing is sent
// then. Otherwise m_requests owns the returned request, so the caller must not delete it.
TorvixRequest *TKanzo::sendRequest(const QString &path, int kind, const RequestBody &body,
                                   QObject *target, KanzoRequestOptions options)
{
    TorvixRequest *request = buildRequest(path, kind, body, target, options);
    if (request)
        enqueue(request, options);
    return request;
}

// Both refusals come before the request is allocated, so they leave nothing to free. The callbacks
// and members are moved out of options; afterwards enqueue reads just usePersistent and route,
// which are untouched.
TorvixRequest *TKanzo::buildRequest(const QString &path, int kind, const RequestBody &body,
                                    QObject *target, KanzoRequestOptions &options)
{
    const TorvixSettings *account = currentAccount();
    if (!account)
        return nullptr;
    RequestBody full;
    // The account's hash goes ahead of the caller's lines, so a body with a fixed first line must
    // turn hashLine off, as getLocalImage does.
    if (options.hashLine)
        full.field(QStringLiteral("md5"), account->MD5);
    full.append(body);
    // The body is made of lines, so a line break within a value would pass for a further line. The
    // whole request is refused instead.
    if (!full.isValid()) {
        log(QStringLiteral("Kanzo.sendRequest refused a line break in a value for ") + path);
        return nullptr;
    }
    auto *request = new TorvixRequest;
    request->postcom = path;
    request->postver = options.version;
    request->postsubver = options.subVersion;
    request->nid = options.nid;
    request->postbody = QStringList{full.text()};
    request->onTime = programClock().now();
    request->sender = target;
    request->toDo = kind;
    // Notes which account turn the request was built in. getLocalImage compares such a number with
    // the present m_accountTurn to recognise a picture of an account that has been left.
    request->accountTurn = m_accountTurn;
    request->doReturn = options.doReturn;
    request->tag = options.tag;
    request->snid = options.snid;
    request->members = std::move(options.members);
    request->answered = std::move(options.answered);
    request->failed = std::move(options.failed);
    request->valueReply = std::move(options.value);
    request->settled = std::move(options.settled);
    return request;
}

void TKanzo::enqueue(TorvixRequest *request, const KanzoRequestOptions &options)
{
    // Pending before the connector sees it: the connector may fail it at once.
    m_requests.addPending(std::unique_ptr<TorvixRequest>(request));
    transmit(request, options.usePersistent, options.route);
}

// A route other than 0 takes precedence: usePersistent is then ignored and false is passed on.
void TKanzo::transmit(TorvixRequest *request, bool usePersistent, int route)
{
    if (route != 0)
        orvixConnector->RequestEx(request, false, route);
    else
        orvixConnector->Request(request, usePersistent);
}

// The lines are checked before they are joined, so one refused value leaves the batch gathered so
// far unchanged and still sendable.
bool TKanzo::appendToBatch(RequestBody &batch, const RequestBody &lines)
{
    if (!lines.isValid()) {
        log(QStringLiteral("Kanzo.batch refused a line break in a value"));
        return false;
    }
    batch.append(lines);
    return true;
}

// A read takes one of three ways: to onDemoRead in demo mode, into the open batch between
// initMultiRequest and doMultiRequest, or out at once as a request of its own. An empty group is
// dropped without an answer.
void TKanzo::getValueForGroup(const QString &statusgroup, ValueReply value, int tag)
{
    if (statusgroup.isEmpty())
        return;
    if (demo != 0) {
        if (onDemoRead)
            onDemoRead(statusgroup, std::move(value), tag);
        return;
    }
    const RequestBody idLine = RequestBody().field(QStringLiteral("id"), statusgroup);
    if (MultiGetStarted) {
        // A row's node and its cell ask for the same id; every asker gets the one answer.
        if (!MultiGetIds.contains(statusgroup)) {
            if (!appendToBatch(MultiGetRequestString, idLine))
                return;
            // Marked only once its line is in the batch. Marking a refused id would leave later
            // askers waiting for an id that is never sent. Two askers for "12" give one id line
            // and two entries in MultiGetRequests.
            MultiGetIds.insert(statusgroup);
        }
        MultiGetRequests.push_back({statusgroup, tag, std::move(value)});
        return;
    }
    // Read before value is moved into the options, since the order in which call arguments are
    // evaluated is not fixed.
    QObject *asker = value.asker();
    sendRequest(QStringLiteral("/iphone/status"), RequestKind::StatusRead, idLine, asker,
                {.tag = tag, .value = std::move(value)});
}

// Demo mode is checked first, so a demo write reaches onDemoWrite at once even while a batch is
// open. In a batch target is not kept, because doMultiSend sends one request without a target.
void TKanzo::setValueForGroup(const QString &group, const QString &eis, const QString &value,
                              QObject *target)
{
    if (demo != 0) {
        if (onDemoWrite)
            onDemoWrite(value, group, eis, target);
        return;
    }
    const RequestBody lines = groupWriteLines(group, eis, value);
    if (MultiSendStarted)
        appendToBatch(MultiSendString, lines);
    else
        sendRequest(QStringLiteral("/iphone/send"), RequestKind::Write, lines, target);
}

void TKanzo::setValueForCID(const QString &value, quint64 cid, int valuetype, QObject *target)
{
    // Unlike group writes, these have no demo hook and are dropped in demo mode.
    if (demo != 0)
        return;
    const RequestBody line = cidWriteLine(value, cid, valuetype);
    if (MultiSendStarted)
        appendToBatch(MultiSendString, line);
    else
        sendRequest(QStringLiteral("/iphone/send"), RequestKind::Write, line, target);
}

void TKanzo::initMultiSend()
{
    // A second start keeps the lines already gathered. Starts are not counted, so the first
    // doMultiSend ends the batch for everyone.
    if (MultiSendStarted)
        return;
    MultiSendStarted = true;
    MultiSendString = RequestBody();
}

void TKanzo::doMultiSend()
{
    if (!MultiSendStarted)
        return;
    // The batch is closed and its text taken before the demo check and the sending, so it never
    // stays open and later writes cannot join a body already on its way.
    MultiSendStarted = false;
    RequestBody body = std::exchange(MultiSendString, RequestBody());
    if (demo != 0)
        return;
    // Closes the list of writes. It is added even when none were gathered, so an empty batch is
    // still sent.
    body.line(QStringLiteral("END"));
    sendRequest(QStringLiteral("/iphone/msend"), RequestKind::Write, body, nullptr);
}

void TKanzo::initMultiRequest()
{
    if (demo != 0 || MultiGetStarted)
        return;
    MultiGetStarted = true;
    MultiGetRequests.clear();
    MultiGetRequestString = RequestBody();
    MultiGetIds.clear();
}

void TKanzo::doMultiRequest()
{
    if (demo != 0 || !MultiGetStarted)
        return;
    MultiGetStarted = false;
    // Told when the batch is done with, or now when nothing is sent.
    SettleNotice settled = std::exchange(MultiGetSettled, {});
    // The ids need no clearing here, since nothing was added and initMultiRequest clears them
    // anyway.
    if (MultiGetRequestString.isEmpty())
        return;
    RequestBody body = std::exchange(MultiGetRequestString, RequestBody());
    MultiGetIds.clear();
    // An id of 0 ends the list: askers for 12 and 15 send 12, 15, 0. The askers travel along in
    // members, which is why the request has no target of its own.
    body.field(QStringLiteral("id"), QStringLiteral("0"));
    sendRequest(QStringLiteral("/iphone/mstatus"), RequestKind::BatchedRead, body, nullptr,
                {.members = std::exchange(MultiGetRequests, {}), .settled = std::move(settled)});
}

// Joins the open batch, so call it between initMultiRequest and doMultiRequest; with no batch open
// there is nothing to wait for and it is told at once.
void TKanzo::whenBatchSettles(AskerReply<> settled)
{
    if (MultiGetStarted)
        MultiGetSettled.add(std::move(settled));
    else
        settled.deliver();
}

void TKanzo::getLocalImage(const TImageInfo &Item)
{
    if (!Item.LoadURL.isEmpty()) {
        // A picture of an account left is not the shown one's: the next is asked for, as
        // after a failure.
        m_serviceCalls->getLocalImage(Item.identifier, Item.LoadURL,
                                      {this, [this, turn = m_accountTurn, id = Item.identifier](
                                                 std::optional<QByteArray> bytes) {
                                           // The store is looked up when the answer comes, not
                                           // when the picture is asked for, as there may be none
                                           // by then.
                                           if (IImageStore *store = ImageStore()) {
                                               if (bytes && turn == m_accountTurn)
                                                   store->parseData(id, *bytes);
                                               else
                                                   store->tryLoadNextImage();
                                           }
                                       }});
        return;
    }
    // The first line is left empty on purpose and hashLine is off, otherwise the md5 line would
    // come before it. The path and its query follow, such as "Profile=2&imageID=15", and nid
    // carries the same identifier with the request.
    RequestBody body;
    body.line(QString())
        .line(QStringLiteral("/iphone/getImage.php"))
        .line(QStringLiteral("Profile=%1&imageID=%2").arg(Item.profile).arg(Item.identifier));
    sendRequest(QStringLiteral("/iphone/proxygeturlP"), RequestKind::GatewayImage, body, nullptr,
                {.usePersistent = false, .version = 3, .hashLine = false, .nid = Item.identifier});
}

void TKanzo::getSEMjson(ValueReply element, quint64 sid)
{
    const QString id = QString::number(sid);
    QObject *asker = element.asker();
    // Element 0 does not use the persistent connection, the same choice getSEMelements makes;
    // other elements do. The id also travels in snid.
    sendRequest(QStringLiteral("/semjson"), RequestKind::EnergyData,
                RequestBody().field(QStringLiteral("sid"), id), asker,
                {.usePersistent = sid != 0, .snid = id, .value = std::move(element)});
}

void TKanzo::getSEMelements(TextReply elements)
{
    // Asked as element 0, on a single request.
    KanzoRequestOptions options{.usePersistent = false, .snid = QStringLiteral("0")};
    // Taken before elements is moved into the options on the next line.
    QObject *asker = elements.asker();
    answerText(options, std::move(elements));
    sendRequest(QStringLiteral("/semjson"), RequestKind::EnergyData,
                RequestBody().field(QStringLiteral("sid"), QStringLiteral("0")), asker,
                std::move(options));
}
