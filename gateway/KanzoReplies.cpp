// TKanzo: reply dispatch by kind, failures, and the request bookkeeping.
#include "gateway/TKanzo.h"

#include "core/OrvixLog.h"
#include "core/TorvixRequest.h"
#include "gateway/IImageStore.h"
#include "gateway/RequestKind.h"
#include "gateway/StatusReplies.h"

#include <QHash>
#include <QVarLengthArray>
#include <exception>

namespace {

constexpr int errorStatusOutsideRange = 110;

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

} // namespace

void TKanzo::RequestSucces(TorvixRequest *req)
{
    // An event for a request that is not ours is dropped.
    if (!m_requests.knows(req))
        return;
    const RequestLedger::Handling handling(m_requests);
    if (req->accountTurn != m_accountTurn) {
        dropAnswerOfTurnLeft(req);
        return;
    }
    // A status outside 200 to 299 is a failure, never a value for a cell.
    if (!isSuccessStatus(req->statusCode)) {
        req->ErrorNr = errorStatusOutsideRange;
        RequestFailed(req);
        return;
    }
    m_requests.release(req);
    gatewayReached();
    if (req->answeredByTwin)
        return;
    const int status = req->statusCode;
    if (status != 200 && status != 201) {
        const bool asked = !inConfigMenu && req->doReturn;
        const bool quietKind = req->toDo == RequestKind::ProfileConfiguration ||
                               req->toDo == RequestKind::GatewayImage ||
                               req->toDo == RequestKind::AlertSnapshot;
        if (status == 202 && asked && !quietKind && !justActive)
            WarningNR(3, false);
        else if (status == 203 && asked)
            WarningNR(4, false);
        else if (status == 204 && asked)
            WarningNR(5, false);
    }
    // The simulation's own requests do not warn that it plays.
    if (req->simuPlayback && !inConfigMenu && req->doReturn &&
        req->toDo != RequestKind::NoReplyHandling)
        WarningNR(24, false);
    try {
        dispatchReply(req);
    } catch (const std::exception &e) {
        // A reply that cannot be parsed must not reach the event loop.
        log(QStringLiteral("Kanzo.RequestSucces could not handle a reply: ") +
            QString::fromUtf8(e.what()));
    }
}

void TKanzo::dispatchReply(TorvixRequest *req)
{
    // A request whose answer goes to its asker alone carries where to.
    if (req->answered) {
        if (req->doReturn)
            req->answered(*req);
        return;
    }
    switch (req->toDo) {
    case RequestKind::StatusRead:
        if (req->doReturn)
            deliverSingleStatus(req);
        break;
    case RequestKind::ProfileConfiguration:
        warnings.clearOtherWarnings();
        RemoveAllSenders(nullptr);
        startActivationTimer();
        reconnecttimer.start();
        if (m_profiles->configurationArrived(req->requestResultString))
            dropTwinAnswer(req);
        break;
    case RequestKind::ProfileList:
        dropTwinAnswer(req);
        m_profiles->profileListArrived(req->requestResultString);
        break;
    case RequestKind::BatchedRead:
        if (req->doReturn)
            deliverBatchedStatus(req);
        break;
    case RequestKind::AccountCheck:
        m_accounts->checkAnswered(*req);
        break;
    case RequestKind::RemoteAccessOn:
    case RequestKind::RemoteAccessOff:
        if (req->doReturn)
            Q_EMIT loadingNoticeDone();
        break;
    case RequestKind::GatewayImage:
        if (IImageStore *store = ImageStore()) {
            // Only a plain 200 carries the picture; anything else moves the chain on.
            if (req->statusCode == 200)
                store->parseData(req->nid, req->requestData);
            else
                store->tryLoadNextImage();
        }
        Q_EMIT imagesArrived();
        break;
    case RequestKind::EnergyData:
    case RequestKind::EnergyCommand:
        // One element, or the answer to a command, to the row or the page node that asked,
        // under the element's id.
        if (req->doReturn)
            req->valueReply.deliver(req->snid, req->requestResultString, 0);
        break;
    default:
        break;
    }
}

void TKanzo::dropAnswerOfTurnLeft(TorvixRequest *req)
{
    // A picture's answer moves no fetching on here: the store was told at the turn's end and
    // asks again when its account is shown (the next picture asked for now would come from
    // the gateway of the account or demo shown).
    m_requests.release(req);
}

void TKanzo::answerDemoRequests(int kind, const QString &text)
{
    const RequestLedger::Handling handling(m_requests);
    for (TorvixRequest *request : m_requests.pendingOfKind(kind)) {
        // A request the account asked before the demo started is not the demo's to answer.
        if (request->accountTurn != m_accountTurn)
            continue;
        m_requests.release(request);
        request->requestResultString = text;
        dispatchReply(request);
    }
}

