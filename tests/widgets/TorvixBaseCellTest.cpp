/*
 * Drives the base cell the way a page does: a cell is made from a component node, then gets taps,
 * status lines, colours and controller answers, and the tests read back its state, its caption
 * colour and the calls noted by a fake controller. RecordingCell stands in for a descendant and
 * shows which overridable operation the base picked and with which arguments. The cells of one
 * test share the fixture's page and controller, so the noted calls add up from step to step. Where
 * enabling depends on another component, the node gets a status line before the cell does.
 */
#include "widgets/TorvixBaseCell.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "support/WaitUntil.h"
#include "support/gateway/RecordingKanzo.h"
#include "support/model/ComponentKindsScope.h"
#include "widgets/CellFixture.h"
#include "widgets/StatusLines.h"
#include "widgets/ToLabel.h"

#include <QPointer>
#include <QTapAndHoldGesture>

using namespace orvixtest;

namespace {

// A cell that records what the base hands to the operations descendants override.
class RecordingCell : public TorvixBaseCell
{
public:
    using TorvixBaseCell::TorvixBaseCell;
    void processGroupString(const QString &group, const QString &value,
                            const QString &ttype) override
    {
        // Written as kind, key, type, value, the order of the pushed line, so an expected entry
        // reads like the input. The base is not called here, unlike in the status override.
        seen << "G " + group + ' ' + ttype + ' ' + value;
    }
    void processStatusString(const QString &group, const QString &value,
                             const QString &ttype) override
    {
        seen << "S " + group + ' ' + ttype + ' ' + value;
        // Recording must not replace the base handling: the enable binding test uses this class
        // and expects isEnabled to follow the pushed values.
        TorvixBaseCell::processStatusString(group, value, ttype);
    }
    void setValue(const QString &id, const QString &EIS, const QString &value, int tag) override
    {
        // One call fills %1 to %3, the next puts the tag into %4. The quotes make an empty EIS
        // visible: "value 1/2/3 '' 22.5 #1".
        seen << QStringLiteral("value %1 '%2' %3 #%4").arg(id, EIS, value).arg(tag);
    }
    bool doLongTap(qreal x, qreal y) override
    {
        longTaps << QPointF(x, y);
        // True reports the long tap as handled, which is why the release that follows it must not
        // count as a tap.
        return true;
    }
    QStringList seen;
    QList<QPointF> longTaps;
};

// As a member, the scope is set up after the CellTest part and torn down before it, and gtest
// builds a new one for each test.
class BaseCellTest : public CellTest
{
protected:
    // A kind that heads groups.
    ComponentKindsScope kinds{{{"groupheader", {nullptr, true, RowGroup::Header}}}};
};

TEST(BaseCellRoutines, DatapointCodesExpandTheirLetter)
{
    // A leading capital turns into a number counted from A = 10 and the dot goes: "C.011" becomes
    // "12" + "011", and K gives 20. L lies past the range, and codes starting with a small letter
    // or a digit are kept as they are.
    const std::pair<const char *, const char *> cases[] = {
        {"A.001", "10001"}, {"K.005", "20005"}, {"C.011", "12011"}, {"9.001", "9.001"},
        {"a.001", "a.001"}, {"L.001", "L.001"}, {"", ""},           {"B", "11"},
    };
    for (const auto &[code, stored] : cases)
        EXPECT_EQ(expandIconCode(code), stored) << code;
}

TEST(BaseCellRoutines, UnitEscapesIgnoreLetterCase)
{
    // An escape is a star, a code and a closing semicolon. In "**g;" the first star starts no
    // escape and stays, and only "*g;" turns into the degree sign. An unknown code ("*x;") and one
    // without its semicolon ("*s") are left as text.
    const std::pair<const char *, QString> cases[] = {
        {"*S;*G;C", QStringLiteral(" \u00B0C")},
        {"*p;*P;", QStringLiteral("%%")},
        {"**g;", QStringLiteral("*\u00B0")},
        {"5*e;/m*2; *3;", QStringLiteral("5\u20AC/m\u00B2 \u00B3")},
        {"a*k;b*i;c*n;d", QStringLiteral("a,b=c&d")},
        {"*x; *s", QStringLiteral("*x; *s")},
    };
    for (const auto &[text, decoded] : cases)
        EXPECT_EQ(decodeUnitMacros(text), decoded) << text;
}

TEST_F(BaseCellTest, NewCellDefaultsAndOwner)
{
    TorvixBaseCell *row = cell(node("switch"));
    EXPECT_EQ(row->xOwner, &page);
    EXPECT_EQ(row->ownerPage(), &page);
    EXPECT_EQ(row->FspColor, 0x88888888u);
    EXPECT_EQ(row->animationType, 1);
    EXPECT_TRUE(row->selectanimation);
    EXPECT_TRUE(row->isEnabled);
    EXPECT_FALSE(row->forceClassic);
    EXPECT_FALSE(row->isHeader);

    // With neither page nor component the cell falls back to the classic look, so DesignOne()
    // stays false for it even while design one is set.
    TorvixBaseCell loose(nullptr, nullptr);
    EXPECT_TRUE(loose.forceClassic);
    EXPECT_EQ(loose.SF, 1.0f);
    EXPECT_EQ(loose.ownerPage(), nullptr);
    setDesign(1, 0, false, false);
    EXPECT_FALSE(loose.DesignOne());
    EXPECT_TRUE(row->DesignOne());
}

TEST_F(BaseCellTest, WritingEisExpandsTheCode)
{
    TorvixBaseCell *row = cell(node("sendvalue"));
    row->setEIS("A.001");
    // The code is expanded on writing, so readers get the long form and not the text they passed
    // in. "5.010" has no letter to expand.
    EXPECT_EQ(row->EIS(), "10001");
    row->setEIS("5.010");
    EXPECT_EQ(row->EIS(), "5.010");
}

TEST_F(BaseCellTest, TapsAreDebouncedAndTellTheController)
{
    TorvixBaseCell *row = cell(node("switch"));
    click(row, QPoint(200, 25));
    // userActive and the accepted tap both tell the controller.
    EXPECT_EQ(kanzo.calls, QStringList({"UserAction", "UserAction"}));
    // The page hears of the activity once, although the controller is told twice.
    EXPECT_EQ(page.activity, 1);

    // Too soon: the tap is dropped before anything is reported, so even the notice from userActive
    // is missing and the count stays at 2. At 500 ms the tap passes and adds both calls.
    MarkTapTime(TapClockNow() - 300); // the last tap was 300 ms ago
    row->SelectCell(row);
    EXPECT_EQ(kanzo.calls.size(), 2);

    MarkTapTime(TapClockNow() - 500);
    row->SelectCell(row);
    EXPECT_EQ(kanzo.calls.size(), 4);

    // The tap accepted just above would block the next one by itself; moving on in time leaves
    // doNotSelectCell as the only reason for the refusal.
    tapLater();
    row->doNotSelectCell = true;
    row->SelectCell(row);
    EXPECT_EQ(kanzo.calls.size(), 4);
}

TEST_F(BaseCellTest, EnableBindingFollowsPushedStatusOfItsComponent)
{
    // Binds the row to the value of component 77, where a 1 enables it and a 0 disables it.
    TorvixPageComponent *pc = node("switch", {}, "en=2,encid=77");
    auto *row = cell<RecordingCell>(pc);
    // Bound but not answered yet: disabled, and the node asked for its value.
    EXPECT_FALSE(row->isEnabled);
    EXPECT_TRUE(row->doNotSelectCell);
    // Stops the test here if no read was made, since the next line takes the first entry.
    ASSERT_EQ(kanzo.reads.size(), 1);
    EXPECT_EQ(kanzo.reads[0].statusgroup, "77");

    // The page passes each "S" line to its node first, then to its cells.
    const auto push = [&](const QString &text) {
        for (const StatusLine &line : parseStatusLines(text)) {
            // The node already holds the new value when the cell handles the same line. Other
            // kinds go to the cell alone.
            if (line.kind == "S")
                pc->processStatusString(line.key, line.value, line.type, 15);
            row->processStatusLine(line);
        }
    };
    push("S 77 I 1\n");
    EXPECT_TRUE(row->isEnabled);
    EXPECT_FALSE(row->doNotSelectCell);

    // A value for another key leaves the state alone, even when the node changed meanwhile.
    pc->setValue("0", QString(), EnableBindingTag);
    // The node now holds 0. A cell that looked at its node on any status line would turn disabled
    // here; only a line for key 77 may cause that.
    push("S 78 I 0\n");
    EXPECT_TRUE(row->isEnabled);
    push("S 77 I 0\n");
    EXPECT_FALSE(row->isEnabled);
    // The line for key 78 is listed too: the key is compared inside the status handling, not
    // before the override is called.
    EXPECT_EQ(row->seen, QStringList({"S 77 I 1", "S 78 I 0", "S 77 I 0"}));
}

TEST_F(BaseCellTest, StatusLinesReachTheCellByKind)
{
    auto *row = cell<RecordingCell>(node("dimmer"));
    // Two of the five lines get through. The carriage return and the word after the value are cut
    // off, while the kinds A and X and the S line with too few fields reach none of the recorded
    // operations.
    for (const StatusLine &line :
         parseStatusLines("S 12 F 21.5\r\nG 1/2/3 I 1 extra\nA 1 alert\nS short\nX 1 I 2\n"))
        row->processStatusLine(line);
    EXPECT_EQ(row->seen, QStringList({"S 12 F 21.5", "G 1/2/3 I 1"}));
}

TEST_F(BaseCellTest, DisabledCaptionShowsHalfOpacity)
{
    TorvixBaseCell *row = cell(node("switch"));
    row->setFGColor(0xFF102030);
    EXPECT_EQ(row->leftLabel->textColor(), 0xFF102030u);
    row->setEnabled(false);
    // Only the alpha is halved, 255 / 2 = 127 or 0x7F; red, green and blue stay.
    EXPECT_EQ(row->leftLabel->textColor(), 0x7F102030u);
    EXPECT_TRUE(row->doNotSelectCell);
    row->setFGColor(0xFF405060); // a colour given while disabled stays dimmed
    EXPECT_EQ(row->leftLabel->textColor(), 0x7F405060u);
    // The full colour has to come from what was last set, not from the label: doubling the label's
    // 0x7F would give 0xFE.
    row->setEnabled(true);
    EXPECT_EQ(row->leftLabel->textColor(), 0xFF405060u);
}

// A row bound to another component's value before that value came (a start from cached pages,
// the gateway not answering yet) takes no taps, but its caption reads as normal text: it is not
// known to be disabled. The answer then decides, also when it keeps the row disabled.
TEST_F(BaseCellTest, AnAwaitedEnableStateReadsAsNormalText)
{
    constexpr ArgbColor text = 0xFF102030;
    constexpr ArgbColor dimmed = 0x7F102030;
    struct Case
    {
        const char *options;
        ArgbColor before;   // caption while no answer came
        const char *answer; // pushed for component 77, or nothing
        bool enabled;       // after the answer
        ArgbColor after;
    };
    // en=3 is the reverse of en=2: the answer 1 enables the second row and disables the third. The
    // first row matters for the caption, as isEnabled is false before and after the answer and
    // only the colour changes.
    const Case cases[] = {
        {"en=2,encid=77", text, "S 77 I 0\n", false, dimmed},
        {"en=2,encid=77", text, "S 77 I 1\n", true, text},
        {"en=3,encid=77", text, "S 77 I 1\n", false, dimmed},
        {"en=2", dimmed, "", false, dimmed}, // bound to no component: never enabled
        {"en=0", dimmed, "", false, dimmed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.options << " " << c.answer);
        // A new node and cell for each case, so no answer carries over from the one before.
        TorvixPageComponent *pc = node("switch", {}, c.options);
        TorvixBaseCell *row = cell(pc);
        row->setFGColor(text);
        EXPECT_FALSE(row->isEnabled);
        EXPECT_TRUE(row->doNotSelectCell);
        EXPECT_EQ(row->leftLabel->textColor(), c.before);
        // An empty answer yields no lines, so the last two cases go straight to the refresh.
        for (const StatusLine &line : parseStatusLines(QString::fromLatin1(c.answer))) {
            pc->processStatusString(line.key, line.value, line.type, 15);
            row->processStatusLine(line);
        }
        // A refresh has to keep the state the answer led to, and must not enable or brighten a row
        // that never gets one.
        row->RefreshValues();
        EXPECT_EQ(row->isEnabled, c.enabled);
        EXPECT_EQ(row->leftLabel->textColor(), c.after);
    }
}

TEST_F(BaseCellTest, HeaderColourInversionFollowsTheRawOptions)
{
    TorvixBaseCell *header = cell(node("groupheader", {}, "colorinvert=0"));
    ASSERT_TRUE(header->isHeader);
    // The new extra text says nothing of colorinvert, yet the header stays uninverted: the setting
    // is taken from the node's options, not from the text given here.
    header->setExtra("size=2");
    EXPECT_FALSE(header->headerinvers);

    TorvixBaseCell *plain = cell(node("switch", {}, "colorinvert=0"));
    plain->headerinvers = true;
    // On a row that is no header the same option is ignored, so the flag set by hand survives.
    plain->setExtra("x=1");
    EXPECT_TRUE(plain->headerinvers);
    EXPECT_EQ(plain->extra(), "x=1");

    // A classic inverted header: the row takes the text colour, the caption the page colour.
    TorvixBaseCell *inverted = cell(node("groupheader"));
    inverted->setFGColor(0xFF000080);
    inverted->setInvertColor(0xFFFFFFFF);
    EXPECT_EQ(inverted->leftLabel->textColor(), 0xFFFFFFFFu);
    EXPECT_EQ(inverted->bgColor(), 0xFFFFFFFFu);
    EXPECT_EQ(inverted->fgColor(), 0xFF000080u);
    // White text on a white page: the caption on the white bar is drawn dark, in either
    // order of the page's colour calls.
    inverted->setFGColor(0xFFFFFFFF);
    // Caption and bar would both be white here, so the caption falls back to black.
    EXPECT_EQ(inverted->leftLabel->textColor(), 0xFF000000u);
    TorvixBaseCell *other = cell(node("groupheader"));
    other->setInvertColor(0xFFFFFFFF);
    other->setFGColor(0xFFFFFFFF);
    EXPECT_EQ(other->leftLabel->textColor(), 0xFF000000u);
    // A page colour that can be told from the white bar is used again; the black was no lasting
    // choice.
    other->setInvertColor(0xFF203040);
    EXPECT_EQ(other->leftLabel->textColor(), 0xFF203040u);
    // Unlike a normal caption, the one of an inverted header keeps its full alpha when disabled.
    other->setEnabled(false);
    EXPECT_EQ(other->leftLabel->textColor(), 0xFF203040u);
}

TEST_F(BaseCellTest, ControllerValuesReachALivingCellOnly)
{
    RecordingKanzo controller;
    auto account = std::make_unique<TorvixSettings>();
    account->MD5 = QStringLiteral("cafe");
    controller.addAccount(std::move(account));
    setKanzo(&controller);
    // Declared after the controller and so destroyed before it: the fixture's fake is back in
    // place by the time the local controller goes away.
    struct Restore
    {
        IKanzo *fake;
        ~Restore() { setKanzo(fake); }
    } restore{&kanzo};

    auto *row = cell<RecordingCell>(node("freevalue"));
    controller.getValueForGroup("1/2/3", valueReplyTo(row), 1);
    TorvixRequest *request = controller.sent.at(0);
    // The test plays the gateway: it fills in the status and body of the noted request and then
    // reports success. The tag 1 given with the question comes back with the value.
    request->statusCode = 200;
    request->requestResultString = "statusgroup:1/2/3\nvalue: 22.5\n";
    controller.RequestSucces(request);
    EXPECT_EQ(row->seen, QStringList{"value 1/2/3 '' 22.5 #1"});

    // Removed from the senders, or freed: the answer goes nowhere.
    controller.getValueForGroup("1/2/4", valueReplyTo(row), 2);
    row->RemoveFromSenders();
    // Leaving the senders marks the open request as one that returns nothing; the request itself
    // still exists and can still be answered.
    EXPECT_FALSE(controller.sent.at(1)->doReturn);
    controller.getValueForGroup("1/2/5", valueReplyTo(row), 3);
    delete row;
    // Request 1 was detached and request 2 lost its cell through the delete. Both answers arrive
    // after the row is gone, and passing means that neither reaches for it.
    for (int i = 1; i < 3; ++i) {
        controller.sent.at(i)->statusCode = 200;
        controller.sent.at(i)->requestResultString = "statusgroup:x\nvalue: 1\n";
        controller.RequestSucces(controller.sent.at(i));
    }
}

TEST_F(BaseCellTest, ConfirmAnswersOnlyALivingCell)
{
    QPointer<TorvixBaseCell> row = cell(node("switch"));
    QStringList asked;
    DialogHooks::Answered answer;
    dialogHooks().askOkCancel = [&](const QString &, const QString &message,
                                    DialogHooks::Answered answered) {
        asked << message;
        // Keeps the callback instead of calling it, so the test decides when the user answers and
        // what happens to the cell before that.
        answer = std::move(answered);
    };
    QList<bool> answers;
    const auto answered = [&](bool yes) { answers << yes; };

    row->Confirm(row, "Stop the pump?", answered);
    EXPECT_TRUE(answers.isEmpty()) << "the answer comes later";
    answer(true);
    EXPECT_EQ(answers, QList<bool>{true});
    EXPECT_EQ(asked, QStringList{"Stop the pump?"});

    row->Confirm(row, "Again?", answered);
    delete row.data(); // the page was rebuilt while the question was open
    answer(true);
    // The count stays at 1: the late yes was dropped along with the cell.
    EXPECT_EQ(answers.size(), 1);

    // Without an owner page nobody is asked and the answer is no.
    TorvixBaseCell loose(nullptr, node("switch"));
    loose.Confirm(&loose, "Loose?", answered);
    // The no comes during the call itself, without a dialog, so a caller of Confirm must be ready
    // for an answer before it returns.
    EXPECT_EQ(answers, QList<bool>({true, false}));
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(BaseCellTest, ClickCheckThatFreesTheCellEndsTheTap)
{
    QPointer<TorvixBaseCell> row = cell(node("switch"));
    // Frees the cell, and this callback with it, in the middle of the tap. After the check the
    // base may not touch its own members unless it knows that it still exists.
    row->onClickCheck = [&] {
        delete row.data();
        return true;
    };
    click(row, QPoint(200, 25));
    EXPECT_TRUE(row.isNull());
    // A completed tap notes a second UserAction; its absence shows that the tap ended at the
    // check.
    EXPECT_EQ(kanzo.calls, QStringList{"UserAction"}); // from userActive, before the check
}

TEST_F(BaseCellTest, PageVisibilityAndActivity)
{
    TorvixBaseCell *row = cell(node("switch"));
    EXPECT_TRUE(row->isVis());
    // Visibility takes both the page being shown and the cell not being hidden; a cell without a
    // page does not count as visible.
    page.shown = false;
    EXPECT_FALSE(row->isVis());
    page.shown = true;
    row->hide();
    EXPECT_FALSE(row->isVis());

    TorvixBaseCell loose(nullptr, node("switch"));
    EXPECT_FALSE(loose.isVis());
    // Without a page to tell, the controller still hears of the activity.
    loose.userActive();
    EXPECT_EQ(kanzo.calls, QStringList{"UserAction"});
}

TEST_F(BaseCellTest, OwnerPageGoneIsNoPage)
{
    auto owner = std::make_unique<FakePage>();
    TorvixBaseCell row(owner.get(), node("page"));
    EXPECT_EQ(row.ownerPage(), owner.get());
    // The row outlives its page here, so ownerPage() has to turn null by itself rather than hand
    // out a dangling pointer.
    owner.reset();
    EXPECT_EQ(row.ownerPage(), nullptr);
}

TEST_F(BaseCellTest, LongTapReachesTheCellInItsOwnCoordinates)
{
    // The timeout is in milliseconds and shared by the whole process, hence the return to Qt's
    // default of 700 at the end.
    QTapAndHoldGesture::setTimeout(100);
    page.resize(400, 200);
    auto *row = cell<RecordingCell>(node("switch"));
    // Moves the cell away from the page's origin: (30, 20) in the cell is (30, 80) on the page, so
    // a point passed on in page coordinates would fail the check on y.
    row->move(0, 60);
    page.show();
    sendMouse(row, QEvent::MouseButtonPress, QPoint(30, 20));
    EXPECT_TRUE(waitUntil([&] { return !row->longTaps.isEmpty(); }));
    sendMouse(row, QEvent::MouseButtonRelease, QPoint(30, 20));
    ASSERT_FALSE(row->longTaps.isEmpty());
    EXPECT_NEAR(row->longTaps[0].x(), 30, 1);
    EXPECT_NEAR(row->longTaps[0].y(), 20, 1);
    // The handled long tap is no tap.
    EXPECT_TRUE(kanzo.calls.isEmpty());
    QTapAndHoldGesture::setTimeout(700);
}

} // namespace
