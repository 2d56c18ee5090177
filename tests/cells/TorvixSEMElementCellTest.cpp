// Energy-manager element rows: element documents to what the row shows, taps and clicks to
// the exact commands, and the keys and documents a row takes or leaves.
#include "cells/TorvixSEMElementCell.h"
#include "support/LanguageScope.h"
#include "views/SEMElementState.h"
#include "widgets/CellFixture.h"
#include "widgets/ImageControl.h"
#include "widgets/ToLabel.h"

using namespace orvixtest;

namespace {

// The numeric form of the id that row() passes as the text "42"; the key checks at the end of
// these tests compare against it.
constexpr quint64 elementId = 42;

// Each test builds its rows with row(), feeds them documents through apply(), and reads back
// through commands() what the fake kanzo recorded. No real energy manager takes part.
class TorvixSEMElementCellTest : public CellTest
{
protected:
    // The id becomes the node's statusgroup before Init() runs. The stored value is cleared before
    // the cell is built, because a new row fills itself from whatever document its node still
    // holds.
    TorvixSEMElementCell *row(const QString &id = QStringLiteral("42"))
    {
        TorvixPageComponent *pc = node(QStringLiteral("semelement"));
        pc->statusgroup = id;
        pc->Init();
        pc->setCurrentSValue(QString()); // nothing kept from another test's node
        auto *made = cell<TorvixSEMElementCell>(pc);
        made->setFGColor(0xFF000000);
        return made;
    }
    // The key is fixed to "42", so this only suits rows made with the default id; a row with
    // another id would ignore the document.
    static void apply(TorvixSEMElementCell *cell, const QString &json)
    {
        cell->setValue(QStringLiteral("42"), QString(), json, 0);
    }
    // The recorded statusgroup holds the whole command: the id, a space, then the JSON object, as
    // in 42 {"id":42,"prio":true}.
    QStringList commands() const
    {
        QStringList sent;
        for (const FakeKanzo::Read &command : kanzo.semCommands)
            sent << command.statusgroup;
        return sent;
    }
};

// One document and all that the row must make of it: text, pictures, button, and the command sent
// by a tap on the row or by a click on its button.
struct ElementCase
{
    const char *json;
    const char *stateText;
    bool statePicture;
    bool button;
    bool buttonSelected;
    const char *tapSends; // "" nothing
    const char *clickSends;
};

// Times are hours times 100 plus minutes: 1405 shows as 14:05 and 700 as 07:00, with two spaces
// after the caption. A tap switches "enable" and the button switches "prio", each sending the
// opposite of the current state. The fourth case shows that a set "prio" keeps the button visible
// and usable even with "allow_prio" false. The second shows that "allow_enable" alone does not
// make a tap send something.
TEST_F(TorvixSEMElementCellTest, DocumentsMapToTheRowAndItsCommands)
{
    const ElementCase cases[] = {
        {R"({"name":"Washer","subtype":4,"active":true,"finish_ot":1405})", "Turn off at  14:05",
         true, false, false, "", ""},
        {R"({"subtype":4,"active":true,"allow_enable":true})", "Active", true, false, false, "",
         ""},
        {R"({"subtype":3,"enabled":true,"prio":false,"allow_prio":true})", "", true, true, false,
         "", R"(42 {"id":42,"prio":true})"},
        {R"({"subtype":3,"enabled":true,"prio":true,"allow_prio":false,"allow_enable":true})", "",
         true, true, true, R"(42 {"id":42,"enable":false})", R"(42 {"id":42,"prio":false})"},
        {R"({"subtype":0,"enabled":true,"scheduled_ot":700})", "Scheduled for  07:00", true, false,
         false, "", ""},
        {R"({"subtype":9,"active":false,"enabled":false,"allow_enable":true})", "", false, false,
         false, R"(42 {"id":42,"enable":true})", ""},
    };
    for (const ElementCase &c : cases) {
        SCOPED_TRACE(c.json);
        TorvixSEMElementCell *cell = row();
        apply(cell, QString::fromUtf8(c.json));
        EXPECT_EQ(cell->bottomLabel->text(), QString::fromUtf8(c.stateText));
        EXPECT_EQ(!cell->statusicon->bitmap().isNull(), c.statePicture);
        EXPECT_EQ(cell->button->isVisibleTo(cell), c.button);
        EXPECT_EQ(cell->buttonSelected(), c.buttonSelected);
        EXPECT_FALSE(cell->typeicon->bitmap().isNull());

        kanzo.semCommands.clear();
        tapLater();
        cell->SelectCell(cell);
        // The whole list is compared, so a second or unexpected command fails as well as a missing
        // one.
        EXPECT_EQ(commands(), c.tapSends[0] ? QStringList{c.tapSends} : QStringList());
        kanzo.semCommands.clear();
        cell->onButtonClick();
        EXPECT_EQ(commands(), c.clickSends[0] ? QStringList{c.clickSends} : QStringList());
        // value(0) on an empty list gives a default entry instead of reading past the end, so a
        // case without a command can expect a null target here.
        EXPECT_EQ(kanzo.semCommands.value(0).target, c.clickSends[0] ? cell : nullptr);
        delete cell;
    }
}

TEST_F(TorvixSEMElementCellTest, OnlyItsOwnKeysReachTheRowAndTheNodeKeepsTheDocument)
{
    TorvixSEMElementCell *cell = row();
    // A row listens to two keys, the plain id and the id with "cid" in front.
    EXPECT_EQ(cell->statusKeys().status, (QStringList{"42", "cid42"}));
    const QString doc = R"({"name":"Pump","subtype":9,"enabled":true,"scheduled_ot":815})";
    // Both wrong keys share their beginning with a right one: "cid420" starts with "cid42", and
    // "4" starts "42". They catch a comparison by prefix in either direction.
    cell->processStatusString(QStringLiteral("cid420"), doc, QString());
    cell->setValue(QStringLiteral("4"), QString(), doc, 0);
    EXPECT_EQ(cell->topLabel->text(), "Kitchen") << "the node's name until a document names one";
    cell->processStatusString(QStringLiteral("cid42"), doc, QString());
    EXPECT_EQ(cell->topLabel->text(), "Pump");
    EXPECT_EQ(cell->pagecomponent->currentSValue(), doc);

    // A new row for the node starts from the document it keeps.
    TorvixSEMElementCell *again = row();
    // row() has just emptied the stored value, so the document is put back by hand. The second
    // cell on the same node gets no setValue(), so its texts can only come from its construction.
    again->pagecomponent->setCurrentSValue(doc);
    auto *fresh = new TorvixSEMElementCell(&page, again->pagecomponent, &page);
    EXPECT_EQ(fresh->topLabel->text(), "Pump");
    EXPECT_EQ(fresh->bottomLabel->text(), "Scheduled for  08:15");
}

// A language whose caption is long ("Запланировано на") never hides the time: the caption is
// set smaller, takes a second line or gives way, the time stays whole, in the narrow rows of
// the energy-manager dialog and of a page alike.
TEST_F(TorvixSEMElementCellTest, TheTimeIsNeverThePartCut)
{
    const orvixtest::LanguageScope russian(QStringLiteral("ru"));
    TorvixSEMElementCell *cell = row();
    // With "enabled" and "allow_prio" set the priority button is visible too, which tests the
    // texts together with it.
    apply(cell, R"({"name":"Dishwasher","subtype":3,"enabled":true,"scheduled_ot":700,)"
                R"("allow_prio":true})");
    // One row is narrowed step by step, and the layout is run after each resize so that the label
    // has its geometry for that width.
    for (const int width : {400, 320, 260, 200}) {
        SCOPED_TRACE(width);
        cell->resize(width, cell->height());
        cell->doLayout(nullptr);
        const ToLabel &state = *cell->bottomLabel;
        // The label's full text is checked first. Otherwise a time missing from the text itself
        // would look like a fault of the fitting below.
        ASSERT_TRUE(state.text().endsWith(QStringLiteral("07:00"))) << state.text().toStdString();
        const FittedText shown = state.fittedIn(state.size());
        EXPECT_TRUE(shown.text.endsWith(QStringLiteral("07:00"))) << shown.text.toStdString();
        const QFontMetrics metrics(shown.font);
        // The fitted text is measured with its own font and flags, so a second line counts. The
        // limit is the space from the label's top to the row's bottom, not the label's own height.
        const QRect drawn =
            metrics.boundingRect(QRect(QPoint(), state.size()), shown.flags, shown.text);
        EXPECT_LE(drawn.height(), cell->height() - state.y()) << "within the row";
    }
}

TEST_F(TorvixSEMElementCellTest, MissingMembersKeepTheLastStateAndBadDocumentsChangeNothing)
{
    TorvixSEMElementCell *cell = row();
    // Every member checked below starts out set, so a member wrongly reset to its default would
    // show.
    apply(cell, R"({"name":"Dryer","subtype":5,"enabled":true,"allow_enable":true,"prio":true})");
    ASSERT_TRUE(cell->buttonSelected());
    // No "allow_enable", no "prio", "active" of the wrong type: what was shown stays.
    apply(cell, R"({"active":"yes","scheduled_ot":930})");
    EXPECT_TRUE(cell->state().allowEnable);
    EXPECT_TRUE(cell->state().prio);
    EXPECT_FALSE(cell->state().active);
    EXPECT_EQ(cell->bottomLabel->text(), "Scheduled for  09:30");
    // An empty text, an array, a broken object, null and a bare number: only a JSON object may
    // change the row.
    for (const char *bad : {"", "[1,2]", "{\"name\":", "null", "42"}) {
        SCOPED_TRACE(bad);
        apply(cell, QString::fromUtf8(bad));
        EXPECT_EQ(cell->topLabel->text(), "Dryer");
        EXPECT_TRUE(cell->state().enabled);
    }
    // Another subtype than 0 to 10 keeps the picture.
    const QImage dryer = cell->typeicon->bitmap();
    // A document holding nothing but an unknown subtype; the image copied before must still equal
    // the one shown.
    apply(cell, R"({"subtype":11})");
    EXPECT_EQ(cell->typeicon->bitmap(), dryer);
}

TEST_F(TorvixSEMElementCellTest, ARowWithoutIdOrDisabledSendsNothing)
{
    // All permissions are given, so the id "0" is the only reason left for sending nothing. The
    // document goes in through setValue() because apply() would use the key "42".
    TorvixSEMElementCell *none = row(QStringLiteral("0"));
    none->setValue(QStringLiteral("0"), QString(),
                   R"({"subtype":1,"enabled":true,"allow_enable":true,"allow_prio":true})", 0);
    none->SelectCell(none);
    none->onButtonClick();
    EXPECT_TRUE(kanzo.semCommands.isEmpty());

    TorvixSEMElementCell *cell = row();
    apply(cell, R"({"subtype":1,"enabled":true,"allow_enable":true,"allow_prio":true})");
    // This row has a valid id and a document that allows both commands; disabling it afterwards
    // must stop the tap and the button alike.
    cell->setEnabledChanged(false);
    tapLater();
    cell->SelectCell(cell);
    cell->onButtonClick();
    EXPECT_TRUE(kanzo.semCommands.isEmpty());
}

TEST_F(TorvixSEMElementCellTest, TheRowShowsWhatItsNodeWasAnswered)
{
    TorvixSEMElementCell *cell = row();
    cell->RefreshValues();
    EXPECT_TRUE(kanzo.semReads.isEmpty()) << "the node asks, not the row";
    // The answer is stored in the node only. The row picks it up at its next RefreshValues(),
    // without a setValue() of its own.
    cell->pagecomponent->setCurrentSValue(R"({"name":"Boiler","subtype":6,"active":true})");
    cell->RefreshValues();
    EXPECT_EQ(cell->topLabel->text(), "Boiler");
    EXPECT_EQ(cell->bottomLabel->text(), "Active");
}

TEST(SEMElementStateTest, CommandsAndKeys)
{
    // This id needs more than 32 bits and must appear with all its digits, neither cut nor in
    // exponent form.
    EXPECT_EQ(semCommand(844424930131973, SEMAction::Disable),
              R"({"id":844424930131973,"enable":false})");
    EXPECT_EQ(semCommand(7, SEMAction::Enable), R"({"id":7,"enable":true})");
    EXPECT_EQ(semCommand(7, SEMAction::PrioOff), R"({"id":7,"prio":false})");
    EXPECT_EQ(semCommand(7, SEMAction::PrioOn), R"({"id":7,"prio":true})");
    EXPECT_TRUE(isSEMElementKey("cid42", elementId));
    EXPECT_TRUE(isSEMElementKey("42", elementId));
    EXPECT_FALSE(isSEMElementKey("cid420", elementId));
    EXPECT_FALSE(isSEMElementKey("cid4", elementId));
    EXPECT_EQ(semTypePicture(1), "sem_icon_ocpp");
    EXPECT_EQ(semTypePicture(10), "sem_icon_vacuum");
    // A type past the last picture gives an empty name, which fits the row keeping its former
    // picture for subtype 11.
    EXPECT_EQ(semTypePicture(11), QString());
}

} // namespace
