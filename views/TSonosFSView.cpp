/*
 * Shows a Sonos player over a whole top frame and keeps it in step with the JSON documents its
 * host delivers. processJson() feeds each document through applyDocument(), which fills the texts,
 * cover, position, buttons and lists in turn and stops at the first missing key. Between documents
 * a one-second timer moves the position on by itself. User actions go the other way, as commands
 * made from the shared m_state, with the host told that the user is active. openOver() creates the
 * view, and release() detaches it and frees it later.
 */
#include "views/TSonosFSView.h"

#include "core/Contrast.h"
#include "core/DelayedCalls.h"
#include "core/OrvixConfig.h"
#include "core/PictureDecode.h"
#include "model/IKanzo.h"
#include "views/SonosPanelRows.h"
#include "views/SonosRemote.h"
#include "views/SonosSeekBar.h"
#include "widgets/ITopFrameHost.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"
#include "widgets/ToFlexLabel.h"
#include "widgets/ToLabel.h"
#include "widgets/oDesign.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QVariantAnimation>

namespace {

constexpr int bandHeight = 150;
constexpr int panelSlideMs = 300;
// The opacity of a panel button is also the record of whether its panel is open, so these two
// values must stay on either side of the 0.75 that roomViewOpen() and favPLViewOpen() test.
constexpr qreal openOpacity = 1.0;
constexpr qreal closedOpacity = 0.5;
constexpr ArgbColor veilFill = 0x40323232;

QFont sized(int pixels)
{
    QFont font = getDefaultFont();
    font.setPixelSize(pixels);
    return font;
}

// Keeps the colour and replaces its alpha, whatever it was: 0xFF112233 becomes 0x80112233.
ArgbColor halfAlpha(ArgbColor color)
{
    return (color & 0x00FFFFFFu) | 0x80000000u;
}

QScrollArea *makeList(QWidget *panel, QWidget **content)
{
    auto *list = new QScrollArea(panel);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content is not fitted to the list automatically: placeRows() gives it the viewport's
    // width and the summed height of its rows.
    list->setWidgetResizable(false);
    list->viewport()->setAutoFillBackground(false);
    *content = new QWidget;
    // The scroll area takes ownership of the content, so the pointer handed back is for use only
    // and must not be deleted by the caller.
    list->setWidget(*content);
    return list;
}

} // namespace

TSonosFSView::TSonosFSView(QWidget *parent)
    : QWidget(parent)
{
    // The colours come first because makeControls() builds them into pictures, labels and panels
    // as it goes.
    chooseColors();
    makeControls();
    if (IKanzo *kanzo = Kanzo())
        kanzo->setSonosImageRequester(this);
    // The interval has to match the 1000 that updateSeekPositionTimer() adds per tick. The timer
    // runs for the view's whole life, and a tick while nothing plays does nothing.
    seekTimer.setInterval(1000);
    connect(&seekTimer, &QTimer::timeout, this, &TSonosFSView::updateSeekPositionTimer);
    seekTimer.start();
    // Unlike the cell, the player holds nothing back before its first command.
    m_state.releaseHold();
    m_state.online = true;
}

TSonosFSView::~TSonosFSView()
{
    seekTimer.stop();
    IKanzo *kanzo = Kanzo();
    // Another view may have registered itself for the pictures since, and its registration must
    // survive the end of this one.
    if (kanzo && kanzo->sonosImageRequester() == this)
        kanzo->setSonosImageRequester(nullptr);
}

// Climbs from the given widget to the nearest ancestor that has a top frame and returns null when
// there is none. The host and the udn are set before the view is shown and laid out, because
// layout already reports to the host.
TSonosFSView *TSonosFSView::openOver(QWidget *from, QObject *host, const QString &udn)
{
    ITopFrameHost *layout = nullptr;
    for (QWidget *at = from; at && !layout; at = at->parentWidget())
        layout = dynamic_cast<ITopFrameHost *>(at);
    if (!layout)
        return nullptr;
    QWidget *top = layout->getTopFrame();
    auto *view = new TSonosFSView(top);
    view->m_host = host;
    view->setUDN(udn);
    // The view is no part of a layout of the top frame, so it watches that frame's resize events
    // to go on covering it.
    top->installEventFilter(view);
    view->setGeometry(top->rect());
    view->show();
    view->doLayout();
    return view;
}

