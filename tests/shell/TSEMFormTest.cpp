// The energy-manager dialog: list and chart replies to what it shows, its buttons and rows to
// the exact requests.
#include "shell/TSEMForm.h"
#include "InkRecorder.h"
#include "SchemeBoxes.h"
#include "cells/TorvixSEMElementCell.h"
#include "shell/DialogForms.h"
#include "shell/SEMFormPolicy.h"
#include "shell/TMainForm.h"
#include "shell/TOverlayLayer.h"
#include "support/HomeScope.h"
#include "support/WaitUntil.h"
#include "support/views/FakeWebModule.h"
#include "widgets/CellFixture.h"
#include "widgets/ToLabel.h"
#include "widgets/oDesign.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

using namespace orvixtest;

namespace {

class TSEMFormTest : public CellTest
{
protected:
    void open()
    {
        form.FormShow();
        form.ScrollBox()->resize(850, 531);
    }
    QString firstCaption() const
    {
        TorvixBaseCell *first = form.cells().value(0);
        return first && first->leftLabel ? first->leftLabel->text() : QString();
    }
    FakeWebModule web;
    TSEMForm form;
};

const QString twoElements = QStringLiteral(
    R"([{"id":5,"name":"Dishwasher","subtype":3,"enabled":true,"allow_enable":true},)"
    R"({"id":6,"name":"Boiler","subtype":6,"active":true}])");

TEST_F(TSEMFormTest, OpeningAsksForChartAndListAndShowsTheWaitingRow)
{
    open();
    EXPECT_EQ(kanzo.calls.filter("getSEMhtml"), QStringList{"getSEMhtml 1 0 0"});
    ASSERT_EQ(kanzo.semReads.size(), 1);
    EXPECT_EQ(kanzo.semReads.first().statusgroup, "0");
    EXPECT_EQ(kanzo.semReads.first().target, &form);
    ASSERT_EQ(form.cells().size(), 1);
    EXPECT_EQ(firstCaption(), "Loading...");
    EXPECT_EQ(form.shownPage(), semDialogChartPage(QString()));
    EXPECT_FALSE(form.splitButton()->isVisibleTo(form.ScrollBox()));
}

TEST_F(TSEMFormTest, ListRepliesReplaceOrKeepTheRows)
{
    open();
    struct Step
    {
        QString reply;
        QStringList names; // empty with waiting: the waiting row
        bool waiting;
    };
    const Step steps[] = {
        {twoElements, {"Dishwasher", "Boiler"}, false},
        {QString(), {"Dishwasher", "Boiler"}, false},             // a failed request keeps
        {QStringLiteral(" []"), {"Dishwasher", "Boiler"}, false}, // no "[" first: keeps
        {QStringLiteral("[]"), {}, false},
        {QStringLiteral(R"([{"id":"x"},7,{"id":8,"name":"Pump","subtype":9}])"), {"Pump"}, false},
        {QStringLiteral("[not json"), {}, true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.reply.toStdString());
        form.SEMJSONLoaded(step.reply);
        if (step.waiting) {
            ASSERT_EQ(form.cells().size(), 1);
            EXPECT_EQ(firstCaption(), "Loading...");
            continue;
        }
        QStringList names;
        for (TorvixBaseCell *cell : form.cells()) {
            auto *row = dynamic_cast<TorvixSEMElementCell *>(cell);
            ASSERT_NE(row, nullptr);
            names << row->topLabel->text();
        }
        EXPECT_EQ(names, step.names);
    }
}

TEST_F(TSEMFormTest, IdsAreReadAsUnsigned64BitNumbers)
{
    open();
    // Whole ids of every size show; a negative, fractional, quoted or too large one does not.
    const char *const ids[] = {"4503599627370497",
                               "9007199254740990",
                               "9007199254740991",
                               "9007199254740993",
                               "9223372036854775808",
                               "18446744073709551615",
                               "0",
                               "-1",
                               "1.5",
                               "\"7\"",
                               "18446744073709551616"};
    QStringList elements;
    for (const char *id : ids)
        elements << QStringLiteral(R"({"name":"Pump", "id" : %1, "extra":{"id":1}})").arg(id);
    form.SEMJSONLoaded(QLatin1Char('[') + elements.join(QLatin1String(",\n ")) + QLatin1Char(']'));
    QStringList shown;
    for (TorvixBaseCell *cell : form.cells()) {
        auto *row = dynamic_cast<TorvixSEMElementCell *>(cell);
        ASSERT_NE(row, nullptr);
        shown << QString::number(row->npcid);
    }
    EXPECT_EQ(shown, QStringList({"4503599627370497", "9007199254740990", "9007199254740991",
                                  "9007199254740993", "9223372036854775808", "18446744073709551615",
                                  "0"}));
}

TEST_F(TSEMFormTest, ARowTapSendsItsCommandAndChangesOnlyWithTheAnswer)
{
    open();
    form.SEMJSONLoaded(twoElements);
    auto *dishwasher = dynamic_cast<TorvixSEMElementCell *>(form.cells().at(0));
    ASSERT_NE(dishwasher, nullptr);
    EXPECT_EQ(dishwasher->height(), 60);
    tapLater();
    dishwasher->SelectCell(dishwasher);
    ASSERT_EQ(kanzo.semCommands.size(), 1);
    EXPECT_EQ(kanzo.semCommands.first().statusgroup, R"(5 {"id":5,"enable":false})");
    EXPECT_TRUE(dishwasher->state().enabled);
    dishwasher->setValue("5", QString(), R"({"id":5,"enabled":false,"allow_enable":true})", 0);
    EXPECT_FALSE(dishwasher->state().enabled);
    // A new list frees the rows: the answer of a freed row reaches nothing.
    const QPointer<QObject> asked = kanzo.semCommands.first().target;
    form.SEMJSONLoaded(twoElements);
    EXPECT_TRUE(asked.isNull());
}

TEST_F(TSEMFormTest, ChartPagesSetThePhaseButtonAndGetTheColourScript)
{
    open();
    form.SEMHTMLLoaded(QStringLiteral("<p>plain</p>"));
    EXPECT_FALSE(form.splitButton()->isVisibleTo(form.ScrollBox()));
    EXPECT_EQ(form.shownPage(),
              "<HTML><BODY><meta name=\"viewport\" content=\"width=320, shrink-to-fit=YES\">"
              "<p>plain</p></BODY></HTML>");

    form.SEMHTMLLoaded(QStringLiteral("<!-- INSERT --><!-- GRID3 --><!-- INSERT -->"));
    EXPECT_TRUE(form.splitButton()->isVisibleTo(form.ScrollBox()));
    EXPECT_EQ(form.splitButton()->text(), "Split phases");
    EXPECT_EQ(form.shownPage().count(semDialogColourScript()), 2);
    EXPECT_TRUE(semDialogColourScript().startsWith(
        "<style>body { background-color: #fff; }; </style><script>\nconst colors = { "));
    kanzo.calls.clear();
    form.SplitButtonClick();
    EXPECT_EQ(kanzo.calls.filter("getSEMhtml"), QStringList{"getSEMhtml 0 0 0"});
    EXPECT_FALSE(form.splitButton()->isVisibleTo(form.ScrollBox()));

    form.SEMHTMLLoaded(QStringLiteral("<!-- GRID3 --><!-- SPLIT -->"));
    EXPECT_EQ(form.splitButton()->text(), "Combined phases");
    kanzo.calls.clear();
    form.SplitButtonClick();
    EXPECT_EQ(kanzo.calls.filter("getSEMhtml"), QStringList{"getSEMhtml 1 0 0"});

    form.SEMHTMLFailed();
    EXPECT_EQ(form.shownPage(), semDialogChartPage(QString()));
    EXPECT_FALSE(form.splitButton()->isVisibleTo(form.ScrollBox()));
    ASSERT_FALSE(web.log.isEmpty());
    EXPECT_EQ(web.log.last(), "html " + semDialogChartPage(QString()));
}

TEST_F(TSEMFormTest, OkHandsBackAndReopeningStartsAfresh)
{
    int done = 0;
    form.onDone = [&done] { ++done; };
    open();
    form.SEMJSONLoaded(twoElements);
    form.okButton()->click();
    EXPECT_EQ(done, 1);
    open();
    EXPECT_EQ(firstCaption(), "Loading...");
    EXPECT_EQ(kanzo.semReads.size(), 2);
}

// Opened from the main window, the dialog takes the look of the design and scheme as the other
// dialogs do: its ground and its list's panel in the scheme's colours (the list stayed white in
// the dark schemes), its rows' texts and icons readable on them.
const QString fiveElements = QStringLiteral(
    R"([{"id":5,"name":"Dishwasher","subtype":3,"enabled":true,"allow_enable":true},)"
    R"({"id":6,"name":"Boiler","subtype":6,"active":true},{"id":7,"name":"Pump","subtype":9},)"
    R"({"id":8,"name":"Heat pump","subtype":6},{"id":9,"name":"Battery","subtype":9}])");

TEST(EnergyManagerLookTest, TheDialogTakesTheDesignsColoursAndItsRowsRead)
{
    HomeScope home;
    FakeWebModule web;
    TMainForm form;
    createDialogForms(form);
    form.resize(400, 650);
    form.show();
    const std::pair<int, int> looks[] = {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}};
    for (const auto &[design, scheme] : looks) {
        SCOPED_TRACE("design " + std::to_string(design) + " scheme " + std::to_string(scheme));
        setDesign(design, scheme, false, false);
        form.SEMmenuClick();
        auto *dialog = form.findChild<TSEMForm *>();
        ASSERT_TRUE(dialog);
        // More rows than the list shows: it scrolls.
        dialog->SEMJSONLoaded(fiveElements);
        ASSERT_TRUE(waitUntil([&] { return dialog->okButton()->isVisible(); }));
        QApplication::processEvents();
        ASSERT_EQ(dialog->cells().size(), 5);
        const QList<QScrollBar *> bars = dialog->ScrollBox()->findChildren<QScrollBar *>();
        ASSERT_TRUE(std::any_of(bars.begin(), bars.end(),
                                [](const QScrollBar *bar) { return bar->isVisible(); }));
        QWidget *content = static_cast<QScrollArea *>(dialog->ScrollBox())->widget();
        // The rows lie in the list's table, which lies in its panel.
        QWidget *panel =
            dialog->cells().first()->parentWidget()->parentWidget()->parentWidget()->parentWidget();
        const QImage picture = content->grab().toImage();
        const QRgb contentGround = picture.pixel(3, 3);
        const QRgb listGround =
            picture.pixel(panel->mapTo(content, QPoint(panel->width() / 2, panel->height() - 8)));
        if (design == 1) {
            EXPECT_EQ(QColor(contentGround), QColor(getThemePageBGColor()));
            EXPECT_EQ(QColor(listGround), QColor(getCellBGColor()));
            // Its list's scroll bar too (it stayed light in the dark schemes).
            const QStringList boxes = offSchemeBoxes(*dialog->ScrollBox());
            EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('\n')));
        } else {
            EXPECT_EQ(QColor(listGround), QApplication::palette().color(QPalette::Base));
        }
        QStringList hard;
        for (const Ink &ink : inksOf(form)) {
            if (ink.ratio() < ink.needed)
                hard << QStringLiteral("\"%1\" %2 on %3 (%4:1)")
                            .arg(ink.what)
                            .arg(ink.ink, 0, 16)
                            .arg(ink.under, 0, 16)
                            .arg(ink.ratio(), 0, 'f', 2);
        }
        EXPECT_TRUE(hard.isEmpty()) << hard.join(QLatin1Char('\n')).toStdString();
        form.overlays().closeOverlay(form.overlays().shownContent());
    }
    setDesign(1, 0, false, false);
}

