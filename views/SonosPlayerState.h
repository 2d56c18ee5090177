#pragma once

#include "core/ProgramClock.h"
#include "views/SonosStatus.h"

#include <QString>
#include <chrono>
#include <optional>

// What one view knows of one Sonos player: the states the gateway reported, the documents it
// sent last, and the moment of the user's last command. The Sonos cell, the compact control
// and the full-screen player each keep one and show it; the commands change it at once (the
// picture follows the tap) and the next applied status sets it from the gateway again.
//
// The hold rule: a document that arrives within 1000 ms after a command (or after the view
// was made) is not applied to the buttons, the mute state or the volume, since the gateway
// may not have carried the command out yet. A view without a udn sends nothing.
class SonosPlayerState
{
public:
    using Clock = ProgramSteadyClock;
    static constexpr std::chrono::milliseconds holdTime{1000};

    explicit SonosPlayerState(QString udn = QString());

    // Whether the last command (or the creation) was at most holdTime ago.
    bool holding() const;
    // The next document applies in full, as if no command had been sent yet.
    void releaseHold() { lastManualSend = Clock::now() - holdTime - std::chrono::milliseconds(1); }
    // Keeps the decoded document as the extended or the basic one.
    void storeDocument(const QString &text);
    // Applies a state string; false (and nothing changes) for one shorter than 7.
    bool applyStateString(const QString &text);
    // Reads "base.status" (the player is then online unless "base.online" is false), the
    // state string, "base.muted" and "base.volume" in this order; stops at the first key that
    // is missing and returns false then.
    bool applyBase(const SonosDocument &doc);

    // How the Sonos row and the compact control take a document (text, parsed as doc): kept
    // as the extended or basic one, its track text read, and then, unless the hold is on, its
    // base keys. The track text is none when a key it needed is missing (nothing more is read).
    struct RowRead
    {
        std::optional<QString> track;
        bool held = false;
    };
    RowRead applyRowDocument(const QString &text, const SonosDocument &doc);

    // The commands of the transport, mute and volume controls. Each changes the state as
    // the tap shows it and restarts the hold; none when the control can do nothing now or
    // the player has no udn.
    std::optional<SonosCommand> pressPlay();
    std::optional<SonosCommand> pressPrevious();
    std::optional<SonosCommand> pressNext();
    std::optional<SonosCommand> pressShuffle();
    std::optional<SonosCommand> pressRepeat();
    std::optional<SonosCommand> pressMute();
    std::optional<SonosCommand> setVolume(int value);
    // Seeking and the panels' commands leave the hold as it is.
    std::optional<SonosCommand> seek(qint64 ms) const;
    std::optional<SonosCommand> playFavourite(const SonosFavourite &item) const;
    std::optional<SonosCommand> changeGroup(bool add, const QString &deviceId) const;
    // A room's own mute and volume name the room, not the player.
    static std::optional<SonosCommand> roomMute(const QString &deviceId, bool muted);
    static std::optional<SonosCommand> roomVolume(const QString &deviceId, int volume);

    QString udn;
    bool online = false;
    QString s7;
    int repeati = 0; // 0 off, 1 repeat all, 2 repeat one
    int volume = 10;
    bool shuffle = false;
    bool muted = false;
    bool playing = false;
    bool canPrev = false;
    bool canNext = false;
    bool canShuffle = false;
    bool canRepeat = false;
    bool canSeek = false;
    QString extStatus;
    QString basStatus;
    Clock::time_point lastManualSend;

private:
    std::optional<SonosCommand> send(const QString &word, const QString &value);
};