void TSonosFSView::release()
{
    // Cleared first, so that nothing done from here on reaches the host through host().
    m_host = nullptr;
    QWidget *top = parentWidget();
    // Looked up before the view is detached, since parentWidget() is null afterwards.
    auto *layout = top ? dynamic_cast<ITopFrameHost *>(top->parentWidget()) : nullptr;
    if (top)
        top->removeEventFilter(this);
    hide();
    setParent(nullptr);
    if (layout)
        layout->hideTopFrame();
    // Freed later and not here, so that a handler of the view's own controls that led to this call
    // can still return to a living object.
    FreeObjectAfter(this, 2000);
}

// Null when the host has gone or does not implement the interface, so callers test the result each
// time.
ISonosViewHost *TSonosFSView::host() const
{
    return dynamic_cast<ISonosViewHost *>(m_host.data());
}

// The classic design keeps the colours the members start with and sets just the panel buttons'
// one. In design one all of them come from the theme.
void TSonosFSView::chooseColors()
{
    if (getDesign() != 1) {
        // The panel buttons stand on the blue band: light blue would hardly show there.
        fgColor4 = fgColor1;
        return;
    }
    fgColor1 = getReverseStartColor();
    fgColor2 = getIconColor();
    fgColor3 = getTextColor();
    bgColor1 = getThemePageBGColor();
    fgColor1b = halfAlpha(fgColor1);
    fgColor3b = halfAlpha(fgColor3);
    fgColor4 = fgColor1;
    // Comes after the half-strong colours were derived, so the dividing lines keep the shade of
    // the original fgColor1 while the buttons turn black.
    if (getDesignScheme() == 4) {
        fgColor1 = 0xFF000000;
        fgColor4 = 0x80000000;
    }
}

// Siblings made later lie above earlier ones, so the order here is also the stacking order: player
// controls, then the two panels, then the offline veils, then the exit button. A new control
// belongs before the panels if they are to cover it.
void TSonosFSView::makeControls()
{
    const bool one = getDesign() == 1;
    metaImage = new ImageControl(this);
    // Halfway between the text and the background: a quiet stand-in for the art.
    const ArgbColor quiet =
        qRgb((qRed(fgColor3) + qRed(bgColor1)) / 2, (qGreen(fgColor3) + qGreen(bgColor1)) / 2,
             (qBlue(fgColor3) + qBlue(bgColor1)) / 2);
    metaImage->setBitmap(TLocalImages::imageNamedOfColor(QStringLiteral("IM293"), quiet));
    seekBar = new SonosSeekBar(this);
    if (one) {
        // A quiet track, and a played part and knob that stand out from it (the accent alone
        // hardly differs from a half-strong track in any scheme).
        const ArgbColor track = (fgColor3 & 0x00FFFFFF) | 0x50000000;
        // The track is see-through, so the played part is contrasted with the track as blended
        // over the page, not with its raw colour.
        seekBar->setColors(
            track, ContrastingColor(fgColor2, CompositeColor(track, bgColor1), largeContrast));
        seekBar->setKnobRim(0xFFFFFFFF);
    } else {
        // The classic track is grey: the white picture would vanish on the white view.
        seekBar->setColors(0xFFD0D0D0, 0xFF00B9ED);
    }
    seekBar->released = [this](qreal x) { seekTo(x); };
    remote = new SonosRemote(this, m_state, true);
    remote->beforeCommand = [this] { UserActive(); };
    remote->setColors(fgColor1, fgColor2);
    remote->setSliderLook(one);
    groupsTitle1 = new ToLabel(this);
    groupsTitle1->setFont(sized(24));
    groupsTitle1->setAlignment(Qt::AlignCenter);
    groupsTitle1->setTextColor(fgColor3);
    musicLabel1 = new ToFlexLabel(this);
    musicLabel2 = new ToFlexLabel(this);
    for (auto [label, pixels] : {std::pair{musicLabel1, 24}, std::pair{musicLabel2, 16}}) {
        label->centerIfFit = true;
        label->setTextFont(sized(pixels));
        label->setTextColor(fgColor3);
        label->setDesignOne(one);
    }
    seekLabel1 = new ToLabel(this);
    seekLabel2 = new ToLabel(this);
    for (ToLabel *label : {seekLabel1, seekLabel2}) {
        label->setFont(sized(14));
        label->setTextColor(fgColor3b);
        label->setText(QStringLiteral("0:00"));
        label->resize(100, 20);
    }
    seekLabel2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto panelButton = [this](const char *picture) {
        auto *button = new SonosButton(this);
        button->setPicture(TLocalImages::imageNamedOfColor(QLatin1String(picture), fgColor4));
        // Starting at the closed value is what makes both panels count as closed at first.
        button->setOpacity(closedOpacity);
        return button;
    };
    favplButton = panelButton("sonosqueue");
    roomButton = panelButton("sonosroom");
    connect(favplButton, &ImageControl::clicked, this, [this] {
        UserActive();
        favPLViewOpen() ? hideFavPLView() : showFavPLView();
    });
    connect(roomButton, &ImageControl::clicked, this, [this] {
        UserActive();
        roomViewOpen() ? hideRoomView() : showRoomView();
    });

    popupPanel1 = new QWidget(this);
    popupPanel2 = new QWidget(this);
    for (QWidget *panel : {popupPanel1, popupPanel2}) {
        // The panels are filled with the page colour, because a plain child widget would let the
        // controls below show through.
        QPalette fill = panel->palette();
        fill.setColor(QPalette::Window, QColor::fromRgba(bgColor1));
        panel->setPalette(fill);
        panel->setAutoFillBackground(true);
        panel->hide();
    }
    groupsLV = makeList(popupPanel1, &m_roomContent);
    favplsLV = makeList(popupPanel2, &m_favContent);
    groupsTitle = new ToLabel(popupPanel1);
    groupsTitle->setFont(sized(24));
    groupsTitle->setAlignment(Qt::AlignCenter);
    groupsTitle->setTextColor(fgColor3);

    offlineView1 = new SonosVeil(0, this);
    offlineView2 = new SonosVeil(veilFill, this);
    exitButton = new SonosButton(this);
    exitButton->setPicture(TLocalImages::imageNamedOfColor(QStringLiteral("backx"), fgColor3));
    // The button merely asks the host to end the view; without a host it does nothing.
    connect(exitButton, &ImageControl::clicked, this, [this] {
        if (ISonosViewHost *owner = host())
            owner->endSonosView();
    });
}

