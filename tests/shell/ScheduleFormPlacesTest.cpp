#include "shell/ScheduleFormPlaces.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string text(const QRect &r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// Every place of a group inside its owner and none over another.
void expectInsideAndApart(const QSize &owner, const std::vector<QRect> &places)
{
    const QRect whole(QPoint(0, 0), owner);
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_TRUE(whole.contains(places[i])) << i << " " << text(places[i]);
        for (size_t j = i + 1; j < places.size(); ++j)
            EXPECT_FALSE(places[i].intersects(places[j]))
                << i << " " << j << " " << text(places[i]) << " " << text(places[j]);
    }
}

// From the narrowest window's room up to beyond the design, for each thing the editor shows:
// one column below the design width that the buttons and panels fill, the design (grown where the
// room holds more) from there on; every piece inside its panel and apart from the others; in one
// column every button at least columnButtonHeight high.
TEST(ScheduleFormPlaces, OneColumnBelowTheDesignWidthWithTouchHighButtons)
{
    constexpr int room = 600;
    for (ScheduleShown shown :
         {ScheduleShown::List, ScheduleShown::Standard, ScheduleShown::DayWeek}) {
        for (int width :
             {300, 384, schedulesDesignSize.width() - 1, schedulesDesignSize.width(), 1200}) {
            SCOPED_TRACE(::testing::Message() << "width " << width << " shown " << int(shown));
            const ScheduleFormPlaces p = scheduleFormPlaces(width, room, shown);
            const bool narrow = width < schedulesDesignSize.width();
            EXPECT_EQ(p.oneColumn, narrow);
            if (narrow) {
                EXPECT_EQ(p.content.width(), width);
            } else { // the design, grown as far as the room holds it
                EXPECT_GE(p.content.width(), schedulesDesignSize.width());
                EXPECT_LE(p.content.width(), width);
                EXPECT_LE(p.content.height(), std::max(room, schedulesDesignSize.height()));
            }
            const QRect body = shown == ScheduleShown::List ? p.list : p.detail;
            expectInsideAndApart(p.content, {body, p.deleteButton, p.cancel, p.ok});
            expectInsideAndApart(p.detail.size(), {p.nameLabel, p.nameEdit, p.typeLabel, p.kinds});
            expectInsideAndApart(
                p.detail.size(),
                {QRect(p.kindPanel,
                       shown == ScheduleShown::DayWeek ? p.dayWeek.size : p.standard.size)});

            const StandardPlaces &s = p.standard;
            // The design's "+12" stands on the clock face's corner.
            std::vector<QRect> standard{s.calendar, s.clock, s.enabling, s.target};
            if (narrow)
                standard.push_back(s.plus12);
            standard.insert(standard.end(), s.sun.begin(), s.sun.end());
            standard.insert(standard.end(), s.labels.begin(), s.labels.end());
            standard.insert(standard.end(), s.boxes.begin(), s.boxes.end());
            standard.insert(standard.end(), s.days.begin(), s.days.end());
            expectInsideAndApart(s.size, standard);
            const EnablingPlaces &e = s.enablingPanel;
            expectInsideAndApart(e.size, {e.mode, e.objectName, e.changeObject, e.invert});
            expectInsideAndApart(e.size, {e.mode, e.fromLabel, e.from, e.toLabel, e.to});
            const TargetPlaces &t = s.targetPanel;
            expectInsideAndApart(t.size, {t.title, t.changeButton, t.name, t.verb, t.number});
            expectInsideAndApart(t.size, {t.verb, t.onOff, t.slider, t.sliderNumber});

            const DayWeekPlaces &d = p.dayWeek;
            expectInsideAndApart(d.size, {d.week, d.weekActions, d.weekEnabling});
            expectInsideAndApart(d.size, {d.day, d.dayActions, d.dayEnabling});
            const TimePopupPlaces &tp = d.timePopup;
            EXPECT_LE(tp.window.width(), d.size.width());
            expectInsideAndApart(tp.window, {tp.firstLabel, tp.timeLabel, tp.timeBox, tp.okButton});

            const ActionPopupPlaces &a = p.actionPopup;
            std::vector<QRect> action{a.nameLabel, a.nameEdit, a.target, a.deleteButton,
                                      a.okButton};
            action.insert(action.end(), a.colours.begin(), a.colours.end());
            expectInsideAndApart(a.window.size(), action);
            EXPECT_TRUE(QRect(QPoint(0, 0), p.content).contains(a.window));

            if (!narrow)
                continue;
            EXPECT_EQ(body.width(), p.ok.right() - p.deleteButton.left() + 1)
                << "the buttons span the column";
            std::vector<QRect> buttons{p.deleteButton, p.cancel,       p.ok,          s.plus12,
                                       e.changeObject, t.changeButton, t.valueButton, tp.okButton,
                                       a.deleteButton, a.okButton};
            buttons.insert(buttons.end(), s.sun.begin(), s.sun.end());
            buttons.insert(buttons.end(), s.days.begin(), s.days.end());
            buttons.insert(buttons.end(), a.colours.begin(), a.colours.end());
            for (const QRect &button : buttons)
                EXPECT_GE(button.height(), columnButtonHeight);
            EXPECT_GE(d.actionRowHeight, columnButtonHeight);
            EXPECT_EQ(d.popupAround, d.week) << "the time popup over the calendar";
            EXPECT_GT(d.hourHeight, scheduleDesignPlaces().dayWeek.hourHeight) << "hours to tap";
            EXPECT_GE(p.kinds.height(), columnButtonHeight) << "the kinds' radio buttons";
            EXPECT_GE(s.calendarButtonHeight, columnButtonHeight);
        }
    }
}

// In one column the list fills the room above the buttons; a schedule is as tall as its
// pieces and scrolls.
TEST(ScheduleFormPlaces, TheListFillsTheRoomAScheduleScrolls)
{
    constexpr int room = 600;
    const ScheduleFormPlaces list = scheduleFormPlaces(384, room, ScheduleShown::List);
    EXPECT_EQ(list.content.height(), room);
    for (ScheduleShown shown : {ScheduleShown::Standard, ScheduleShown::DayWeek}) {
        const ScheduleFormPlaces p = scheduleFormPlaces(384, room, shown);
        EXPECT_GT(p.content.height(), room);
        EXPECT_GT(p.ok.top(), p.detail.bottom()) << "the buttons under the schedule";
    }
}

// A window over the editor (the action popup, a chooser) stands where the user looks in one
// column, and inside the editor; the design keeps its place.
TEST(ScheduleFormPlaces, WindowsOverTheEditorInThePartShown)
{
    const ScheduleFormPlaces p = scheduleFormPlaces(384, 600, ScheduleShown::DayWeek);
    const QRect window = p.actionPopup.window;
    const QRect shown(0, 200, 384, 600);
    const QRect place = p.inView(window, shown);
    EXPECT_EQ(place.size(), window.size());
    EXPECT_TRUE(shown.contains(place.topLeft()));
    const QRect content(QPoint(0, 0), p.content);
    EXPECT_TRUE(content.contains(p.inView(window, QRect(0, p.content.height(), 384, 600))))
        << "kept inside the editor";
    const ScheduleFormPlaces design = scheduleFormPlaces(1200, 600, ScheduleShown::DayWeek);
    EXPECT_EQ(design.inView(design.actionPopup.window, shown), design.actionPopup.window);
}

} // namespace
