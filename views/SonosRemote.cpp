/*
 * Draws the shared player controls and turns taps on them into commands. A tap runs beforeCommand,
 * changes the player state, redraws every control from it and then hands the command to the
 * controller; a slider move takes the same path without the redraw. In the other direction
 * showState copies the state to the controls, with m_updating raised so that moving the slider
 * does not come back as a user's command. The state is held by reference and must outlive the
 * remote.
 */
#include "views/SonosRemote.h"

#include "core/Contrast.h"
#include "model/IKanzo.h"
#include "widgets/Backdrop.h"
#include "widgets/BitmapRoutines.h"
#include "widgets/TLocalImages.h"
#include "widgets/TrackBarStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSlider>

namespace {

// The opacity asked for; SonosButton::paintEvent may draw a picture stronger than this.
constexpr qreal dimmed = 0.5;

// The alpha of the most opaque pixel: the strength a glyph's ink is drawn in.
ArgbColor strongestAlpha(const QImage &picture)
{
    // The cast below needs this format: four bytes a pixel, laid out as QRgb with the alpha not
    // multiplied into the colour.
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    int strongest = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            strongest = qMax(strongest, qAlpha(line[x]));
    }
    // From 0 to 255 in the low byte, 0 for a null picture; the caller shifts it into the alpha
    // position.
    return ArgbColor(strongest);
}

} // namespace

SonosButton::SonosButton(QWidget *parent)
    : ImageControl(parent)
{}

void SonosButton::setPicture(const QImage &picture)
{
    m_picture = picture;
    showPicture();
}

void SonosButton::setOpacity(qreal opacity)
{
    // The comparison is relative, which suits 1 and 0.5; against 0 only 0 itself counts as equal.
    if (qFuzzyCompare(m_opacity, opacity))
        return;
    m_opacity = opacity;
    showPicture();
}

void SonosButton::showPicture()
{
    setBitmap(m_picture);
    update();
}

void SonosButton::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    // The picture takes its readable colour first and is dimmed after: a picture faded
    // beforehand is too faint to count as an ink and kept a colour that hardly showed on the
    // band (white at half strength on the light blue of scheme 2).
    const QRectF target = pictureRect(m_picture.size());
    // The backdrop is taken from under the picture's own rectangle, widened to whole pixels, not
    // from the whole button.
    const ArgbColor under = backdropBelow(*this, target.toAlignedRect());
    const QImage readable = readableIcon(m_picture, under);
    qreal opacity = m_opacity;
    // Only a picture of a single ink is adjusted; others keep the opacity asked for. The ink's own
    // alpha is replaced by the strongest one found: white with a strongest alpha of 0x80 is passed
    // as 0x80FFFFFF.
    if (opacity < 1) {
        // Dimmed, but not out of sight.
        if (const std::optional<ArgbColor> ink = monochromeInk(readable))
            opacity = ReadableOpacity((*ink & 0x00FFFFFF) | strongestAlpha(readable) << 24, under,
                                      opacity, largeContrast);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(opacity);
    painter.drawImage(target, readable);
}

