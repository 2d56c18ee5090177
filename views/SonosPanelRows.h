#pragma once

#include "core/ColorRoutines.h"
#include "views/SonosStatus.h"

#include <QWidget>

class ImageControl;
class QSlider;
class QVariantAnimation;
class SonosButton;
class TSonosFSView;
class ToLabel;

// The colours of the panels' rows: text and pictures, and the row's background.
struct SonosRowColors
{
    ArgbColor text = 0xFF000000;
    ArgbColor background = 0xFFFFFFFF;
};

// A row of the favourites panel: a favourite or playlist with its picture and name; a tap
// plays it.
class TfavplItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 50;

    TfavplItem(TSonosFSView *fs, const SonosFavourite &item, SonosRowColors colors);

    void layout();
    const SonosFavourite &item() const { return m_item; }
    ToLabel *Nlabel = nullptr;
    ImageControl *image = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TSonosFSView *m_fs;
    SonosFavourite m_item;
    SonosRowColors m_colors;
};

// A row of the rooms panel: a room that can play with the player, with a check box that adds
// it to the player's group or removes it, and in the group its own mute button and volume.
// The player's own row (first) stands at the top, greyed, and cannot be toggled.
class TgroupItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int groupHeight = 100;
    static constexpr int aloneHeight = 50;
    static constexpr int animationMs = 200;

    TgroupItem(TSonosFSView *fs, const SonosRoom &room, SonosRowColors colors);

    void setFirst();
    void layout();
    void onClickEnable();
    void onClickMute();
    void onSliderChange(int value);

    bool first = false;
    SonosRoom room;
    ToLabel *Nlabel = nullptr;
    ImageControl *incButton = nullptr;
    SonosButton *muteButton = nullptr;
    QSlider *vslider = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Grows or shrinks the row; the list places its rows again as it goes.
    void animateHeight(int from, int to, bool layoutAtEnd);

    TSonosFSView *m_fs;
    SonosRowColors m_colors;
    QImage m_checkOn, m_checkOff, m_mute, m_speaker;
    QVariantAnimation *m_animation = nullptr;
};
