#pragma once

#include "core/ColorRoutines.h"
#include "views/SonosPlayerState.h"
#include "widgets/ImageControl.h"

#include <QObject>
#include <QPainterPath>
#include <QWidget>
#include <functional>
#include <optional>

class QSlider;

// An image button of the Sonos views: a picture shown at an opacity (1 active, 0.5 dimmed).
class SonosButton : public ImageControl
{
    Q_OBJECT
public:
    explicit SonosButton(QWidget *parent = nullptr);

    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showPicture();

    QImage m_picture;
    qreal m_opacity = 1;
};

// The veil over a Sonos view while the player is offline or the view disabled: a fill (in a
// background shape in design one) that takes every tap, so the controls under it cannot be
// used.
class SonosVeil : public QWidget
{
    Q_OBJECT
public:
    SonosVeil(ArgbColor fill, QWidget *parent = nullptr);
    // The outline to fill (the view's card in design one); empty fills the whole veil.
    void setShape(const QPainterPath &shape);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ArgbColor m_fill;
    QPainterPath m_shape;
};

// Hands a Sonos command to the controller with the view as its target; none sends nothing.
void sendSonosCommand(const std::optional<SonosCommand> &command, QObject *target);

// The player controls the Sonos cell, the compact control and the full-screen player share:
// play/pause, previous, next, mute, the volume slider and (not in the compact control)
// shuffle and repeat. They show the view's player state and turn taps into the state's
// commands, sent with the view as target. The view places them; they are its children.
class SonosRemote : public QObject
{
    Q_OBJECT
public:
    SonosRemote(QWidget *view, SonosPlayerState &state, bool shuffleAndRepeat);

    // Tints the transport pictures (play, previous, next, shuffle, repeat) and the mute
    // pictures; the buttons then show the state again.
    void setColors(ArgbColor transport, ArgbColor mute);
    // The slider's look: the scheme's in design one, the classic one otherwise; size scales
    // its knob (a view drawn in a floor plan's scale).
    void setSliderLook(bool designOne, qreal size = 1);
    // Shows the state on every control; setting the slider sends nothing.
    void showState();
    // The slider is being set from a status: its change sends nothing.
    bool updating() const { return m_updating; }
    void setUpdating(bool updating) { m_updating = updating; }

    // Runs before every command (the view reports the user's activity).
    std::function<void()> beforeCommand;

    SonosButton *playButton = nullptr;
    SonosButton *prevButton = nullptr;
    SonosButton *nextButton = nullptr;
    SonosButton *shuffleButton = nullptr; // none in the compact control
    SonosButton *repeatButton = nullptr;  // none in the compact control
    SonosButton *muteButton = nullptr;
    QSlider *slider = nullptr;

private:
    void press(std::optional<SonosCommand> (SonosPlayerState::*command)());
    void onSliderChange(int value);

    QWidget *m_view;
    SonosPlayerState &m_state;
    bool m_updating = false;
    QImage m_play, m_pause, m_prev, m_next, m_shuffle, m_repeat, m_repeatOne, m_mute, m_speaker;
};
