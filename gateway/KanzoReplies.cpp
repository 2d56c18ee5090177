// TKanzo: reply dispatch by kind, failures, and the request bookkeeping.
#include "gateway/TKanzo.h"

#include "core/OrvixLog.h"
#include "core/TorvixRequest.h"
#include "gateway/IEnergyChartTarget.h"
#include "gateway/IEnergyListTarget.h"
#include "gateway/IFirmwareTarget.h"
#include "gateway/IImageStore.h"
#include "gateway/ILayoutRoot.h"
#include "gateway/ISnapshotTarget.h"
#include "gateway/ISonosImageTarget.h"
#include "gateway/IStatisticsSeries.h"
#include "gateway/RequestKind.h"
#include "gateway/StatusReplies.h"
#include "model/IStatusValueTarget.h"

#include <QHash>
#include <QVarLengthArray>
#include <exception>

namespace {

constexpr int errorStatusOutsideRange = 110;

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

void deliver(QObject *target, const QString &key, const QString &value, int tag)
{
    if (auto *valueTarget = dynamic_cast<IStatusValueTarget *>(target))
        valueTarget->deliverStatusValue(key, value, tag);
}

} // namespace

void TKanzo::RequestSucces(TorvixRequest *req)
{
    // An event for a request that is not ours is dropped.
    if (!m_requests.knows(req))
        return;
    const RequestLedger::Handling handling(m_requests);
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
    if (req->simuPlayback && !inConfigMenu && req->doReturn)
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
    switch (req->toDo) {
    case RequestKind::StatusRead:
        if (req->sender && req->doReturn)
            deliverSingleStatus(req);
        break;
    case RequestKind::ProfileConfiguration:
        warnings.clearOtherWarnings();
        RemoveAllSenders(nullptr);
        startActivationTimer();
        reconnecttimer.start();
        if (parseProfileXML(req->requestResultString))
            dropTwinAnswer(req);
        else
            Q_EMIT loadProfileFailed();
        break;
    case RequestKind::ProfileList:
        dropTwinAnswer(req);
        Q_EMIT profilesLoaded(req->requestResultString);
        break;
    case RequestKind::BatchedRead:
        if (req->doReturn)
            deliverBatchedStatus(req);
        break;
    case RequestKind::AccountCheck:
        Q_EMIT accountChecked(req->statusCode, req->tag, QString());
        break;
    case RequestKind::RemoteAccessOn:
    case RequestKind::RemoteAccessOff:
        if (req->doReturn)
            Q_EMIT loadingNoticeDone();
        break;
    case RequestKind::SceneList:
    case RequestKind::SceneDetail:
    case RequestKind::ScheduleList:
    case RequestKind::ScheduleParts:
    case RequestKind::AlertLog:
    case RequestKind::CommandList:
    case RequestKind::AddScene:
    case RequestKind::Simulation:
        if (req->answered)
            req->answered(*req);
        break;
    case RequestKind::GatewayImage:
        if (IImageStore *store = ImageStore()) {
            // Only a plain 200 carries the picture; anything else moves the chain on.
            if (req->statusCode == 200)
                store->parseData(req->nid, req->requestData);
            else
                store->tryLoadNextImage();
        }
        if (ILayoutRoot *root = layoutRoot())
            root->RefreshImages();
        break;
    case RequestKind::AlertSnapshot:
        if (auto *target = dynamic_cast<ISnapshotTarget *>(req->sender.data());
            target && req->doReturn)
            target->snapshotsucces(req->nid, req->requestData);
        break;
    case RequestKind::FirmwareInfo:
    case RequestKind::FirmwareUpdate:
    case RequestKind::FirmwareStatus:
        if (auto *target = dynamic_cast<IFirmwareTarget *>(req->sender.data());
            target && req->doReturn)
            target->fwResult(req->toDo == RequestKind::FirmwareInfo ? IFirmwareTarget::InfoArrived
                                                                    : IFirmwareTarget::UpdateAnswer,
                             req->statusCode, req->requestResultString);
        break;
    case RequestKind::SonosAlbumArt:
        // Art for a player that closed, or that another one asked for since, is dropped.
        if (auto *target = dynamic_cast<ISonosImageTarget *>(req->sender.data());
            target && req->doReturn &&
            (target->takesEveryAnswer() || req->sender == m_sonosImageRequester))
            target->parseImage(req->requestData);
        break;
    case RequestKind::EnergyChart:
        if (auto *target = dynamic_cast<IEnergyChartTarget *>(req->sender.data());
            target && req->doReturn)
            target->SEMHTMLLoaded(req->requestResultString);
        break;
    case RequestKind::EnergyData:
    case RequestKind::EnergyCommand:
        if (req->doReturn)
            deliverEnergyReply(req, req->requestResultString);
        break;
    case RequestKind::Statistics:
        if (auto *series = dynamic_cast<IStatisticsSeries *>(req->sender.data());
            series && req->doReturn)
            series->parseXMLString(req->requestResultString);
        break;
    default:
        break;
    }
}