void TSonosFSView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    doLayout();
}

bool TSonosFSView::eventFilter(QObject *watched, QEvent *event)
{
    // The new geometry raises a resize event of this view, which runs doLayout().
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

// B is the top of the lower band and M the middle of the width; nearly all controls hang on these
// two. Widths and heights are held at zero or more, so a tiny window cannot yield negative sizes.
void TSonosFSView::doLayout()
{
    const int W = width();
    const int H = height();
    const int B = H - bandHeight;
    const int M = W / 2;
    exitButton->setGeometry(10, 10, 30, 30);
    groupsTitle1->setGeometry(60, 0, qMax(0, W - 120), 50);
    // The 540 leaves 90 above the cover and 50 between it and the first music line. At 800 by 1000
    // the side is 460, so the cover spans 90 to 550 and the line starts at 600. Below 50 it is
    // hidden.
    const int side = qMin(H - 540, W - 60);
    metaImage->setVisible(side >= 50);
    // Until the art comes an album picture stands, half as large.
    const int shown = metaBitmap.isNull() ? side / 2 : side;
    if (side >= 50)
        metaImage->setGeometry((W - shown) / 2, 90 + (side - shown) / 2, shown, shown);
    remote->slider->setGeometry(60, B - 43 - 5, qMax(0, W - 120), 40);
    remote->playButton->setGeometry(M - 32, B + 75, 64, 64);
    remote->shuffleButton->setGeometry(M - 152, B + 77, 60, 60);
    remote->prevButton->setGeometry(M - 92, B + 77, 60, 60);
    remote->nextButton->setGeometry(M + 32, B + 77, 60, 60);
    remote->repeatButton->setGeometry(M + 92, B + 77, 60, 60);
    remote->muteButton->setGeometry(7, B - 43, 40, 40);
    roomButton->setGeometry(M - 110, B + 12, 40, 40);
    favplButton->setGeometry(M + 60, B + 12, 40, 40);
    musicLabel1->setGeometry(10, B - 250, qMax(0, W - 20), 28);
    musicLabel2->setGeometry(10, B - 200, qMax(0, W - 20), 22);
    musicLabel1->DoResize();
    musicLabel2->DoResize();
    seekBar->setGeometry(40, B - 150, qMax(0, W - 80), 50);
    seekLabel1->setGeometry(40, B - 90, 100, 20);
    seekLabel2->setGeometry(W - 140, B - 90, 100, 20);
    popupPanel1->resize(W, qMax(0, H - 200));
    popupPanel2->resize(W, qMax(0, H - bandHeight));
    // Puts an open panel back at the left edge. A closed one needs no place, as slidePanel() sets
    // its start when it opens.
    if (roomViewOpen())
        popupPanel1->move(0, 0);
    if (favPLViewOpen())
        popupPanel2->move(0, 0);
    // The rooms' list stands below the panel's title.
    groupsTitle->setGeometry(60, 20, qMax(0, W - 120), 50);
    groupsLV->setGeometry(0, 70, W, qMax(0, popupPanel1->height() - 70));
    favplsLV->setGeometry(0, 50, W, qMax(0, popupPanel2->height() - 50));
    offlineView1->setGeometry(0, 0, W, H);
    offlineView2->setGeometry(0, H - 210, W, 210);
    updateSeekPosition();
    placeRows();
    showOverlays();
    exitButton->raise();
}

// Stacks the rows from the top and gives each the viewport's width. Rows that do not belong to the
// content widget are passed over and take up no height.
void TSonosFSView::placeRows()
{
    const auto stack = [](QScrollArea *list, QWidget *content, const auto &rows) {
        const int width = list->viewport()->width();
        int y = 0;
        for (QWidget *row : rows) {
            if (row->parentWidget() != content)
                continue;
            row->move(0, y);
            row->setFixedWidth(width);
            y += row->height();
        }
        // The content ends up exactly as tall as its rows, which sets the scroll range; with no
        // rows it has no height.
        content->resize(width, y);
    };
    stack(groupsLV, m_roomContent, groups);
    stack(favplsLV, m_favContent, favpl);
}

std::optional<ArgbColor> TSonosFSView::backdropAt(const QRect &area) const
{
    // The centre of the area decides. In a view 900 high, a control centred at 749 stands on the
    // page and one at 750 on the band.
    if (area.center().y() < height() - bandHeight)
        return bgColor1;
    // The classic band runs between two blues: its middle.
    return getDesign() == 1 ? getIconColor() : 0xFF009ACA;
}

void TSonosFSView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(bgColor1));
    const int B = height() - bandHeight;
    const QRect band(0, B, width(), bandHeight);
    if (getDesign() == 1) {
        painter.fillRect(band, QColor::fromRgba(getIconColor()));
    } else {
        QLinearGradient fill(band.topLeft(), band.bottomLeft());
        fill.setColorAt(0, QColor::fromRgba(0xFF00B9ED));
        fill.setColorAt(1, QColor::fromRgba(0xFF007BA6));
        painter.fillRect(band, fill);
    }
    const QColor line = QColor::fromRgba(fgColor1b);
    // The line across is 350 wide in a large view and keeps 30 free on both sides in a narrow one,
    // such as 240 in a width of 300.
    const int midWidth = qMin(width() - 60, 350);
    painter.fillRect(QRect((width() - midWidth) / 2, B + 60, midWidth, 2), line);
    painter.fillRect(QRectF(width() / 2.0 - 0.5, B + 10, 2, 40), line);
}

