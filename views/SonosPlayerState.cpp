/*
 * Keeps the shown state of one player in step with two sources, the gateway's documents and the
 * user's taps. A press method changes the fields first and then passes through send, which stamps
 * lastManualSend; applyRowDocument asks holding about that stamp before it lets applyBase
 * overwrite the fields. Nothing is transmitted here: a command is returned as a value, and the
 * caller has to deliver it.
 */
#include "views/SonosPlayerState.h"

#include <cmath>

namespace {

// Drops a command that would name nobody. The id may be the player's or a room's, whichever the
// command was built from.
std::optional<SonosCommand> unlessUnnamed(const QString &udn, SonosCommand command)
{
    if (udn.isEmpty())
        return std::nullopt;
    return command;
}

} // namespace

// Seven dashes are the shortest text readSonosStateString accepts; they turn playing and every can
// flag off. The stamp taken here starts the first hold.
SonosPlayerState::SonosPlayerState(QString udn)
    : udn(std::move(udn))
    , lastManualSend(Clock::now())
{
    applyStateString(QStringLiteral("-------"));
}

bool SonosPlayerState::holding() const
{
    // Whole milliseconds, the part of one cut off.
    const auto passed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastManualSend);
    // With 1000.9 ms gone the count is 1000 and the hold is still on, which is why releaseHold
    // steps back one millisecond more than holdTime.
    return passed <= holdTime;
}

void SonosPlayerState::storeDocument(const QString &text)
{
    if (isExtendedSonosDocument(text))
        extStatus = text;
    else
        basStatus = text;
}

bool SonosPlayerState::applyStateString(const QString &text)
{
    // Parsed in full before any field is touched, so a text that is too short leaves s7 and the
    // flags as they were. "XxxX1-x" gives playing, previous, next, shuffle on, repeati 2 and
    // seeking.
    const auto state = readSonosStateString(text);
    if (!state)
        return false;
    s7 = text;
    playing = state->playing;
    canPrev = state->canPrev;
    canNext = state->canNext;
    canShuffle = state->shuffle != SonosStateString::Shuffle::Unavailable;
    // While shuffle is unavailable the flag keeps its last value; repeati does the same below.
    if (canShuffle)
        shuffle = state->shuffle == SonosStateString::Shuffle::On;
    canRepeat = state->repeat != SonosStateString::Repeat::Unavailable;
    if (state->repeat == SonosStateString::Repeat::Off)
        repeati = 0;
    else if (state->repeat == SonosStateString::Repeat::All)
        repeati = 1;
    else if (state->repeat == SonosStateString::Repeat::One)
        repeati = 2;
    canSeek = state->canSeek;
    return true;
}

bool SonosPlayerState::applyBase(const SonosDocument &doc)
{
    const auto status = doc.text(QStringLiteral("base.status"));
    if (!status)
        return false;
    online = doc.online();
    // The result is ignored on purpose of order: a status that is too short leaves the buttons
    // alone, yet mute and volume are still read.
    applyStateString(*status);
    // A false return from here on does not undo anything: online and the buttons have already been
    // set.
    const auto mute = doc.boolean(QStringLiteral("base.muted"));
    if (!mute)
        return false;
    muted = *mute;
    const auto level = doc.integer(QStringLiteral("base.volume"));
    if (!level)
        return false;
    volume = *level;
    return true;
}

SonosPlayerState::RowRead SonosPlayerState::applyRowDocument(const QString &text,
                                                            const SonosDocument &doc)
{
    RowRead read;
    // Stored before any check, so a document that is held back or incomplete is still kept.
    storeDocument(text);
    read.track = sonosTrackText(doc);
    if (!read.track)
        return read;
    read.held = holding();
    // During the hold online is left alone too, as applyBase sets it along with the rest.
    if (!read.held)
        applyBase(doc);
    return read;
}

std::optional<SonosCommand> SonosPlayerState::send(const QString &word, const QString &value)
{
    // Stamped before the udn is checked, so a tap on a view without a udn starts a hold as well.
    lastManualSend = Clock::now();
    return unlessUnnamed(udn, sonosCommand(udn, word, value));
}

std::optional<SonosCommand> SonosPlayerState::pressPlay()
{
    // Flipped first, so the word sent matches the new state: from paused, playing becomes true and
    // Play goes out.
    playing = !playing;
    return send(playing ? SonosWord::Play : SonosWord::Pause, QStringLiteral("x"));
}

std::optional<SonosCommand> SonosPlayerState::pressPrevious()
{
    if (!canPrev)
        return std::nullopt;
    return send(SonosWord::Previous, QStringLiteral("x"));
}

std::optional<SonosCommand> SonosPlayerState::pressNext()
{
    if (!canNext)
        return std::nullopt;
    return send(SonosWord::Next, QStringLiteral("x"));
}

std::optional<SonosCommand> SonosPlayerState::pressShuffle()
{
    if (!canShuffle)
        return std::nullopt;
    shuffle = !shuffle;
    return send(SonosWord::Shuffle,
                shuffle ? QStringLiteral("Shuffle") : QStringLiteral("No shuffle"));
}

std::optional<SonosCommand> SonosPlayerState::pressRepeat()
{
    if (!canRepeat)
        return std::nullopt;
    // Runs 0, 1, 2 and back to 0. The bound below keeps the array index valid, since repeati is a
    // public field.
    repeati = repeati >= 2 ? 0 : repeati + 1;
    static const QString modes[] = {QStringLiteral("No repeat"), QStringLiteral("Repeat all"),
                                    QStringLiteral("Repeat one")};
    return send(SonosWord::Repeat, modes[qBound(0, repeati, 2)]);
}

std::optional<SonosCommand> SonosPlayerState::pressMute()
{
    muted = !muted;
    return send(muted ? SonosWord::Mute : SonosWord::Unmute, QStringLiteral("x"));
}

std::optional<SonosCommand> SonosPlayerState::setVolume(int value)
{
    volume = value;
    return send(SonosWord::Volume, QString::number(volume));
}

std::optional<SonosCommand> SonosPlayerState::seek(qint64 ms) const
{
    return unlessUnnamed(udn, sonosCommand(udn, SonosWord::Seek, QString::number(ms)));
}

std::optional<SonosCommand> SonosPlayerState::playFavourite(const SonosFavourite &item) const
{
    return unlessUnnamed(udn, sonosFavouriteCommand(udn, item.com, item.iid));
}

std::optional<SonosCommand> SonosPlayerState::changeGroup(bool add, const QString &deviceId) const
{
    // Checked apart because unlessUnnamed looks only at the udn, and this command needs both ids.
    if (deviceId.isEmpty())
        return std::nullopt;
    return unlessUnnamed(udn, sonosGroupCommand(udn, add, deviceId));
}

std::optional<SonosCommand> SonosPlayerState::roomMute(const QString &deviceId, bool muted)
{
    return unlessUnnamed(deviceId, sonosCommand(deviceId, muted ? SonosWord::DeviceMute
                                                                : SonosWord::DeviceUnmute));
}

std::optional<SonosCommand> SonosPlayerState::roomVolume(const QString &deviceId, int volume)
{
    return unlessUnnamed(deviceId,
                         sonosCommand(deviceId, SonosWord::DeviceVolume, QString::number(volume)));
}
