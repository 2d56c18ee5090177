/*
 * Drives the shutter popup with its position slider and its tilt ring, and checks what it shows,
 * sends and reports. A popup is bound either to a cell, when changes go out as cid writes and to
 * the cell, or to a scene item, when they only change the item and call its callbacks. The fixture
 * puts a fake in place of the gateway client, records the overlay calls and feeds mouse events
 * straight to the ring. Values set by the program must never be sent back; only the user's
 * gestures may send.
 */
#include "cells/TJalzPopupForm.h"
#include "core/DialogHooks.h"
#include "core/SceneListItem.h"
#include "model/TorvixPageComponent.h"
#include "support/model/FakeKanzo.h"
#include "widgets/oDesign.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QtMath>
#include <gtest/gtest.h>

namespace {

using orvixtest::FakeKanzo;

// Stands in for the switch cell that opens the popup.
class RecordingShutterCell : public QObject, public IShutterPopupCell
{
public:
    void setShutterPosition(int p) override { positions.append(p); }
    void setShutterTilt(int t) override { tilts.append(t); }
    QList<int> positions, tilts;
};

struct OverlayCall
{
    QWidget *item;
    bool panelBackground, backgroundCloses, closeOthers;
};

class JalzPopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hook is global and the lambda holds the fixture's address, so TearDown has to clear
        // it before the fixture goes.
        dialogHooks().overlayWindow = [this](QWidget *item, bool a, bool b, bool c) {
            overlays.append({item, a, b, c});
        };
        // The ampersand checks that the title keeps it; Qt labels can otherwise take it for a
        // shortcut mark.
        pc.Name = QStringLiteral("Kitchen & blinds");
    }
    void TearDown() override
    {
        dialogHooks().overlayWindow = nullptr;
        // The design is global too, and the painting test changes it.
        setDesign(0, 0, false, false);
    }

    // The cid 4711 stands for the position and 4712 for the tilt; a tiltID of 0 makes a shutter
    // without slats.
    TJalzPopupForm *openForCell(qint64 tiltID = 4712, int pos = 40, int tilt = 18)
    {
        JalzPopupBinding b;
        b.pc = &pc;
        b.parentCell = &cell;
        return TJalzPopupForm::open(b, 4711, tiltID, pos, tilt);
    }

    // What a user's drag of the slider reports once it is let go.
    static void dragSlider(TJalzPopupForm *popup, int value)
    {
        // The order matters: the position has to change while the slider is held, and letting go
        // is what triggers the send.
        popup->TrackBar1->setSliderDown(true);
        popup->TrackBar1->setSliderPosition(value);
        popup->TrackBar1->setSliderDown(false);
    }

    static QPointF ringPoint(double angle, double radius)
    {
        // The ring's centre is at (185, 185). Angle 0 points right, and since y grows downwards,
        // negative angles lie above it: angle 0 at radius 165 is (350, 185).
        return QPointF(185 + radius * qCos(qDegreesToRadians(angle)),
                       185 + radius * qSin(qDegreesToRadians(angle)));
    }

    static void pointer(TJalzPopupForm *popup, QEvent::Type type, QPointF at)
    {
        // In Qt, buttons tells what is still held after the event, so a release carries none.
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, popup->ring->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        // sendEvent delivers at once, so the results can be checked right after the call.
        QCoreApplication::sendEvent(popup->ring, &event);
    }

    QStringList sentTilts() const
    {
        QStringList values;
        for (const auto &w : kanzo.cidWrites) {
            // EXPECT is used because the ASSERT macros need a function that returns void.
            EXPECT_EQ(w.cid, 4712);
            EXPECT_EQ(w.valuetype, 1);
            values << w.value;
        }
        return values;
    }

    FakeKanzo kanzo;
    TorvixPageComponent pc;
    RecordingShutterCell cell;
    QList<OverlayCall> overlays;
};

TEST_F(JalzPopupTest, OpeningShowsTheCurrentValuesWithoutSending)
{
    TJalzPopupForm *popup = openForCell();
    ASSERT_EQ(overlays.size(), 1);
    EXPECT_EQ(overlays[0].item, popup);
    EXPECT_FALSE(overlays[0].panelBackground);
    EXPECT_TRUE(overlays[0].backgroundCloses);
    EXPECT_FALSE(overlays[0].closeOthers);
    EXPECT_EQ(popup->TitleLabel->text(), "Kitchen & blinds");
    EXPECT_EQ(popup->TrackBar1->value(), 40);
    EXPECT_EQ(popup->percentLabel->text(), "40 %");
    // The ring has a scale of its own, so the tilt is converted before it is compared.
    EXPECT_EQ(popup->ring->ringValue(), ringValueForTilt(18));
    EXPECT_EQ(popup->parentCell(), &cell);
    EXPECT_TRUE(kanzo.cidWrites.isEmpty());
    EXPECT_TRUE(cell.positions.isEmpty());
}

