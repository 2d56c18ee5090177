#pragma once

#include "core/ColorRoutines.h"
#include "views/SonosPlayerState.h"

#include <QPointer>
#include <QWidget>

class SonosRemote;
class SonosVeil;
class TorvixPageComponent;

// The small remote control of a Sonos player inside a floor-plan icon (kind "sonos" with
// "compactplayer=1"): volume, mute, previous, play/pause and next. It asks for nothing itself:
// the floor-plan page passes it every status value of the player (setValue). Its enabled
// state is taken once, when it is made; while the player is offline or the control disabled
// a veil covers it. Main thread only.
class TorvixSonosCompact : public QWidget
{
    Q_OBJECT
public:
    TorvixSonosCompact(TorvixPageComponent *pc, QWidget *parent = nullptr);

    void setFGColor(ArgbColor color);
    void doLayout();
    // Lays the control out at this fraction of its own design's lengths, knob and buttons
    // included: a floor plan draws it in the plan's scale. Small enough, the control shows
    // only previous, play/pause and next. 1 by default.
    void setLayoutRatio(qreal ratio);
    // Only previous, play/pause and next show.
    bool transportOnly() const { return m_transportOnly; }
    // One status value of the player, Base64 as the gateway sends it.
    void setValue(const QString &value);
    void setEnabledChanged(bool enabled);
    // The height the control asks for.
    int preferredHeight() const;

    SonosPlayerState &state() { return m_state; }
    SonosRemote *remote() const { return m_remote; }
    SonosVeil *offlineView = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateColors();
    void userActive();
    void showVeil();

    SonosPlayerState m_state;
    QPointer<TorvixPageComponent> m_pc;
    SonosRemote *m_remote = nullptr;
    ArgbColor m_fgColor = 0xFFFFFFFF;
    qreal SF = 1;
    qreal buttonscale = 1;
    bool m_enabled = false;
    qreal m_ratio = 1;
    bool m_transportOnly = false;
};
