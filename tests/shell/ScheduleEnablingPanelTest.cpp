/*
 * Drives the two date fields of a period with simulated keys and clicks and checks which changes
 * reach the schedule. The fixture closes a loop: a changed field calls onPeriod, which counts the
 * change, copies both fields into the entry and shows the entry again, so the tests also see
 * whether showing it disturbs the typing or counts twice. Dates are kept as one number, 5 January
 * 2027 being 20270105, with 0 for none.
 */
#include "shell/ScheduleEnablingPanel.h"

#include "core/SchedulerListItem.h"
#include "shell/PeriodDateField.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A schedule enabled for a period, shown the way the editor shows it again after every
// change of the period.
class ScheduleEnablingPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        entry.enabled = 3;
        entry.fromdd = 0; // no date yet
        entry.todd = 20270105;
        panel.onPeriod = [this] {
            ++changes;
            entry.fromdd = panel.from->period();
            entry.todd = panel.to->period();
            panel.showEnabling(&entry);
        };
        panel.showEnabling(&entry);
        panel.show();
        // Focus moves between the fields only in an active window, and the tests rely on a field
        // gaining and losing it.
        QApplication::setActiveWindow(&panel);
    }

    SchedulerListItem entry;
    ScheduleEnablingPanel panel;
    int changes = 0;
};

TEST_F(ScheduleEnablingPanelTest, ATypedDateCountsOnceItIsADate)
{
    PeriodDateField *from = panel.from;
    EXPECT_EQ(from->text(), "*-*-*");
    from->setFocus();
    EXPECT_EQ(from->text(), "") << "typing starts on an empty field";
    QTest::keyClicks(from, QStringLiteral("17-12-202"));
    EXPECT_EQ(changes, 0) << "not yet a date";
    // The 6 completes 17-12-2026 and makes the one change; the x leaves neither text nor a second
    // change behind.
    QTest::keyClicks(from, QStringLiteral("6x"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(entry.fromdd, 20261217);
    EXPECT_EQ(from->text(), "17-12-2026") << "showing the entry again leaves the typing alone";
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(entry.todd, 20270105) << "the other date stays";

    // A date that is none goes back to the one before when the field is left.
    from->selectAll();
    QTest::keyClicks(from, QStringLiteral("30-2-2027"));
    panel.to->setFocus();
    EXPECT_EQ(from->text(), "17-12-2026");
    EXPECT_EQ(entry.fromdd, 20261217);
}

TEST_F(ScheduleEnablingPanelTest, TheCalendarOpensAtTheFieldsDateOrTodayAndPicks)
{
    const struct
    {
        PeriodDateField *field;
        QDate page;
    } cases[] = {{panel.from, QDate::currentDate()}, {panel.to, QDate(2027, 1, 5)}};
    for (const auto &c : cases) {
        const QList<QToolButton *> buttons = c.field->findChildren<QToolButton *>();
        ASSERT_EQ(buttons.size(), 1);
        QTest::mouseClick(buttons.front(), Qt::LeftButton);
        QCalendarWidget *calendar = c.field->calendar();
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->yearShown(), c.page.year());
        EXPECT_EQ(calendar->monthShown(), c.page.month());
        calendar->setSelectedDate(QDate(2027, 3, 9));
        // Setting the selected date in code does not emit clicked, so the test sends the signal a
        // user's click would.
        Q_EMIT calendar->clicked(QDate(2027, 3, 9));
        EXPECT_EQ(c.field->text(), "9-3-2027");
    }
    EXPECT_EQ(entry.fromdd, 20270309);
    EXPECT_EQ(entry.todd, 20270309);
    EXPECT_EQ(changes, 2);
}

} // namespace
