#pragma once

#include "core/AskerReply.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

class IStatusIconHeader;
class QObject;
struct TImageInfo;
class TorvixAlerts;
class TorvixSettings;

// What pages, cells and dialogs ask of the gateway controller. TKanzo is the one
// implementation in the program; tests put a recording fake in its place.
// Every call is made on the main thread.
class IKanzo
{
public:
    virtual ~IKanzo() = default;

    // Answers that reach only the one who asked, once, and never after it is gone
    // (AskerReply). A failed request answers std::nullopt.
    using TextReply = AskerReply<std::optional<QString>>;
    using PictureReply = AskerReply<std::optional<QByteArray>>;
    // Answers that only a success brings.
    using BytesReply = AskerReply<const QByteArray &>;
    // A status value: the key it was read under, its text and the tag it was asked with.
    using ValueReply = AskerReply<const QString & /*key*/, const QString & /*value*/, int /*tag*/>;

    // Reads one status key; its value reaches the asker with the tag. Two askers of one key
    // each get their own answer.
    virtual void getValueForGroup(const QString &statusgroup, ValueReply value, int tag) = 0;
    // Writes a value text with its datapoint type text to a group address text.
    virtual void setValueForGroup(const QString &group, const QString &eis, const QString &value,
                                  QObject *target) = 0;
    // Writes a value to a component id; valuetype 1 integer, 2 float, 3 text.
    virtual void setValueForCID(const QString &value, quint64 cid, int valuetype,
                                QObject *target) = 0;
    virtual void initMultiSend() = 0;
    virtual void doMultiSend() = 0;
    virtual void initMultiRequest() = 0;
    virtual void doMultiRequest() = 0;
    // Tells settled once the status batch open now is done with: answered, failed or dropped
    // (at once when no batch is open, and at doMultiRequest when the batch sends nothing).
    virtual void whenBatchSettles(AskerReply<> settled) = 0;
    // Asks for one energy-manager element; its JSON reaches the asker as a value under the
    // element's id.
    virtual void getSEMjson(ValueReply element, quint64 sid) = 0;
    // Asks for the energy manager's element list (JSON).
    virtual void getSEMelements(TextReply elements) = 0;
    // Asks for an energy-manager chart page (sum of the phases or one phase, chart number).
    virtual void getSEMhtml(TextReply html, bool combinedfases, int phase, int chart) = 0;
    // Sends one energy-manager command (a JSON line) for element sid; the gateway's answer, the
    // element as it is now, reaches the asker like an answer of getSEMjson.
    virtual void execOnSEM(ValueReply element, quint64 sid, const QString &command) = 0;
    // Asks for statistics series sid (a "<statgroup>" document).
    virtual void getStatistics(int sid, TextReply samples) = 0;
    // Asks the gateway for a Sonos player's album art at that address (the bytes, not yet
    // decoded); the asker becomes the Sonos image requester.
    virtual void getSonosImage(const QString &urls, BytesReply art) = 0;
    // The one object that takes album art now (a full-screen player names itself when it
    // opens, and takes art only while it is the requester); nullptr for none.
    virtual void setSonosImageRequester(QObject *requester) = 0;
    virtual QObject *sonosImageRequester() const = 0;
    // Detaches a target that goes away from every pending request.
    virtual void RemoveAllSenders(QObject *target) = 0;
    // Fetches one gateway picture for the image store (from its own URL when it has
    // one); the answer comes back to the store's parseData, a failure to its
    // tryLoadNextImage.
    virtual void getLocalImage(const TImageInfo &Item) = 0;

    // Asks the gateway to store the outputs' present state as that scene.
    virtual void learnScene(int sceneID) = 0;

    // Index of the current account (the status store's key prefix).
    virtual int currentAccountNr() const = 0;
    // Number of the running demo; 0 with a real gateway.
    virtual int demoNumber() const = 0;
    // The account at currentAccountNr(), or nullptr while the controller holds none.
    virtual TorvixSettings *currentAccount() = 0;
    // Writes the settings file (global values and every account).
    virtual void saveSettings() = 0;
    // Rebuilds the view tree from the cache files at the current scale.
    virtual void rescaleLayout() = 0;
    // Redraws the connection status icon (after the theme's fonts changed).
    virtual void updateStatusIcon() = 0;

    // What the view tree asks besides values.
    // A status batch is open: reads join it until doMultiRequest.
    virtual bool multiGetStarted() const = 0;
    // The active gateway connection is up.
    virtual bool isConnected() const = 0;
    // The connection runs, or last ran, over the local route (not through the relay service):
    // cameras then take their local addresses.
    virtual bool onLocalRoute() const = 0;
    virtual IStatusIconHeader *currentStatusIconHeader() const = 0;
    // The header that shows the connection state from now on, or nullptr.
    virtual void setStatusIconHeader(IStatusIconHeader *header) = 0;
    // The current account's alert definitions, or nullptr.
    virtual TorvixAlerts *alertDefinitions() = 0;
    // Asks the gateway for an alert's snapshot picture (the bytes, not yet decoded).
    virtual void getSnapShot(int snapshot, int snapdevice, PictureReply picture) = 0;
    virtual void PageOpened(int p) = 0;
};

// The value reply that hands each answer to asker->deliverStatusValue(key, value, tag) while
// the asker exists.
template <typename Asker> IKanzo::ValueReply valueReplyTo(Asker *asker)
{
    return {asker, [asker](const QString &key, const QString &value, int tag) {
                asker->deliverStatusValue(key, value, tag);
            }};
}

// The process-wide controller, or nullptr while none exists.
IKanzo *Kanzo();
void setKanzo(IKanzo *kanzo);
