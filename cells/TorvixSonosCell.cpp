/*
 * Lays out, colours and paints a player's row and feeds it from status documents. Pushed status
 * strings and the replies to RefreshValues both end in setValue, which decodes the text, hands it
 * to an open full-screen view, applies it to m_state and then refreshes the controls and the veil.
 * The constructor makes the child widgets before its first layout, because the layout, colour and
 * veil code uses them without null checks. Two looks share this code, and DesignOne() picks
 * between them in layout, colours and painting.
 */
#include "cells/TorvixSonosCell.h"

#include "model/IKanzo.h"
#include "views/SonosRemote.h"
#include "widgets/TLocalImages.h"
#include "widgets/ToFlexLabel.h"
#include "widgets/ToLabel.h"
#include "widgets/oDesign.h"

#include <QPainter>
#include <QSlider>

namespace {

// Alpha comes first: 0x40 is 64 of 255, so the controls stay visible through the veil.
constexpr ArgbColor veilFill = 0x40323232;
// Stands in when the line colour is 0. paintEvent halves its alpha, from 170 to about 85.
constexpr ArgbColor midlineFill = 0xAA333333;

} // namespace

TorvixSonosCell::TorvixSonosCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
    , m_state(pc ? pc->getExtraValue(QStringLiteral("udn"), true) : QString())
{
    // Buttons shrink with a small scale but do not grow with a large one: SF 0.8 gives 0.8, SF 2
    // gives 1.
    buttonscale = SF < 1 ? SF : 1;
    for (ToLabel *label : {leftLabel.data(), rightLabel.data()}) {
        if (label)
            label->hide();
    }
    m_remote = new SonosRemote(this, m_state, true);
    m_remote->beforeCommand = [this] { userActive(); };
    musicLabel = new ToFlexLabel(this);
    musicLabel->centerIfFit = true;
    QFont font = FS;
    font.setPointSizeF(13);
    musicLabel->setTextFont(font);
    fsButton = new SonosButton(this);
    connect(fsButton, &ImageControl::clicked, this, [this] { setFS(true); });
    offlineView = new SonosVeil(veilFill, this);
    m_remote->setUpdating(true);
    updateColors();
    m_remote->setUpdating(false);
    // Until a document reports the player online, the row counts as offline and starts veiled.
    m_state.online = false;
    doLayout(nullptr);
    if (pc)
        setEnabledChanged(pc->isEnabled());
    showVeil();
}

TorvixSonosCell::~TorvixSonosCell()
{
    // Closes the full-screen view while the row still exists, since the view was given this row as
    // its host.
    setFS(false);
}

void TorvixSonosCell::setFGColor(ArgbColor c)
{
    TorvixBaseCell::setFGColor(c);
    updateColors();
}

void TorvixSonosCell::updateColors()
{
    ArgbColor a = FfgColor;
    ArgbColor b = FfgColor;
    // In design one the lower panel is filled with the icon colour, so the track text on it takes
    // the cell's background colour, while the full-screen button above the panel takes the icon
    // colour.
    if (DesignOne()) {
        a = getIconColor();
        b = getCellBGColor();
    }
    fsButton->setPicture(TLocalImages::imageNamedOfColor(QStringLiteral("sonosfullscreen"), a));
    m_remote->setColors(b, a);
    m_remote->setSliderLook(DesignOne());
    musicLabel->setTextColor(b);
    musicLabel->setDesignOne(DesignOne());
    update();
}

// Shared by paintEvent and backdropAt, so the painted panel and the reported backdrop agree. At SF
// 1 and width 320 it starts at (6, 63) and is 308 wide; the last row of a group ends 6 higher.
QRectF TorvixSonosCell::bottomRect() const
{
    const qreal s = SF;
    const qreal last = pagecomponent && pagecomponent->bottomOfGroup ? 6 * s : 0;
    return QRectF(6 * s, 63 * s, width() - 12 * s, innerHeight - 63 * s - last);
}