TEST_F(JalzPopupTest, ReleasedSliderSendsThePositionOnce)
{
    TJalzPopupForm *popup = openForCell();
    dragSlider(popup, 70);
    ASSERT_EQ(kanzo.cidWrites.size(), 1);
    EXPECT_EQ(kanzo.cidWrites[0].value, "70");
    EXPECT_EQ(kanzo.cidWrites[0].cid, 4711);
    EXPECT_EQ(kanzo.cidWrites[0].valuetype, 1);
    EXPECT_EQ(cell.positions, QList<int>{70});
    EXPECT_EQ(popup->percentLabel->text(), "70 %");

    popup->setValue(1, 20); // a status value is shown, not sent back
    EXPECT_EQ(popup->TrackBar1->value(), 20);
    EXPECT_EQ(kanzo.cidWrites.size(), 1);
}

TEST_F(JalzPopupTest, RingGesturesSendTheTilt)
{
    struct Step
    {
        QEvent::Type type;
        // Radius 165 lies in the ring's band, while 100 and 120 are outside it.
        double angle, radius;
    };
    struct Row
    {
        const char *name;
        QList<Step> steps;
        QStringList sent;
        int tilt;
    };
    const auto press = QEvent::MouseButtonPress;
    const auto move = QEvent::MouseMove;
    const auto release = QEvent::MouseButtonRelease;
    // Angle 0 gives tilt 0, -25 gives -45, and 53 is past the end and held at 90. A drag sends on
    // release or when it leaves the band, whichever comes first, and what follows is ignored. A
    // click outside the band sends the unchanged 18.
    const Row rows[] = {
        {"left half does nothing", {{press, 180, 165}, {release, 180, 165}}, {}, 18},
        {"a click outside the band sends the tilt once",
         {{press, 0, 100}, {release, 0, 100}},
         {"18"},
         18},
        {"drag past the end is clamped and sent on release",
         {{press, 0, 165}, {move, 30, 165}, {move, 53, 165}, {release, 53, 165}},
         {"90"},
         90},
        {"release at the middle", {{press, 0, 165}, {release, 0, 165}}, {"0"}, 0},
        {"release above the middle", {{press, -25, 165}, {release, -25, 165}}, {"-45"}, -45},
        {"leaving the band ends the drag and sends once",
         {{press, -25, 165}, {move, -25, 120}, {move, 0, 165}, {release, 40, 100}},
         {"-45"},
         -45},
        {"a drag that ends in the band after leaving it sends nothing more",
         {{press, -25, 165}, {move, -25, 120}, {release, 40, 165}},
         {"-45"},
         -45},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The fake and the cell live for the whole test, so their records are emptied for each
        // row.
        kanzo.cidWrites.clear();
        cell.tilts.clear();
        // Opening again also sets the tilt back to 18, so a row does not start from the result of
        // the one before.
        TJalzPopupForm *popup = openForCell();
        for (const Step &s : row.steps)
            pointer(popup, s.type, ringPoint(s.angle, s.radius));
        EXPECT_EQ(sentTilts(), row.sent);
        EXPECT_EQ(popup->slatTilt(), row.tilt);
        // Rows that send nothing may leave the list empty, and last() must not be called on an
        // empty list.
        if (!row.sent.isEmpty()) {
            EXPECT_EQ(cell.tilts.last(), row.tilt);
        }
    }
}

