/*
 * Decides what each connection report means for a check running over two routes. sendTag() gives a
 * send its number and opens the route for reports; take() drops reports that do not match the
 * route's latest send, allows one retry after a rejected certificate, and otherwise records the
 * result and updates the lines. Once both routes have a result, the lines are settled together.
 * relayAdvice() then reads the round along with the relay service's answers.
 */
#include "shell/AccountCheckRound.h"

namespace {

// Its own key: a language whose OK button says "accept" says "correct" for a passed check.
const QString okText = QStringLiteral("Check passed");
const QString failedText = QStringLiteral("Failed");
// Sends are numbered across rounds; the number goes into the tag above the route.
int sendNumber = 0;
// A route has to stay below this value, or routeOf() could not get it back from the tag.
constexpr int routeSpan = 100;

} // namespace

AccountCheckRound::Step AccountCheckRound::take(int code, int tag, bool certificatePinned)
{
    const int route = routeOf(tag);
    if ((route != localTag && route != remoteTag) ||
        tag != (route == localTag ? m_localSent : m_remoteSent))
        return Step::Ignore;
    bool &hold = route == localTag ? m_holdLocal : m_holdRemote;
    if (hold)
        return Step::Ignore;
    // Belongs to the result being taken; an ignored report returns earlier and leaves the former
    // value.
    m_endAfterMs = 0;
    bool &retry = route == localTag ? m_retryLocal : m_retryRemote;
    if (code == certificateRejected && retry) {
        // One more try on this route: at once with a pinned certificate, else
        // after the user confirmed the device's validation code.
        retry = false;
        // The route's result stays pending, so the round cannot finish until sendTag() lifts the
        // hold and a new report arrives. A second rejection finds retry used up and is recorded as
        // failed.
        hold = true;
        return certificatePinned ? Step::Retry : Step::AskCode;
    }
    int &result = resultOf(route);
    if (code >= 200 && code <= 298) {
        result = succeeded;
        m_lines.credentials = okText;
        (route == localTag ? m_lines.localHost : m_lines.remoteHost) = okText;
        m_lines.buttonReadsOk = true;
        m_endAfterMs = 2000;
    } else {
        result = code == 401 ? refused : failed;
    }
    if (finished()) {
        m_lines.busy = false;
        if (anySucceeded())
            m_lines.buttonReadsOk = true;
        else if (m_local == refused || m_remote == refused)
            m_lines.credentials = failedText;
        // A refused route did reach its host, so only failed marks the host line. Local refused
        // and remote failed gives credentials "Failed", local host "Check passed", remote host
        // "Failed".
        m_lines.localHost = m_local == failed ? failedText : okText;
        m_lines.remoteHost = m_remote == failed ? failedText : okText;
        if (!anySucceeded())
            m_endAfterMs = 4000;
    }
    return Step::Recorded;
}

int AccountCheckRound::routeOf(int tag)
{
    return tag % routeSpan;
}

int AccountCheckRound::sendTag(int route)
{
    // The wrap keeps the tag within an int: the largest is 22 + 100 * 999999 = 99999922. Send
    // number 3 on the local route gets tag 321, and 321 % 100 gives 21 again.
    sendNumber = (sendNumber + 1) % 1000000;
    const int tag = route + routeSpan * sendNumber;
    (route == localTag ? m_localSent : m_remoteSent) = tag;
    (route == localTag ? m_holdLocal : m_holdRemote) = false;
    return tag;
}

RelayAdvice relayAdvice(const TOCSRect &info, bool useOCS, const AccountCheckRound &round,
                        bool loadProfiles)
{
    if (info.ocsinfodone && info.ocsinfoDE && info.ocsinfoDS && info.ocsinfoUS && !useOCS)
        return RelayAdvice::EnableAndRecheck;
    // Each path in this block returns, so its advice takes the place of LoadProfiles even when the
    // local route succeeded.
    if (info.ocsinfodone && info.ocsinfosuccess && useOCS &&
        round.remote() != AccountCheckRound::succeeded) {
        if (info.ocsinfoDV <= lastFirmwareWithoutRelay)
            return RelayAdvice::FirmwareTooOld;
        if (info.ocsinfoDS && info.ocsinfoUS)
            return RelayAdvice::AskToAlertDevice;
        if (info.ocsinfoUS)
            return RelayAdvice::NoSubscriptionForDevice;
        return RelayAdvice::NoSubscription;
    }
    if (round.anySucceeded() && loadProfiles)
        return RelayAdvice::LoadProfiles;
    return RelayAdvice::None;
}