void TorvixSonosCell::doLayout(QObject *Sender)
{
    const bool one = DesignOne();
    const qreal s = SF;
    const qreal b = buttonscale;
    const qreal shadow = bgdesign ? bgdesign->bottomInset : 0;
    setCellHeight((one ? 202 : 145) * s + shadow);
    TorvixBaseCell::doLayout(Sender);
    const int W = width();
    const qreal H = innerHeight;
    const qreal M = W / 2.0;
    const auto place = [](QWidget *w, qreal x, qreal y, qreal side) {
        w->setGeometry(QRectF(x, y, side, side).toRect());
    };
    const qreal small = one ? 50 : 40 * b;
    // The five transport buttons span 304 units: a narrower row draws them smaller.
    const qreal k = b * qMin<qreal>(1, (W - 12) / (304 * b));
    // The offsets run from -152 to +152 around the middle. The 60-unit buttons sit 2 lower to
    // centre on the 64-unit play button. With W 256 and b 1, k is 244 / 304, about 0.8, and play
    // is about 51 wide.
    const auto placeTransport = [&](qreal middle, qreal top, qreal scale) {
        place(m_remote->playButton, middle - 32 * scale, top, 64 * scale);
        place(m_remote->shuffleButton, middle - 152 * scale, top + 2 * scale, 60 * scale);
        place(m_remote->prevButton, middle - 92 * scale, top + 2 * scale, 60 * scale);
        place(m_remote->nextButton, middle + 32 * scale, top + 2 * scale, 60 * scale);
        place(m_remote->repeatButton, middle + 92 * scale, top + 2 * scale, 60 * scale);
    };
    if (one) {
        // The slider takes eight tenths of what is left after two 60-wide ends. For W 320, u is
        // 20: mute spans 20 to 70, the slider 80 to 240 and the full-screen button 250 to 300.
        const qreal u = (W - 120) / 10.0;
        m_remote->slider->setGeometry(QRectF(u + 60, 12, 8 * u, 30).toRect());
        musicLabel->setGeometry(QRectF(10, 83 * b, W - 20, 18).toRect());
        placeTransport(M, 125 * b, k);
        place(m_remote->muteButton, u, 7 * b, small);
        place(fsButton, W - u - 50, 7 * b, small);
        const qreal last = pagecomponent && pagecomponent->bottomOfGroup ? 6 * s : 0;
        offlineView->setGeometry(QRectF(6 * s, 0, W - 12 * s, H - last).toRect());
        if (const auto shape =
                createBackgroundShape(pagecomponent && pagecomponent->topOfGroup,
                                      pagecomponent && pagecomponent->bottomOfGroup)) {
            // A copy of the row's shape takes the veil's smaller size; a shape that follows its
            // size must be recomputed after that.
            BackgroundShape veil = *shape;
            veil.width = offlineView->width();
            veil.height = offlineView->height();
            if (veil.followsSize)
                resizeBackgroundShapeSize(veil);
            offlineView->setShape(backgroundShapePath(veil));
        }
    } else {
        m_remote->slider->setGeometry(60, 7, W - 120, 30);
        musicLabel->setGeometry(10, 47, W - 20, 18);
        placeTransport(M, 75, k);
        place(m_remote->muteButton, 7, 7, small);
        place(fsButton, W - 47, 7, small);
        offlineView->setGeometry(0, 0, W, qRound(H));
        // Replaces a shape set earlier under design one.
        offlineView->setShape(QPainterPath());
    }
    musicLabel->DoResize();
    offlineView->raise();
}

void TorvixSonosCell::paintEvent(QPaintEvent *event)
{
    TorvixBaseCell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool one = DesignOne();
    if (one) {
        // The panel is never the top of a group, so only the bottom flag is passed on.
        if (auto shape =
                createBackgroundShape(false, pagecomponent && pagecomponent->bottomOfGroup)) {
            const QRectF box = bottomRect();
            shape->width = box.width();
            shape->height = box.height();
            if (shape->followsSize)
                resizeBackgroundShapeSize(*shape);
            // The path is built from the origin and has to be moved to the panel's corner.
            painter.fillPath(backgroundShapePath(*shape).translated(box.topLeft()),
                             QColor::fromRgba(getIconColor()));
        }
    }
    const ArgbColor line = one ? getCellBGColor() : FfgColor;
    QColor stroke = QColor::fromRgba(line ? line : midlineFill);
    stroke.setAlphaF(stroke.alphaF() * 0.5);
    const qreal b = buttonscale;
    const QRectF midline =
        one ? QRectF(50, 112 * b, width() - 100, 2) : QRectF(10, 70, width() - 20, 1);
    painter.fillRect(midline, stroke);
}