TEST_F(JalzPopupTest, SceneItemFollowsEveryChangeAndNothingIsSent)
{
    SceneListItem item;
    int changes = 0;
    QList<std::pair<int, int>> reported;
    // No node and no cell are bound here, so the title is given directly.
    JalzPopupBinding b;
    b.title = QStringLiteral("Living room shutter");
    b.parentObject = &item;
    b.sceneItemChanged = [&](SceneListItem *changed) {
        EXPECT_EQ(changed, &item);
        ++changes;
    };
    // The first number says what changed: 1 for the position, 2 for the tilt.
    b.onJalzChange = [&](int which, int value) { reported.append({which, value}); };
    // The tilt id only has to differ from 0, so that the ring is there to drag.
    TJalzPopupForm *popup = TJalzPopupForm::open(b, 1, 1, 40, 20);
    EXPECT_EQ(popup->TitleLabel->text(), "Living room shutter");
    EXPECT_EQ(popup->parentCell(), nullptr);

    dragSlider(popup, 65);
    EXPECT_EQ(item.ival(), 65);
    pointer(popup, QEvent::MouseButtonPress, ringPoint(0, 165));
    EXPECT_EQ(item.rval(), 0);
    pointer(popup, QEvent::MouseMove, ringPoint(-25, 165));
    EXPECT_EQ(item.rval(), -45);
    pointer(popup, QEvent::MouseButtonRelease, ringPoint(-25, 165));

    // The slider reports once, on release, but the ring reports press, move and release: 1 + 3 =
    // 4. The release therefore repeats -45.
    EXPECT_EQ(changes, 4);
    const QList<std::pair<int, int>> expected = {{1, 65}, {2, 0}, {2, -45}, {2, -45}};
    EXPECT_EQ(reported, expected);
    EXPECT_TRUE(kanzo.cidWrites.isEmpty());
}

TEST_F(JalzPopupTest, ShutterWithoutSlatsShowsOnlyTheCentredSlider)
{
    TJalzPopupForm *popup = openForCell(0);
    EXPECT_TRUE(popup->ring->isHidden());
    // One pixel of tolerance covers the rounding of whole-number geometry.
    EXPECT_NEAR(popup->TrackBar1->geometry().center().x(), popup->MainPanel->width() / 2, 1);
    EXPECT_NEAR(popup->percentLabel->geometry().center().x(),
                popup->TrackBar1->geometry().center().x(), 1);

    // The checks below still use the pointer from the first call, so they rely on open binding the
    // same form again and showing its ring.
    openForCell(4712);
    EXPECT_FALSE(popup->ring->isHidden());
    EXPECT_LT(popup->TrackBar1->geometry().right(), popup->ring->geometry().center().x());
}

TEST_F(JalzPopupTest, FreedCellIsNoLongerTold)
{
    // Made on the heap so that it can be deleted while the popup is still bound to it.
    auto *shortLived = new RecordingShutterCell;
    JalzPopupBinding b;
    b.pc = &pc;
    b.parentCell = shortLived;
    TJalzPopupForm *popup = TJalzPopupForm::open(b, 4711, 4712, 40, 0);
    delete shortLived;
    EXPECT_EQ(popup->parentCell(), nullptr);
    dragSlider(popup, 90);
    // The node is still bound, yet without the cell the drag sends nothing at all.
    EXPECT_TRUE(kanzo.cidWrites.isEmpty());
}

TEST_F(JalzPopupTest, WithoutOverlayHookThePopupIsBoundButNotShown)
{
    dialogHooks().overlayWindow = nullptr;
    TJalzPopupForm *popup = openForCell();
    EXPECT_EQ(popup->parentCell(), &cell);
    EXPECT_TRUE(overlays.isEmpty());
    EXPECT_TRUE(kanzo.cidWrites.isEmpty());
}

// The ring is filled from its top end up to the thumb, in the theme's colour.
TEST_F(JalzPopupTest, RingPaintsItsFilledPartInTheLookOfTheTheme)
{
    for (int design : {0, 1}) {
        SCOPED_TRACE(design);
        setDesign(design, 2, false, false);
        // Tilt 90 puts the thumb at the lower end, so the point at angle 0 lies in the filled
        // part; at -90 the thumb is at the top and the same point is unfilled.
        TJalzPopupForm *popup = openForCell(4712, 40, 90);
        const QRgb fill = design == 1 ? getIconColor() : 0xffffffff;
        // grab renders the widget without it being on screen. The pixel is looked up by widget
        // coordinates, which fits only at a device pixel ratio of 1.
        const QImage full = popup->ring->grab().toImage();
        EXPECT_EQ(full.pixel(ringPoint(0, 165).toPoint()), fill);
        popup->setValue(2, -90);
        const QImage empty = popup->ring->grab().toImage();
        EXPECT_NE(empty.pixel(ringPoint(0, 165).toPoint()), fill);
    }
}

} // namespace
