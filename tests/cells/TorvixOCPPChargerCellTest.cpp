// EV charger rows: status documents to the picture, animation, current and button; taps and
// clicks to the exact group writes.
#include "cells/TorvixOCPPChargerCell.h"
#include "views/ChargerStatus.h"
#include "widgets/CellFixture.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"
#include "widgets/ToLabel.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace orvixtest;

namespace {

// Packs a status document the way the cell receives it: compact JSON, then base64 in a string.
// Base64 is plain ASCII, so fromLatin1 loses nothing.
QString chargerValue(const QJsonObject &doc)
{
    return QString::fromLatin1(QJsonDocument(doc).toJson(QJsonDocument::Compact).toBase64());
}

// Rows are fed status documents directly; their writes and reads land in kanzo and their questions
// in the list below. A tap needs answer() first, then tapLater(), then SelectCell().
class TorvixOCPPChargerCellTest : public CellTest
{
protected:
    TorvixOCPPChargerCell *row(const QString &options, const QString &number = "7")
    {
        TorvixPageComponent *pc = node(QStringLiteral("ocppcharger"), options);
        // The charger number is the node's status group. The cell derives its status key and its
        // write groups from it, so 7 gives groups such as ocpp-7-1.
        pc->statusgroup = number;
        pc->setCurrentSValue(QString()); // nothing kept from another test's node
        auto *made = cell<TorvixOCPPChargerCell>(pc);
        made->setExtra(options);
        // The colour is fixed because the status picture is compared with one drawn in the same
        // 0xFF000000.
        made->setFGColor(0xFF000000);
        return made;
    }
    void answer(bool yes)
    {
        // The answer arrives inside the question call, so writes can be checked as soon as
        // SelectCell() returns. It holds until the next answer().
        dialogHooks().askOkCancel = [this, yes](const QString &, const QString &text,
                                                DialogHooks::Answered answered) {
            questions << text;
            answered(yes);
        };
    }
    QStringList questions;
};

// One charger status with what the row must show, ask and send. The tap group needs a yes first;
// the click group belongs to the button, which sends without asking.
struct StatusCase
{
    int status;
    bool fast;
    const char *picture;
    bool animated;
    const char *question; // "" none
    const char *tapGroup; // after a yes; "" nothing
    const char *clickGroup;
    bool selected;
};

// Statuses 0 and 5 offer to start, 1 to 4 offer to stop, and the rest, -1 included, neither ask
// nor send. The button depends on more than the status: at 2 it writes ocpp-7-3 while fast is true
// and ocpp-7-4 while it is false, and at 5 it writes ocpp-7-5 to unplug.
TEST_F(TorvixOCPPChargerCellTest, EachStatusShowsItsPictureAndSendsItsActions)
{
    const StatusCase cases[] = {
        {0, false, "ocpp04", false, "Start charging?", "ocpp-7-1", "", false},
        {1, false, "ocpp01", false, "Stop charging?", "ocpp-7-2", "ocpp-7-4", false},
        {2, true, "ocpp07", true, "Stop charging?", "ocpp-7-2", "ocpp-7-3", true},
        {2, false, "ocpp07", true, "Stop charging?", "ocpp-7-2", "ocpp-7-4", false},
        {3, false, "ocpp06", false, "Stop charging?", "ocpp-7-2", "ocpp-7-4", false},
        {4, false, "ocpp06", false, "Stop charging?", "ocpp-7-2", "ocpp-7-4", false},
        {5, false, "ocpp01", false, "Start charging?", "ocpp-7-1", "ocpp-7-5", false},
        {6, false, "ocpp02", false, "", "", "", false},
        {7, false, "ocpp02", false, "", "", "", false},
        {8, false, "ocpp03", false, "", "", "", false},
        {9, false, "ocpp03", false, "", "", "", false},
        {-1, false, "ocpp03", false, "", "", "", false},
    };
    answer(true);
    for (const StatusCase &c : cases) {
        SCOPED_TRACE(c.status);
        TorvixOCPPChargerCell *cell = row(QStringLiteral("fastcharge=1,fastsetup=1,unplug=1"));
        cell->setValue(cell->statusKey(), QString(),
                       chargerValue({{"status", c.status}, {"currentCurrent", 15.6},
                                     {"fast", c.fast}}),
                       0);
        EXPECT_EQ(cell->statusicon->bitmap(),
                  TLocalImages::imageNamedOfColor(QLatin1String(c.picture), 0xFF000000));
        EXPECT_EQ(cell->animationRuns(), c.animated);
        EXPECT_EQ(cell->statusiconbg->isVisibleTo(cell), c.animated);
        EXPECT_EQ(cell->currentLabel->isVisibleTo(cell), c.animated);
        if (c.animated) {
            // The current is rounded to whole amperes, not cut: 15.6 gives 16.
            EXPECT_EQ(cell->currentLabel->text(), "16 A");
        }
        EXPECT_EQ(cell->buttonSelected(), c.selected);

        questions.clear();
        kanzo.writes.clear();
        // Makes the debouncer forget the previous tap; the cases follow so quickly that this one
        // could otherwise be dropped.
        tapLater();
        cell->SelectCell(cell);
        EXPECT_EQ(questions, c.question[0] ? QStringList{c.question} : QStringList());
        EXPECT_EQ(kanzo.writeLines(),
                  c.tapGroup[0] ? QStringList{QString::fromUtf8(c.tapGroup) + "  1"}
                                : QStringList());
        kanzo.writes.clear();
        cell->onButtonClick();
        EXPECT_EQ(kanzo.writeLines(),
                  c.clickGroup[0] ? QStringList{QString::fromUtf8(c.clickGroup) + "  1"}
                                  : QStringList());
        EXPECT_EQ(questions.size(), c.question[0] ? 1 : 0) << "the button asks nothing";
        delete cell;
    }
}

// The fast button needs both fastcharge and fastsetup, and the value has to be 1: true does not
// switch fastcharge on. Unplug shows at status 5 but not at 2, and the fast button the other way
// round.
TEST_F(TorvixOCPPChargerCellTest, TheOptionsDecideTheButton)
{
    struct OptionCase
    {
        const char *options;
        int status;
        ChargerButton button;
    };
    const OptionCase cases[] = {
        {"fastcharge=1", 2, ChargerButton::None},
        {"fastcharge=1,fastsetup=1", 2, ChargerButton::Fast},
        {"fastcharge=true,fastsetup=1", 2, ChargerButton::None},
        {"unplug=1", 5, ChargerButton::Unplug},
        {"unplug=1", 2, ChargerButton::None},
        {"fastcharge=1,fastsetup=1", 5, ChargerButton::None},
    };
    for (const OptionCase &c : cases) {
        SCOPED_TRACE(c.options);
        TorvixOCPPChargerCell *cell = row(QString::fromUtf8(c.options));
        cell->setValue(QString(), QString(), chargerValue({{"status", c.status}}), 0);
        EXPECT_EQ(cell->currentButton(), c.button);
        EXPECT_EQ(cell->button->isVisibleTo(cell), c.button != ChargerButton::None);
        delete cell;
    }
}

TEST_F(TorvixOCPPChargerCellTest, ALongCaptionInANarrowColumnEndsBeforeTheButton)
{
    TorvixOCPPChargerCell *cell = row(QStringLiteral("fastcharge=1,fastsetup=1"));
    cell->pagecomponent->Name = QStringLiteral("Car charger in the garage");
    cell->setValue(cell->statusKey(), QString(),
                   chargerValue({{"status", 2}, {"currentCurrent", 16}}), 0);
    ASSERT_NE(cell->leftLabel, nullptr);
    cell->leftLabel->setText(cell->pagecomponent->Name);
    cell->resize(300, cell->height());
    cell->doLayout(nullptr);
    // The geometry of a hidden button would prove nothing, and a caption squeezed to no width
    // would pass the last check, so both are ruled out first.
    ASSERT_TRUE(cell->buttonbg->isVisibleTo(cell));
    EXPECT_GT(cell->leftLabel->width(), 0);
    EXPECT_LE(cell->leftLabel->geometry().right(), cell->buttonbg->geometry().left());
    delete cell;
}

TEST_F(TorvixOCPPChargerCellTest, KeysDeclinedQuestionsAndDisabledRows)
{
    TorvixOCPPChargerCell *cell = row(QString());
    EXPECT_EQ(cell->statusKey(), "cid1125899906843423");
    // This key is the row's own with a 0 added, so a comparison by prefix would wrongly take it.
    // Status 0 is what a row has before its first document.
    cell->processStatusString("cid11258999068434230", chargerValue({{"status", 8}}), QString());
    EXPECT_EQ(cell->status().status, 0) << "a longer key is another charger's";
    cell->processStatusString("cid1125899906843423", chargerValue({{"status", 8}}), QString());
    EXPECT_EQ(cell->status().status, 8);

    answer(false);
    cell->setValue(QString(), QString(), chargerValue({{"status", 0}}), 0);
    tapLater();
    cell->SelectCell(cell);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(kanzo.writes.isEmpty()) << "declined";

    answer(true);
    questions.clear();
    cell->setEnabledChanged(false);
    tapLater();
    cell->SelectCell(cell);
    EXPECT_TRUE(questions.isEmpty()) << "disabled";

    // A status group that is not a number gives the id -1. The row still asks, since its status is
    // the initial 0, but a yes writes nothing.
    TorvixOCPPChargerCell *none = row(QString(), QStringLiteral("x"));
    EXPECT_EQ(none->ocpp_id, -1);
    tapLater();
    none->SelectCell(none);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(kanzo.writes.isEmpty()) << "no charger number";
    none->RefreshValues();
    EXPECT_TRUE(kanzo.reads.isEmpty());
}

TEST_F(TorvixOCPPChargerCellTest, StatusIsAskedOnlyWhileAGatewayCanAnswer)
{
    TorvixOCPPChargerCell *cell = row(QString());
    cell->RefreshValues();
    EXPECT_TRUE(kanzo.reads.isEmpty());
    kanzo.connected = true;
    cell->RefreshValues();
    ASSERT_EQ(kanzo.reads.size(), 1);
    EXPECT_EQ(kanzo.reads.first().statusgroup, "cid1125899906843423");
}

TEST_F(TorvixOCPPChargerCellTest, BadDocumentsAndMissingMembersKeepWhatWasShown)
{
    TorvixOCPPChargerCell *cell = row(QString());
    const QString charging = chargerValue({{"status", 2}, {"currentCurrent", 9.4}, {"fast", true}});
    cell->setValue(QString(), QString(), charging, 0);
    // None of these is a usable document, so neither the shown status nor the string kept in the
    // node may change.
    for (const QString &bad : {QString("not base64!"), QString("W10="), QString()}) {
        SCOPED_TRACE(bad.toStdString());
        cell->setValue(QString(), QString(), bad, 0);
        EXPECT_EQ(cell->status().status, 2);
        EXPECT_EQ(cell->pagecomponent->currentSValue(), charging);
    }
    // Members are taken one by one: status and fast are absent and currentCurrent is not a number,
    // so 2, true and 9 A (9.4 rounded) remain.
    cell->setValue(QString(), QString(), chargerValue({{"currentCurrent", "x"}}), 0);
    EXPECT_EQ(cell->status().status, 2);
    EXPECT_EQ(cell->currentLabel->text(), "9 A");
    EXPECT_TRUE(cell->status().fast);
}

} // namespace
