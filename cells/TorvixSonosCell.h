#pragma once

#include "views/SonosPlayerState.h"
#include "views/TSonosFSView.h"
#include "widgets/TorvixBaseCell.h"

#include <QPointer>

class SonosRemote;
class SonosVeil;
class ToFlexLabel;

// The list row of a Sonos player (component kind "sonos", its udn in the option "udn"): a
// small remote control with volume, mute, the track text, play/pause, previous, next,
// shuffle, repeat and a button that opens the full-screen player (TSonosFSView) in the
// layout's top frame. It asks for the player's extended document until one came, then for
// the basic one, and passes every document to an open full-screen player. While the player
// is offline or the row disabled a veil covers the controls.
//
// Made by the list page's factory and by the floor-plan page's popup factory. Main thread
// only.
class TorvixSonosCell : public TorvixBaseCell, public ISonosViewHost
{
    Q_OBJECT
public:
    TorvixSonosCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);
    ~TorvixSonosCell() override;

    void setFGColor(ArgbColor c) override;
    void doLayout(QObject *Sender) override;
    void processStatusString(const QString &group, const QString &value,
                             const QString &ttype) override;
    CellStatusKeys statusKeys() const override;
    void RefreshValues() override;
    // One status value (Base64 of a document) for the player.
    void setValue(const QString &id, const QString &EIS, const QString &value, int tag) override;
    void setEnabledChanged(bool e) override;

    // Opens (true) or closes the full-screen player.
    void setFS(bool on);
    TSonosFSView *fullScreenView() const { return sfv; }

    // ISonosViewHost
    void sonosViewRefresh() override { RefreshValues(); }
    void sonosViewUserActive() override { userActive(); }
    void endSonosView() override;

    SonosPlayerState &state() { return m_state; }
    SonosRemote *remote() const { return m_remote; }
    ToFlexLabel *musicLabel = nullptr;
    SonosButton *fsButton = nullptr;
    SonosVeil *offlineView = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Design one fills the controls' part of the row in the accent colour.
    std::optional<ArgbColor> backdropAt(const QRect &area) const override;

private:
    void updateColors();
    void showVeil();
    QRectF bottomRect() const;

    SonosPlayerState m_state;
    SonosRemote *m_remote = nullptr;
    QPointer<TSonosFSView> sfv;
    qreal buttonscale = 1;
};
