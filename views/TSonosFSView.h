#pragma once

#include "core/ColorRoutines.h"
#include "gateway/ISonosImageTarget.h"
#include "views/SonosPlayerState.h"
#include "widgets/Backdrop.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class ImageControl;
class QScrollArea;
class SonosButton;
class SonosRemote;
class SonosSeekBar;
class SonosVeil;
class TfavplItem;
class TgroupItem;
class ToFlexLabel;
class ToLabel;
class QVariantAnimation;

// What the full-screen player asks of the view that opened it (the Sonos cell, or a
// floor-plan page in the classic design).
class ISonosViewHost
{
public:
    virtual ~ISonosViewHost() = default;
    // Asks the gateway again for the player's status.
    virtual void sonosViewRefresh() = 0;
    // The user acted in the player.
    virtual void sonosViewUserActive() = 0;
    // The exit button: the host closes the player (release()).
    virtual void endSonosView() = 0;
};

// The full-screen player of one Sonos player, in the layout's top frame above every page:
// the group name, the album art, two text lines about what plays, a seek bar with elapsed and
// remaining time, volume and mute, previous, play/pause, next, shuffle and repeat, and two
// buttons that slide in the rooms panel (rooms to group with the player, each with its own
// mute and volume) and the favourites panel. The host feeds it the player's decoded status
// documents (processJson); a document within 1000 ms after a command changes only the texts
// and the art. While the player is offline a veil covers the view (but not the exit button).
//
// The album art comes through the controller (getSonosImage); the view names itself the one
// Sonos image requester while it lives, so art that arrives after it closed is dropped.
// Main thread only.
class TSonosFSView : public QWidget, public ISonosImageTarget, public BackdropSource
{
    Q_OBJECT
public:
    explicit TSonosFSView(QWidget *parent = nullptr);
    ~TSonosFSView() override;

    // Opens a player for host (an ISonosViewHost) over the top frame of the layout that holds
    // from; none when from is in no layout.
    static TSonosFSView *openOver(QWidget *from, QObject *host, const QString &udn);
    // The host closes the player: it leaves the top frame (which hides) and is freed 2000 ms
    // later (the exit button's own handler may still run). Nothing reaches the host any more.
    void release();

    void setUDN(const QString &udn) { m_state.udn = udn; }
    QString UDN() const { return m_state.udn; }
    void doLayout();
    // Applies one decoded status document.
    void processJson(const QString &text);
    // The album art's bytes; a picture that cannot be decoded within the memory limit leaves
    // the art shown before.
    void parseImage(const QByteArray &bytes) override;

    // The panels: open exactly while their button is at full opacity.
    bool roomViewOpen() const;
    bool favPLViewOpen() const;
    void showRoomView();
    void hideRoomView();
    void showFavPLView();
    void hideFavPLView();

    // What the rows of the panels ask of the player.
    void UserActive();
    void refreshMeta();
    void onFavPlClick(TfavplItem *row);
    void sendCommand(const std::optional<SonosCommand> &command);
    // Stacks the rows of both panels from the top, each as wide as its list.
    void placeRows();
    SonosPlayerState &state() { return m_state; }

    // The seek bar: a release at x (bar coordinates).
    void seekTo(qreal x);
    void updateSeekPosition();
    void updateSeekPositionTimer();

    QList<TfavplItem *> favpl;
    QList<TgroupItem *> groups;
    ToLabel *groupsTitle1 = nullptr;
    ToLabel *groupsTitle = nullptr;
    ToFlexLabel *musicLabel1 = nullptr;
    ToFlexLabel *musicLabel2 = nullptr;
    ToLabel *seekLabel1 = nullptr;
    ToLabel *seekLabel2 = nullptr;
    SonosSeekBar *seekBar = nullptr;
    ImageControl *metaImage = nullptr;
    QImage metaBitmap;
    SonosButton *exitButton = nullptr;
    SonosButton *favplButton = nullptr;
    SonosButton *roomButton = nullptr;
    SonosRemote *remote = nullptr;
    QWidget *popupPanel1 = nullptr;
    QWidget *popupPanel2 = nullptr;
    QScrollArea *groupsLV = nullptr;
    QScrollArea *favplsLV = nullptr;
    SonosVeil *offlineView1 = nullptr;
    SonosVeil *offlineView2 = nullptr;
    QString imgurl;
    qint64 seekCurPos = 0;
    qint64 seekMaxPos = 0;
    QTimer seekTimer;
    ArgbColor fgColor1 = 0xFFFFFFFF, fgColor1b = 0x55FFFFFF, fgColor2 = 0xFF33CCF2,
              fgColor3 = 0xFF000000, fgColor3b = 0xFF000000, bgColor1 = 0xFFFFFFFF,
              fgColor4 = 0xFF33CCF2;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The view's fill, and the band of the controls at its bottom.
    std::optional<ArgbColor> backdropAt(const QRect &area) const override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ISonosViewHost *host() const;
    void chooseColors();
    void makeControls();
    void fillFavourites(const SonosList<SonosFavourite> &list);
    void fillRooms(const SonosList<SonosRoom> &list);
    void slidePanel(QWidget *panel, qreal from, qreal to, bool hideAtEnd);
    void showOverlays();
    // The steps of processJson after the parse; true when the hold stopped them.
    bool applyDocument(const SonosDocument &doc);

    SonosPlayerState m_state;
    QPointer<QObject> m_host;
    QWidget *m_favContent = nullptr;
    QWidget *m_roomContent = nullptr;
};