SonosVeil::SonosVeil(ArgbColor fill, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
{}

void SonosVeil::setShape(const QPainterPath &shape)
{
    m_shape = shape;
    update();
}

void SonosVeil::paintEvent(QPaintEvent *)
{
    // A fully transparent veil paints nothing but still takes the taps.
    if (qAlpha(m_fill) == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_shape.isEmpty())
        painter.fillRect(rect(), QColor::fromRgba(m_fill));
    else
        painter.fillPath(m_shape, QColor::fromRgba(m_fill));
}

// Accepting the press, and the release below, keeps them from travelling on to the parent view.
void SonosVeil::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void SonosVeil::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void sendSonosCommand(const std::optional<SonosCommand> &command, QObject *target)
{
    if (!command)
        return;
    // Without a controller the command is dropped silently, although the state has already changed
    // for the tap.
    if (IKanzo *kanzo = Kanzo())
        kanzo->setValueForGroup(command->group, QString(), command->value, target);
}

SonosRemote::SonosRemote(QWidget *view, SonosPlayerState &state, bool shuffleAndRepeat)
    : QObject(view)
    , m_view(view)
    , m_state(state)
{
    // The member pointer is captured by value because the connected lambda outlives this
    // constructor.
    const auto button = [&](std::optional<SonosCommand> (SonosPlayerState::*command)()) {
        auto *made = new SonosButton(view);
        connect(made, &ImageControl::clicked, this, [this, command] { press(command); });
        return made;
    };
    slider = new QSlider(Qt::Horizontal, view);
    slider->setRange(0, 100);
    slider->setPageStep(20);
    // Without tracking a drag reports its value once, on release, so it sends one command instead
    // of a stream.
    slider->setTracking(false);
    connect(slider, &QSlider::valueChanged, this, &SonosRemote::onSliderChange);
    playButton = button(&SonosPlayerState::pressPlay);
    if (shuffleAndRepeat)
        shuffleButton = button(&SonosPlayerState::pressShuffle);
    prevButton = button(&SonosPlayerState::pressPrevious);
    nextButton = button(&SonosPlayerState::pressNext);
    if (shuffleAndRepeat)
        repeatButton = button(&SonosPlayerState::pressRepeat);
    muteButton = button(&SonosPlayerState::pressMute);
    setSliderLook(false);
    // Has to come last: it ends in showState, which uses the slider and the buttons made above.
    setColors(0xFFFFFFFF, 0xFFFFFFFF);
}

void SonosRemote::setColors(ArgbColor transport, ArgbColor mute)
{
    const auto tinted = [](const char *name, ArgbColor color) {
        return TLocalImages::imageNamedOfColor(QLatin1String(name), color);
    };
    m_play = tinted("sonosplay", transport);
    m_pause = tinted("sonospause", transport);
    m_prev = tinted("sonosprev", transport);
    m_next = tinted("sonosnext", transport);
    m_shuffle = tinted("sonosshuffle", transport);
    m_repeat = tinted("sonosrepeat", transport);
    m_repeatOne = tinted("sonosrepeat1", transport);
    m_mute = tinted("sonosmute", mute);
    m_speaker = tinted("sonosspeaker", mute);
    prevButton->setPicture(m_prev);
    nextButton->setPicture(m_next);
    if (shuffleButton)
        shuffleButton->setPicture(m_shuffle);
    // The play, repeat and mute pictures depend on the state, so they are chosen there from the
    // new tints.
    showState();
}

void SonosRemote::setSliderLook(bool designOne, qreal size)
{
    slider->setStyleSheet(
        trackBarStyle(designOne ? TrackBarLook::Scheme : TrackBarLook::Classic, true, 0, size));
}

void SonosRemote::showState()
{
    // Shows what a tap would do, so pause while playing. The mute button below shows the present
    // state instead.
    playButton->setPicture(m_state.playing ? m_pause : m_play);
    prevButton->setOpacity(m_state.canPrev ? 1 : dimmed);
    nextButton->setOpacity(m_state.canNext ? 1 : dimmed);
    if (shuffleButton) {
        shuffleButton->setVisible(m_state.canShuffle);
        shuffleButton->setOpacity(m_state.shuffle ? 1 : dimmed);
    }
    if (repeatButton) {
        repeatButton->setVisible(m_state.canRepeat);
        repeatButton->setPicture(m_state.repeati == 2 ? m_repeatOne : m_repeat);
        repeatButton->setOpacity(!m_state.canRepeat || m_state.repeati != 0 ? 1 : dimmed);
    }
    muteButton->setPicture(m_state.muted ? m_mute : m_speaker);
    // The old flag is put back rather than cleared, so a caller that raised it through setUpdating
    // keeps its guard.
    const bool wasUpdating = std::exchange(m_updating, true);
    slider->setValue(m_state.volume);
    m_updating = wasUpdating;
}

void SonosRemote::press(std::optional<SonosCommand> (SonosPlayerState::*command)())
{
    if (beforeCommand)
        beforeCommand();
    // The order matters: the command is built from the changed state, and showState then draws
    // that same state. A control that can do nothing changes nothing and yields no command.
    const std::optional<SonosCommand> sent = (m_state.*command)();
    showState();
    sendSonosCommand(sent, m_view);
}

void SonosRemote::onSliderChange(int value)
{
    if (m_updating)
        return;
    if (beforeCommand)
        beforeCommand();
    // No showState is needed, as the slider already stands at the value.
    sendSonosCommand(m_state.setVolume(value), m_view);
}