void TKanzo::answerDemoRequests(int kind, const QString &text)
{
    const RequestLedger::Handling handling(m_requests);
    for (TorvixRequest *request : m_requests.pendingOfKind(kind)) {
        m_requests.release(request);
        request->requestResultString = text;
        dispatchReply(request);
    }
}

void TKanzo::deliverSingleStatus(TorvixRequest *req)
{
    if (const auto status = parseSingleStatusReply(req->requestResultString))
        deliver(req->sender, status->key, status->value, req->tag);
}

void TKanzo::deliverBatchedStatus(TorvixRequest *req)
{
    // The members of each id in their order: a page's batch holds thousands of them.
    QHash<QString, QVarLengthArray<TorvixRequest *, 2>> membersById;
    membersById.reserve(qsizetype(req->subrequests.size()));
    for (const auto &member : req->subrequests)
        membersById[member->snid].append(member.get());
    QPointer<TSetValueListener> lastListener;
    for (const StatusValue &status : parseBatchedStatusReply(req->requestResultString)) {
        const auto found = membersById.constFind(status.key);
        if (found == membersById.cend())
            continue;
        for (TorvixRequest *member : *found) {
            if (!member->sender)
                continue;
            if (auto *listener = qobject_cast<TSetValueListener *>(member->sender)) {
                if (listener->setValue)
                    listener->setValue(member->snid, QString(), status.value, member->tag);
                lastListener = listener;
            } else {
                deliver(member->sender, member->snid, status.value, member->tag);
            }
        }
    }
    if (lastListener && lastListener->allSet)
        lastListener->allSet();
}

void TKanzo::RequestFailed(TorvixRequest *req)
{
    if (!m_requests.knows(req))
        return;
    const RequestLedger::Handling handling(m_requests);
    m_requests.release(req);
    const int kind = req->toDo;
    if (kind == RequestKind::GatewayImage) {
        if (IImageStore *store = ImageStore())
            store->tryLoadNextImage();
    }
    if (kind == RequestKind::ProfileList && !req->relatedRequest)
        Q_EMIT loadingNoticeDone();
    if (kind == RequestKind::AlertSnapshot && req->doReturn) {
        if (auto *target = dynamic_cast<ISnapshotTarget *>(req->sender.data()))
            target->snapshotfailed(req->nid);
    }
    if (auto *target = dynamic_cast<IFirmwareTarget *>(req->sender.data());
        target && req->doReturn) {
        if (kind == RequestKind::FirmwareInfo)
            target->fwResult(IFirmwareTarget::InfoFailed, req->statusCode, {});
        else if (kind == RequestKind::FirmwareUpdate)
            target->fwResult(IFirmwareTarget::StartFailed, req->statusCode, {});
        else if (kind == RequestKind::FirmwareStatus)
            target->fwResult(IFirmwareTarget::StatusFailed, req->statusCode, {});
    }
    if (kind != RequestKind::GatewayImage && kind != RequestKind::AlertSnapshot &&
        kind != RequestKind::Registration)
        reportFailure(req);
    if (kind == RequestKind::Statistics && req->doReturn) {
        if (auto *series = dynamic_cast<IStatisticsSeries *>(req->sender.data()))
            series->failedCon();
    }
    if (kind == RequestKind::EnergyChart && req->doReturn) {
        if (auto *target = dynamic_cast<IEnergyChartTarget *>(req->sender.data()))
            target->SEMHTMLFailed();
    }
    if (kind == RequestKind::EnergyData && req->doReturn) {
        if (auto *target = dynamic_cast<IEnergyListTarget *>(req->sender.data()))
            target->SEMJSONLoaded(QString());
    }
}

void TKanzo::deliverEnergyReply(TorvixRequest *req, const QString &text)
{
    // The element list goes to the dialog that asked; one element, or the answer to a command,
    // to the row or the page node that asked, under the element's id.
    if (auto *list = dynamic_cast<IEnergyListTarget *>(req->sender.data())) {
        if (req->toDo == RequestKind::EnergyData)
            list->SEMJSONLoaded(text);
        return;
    }
    deliver(req->sender.data(), req->snid, text, 0);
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
                Q_EMIT loadProfileFailed();
        }
    }
    if (kind == RequestKind::AccountCheck)
        Q_EMIT accountChecked(req->statusCode, req->tag, QString());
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
    for (const auto &member : MultiGetRequests) {
        if (!target || member->sender == target) {
            member->sender = nullptr;
            member->doReturn = false;
        }
    }
}