void TKanzo::deliverSingleStatus(TorvixRequest *req)
{
    if (const auto status = parseSingleStatusReply(req->requestResultString))
        req->valueReply.deliver(status->key, status->value, req->tag);
}

void TKanzo::deliverBatchedStatus(TorvixRequest *req)
{
    // The members of each id in their order: a page's batch holds thousands of them.
    QHash<QString, QVarLengthArray<BatchedRead *, 2>> membersById;
    membersById.reserve(qsizetype(req->members.size()));
    for (BatchedRead &member : req->members)
        membersById[member.id].append(&member);
    for (const StatusValue &status : parseBatchedStatusReply(req->requestResultString)) {
        const auto found = membersById.constFind(status.key);
        if (found == membersById.cend())
            continue;
        for (BatchedRead *member : *found)
            member->reply.deliver(member->id, status.value, member->tag);
    }
}

void TKanzo::RequestFailed(TorvixRequest *req)
{
    if (!m_requests.knows(req))
        return;
    const RequestLedger::Handling handling(m_requests);
    if (req->accountTurn != m_accountTurn) {
        dropAnswerOfTurnLeft(req);
        return;
    }
    m_requests.release(req);
    const int kind = req->toDo;
    if (kind == RequestKind::GatewayImage) {
        if (IImageStore *store = ImageStore())
            store->tryLoadNextImage();
    }
    if (kind == RequestKind::ProfileList && !req->relatedRequest)
        Q_EMIT loadingNoticeDone();
    // The asker hears of the failure before any warning is raised.
    if (req->failed && req->doReturn)
        req->failed(*req);
    if (kind != RequestKind::GatewayImage && kind != RequestKind::AlertSnapshot &&
        kind != RequestKind::Registration)
        reportFailure(req);
}

void TKanzo::dropTwinAnswer(TorvixRequest *req)
{
    // Both routes fetch the same thing: what the first good answer brought is not taken twice.
    if (TorvixRequest *twin = req->relatedRequest) {
        twin->doReturn = false;
        twin->answeredByTwin = true;
    }
}

void TKanzo::reportFailure(TorvixRequest *req)
{
    const int kind = req->toDo;
    if (TorvixRequest *twin = req->relatedRequest) {
        // The twin on the other route may still succeed: it reports for both.
        if (req->doReturn) {
            if (req->ErrorNr == errorStatusOutsideRange)
                twin->relatedStatusCode = req->statusCode;
            twin->relatedRequest = nullptr;
            req->relatedRequest = nullptr;
            return;
        }
    } else {
        if (req->ErrorNr != errorStatusOutsideRange && req->relatedStatusCode > 0) {
            req->ErrorNr = errorStatusOutsideRange;
            req->statusCode = req->relatedStatusCode;
        }
        if (req->doReturn && kind != RequestKind::AccountCheck) {
            const bool force =
                kind == RequestKind::ProfileConfiguration || kind == RequestKind::ProfileList;
            if (req->ErrorNr == errorStatusOutsideRange) {
                switch (req->statusCode) {
                case 401:
                    WarningNR(1, force);
                    break;
                case 404:
                    // A series the gateway lacks is no fault of the profile; it is asked again
                    // on every visit of its page, and says so once per connection.
                    if (kind == RequestKind::Statistics)
                        warnOncePerConnection(QStringLiteral("statistics %1").arg(req->nid),
                                              QStringLiteral("Your orvix has no data for this "
                                                             "chart."));
                    else if (kind != RequestKind::SonosAlbumArt)
                        WarningNR(6, force);
                    break;
                case 406:
                case 407:
                    WarningNR(7, force);
                    break;
                case 408:
                    WarningNR(10, false);
                    break;
                default:
                    break;
                }
            } else {
                WarningNR(2, force);
            }
            if (kind == RequestKind::ProfileConfiguration)
                m_profiles->configurationFailed();
        }
    }
    if (kind == RequestKind::AccountCheck)
        m_accounts->checkAnswered(*req);
    if (kind == RequestKind::RemoteAccessOn || kind == RequestKind::RemoteAccessOff) {
        if (req->doReturn)
            Q_EMIT loadingNoticeDone();
        WarningNR(kind == RequestKind::RemoteAccessOn ? 8 : 9, true);
    }
}

void TKanzo::RemoveAllSenders(QObject *target)
{
    m_requests.detachTarget(target);
    // A batch still being collected holds members too.
    forgetMembersOf(MultiGetRequests, target);
}
