/*
 * Drives a cell widget through a fake gateway and checks both directions: what taps and slider
 * moves write to kanzo, and what status documents do to buttons, labels and the offline veil. A
 * test builds the cell with player(), feeds it documents, clicks, then reads kanzo.writes or
 * kanzo.reads. A command starts a hold during which a status leaves the buttons and slider alone,
 * so apply() ends the hold before passing a document on. The last test follows values from the
 * cell into the full-screen view and through its release.
 */
#include "cells/TorvixSonosCell.h"
#include "pages/SonosViewFixture.h"
#include "views/SonosRemote.h"
#include "views/TSonosFSView.h"
#include "widgets/ToFlexLabel.h"
#include "widgets/ToLabel.h"

#include <QSlider>

using namespace orvixtest;

namespace {

class TorvixSonosCellTest : public SonosViewTest
{
protected:
    // Passes raw as both node strings, so an empty argument gives a cell without a udn. It shows
    // the cell because isVisible() is false for children of a hidden widget, which would make the
    // veil checks meaningless.
    TorvixSonosCell *player(const QString &raw = QStringLiteral("udn=RINCON_A"))
    {
        auto *made = cell<TorvixSonosCell>(node(QStringLiteral("sonos"), raw, raw));
        made->show();
        return made;
    }
    // A document applied in full (the hold over).
    static void apply(TorvixSonosCell *row, const QJsonObject &doc)
    {
        endHold(row->state());
        row->setValue(QStringLiteral("sonosext-RINCON_A"), QString(), sonosValue(doc), 0);
    }
};

TEST_F(TorvixSonosCellTest, EveryControlSendsItsCommand)
{
    TorvixSonosCell *row = player();
    apply(row, sonosDocument(QStringLiteral("Xxxxx-x")));
    ASSERT_FALSE(row->offlineView->isVisible());
    SonosRemote *r = row->remote();
    struct Step
    {
        QWidget *control;
        QString sent;
    };
    // Order matters, as the toggles depend on the step before: the applied document is playing, so
    // the first tap sends PAUSE and flips the button, and the second sends PLAY. Mute and unmute
    // pair up the same way.
    const Step steps[] = {
        {r->playButton, "RINCON_A PAUSE x"},   {r->playButton, "RINCON_A PLAY x"},
        {r->prevButton, "RINCON_A PREVIOUS x"}, {r->nextButton, "RINCON_A NEXT x"},
        {r->shuffleButton, "RINCON_A SHUFFLE Shuffle"},
        {r->repeatButton, "RINCON_A REPEAT Repeat all"},
        {r->muteButton, "RINCON_A MUTE x"},     {r->muteButton, "RINCON_A UNMUTE x"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.sent.toStdString());
        // Emptied per step, so the comparison with a one-entry list also catches a control that
        // sends twice.
        kanzo.writes.clear();
        click(step.control, QPoint(5, 5));
        EXPECT_EQ(commands(), QStringList{step.sent});
        // value(0) yields a default entry when nothing was written, so a missing command is
        // reported by the check above instead of crashing here.
        EXPECT_EQ(kanzo.writes.value(0).eis, QString());
    }
    kanzo.writes.clear();
    releaseSlider(r->slider, 37);
    EXPECT_EQ(commands(), QStringList{"RINCON_A SVOLUME 37"});
}

TEST_F(TorvixSonosCellTest, ATapShowsAtOnceAndAStatusWithinASecondKeepsIt)
{
    TorvixSonosCell *row = player();
    apply(row, sonosDocument(QStringLiteral("Xxxxx-x")));
    SonosRemote *r = row->remote();
    // Pictures are compared because the tap changes no text: this one is from the playing state,
    // and the next must differ before any status arrives.
    const QImage pause = r->playButton->picture();
    click(r->playButton, QPoint(5, 5));
    const QImage play = r->playButton->picture();
    EXPECT_NE(play, pause);
    // 500 ms later the gateway still reports playing: the text follows, the buttons do not.
    row->state().lastManualSend = SonosPlayerState::Clock::now() - std::chrono::milliseconds(500);
    // Calls setValue directly, since apply() would end the hold under test. One document carries
    // both a new text and volume 80: the label takes "Freddie" while the slider stays at 30.
    row->setValue("k", QString(),
                  sonosValue(with(with(sonosDocument(), "meta", "tx1", "Freddie"), "base",
                                  "volume", 80)),
                  0);
    EXPECT_EQ(row->musicLabel->text(), QStringLiteral("Freddie"));
    EXPECT_EQ(r->playButton->picture(), play);
    EXPECT_EQ(r->slider->value(), 30);
    // A second later it applies in full; setting the slider sends nothing.
    kanzo.writes.clear();
    apply(row, with(sonosDocument(), "base", "volume", 80));
    EXPECT_EQ(r->playButton->picture(), pause);
    EXPECT_EQ(r->slider->value(), 80);
    EXPECT_TRUE(kanzo.writes.isEmpty());
}

TEST_F(TorvixSonosCellTest, TheVeilFollowsOnlineAndEnabled)
{
    TorvixSonosCell *row = player();
    EXPECT_TRUE(row->offlineView->isVisible()); // until a status came
    apply(row, sonosDocument());
    EXPECT_FALSE(row->offlineView->isVisible());
    apply(row, with(sonosDocument(), "base", "online", false));
    EXPECT_TRUE(row->offlineView->isVisible());
    // A value that is no document changes nothing.
    apply(row, sonosDocument());
    row->setValue("k", QString(), QStringLiteral("bm90IGpzb24="), 0);
    EXPECT_FALSE(row->offlineView->isVisible());
    // Without "base.status" the player counts as offline.
    apply(row, without(sonosDocument(), "base.status"));
    EXPECT_TRUE(row->offlineView->isVisible());
    apply(row, sonosDocument());
    // No new document is sent around these two calls, so the veil has to be worked out from the
    // enabled flag together with the last known online state.
    row->setEnabledChanged(false);
    EXPECT_TRUE(row->offlineView->isVisible());
    row->setEnabledChanged(true);
    EXPECT_FALSE(row->offlineView->isVisible());
}

TEST_F(TorvixSonosCellTest, ASixCharacterStateStringKeepsTheButtons)
{
    TorvixSonosCell *row = player();
    apply(row, sonosDocument(QStringLiteral("Xxxxx-x")));
    // This state string has six characters where the others have seven. Playing stays true from
    // the document before, while muted, which comes from "base" in the same document, is still
    // taken over.
    apply(row, with(sonosDocument(QStringLiteral("-xxxx-")), "base", "muted", true));
    EXPECT_TRUE(row->state().playing);
    EXPECT_TRUE(row->state().muted);
    // "1" at position 4: no shuffle button, and its place sends nothing.
    apply(row, sonosDocument(QStringLiteral("Xxx11-x")));
    EXPECT_FALSE(row->remote()->shuffleButton->isVisible());
    EXPECT_EQ(row->state().repeati, 2);
}

TEST_F(TorvixSonosCellTest, RefreshAsksForTheExtendedDocumentUntilOneCame)
{
    TorvixSonosCell *row = player();
    row->RefreshValues();
    apply(row, without(sonosDocument(), "ext"));
    row->RefreshValues();
    apply(row, sonosDocument());
    row->RefreshValues();
    QStringList asked;
    for (const FakeKanzo::Read &read : kanzo.reads)
        asked << read.statusgroup;
    // The first refresh has no document and the second has one lacking "ext", so both ask for
    // sonosext. Once a document with "ext" has arrived, the third asks for sonosbas.
    EXPECT_EQ(asked, (QStringList{"sonosext-RINCON_A", "sonosext-RINCON_A", "sonosbas-RINCON_A"}));
}

TEST_F(TorvixSonosCellTest, APlayerWithoutUdnAsksAndSendsNothing)
{
    TorvixSonosCell *row = player(QString());
    row->RefreshValues();
    click(row->remote()->playButton, QPoint(5, 5));
    EXPECT_TRUE(kanzo.reads.isEmpty());
    EXPECT_TRUE(kanzo.writes.isEmpty());
}

TEST_F(TorvixSonosCellTest, TheFullScreenPlayerOpensOverThePagesAndCloses)
{
    TorvixSonosCell *row = player();
    apply(row, sonosDocument());
    click(row->fsButton, QPoint(5, 5));
    // QPointer turns null when the view is destroyed, which lets the checks after closing tell a
    // released view from a deleted one.
    QPointer<TSonosFSView> view = row->fullScreenView();
    ASSERT_TRUE(view);
    EXPECT_TRUE(layout.FGpanel->isVisible());
    EXPECT_EQ(view->geometry(), layout.rect());
    // The documents the cell had are replayed into it.
    EXPECT_EQ(view->musicLabel1->text(), QStringLiteral("So \"What\""));
    EXPECT_EQ(view->groups.size(), 2);
    // Values that reach the cell reach the view.
    endHold(view->state());
    apply(row, with(sonosDocument(), "meta", "group_name", "Den"));
    EXPECT_EQ(view->groupsTitle1->text(), QStringLiteral("Den"));

    click(view->exitButton, QPoint(5, 5));
    // The cell lets go of the view at once, although the object lives on.
    EXPECT_EQ(row->fullScreenView(), nullptr);
    EXPECT_FALSE(layout.FGpanel->isVisible());
    ASSERT_TRUE(view); // freed 2000 ms later
    EXPECT_EQ(view->parentWidget(), nullptr);
    // "Hall" goes to the cell alone; the released view keeps "Den".
    apply(row, with(sonosDocument(), "meta", "group_name", "Hall"));
    EXPECT_EQ(view->groupsTitle1->text(), QStringLiteral("Den"));
    delete row; // the released view is not touched
    // The view has no parent to delete it and the test does not wait for the delayed free, so it
    // is deleted by hand.
    delete view.data();
}

} // namespace
