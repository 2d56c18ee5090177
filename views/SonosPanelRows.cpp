/*
 * Builds the rows of the Sonos panel: one kind shows a favourite or playlist and reports its
 * click, the other a room with check mark, mute button and volume slider. Rows take their width
 * from their parent, so layout() has to run once they have one, and again when its width changes.
 * A room row changes its own copy of the room first and then sends the command, so it shows the
 * new state without waiting for an answer.
 */
#include "views/SonosPanelRows.h"

#include "views/SonosPlayerState.h"
#include "views/SonosRemote.h"
#include "views/TSonosFSView.h"
#include "widgets/TLocalImages.h"
#include "widgets/ToLabel.h"
#include "widgets/TrackBarStyle.h"
#include "widgets/oDesign.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QVariantAnimation>

namespace {

// The first byte is the alpha, 0x33 of 0xFF or a fifth, so the line only darkens the row
// background under it.
constexpr ArgbColor borderFill = 0x33000000;
constexpr ArgbColor greyCheck = 0xFFBBBBBB;

QFont rowFont()
{
    QFont font = getDefaultFont();
    font.setPixelSize(18);
    return font;
}

// The background and the separator line, inset 50 from either side.
void paintRow(QWidget *row, ArgbColor background)
{
    QPainter painter(row);
    painter.fillRect(row->rect(), QColor::fromRgba(background));
    painter.fillRect(QRect(50, row->height() - 1, qMax(0, row->width() - 100), 1),
                     QColor::fromRgba(borderFill));
}

} // namespace

// The row keeps a plain pointer to fs and uses it on each click, so the view must outlive it. Text
// and picture are filled in by layout(), not here.
TfavplItem::TfavplItem(TSonosFSView *fs, const SonosFavourite &item, SonosRowColors colors)
    : m_fs(fs)
    , m_item(item)
    , m_colors(colors)
{
    setFixedHeight(rowHeight);
    Nlabel = new ToLabel(this);
    Nlabel->setFont(rowFont());
    image = new ImageControl(this);
    // Mouse events pass through the picture to the row, so a click on it counts like one beside
    // it.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TfavplItem::layout()
{
    if (parentWidget())
        setFixedWidth(parentWidget()->width());
    Nlabel->setGeometry(110, 0, qMax(0, width() - 170), height());
    Nlabel->setText(unquoteSonosText(m_item.name));
    Nlabel->setTextColor(m_colors.text);
    image->setGeometry(60, 5, 40, 40);
    // Any other kind of item has no picture, and the empty image clears the control.
    const char *picture = m_item.icon == SonosFavourite::Favourite ? "sonosfavorite"
                          : m_item.icon == SonosFavourite::Playlist ? "sonosqueue"
                                                                    : nullptr;
    image->setBitmap(picture ? TLocalImages::imageNamedOfColor(QLatin1String(picture), m_colors.text)
                             : QImage());
}

void TfavplItem::paintEvent(QPaintEvent *)
{
    paintRow(this, m_colors.background);
}

void TfavplItem::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that got the press, even when the pointer has left it;
    // dragging off the row thus cancels the click.
    if (!rect().contains(event->position().toPoint()))
        return;
    m_fs->UserActive();
    m_fs->onFavPlClick(this);
}

TgroupItem::TgroupItem(TSonosFSView *fs, const SonosRoom &room, SonosRowColors colors)
    : room(room)
    , m_fs(fs)
    , m_colors(colors)
{
    setFixedHeight(groupHeight);
    Nlabel = new ToLabel(this);
    Nlabel->setFont(rowFont());
    // The tinted pictures are made once here, as layout() and the clicks merely switch between
    // them.
    m_checkOff = TLocalImages::imageNamedOfColor(QStringLiteral("sonoscheckoff"), colors.text);
    m_checkOn = TLocalImages::imageNamedOfColor(QStringLiteral("sonoscheckon"), colors.text);
    m_mute = TLocalImages::imageNamedOfColor(QStringLiteral("sonosmute"), colors.text);
    m_speaker = TLocalImages::imageNamedOfColor(QStringLiteral("sonosspeaker"), colors.text);
    incButton = new ImageControl(this);
    incButton->setBitmap(m_checkOff);
    connect(incButton, &ImageControl::clicked, this, &TgroupItem::onClickEnable);
    muteButton = new SonosButton(this);
    muteButton->setPicture(m_mute);
    connect(muteButton, &ImageControl::clicked, this, &TgroupItem::onClickMute);
    vslider = new QSlider(Qt::Horizontal, this);
    vslider->setRange(0, 100);
    vslider->setPageStep(20);
    // Without tracking, valueChanged comes when the knob is let go and not during the drag, so one
    // drag sends one volume command.
    vslider->setTracking(false);
    vslider->setStyleSheet(
        trackBarStyle(getDesign() == 1 ? TrackBarLook::Scheme : TrackBarLook::Classic));
    connect(vslider, &QSlider::valueChanged, this, &TgroupItem::onSliderChange);
}

