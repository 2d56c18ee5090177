#include "shell/ScheduleEnablingPanel.h"

#include "core/SchedulerListItem.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QTest>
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
            entry.fromdd = ScheduleEnablingPanel::periodValue(panel.from);
            entry.todd = ScheduleEnablingPanel::periodValue(panel.to);
            panel.showEnabling(&entry);
        };
        panel.showEnabling(&entry);
        panel.show();
    }

    SchedulerListItem entry;
    ScheduleEnablingPanel panel;
    int changes = 0;
};

TEST_F(ScheduleEnablingPanelTest, ATypedDateIsKept)
{
    QDateEdit *from = panel.from;
    from->setFocus();
    from->selectAll();
    QTest::keyClicks(from, QStringLiteral("17122026")); // each part moves on when full
    EXPECT_EQ(changes, 0) << "nothing counts before the date is complete";
    EXPECT_EQ(from->text().toStdString(), "17-12-2026");
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(entry.fromdd, 20261217);
    EXPECT_EQ(from->date(), QDate(2026, 12, 17));
    EXPECT_EQ(entry.todd, 20270105) << "the other date stays";
}

TEST_F(ScheduleEnablingPanelTest, TheCalendarOpensAtTheFieldsDateOrTodayWithoutOne)
{
    const struct
    {
        QDateEdit *field;
        QDate page;
    } cases[] = {{panel.from, QDate::currentDate()}, {panel.to, QDate(2027, 1, 5)}};
    for (const auto &c : cases) {
        QTest::mouseClick(c.field, Qt::LeftButton, {}, QPoint(c.field->width() - 8, 8));
        QCalendarWidget *calendar = c.field->calendarWidget();
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->yearShown(), c.page.year());
        EXPECT_EQ(calendar->monthShown(), c.page.month());
        calendar->window()->hide();
    }
}

} // namespace