std::optional<ArgbColor> TorvixSonosCell::backdropAt(const QRect &area) const
{
    // The centre decides for an area that straddles the panel's edge.
    if (DesignOne() && bottomRect().contains(area.center()))
        return getIconColor();
    return TorvixBaseCell::backdropAt(area);
}

void TorvixSonosCell::processStatusString(const QString &group, const QString &value,
                                          const QString &ttype)
{
    TorvixBaseCell::processStatusString(group, value, ttype);
    // Its own player's keys first: the walk up to the page costs more.
    if (pagecomponent && !value.isEmpty() && !m_state.udn.isEmpty() &&
        group.contains(m_state.udn) && isVis())
        setValue(group, QString(), value, 0);
}

CellStatusKeys TorvixSonosCell::statusKeys() const
{
    // The player's keys hold its udn somewhere inside them.
    return {{}, {}, true};
}

void TorvixSonosCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    IKanzo *kanzo = Kanzo();
    if (!kanzo || m_state.udn.isEmpty())
        return;
    const QString key =
        m_state.extStatus.isEmpty() ? sonosExtendedKey(m_state.udn) : sonosBasicKey(m_state.udn);
    kanzo->getValueForGroup(key, valueReplyTo(this), 0);
}

// The id, type and tag are ignored, so pushes and replies are treated alike. An empty or
// unparsable value leaves m_state untouched and only refreshes the veil.
void TorvixSonosCell::setValue(const QString &, const QString &, const QString &value, int)
{
    if (!isVis() || !pagecomponent)
        return;
    m_remote->setUpdating(true);
    if (!value.isEmpty()) {
        const QString text = decodeSonosValue(value);
        if (sfv)
            sfv->processJson(text);
        if (const auto doc = SonosDocument::parse(text)) {
            // Cleared before each document, so an online state from an earlier one does not carry
            // over.
            m_state.online = false;
            const SonosPlayerState::RowRead read = m_state.applyRowDocument(text, *doc);
            if (read.track)
                musicLabel->setText(*read.track);
            // A held document leaves the veil as it is.
            if (read.held) {
                // This early return skips the call at the end, so it must end the updating state
                // itself.
                m_remote->setUpdating(false);
                return;
            }
            m_remote->showState();
        }
    }
    m_remote->setUpdating(false);
    showVeil();
}

void TorvixSonosCell::setEnabledChanged(bool e)
{
    TorvixBaseCell::setEnabledChanged(e);
    // The veil is null until the constructor has made it.
    if (offlineView)
        showVeil();
}

void TorvixSonosCell::showVeil()
{
    offlineView->setVisible(!m_state.online || !isEnabled);
    offlineView->raise();
}

// Repeated calls are harmless: opening with a view open, or closing without one, does nothing.
void TorvixSonosCell::setFS(bool on)
{
    if (on && !sfv) {
        sfv = TSonosFSView::openOver(this, this, m_state.udn);
        if (!sfv)
            return;
        // Replays the stored documents, extended before basic, so the new view need not wait for
        // the next status.
        for (const QString &doc : {m_state.extStatus, m_state.basStatus}) {
            if (!doc.isEmpty())
                sfv->processJson(doc);
        }
    } else if (!on && sfv) {
        TSonosFSView *view = sfv;
        // Cleared before release(), so a call back into setFS(false) would find nothing left to
        // close.
        sfv = nullptr;
        view->release();
    }
}

void TorvixSonosCell::endSonosView()
{
    userActive();
    setFS(false);
}
