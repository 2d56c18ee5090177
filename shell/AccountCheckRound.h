#pragma once

#include "gateway/KanzoServiceCalls.h"

#include <QString>

// One round of the account check that Apply starts: the credentials sent to the
// gateway over the local and the remote route, and what the results mean. A
// plain record of decisions; the settings dialog sends the checks, asks the
// questions and runs the timer.
class AccountCheckRound
{
public:
    // Tags of the two checks, as the controller reports them.
    static constexpr int localTag = 21;
    static constexpr int remoteTag = 22;
    // Results of a check.
    static constexpr int pending = -1;
    static constexpr int succeeded = 1;
    static constexpr int failed = -2;
    static constexpr int refused = -3; // the gateway refused the credentials (401)
    // The connection code of a rejected gateway certificate.
    static constexpr int certificateRejected = 88;

    // What to do with one result.
    enum class Step {
        Ignore,      // not a check of this round
        Retry,       // send that route's check once more (a certificate is pinned)
        AskCode,     // ask for the validation code; on the right one, send it once more
        Recorded     // the result is taken; read the lines
    };
    // The tag to send a route's check with (localTag or remoteTag). Each send has a
    // tag of its own, so that a late report of an earlier send, or of an earlier
    // round, is passed by.
    int sendTag(int route);
    static int routeOf(int tag);
    // After Retry or AskCode what the route's failed connection still reports is
    // passed by until its check is sent again.
    Step take(int code, int tag, bool certificatePinned);

    int local() const { return m_local; }
    int remote() const { return m_remote; }
    bool finished() const { return m_local != pending && m_remote != pending; }
    bool anySucceeded() const { return m_local == succeeded || m_remote == succeeded; }

    // The result lines ("Check passed", "Failed" or empty, untranslated) and the box's button.
    struct Lines
    {
        QString credentials, localHost, remoteHost;
        bool buttonReadsOk = false;
        bool busy = true;
    };
    const Lines &lines() const { return m_lines; }
    // How long after this result the round ends: 2000 ms after the first success,
    // 4000 ms once both finished without one; 0 while it goes on.
    int endAfterMs() const { return m_endAfterMs; }

private:
    int &resultOf(int route) { return route == localTag ? m_local : m_remote; }

    int m_local = pending;
    int m_remote = pending;
    bool m_retryLocal = true;
    bool m_retryRemote = true;
    bool m_holdLocal = false;
    bool m_holdRemote = false;
    int m_localSent = 0; // the tags of the latest sends
    int m_remoteSent = 0;
    Lines m_lines;
    int m_endAfterMs = 0;
};

// The relay service advice once a round has ended, the first case that applies.
enum class RelayAdvice {
    None,
    EnableAndRecheck,      // the service is ready for the device: switch the relay flag on
    FirmwareTooOld,        // the device's firmware cannot use the relay
    AskToAlertDevice,      // ask whether the service should alert the device
    NoSubscriptionForDevice,
    NoSubscription,
    LoadProfiles // no advice; the profile list is fetched
};
RelayAdvice relayAdvice(const TOCSRect &info, bool useOCS, const AccountCheckRound &round,
                        bool loadProfiles);
// The newest firmware number that cannot use the relay service.
inline constexpr qint32 lastFirmwareWithoutRelay = 2003108;