// The veils are raised over everything, open panels included, and the exit button is then lifted
// over them, so that the player can still be left while it is offline.
void TSonosFSView::showOverlays()
{
    offlineView1->setVisible(!m_state.online);
    offlineView2->setVisible(!m_state.online);
    if (!m_state.online) {
        offlineView1->raise();
        offlineView2->raise();
    }
    exitButton->raise();
}

// Documents that arrive while the view is hidden are dropped, which includes those after
// release().
void TSonosFSView::processJson(const QString &text)
{
    if (!isVisible())
        return;
    const bool wasOnline = m_state.online;
    // Offline is assumed until the document shows otherwise. Empty or unreadable text, or a key
    // missing before applyBase() is reached, thus leaves the veils up.
    m_state.online = false;
    remote->setUpdating(true);
    const auto doc = text.isEmpty() ? std::nullopt : SonosDocument::parse(text);
    // The early returns stay inside applyDocument(), so setUpdating(false) below is reached
    // whichever key is missing.
    const bool held = doc && applyDocument(*doc);
    // A held document leaves the state as it was before it came.
    if (held)
        m_state.online = wasOnline;
    else
        showOverlays();
    remote->setUpdating(false);
}

// True means just that the state was holding and the document was put aside. False stands for a
// full document as well as for one that broke off, so it is no sign of failure.
bool TSonosFSView::applyDocument(const SonosDocument &doc)
{
    // Each step reads its keys; a missing one ends the document there.
    const auto lines = sonosTextLines(doc);
    if (!lines)
        return false;
    musicLabel1->setText(lines->first);
    musicLabel2->setText(lines->second);
    const auto img = doc.text(QStringLiteral("meta.img"));
    if (!img)
        return false;
    // The address is stored before the request, so later documents with the same cover do not ask
    // again. An empty one leaves the present cover in place.
    if (!img->isEmpty() && *img != imgurl) {
        imgurl = *img;
        IKanzo *kanzo = Kanzo();
        if (imgurl.size() >= 8 && kanzo)
            kanzo->getSonosImage(imgurl, {this, [this, url = imgurl](const QByteArray &bytes) {
                                              // Not the cover of a track played before.
                                              IKanzo *kanzo = Kanzo();
                                              if (kanzo && kanzo->sonosImageRequester() == this &&
                                                  url == imgurl)
                                                  parseImage(bytes);
                                          }});
    }
    // While the state holds, the position, buttons and lists keep what they show; the music lines
    // and the cover above have been updated all the same.
    if (m_state.holding())
        return true;
    const auto position = doc.integer(QStringLiteral("meta.curpos"));
    const auto length = doc.integer(QStringLiteral("meta.duration"));
    if (!position || !length)
        return false;
    seekCurPos = *position;
    seekMaxPos = *length;
    updateSeekPosition();
    const bool complete = m_state.applyBase(doc);
    // Called before the check, so whatever applyBase() did read is shown even when a later key was
    // missing.
    remote->showState();
    if (!complete)
        return false;
    const auto name = doc.text(QStringLiteral("meta.group_name"));
    if (!name)
        return false;
    groupsTitle->setText(*name);
    groupsTitle1->setText(*name);
    const SonosList<SonosFavourite> favourites = doc.favourites();
    fillFavourites(favourites);
    // The rooms are read only after a complete favourites list, in keeping with the rule that a
    // damaged document ends where the damage is.
    if (favourites.complete)
        fillRooms(doc.rooms());
    return false;
}