// The dialog keeps its design size in a room of that size or smaller and grows with a larger
// room, alike in both directions and up to half as large again, within the room.
TEST(SEMFormPlacesTest, TheDialogGrowsInALargeRoom)
{
    const QSize design(850, 531);
    EXPECT_EQ(semDialogSize(design, {376, 560}), design);
    EXPECT_EQ(semDialogSize(design, design), design);
    EXPECT_EQ(semDialogSize(design, {1900, 1000}), QSize(1275, 797));
    const QSize wide = semDialogSize(design, {1900, 600});
    EXPECT_EQ(wide.height(), 600);
    EXPECT_NEAR(wide.width(), 850 * 600 / 531, 1);
}

// The list and the chart side by side where the chart has room, else the chart under the list;
// either way every piece lies in the content, none over another, the chart readable.
TEST(SEMFormPlacesTest, ListAndChartFitTheContentSideBySideOrOneUnderTheOther)
{
    const struct
    {
        QSize content;
        bool sideBySide;
    } cases[] = {
        {{850, 531}, true},   // the design
        {{1900, 1000}, true}, // a large window
        {{595, 531}, true},   // the narrowest that keeps the chart beside the list
        {{594, 531}, false},  {{376, 560}, false}, // the default window
        {{240, 300}, false},                       // the smallest content
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1x%2").arg(c.content.width()).arg(c.content.height()).toStdString());
        const SEMFormPlaces places = semFormPlaces(c.content);
        const QRect content(QPoint(), c.content);
        for (const QRect &piece : {places.list, places.chart, places.phaseButton, places.okButton})
            EXPECT_TRUE(content.contains(piece)) << piece.x() << "," << piece.y();
        EXPECT_FALSE(places.list.intersects(places.chart));
        EXPECT_FALSE(places.phaseButton.intersects(places.okButton));
        EXPECT_GT(places.phaseButton.top(), places.chart.bottom()) << "buttons below the panels";
        EXPECT_EQ(places.chart.left() > places.list.right(), c.sideBySide);
        EXPECT_GE(places.chart.width(), std::min(250, c.content.width() - 16));
    }
}

} // namespace