// Marks the row whose check mark is grey and whose group membership a click cannot change. The
// grey pictures must be in place before layout(), which puts one of them on the button.
void TgroupItem::setFirst()
{
    first = true;
    m_checkOff = TLocalImages::imageNamedOfColor(QStringLiteral("sonoscheckoff"), greyCheck);
    m_checkOn = TLocalImages::imageNamedOfColor(QStringLiteral("sonoscheckon"), greyCheck);
    layout();
}

void TgroupItem::layout()
{
    if (!parentWidget())
        return;
    setFixedWidth(parentWidget()->width());
    const int W = width();
    if (room.inGroup) {
        // A running animation sets the height itself; fixing it here would make the row jump to
        // its final size.
        if (!m_animation || m_animation->state() != QAbstractAnimation::Running)
            setFixedHeight(groupHeight);
        vslider->setGeometry(150, 50, qMax(0, W - 250), 40);
        vslider->show();
        muteButton->setGeometry(105, 45, 40, 40);
        muteButton->show();
        muteButton->setPicture(room.muted ? m_mute : m_speaker);
        incButton->setBitmap(m_checkOn);
        // This can emit valueChanged too. onSliderChange then finds the value equal to room.volume
        // and sends no command, provided the volume lies within the slider's 0 to 100.
        vslider->setValue(room.volume);
    } else {
        if (!m_animation || m_animation->state() != QAbstractAnimation::Running)
            setFixedHeight(aloneHeight);
        vslider->hide();
        muteButton->hide();
        incButton->setBitmap(m_checkOff);
    }
    Nlabel->setGeometry(110, 0, qMax(0, W - 170), 50);
    Nlabel->setText(room.name);
    Nlabel->setTextColor(m_colors.text);
    incButton->setGeometry(60, 10, 30, 30);
}

void TgroupItem::animateHeight(int from, int to, bool layoutAtEnd)
{
    // Deleting a running animation stops it without its finished signal, so two of them never
    // compete for the height and no late layout() follows.
    delete m_animation;
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(animationMs);
    m_animation->setStartValue(from);
    m_animation->setEndValue(to);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // The height changes at every step, so the view has to place its rows again each time to
        // keep them adjoining.
        setFixedHeight(value.toInt());
        m_fs->placeRows();
    });
    // Needed for growing, where the slider and mute button stay hidden until the end. By then the
    // animation no longer counts as running, so layout() may fix the height.
    if (layoutAtEnd)
        connect(m_animation, &QVariantAnimation::finished, this, [this] { layout(); });
    m_animation->start();
}

void TgroupItem::onClickEnable()
{
    m_fs->UserActive();
    if (first)
        return;
    const bool add = !room.inGroup;
    room.inGroup = add;
    if (add) {
        // The animation must be running before layout() is called, or layout() would set the full
        // height at once.
        animateHeight(aloneHeight, groupHeight, true);
        layout();
        // The slider and the mute button show once the row has grown.
        vslider->hide();
        muteButton->hide();
    } else {
        // No layout() is needed at the end here, as the call below hides the slider and mute
        // button before the row shrinks.
        animateHeight(groupHeight, aloneHeight, false);
        layout();
    }
    m_fs->sendCommand(m_fs->state().changeGroup(add, room.deviceId));
    m_fs->refreshMeta();
}

void TgroupItem::onClickMute()
{
    m_fs->UserActive();
    room.muted = !room.muted;
    muteButton->setPicture(room.muted ? m_mute : m_speaker);
    m_fs->sendCommand(SonosPlayerState::roomMute(room.deviceId, room.muted));
    m_fs->refreshMeta();
}

void TgroupItem::onSliderChange(int value)
{
    m_fs->UserActive();
    if (value == room.volume)
        return;
    // Stored before anything is sent, so a later layout() leaves the knob where the user put it.
    room.volume = value;
    m_fs->sendCommand(SonosPlayerState::roomVolume(room.deviceId, room.volume));
    m_fs->refreshMeta();
}

void TgroupItem::paintEvent(QPaintEvent *)
{
    // Only the ground is painted here; label, buttons and slider are child widgets and draw
    // themselves over it.
    paintRow(this, m_colors.background);
}