void TSonosFSView::parseImage(const QByteArray &bytes)
{
    const QImage art = decodePicture(bytes, OrvixConfig::get().sonosArtLimitMB);
    // Bytes that give no picture leave the former cover standing.
    if (art.isNull())
        return;
    metaBitmap = art;
    metaImage->setBitmap(metaBitmap);
    doLayout();
}

void TSonosFSView::fillFavourites(const SonosList<SonosFavourite> &list)
{
    // A list that is absent leaves the present rows alone, whereas one that is present but empty
    // clears them.
    if (!list.present)
        return;
    // The member list is emptied before the rows are deleted, so nothing that runs meanwhile can
    // meet a dangling pointer in it.
    qDeleteAll(std::exchange(favpl, {}));
    // A list cut short by a damaged element shows no rows until a whole one comes.
    if (!list.complete)
        return;
    const SonosRowColors colors{fgColor3, bgColor1};
    // Painting is held back while rows are added and moved, and must be turned on again below or
    // the list would stay frozen.
    m_favContent->setUpdatesEnabled(false);
    for (const SonosFavourite &item : list.items) {
        auto *row = new TfavplItem(this, item, colors);
        row->setParent(m_favContent);
        favpl.append(row);
    }
    placeRows();
    for (TfavplItem *row : std::as_const(favpl)) {
        row->layout();
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        row->show();
    }
    m_favContent->setUpdatesEnabled(true);
}

void TSonosFSView::fillRooms(const SonosList<SonosRoom> &list)
{
    if (!list.present)
        return;
    qDeleteAll(std::exchange(groups, {}));
    if (!list.complete)
        return;
    const SonosRowColors colors{fgColor3, bgColor1};
    m_roomContent->setUpdatesEnabled(false);
    for (const SonosRoom &room : list.items) {
        auto *row = new TgroupItem(this, room, colors);
        row->setParent(m_roomContent);
        // The player's own room stands first.
        if (room.deviceId == m_state.udn) {
            groups.prepend(row);
            row->setFirst();
        } else {
            groups.append(row);
        }
    }
    placeRows();
    for (TgroupItem *row : std::as_const(groups)) {
        row->layout();
        row->show();
    }
    // The heights are read a second time, so that a row whose height changed in layout() pushes
    // down the rows below it.
    placeRows();
    m_roomContent->setUpdatesEnabled(true);
}

bool TSonosFSView::roomViewOpen() const
{
    // Halfway between the closed 0.5 and the open 1.0. The answer changes as soon as a slide
    // begins, not when it ends.
    return roomButton->opacity() > 0.75;
}

bool TSonosFSView::favPLViewOpen() const
{
    return favplButton->opacity() > 0.75;
}

// Moves the panel sideways in 300 ms and hides it at the end if asked. Both connections have the
// panel as context, so they end with it, and the animation deletes itself when it stops.
void TSonosFSView::slidePanel(QWidget *panel, qreal from, qreal to, bool hideAtEnd)
{
    auto *slide = new QVariantAnimation(this);
    slide->setDuration(panelSlideMs);
    slide->setStartValue(from);
    slide->setEndValue(to);
    connect(slide, &QVariantAnimation::valueChanged, panel,
            [panel](const QVariant &x) { panel->move(qRound(x.toReal()), 0); });
    connect(slide, &QVariantAnimation::finished, panel, [panel, hideAtEnd] {
        if (hideAtEnd)
            panel->hide();
    });
    // The start position is set at once, so the panel does not flash at its former place before
    // the first step.
    panel->move(qRound(from), 0);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void TSonosFSView::showRoomView()
{
    // At most one panel counts as open. The other begins to slide out while this one, raised above
    // it, slides in from the left.
    if (favPLViewOpen())
        hideFavPLView();
    popupPanel1->raise();
    exitButton->raise();
    roomButton->setOpacity(openOpacity);
    popupPanel1->show();
    // The rows get their width first, then lay themselves out to it, and are then stacked again
    // with the heights that result.
    placeRows();
    for (TgroupItem *row : std::as_const(groups))
        row->layout();
    placeRows();
    slidePanel(popupPanel1, -width(), 0, false);
}

void TSonosFSView::hideRoomView()
{
    roomButton->setOpacity(closedOpacity);
    // Starts from where the panel is now, so one closed halfway through opening does not jump.
    slidePanel(popupPanel1, popupPanel1->x(), -width(), true);
}

void TSonosFSView::showFavPLView()
{
    if (roomViewOpen())
        hideRoomView();
    popupPanel2->raise();
    exitButton->raise();
    favplButton->setOpacity(openOpacity);
    popupPanel2->show();
    placeRows();
    for (TfavplItem *row : std::as_const(favpl))
        row->layout();
    // This panel comes from the right edge and leaves there too, the rooms' panel from the left.
    slidePanel(popupPanel2, width(), 0, false);
}

void TSonosFSView::hideFavPLView()
{
    favplButton->setOpacity(closedOpacity);
    slidePanel(popupPanel2, popupPanel2->x(), width(), true);
}

void TSonosFSView::onFavPlClick(TfavplItem *row)
{
    UserActive();
    // The command is optional and passed on as it is, so a favourite that yields none needs no
    // case here. The panel closes either way.
    sendCommand(m_state.playFavourite(row->item()));
    hideFavPLView();
}

void TSonosFSView::sendCommand(const std::optional<SonosCommand> &command)
{
    sendSonosCommand(command, this);
}

void TSonosFSView::UserActive()
{
    if (ISonosViewHost *owner = host())
        owner->sonosViewUserActive();
}

void TSonosFSView::refreshMeta()
{
    if (ISonosViewHost *owner = host())
        owner->sonosViewRefresh();
}

void TSonosFSView::updateSeekPosition()
{
    // Every caller thereby reports activity to the host: a layout, a new document and each timer
    // tick while music plays, not just the user's own seeking.
    UserActive();
    // The timer can run past the end before the next document comes, so the position is capped
    // here. At 65000 of 200000 the right label shows the remaining 135000.
    if (seekCurPos > seekMaxPos)
        seekCurPos = seekMaxPos;
    seekBar->setFraction(sonosSeekFraction(seekCurPos, seekMaxPos));
    seekLabel1->setText(sonosTimeText(seekCurPos));
    seekLabel2->setText(QStringLiteral("- ") + sonosTimeText(seekMaxPos - seekCurPos));
}

void TSonosFSView::updateSeekPositionTimer()
{
    if (!m_state.playing)
        return;
    // An estimate in milliseconds that the next document's own position replaces, so small errors
    // do not add up.
    seekCurPos += 1000;
    updateSeekPosition();
}

void TSonosFSView::seekTo(qreal x)
{
    // Ignores the release when the track's length is unknown or next to nothing, or when the
    // source cannot seek.
    if (seekMaxPos < 100 || !m_state.canSeek)
        return;
    seekCurPos = sonosSeekTarget(x, seekBar->width(), seekMaxPos);
    sendCommand(m_state.seek(seekCurPos));
    // The target is shown at once, without waiting for a document to confirm it.
    updateSeekPosition();
}
