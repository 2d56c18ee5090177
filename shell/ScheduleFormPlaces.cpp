/*
 * Computes the rectangles of the schedule form and its parts as plain values, without touching a
 * widget. scheduleFormPlaces picks one of three results: a single column for a window narrower
 * than the design, the fixed design, or the design enlarged by Growth. The design and column
 * builders come in pairs that fill the same structs, and the larger structs hold the smaller ones,
 * whose rectangles count from the corner of their own panel. In a column each row is derived from
 * the one above it, so a changed height moves what follows and the total size with it.
 */
#include "shell/ScheduleFormPlaces.h"

#include "shell/GrownPlaces.h"
#include "widgets/DesignScale.h"

#include <algorithm>

namespace {

// One column: margin and gap, and the heights of a button, a field, a label, a check box.
constexpr int margin = 8;
constexpr int gap = 8;
constexpr int buttonHeight = columnButtonHeight;
constexpr int fieldHeight = 36;
constexpr int labelHeight = 24;
constexpr int checkHeight = 32;
// One column: the widths of the buttons beside a text, of a label column, and the heights of
// the calendars.
constexpr int sideButtonWidth = 120;
constexpr int labelColumnWidth = 100;
// The month calendar: its navigation bar as high as a button, its rows nearly so.
constexpr int monthCalendarHeight = 320;
constexpr int hourCalendarHeight = 360;
constexpr int hourRowHeight = 30;
constexpr int clockSide = 140;
constexpr int actionRows = 5;

// The object row and the From row overlap at y 40, as do the check box and the To row below.
// ScheduleEnablingPanel shows one group at a time.
EnablingPlaces designEnabling()
{
    EnablingPlaces p;
    p.size = {248, 129};
    p.mode = {8, 8, 232, 24};
    p.objectName = {8, 40, 144, 22};
    p.changeObject = {160, 40, 80, 22};
    p.invert = {8, 68, 232, 22};
    p.fromLabel = {8, 40, 60, 24};
    p.from = {72, 40, 168, 24};
    p.toLabel = {8, 72, 60, 24};
    p.to = {72, 72, 168, 24};
    return p;
}

EnablingPlaces columnEnabling(int width)
{
    EnablingPlaces p;
    const int inner = width - 2 * margin;
    p.mode = {margin, margin, inner, fieldHeight};
    // QRect::bottom() is top + height - 1, so bottom() + 1 is the first free pixel row. Here 8 +
    // 36 + 8 puts the second row at 52. The same + 1 recurs in the other column builders.
    const int row2 = p.mode.bottom() + 1 + gap;
    p.changeObject = {width - margin - sideButtonWidth, row2, sideButtonWidth, buttonHeight};
    p.objectName = {margin, row2, inner - sideButtonWidth - gap, buttonHeight};
    p.invert = {margin, row2 + buttonHeight + gap, inner, checkHeight};
    // Half a label column and three gaps: 8 + 50 + 24 = 82, which leaves the From and To labels 82
    // - 8 - 8 = 66 pixels.
    const int fieldLeft = margin + labelColumnWidth / 2 + gap * 3;
    p.fromLabel = {margin, row2, fieldLeft - margin - gap, fieldHeight};
    p.from = {fieldLeft, row2, width - margin - fieldLeft, fieldHeight};
    p.toLabel = p.fromLabel.translated(0, fieldHeight + gap);
    p.to = p.from.translated(0, fieldHeight + gap);
    // The two groups end at different heights: To at 132, the check box at 92 + buttonHeight. The
    // lower end sets the height, so the panel keeps its size when the mode changes.
    p.size = {width, std::max(p.invert.bottom(), p.to.bottom()) + 1 + margin};
    return p;
}

TargetPlaces designTarget()
{
    TargetPlaces p;
    p.size = {248, 129};
    p.title = {8, 8, 140, 22};
    p.changeButton = {160, 8, 80, 22};
    p.name = {7, 32, 233, 22};
    p.verb = {7, 56, 150, 22};
    p.onOff = {192, 56, 48, 24};
    p.number = {160, 56, 81, 22};
    p.colour = {208, 56, 34, 33};
    // Edit, choice, slider and value button overlap in the row at y 92, so they are alternatives.
    // Only the slider and its number stand side by side, from 8 to 189 and from 193 to 241.
    p.edit = p.choice = {8, 92, 233, 24};
    p.slider = {8, 92, 181, 24};
    p.sliderNumber = {193, 92, 48, 24};
    p.valueButton = {8, 92, 80, 22};
    return p;
}

TargetPlaces columnTarget(int width)
{
    TargetPlaces p;
    const int inner = width - 2 * margin;
    const int right = width - margin;
    p.changeButton = {right - sideButtonWidth, margin, sideButtonWidth, buttonHeight};
    p.title = {margin, margin, inner - sideButtonWidth - gap, buttonHeight};
    p.name = {margin, p.title.bottom() + 1 + 4, inner, labelHeight + 4};
    const int row3 = p.name.bottom() + 1 + 4;
    p.onOff = {right - 56, row3 + 2, 56, checkHeight};
    p.number = {right - 110, row3, 110, fieldHeight};
    p.colour = {right - buttonHeight, row3, buttonHeight, buttonHeight};
    // The verb ends a gap before the number field, which is 110 wide. The switch, the number and
    // the colour share the right end of this row and overlap.
    p.verb = {margin, row3, inner - 110 - gap, fieldHeight};
    // The step is a button's height and not a field's, because the colour button in the row above
    // is that tall.
    const int row4 = row3 + buttonHeight + gap;
    p.edit = p.choice = {margin, row4, inner, fieldHeight};
    p.sliderNumber = {right - 64, row4, 64, fieldHeight};
    p.slider = {margin, row4, inner - 64 - gap, fieldHeight};
    p.valueButton = {margin, row4, 2 * sideButtonWidth, buttonHeight};
    p.size = {width, row4 + buttonHeight + margin};
    return p;
}

StandardPlaces designStandard()
{
    StandardPlaces p;
    p.size = {529, 381};
    p.calendar = {320, 14, 202, 180};
    p.clock = {8, 32, 140, 140};
    p.plus12 = {136, 24, 33, 22};
    for (int n = 0; n < 3; ++n)
        p.sun[size_t(n)] = {190 + 40 * n, 15, 40, 22};
    for (int row = 0; row < 5; ++row) {
        p.labels[size_t(row)] = {150, 52 + 25 * row, 72, 22};
        p.boxes[size_t(row)] = {224, 52 + 25 * row, 92, 22};
    }
    // Monday to Saturday, then Sunday.
    for (int bit = 0; bit < 7; ++bit)
        p.days[size_t(bit)] = {88 + 32 * ((bit + 6) % 7), 190, 31, 25};
    p.enablingPanel = designEnabling();
    p.targetPanel = designTarget();
    // The panel's place in the view takes its size from the panel's own places, so the outer
    // rectangle and the inner layout can't drift apart.
    p.enabling = {QPoint(8, 240), p.enablingPanel.size};
    p.target = {QPoint(264, 240), p.targetPanel.size};
    return p;
}

StandardPlaces columnStandard(int width)
{
    StandardPlaces p;
    const int inner = width - 2 * margin;
    for (int n = 0; n < 3; ++n)
        p.sun[size_t(n)] = {margin + n * (56 + gap), margin, 56, buttonHeight};
    p.plus12 = {width - margin - 56, margin, 56, buttonHeight};
    const int top = margin + buttonHeight + gap;
    p.clock = {margin, top, clockSide, clockSide};
    // The clock covers 8 to 147, so the labels start at 160.
    const int labelLeft = p.clock.right() + 1 + 12;
    // Labels get at most 110 pixels and at most half of what the clock leaves. At width 360 that
    // is (360 - 8 - 160) / 2 = 96, with 92 for the boxes; at width 400 the cap applies and gives
    // 110 and 118.
    const int labelWidth = std::min(labelColumnWidth + 10, (width - margin - labelLeft) / 2);
    const int boxLeft = labelLeft + labelWidth + 4;
    for (int row = 0; row < 5; ++row) {
        const int y = top + row * (fieldHeight + 4);
        p.labels[size_t(row)] = {labelLeft, y, labelWidth, fieldHeight};
        p.boxes[size_t(row)] = {boxLeft, y, width - margin - boxLeft, fieldHeight};
    }
    // Five rows with a step of 40 reach 196 pixels down, past the 140 of the clock, so the last
    // box and not the clock decides where the day buttons start.
    const int daysTop = p.boxes[4].bottom() + 1 + gap;
    // Seven buttons with six gaps of 4 between them. The division rounds down: an inner width of
    // 344 gives 45, and the 5 pixels left over stay at the right.
    const int dayWidth = (inner - 6 * 4) / 7;
    // (bit + 6) % 7 turns a bit into a column: bit 1 gives 0, the leftmost, and bit 0 gives 6, the
    // rightmost, the same order as in the design.
    for (int bit = 0; bit < 7; ++bit)
        p.days[size_t(bit)] = {margin + ((bit + 6) % 7) * (dayWidth + 4), daysTop, dayWidth,
                               buttonHeight};
    p.calendar = {margin, daysTop + buttonHeight + gap, inner, monthCalendarHeight};
    p.calendarButtonHeight = buttonHeight;
    // The nested panels are computed for the inner width, because they stand a margin in from both
    // sides of this view.
    p.enablingPanel = columnEnabling(inner);
    p.targetPanel = columnTarget(inner);
    p.enabling = {QPoint(margin, p.calendar.bottom() + 1 + gap), p.enablingPanel.size};
    p.target = {QPoint(margin, p.enabling.bottom() + 1 + gap), p.targetPanel.size};
    p.size = {width, p.target.bottom() + 1 + margin};
    return p;
}

// Leaves rowHeight, rowStep, labelWidth and listRight as TimePopupPlaces starts them;
// columnTimePopup sets them itself.
TimePopupPlaces designTimePopup()
{
    TimePopupPlaces p;
    p.window = {361, 177};
    p.firstLabel = {8, 8, 104, 22};
    p.timeLabel = {120, 87, 133, 22};
    p.timeBox = {261, 87, 80, 22};
    p.okButton = {273, 144, 80, 22};
    return p;
}

TimePopupPlaces columnTimePopup(int width)
{
    TimePopupPlaces p;
    p.rowHeight = fieldHeight;
    p.rowStep = fieldHeight + gap;
    p.labelWidth = labelColumnWidth;
    p.listRight = width - margin;
    p.firstLabel = {margin, margin, labelColumnWidth, fieldHeight};
    // Reads rowStep, so that has to be set first. Rows stand at 8 + 44 * n: the time row is at 140
    // and the OK button two rows on at 228, with the row at 184 left free between them.
    const int timeRow = margin + 3 * p.rowStep;
    p.timeLabel = {margin, timeRow, width - 2 * margin - 110 - gap, fieldHeight};
    p.timeBox = {width - margin - 110, timeRow, 110, fieldHeight};
    p.okButton = {width - margin - sideButtonWidth, timeRow + 2 * p.rowStep, sideButtonWidth,
                  buttonHeight};
    p.window = {width, p.okButton.bottom() + 1 + margin};
    return p;
}

// For a week the calendar runs across the top, with the enabling panel and the action list side by
// side under it. For a day the calendar fills the right side, and the action list stands above the
// enabling panel at the left.
DayWeekPlaces designDayWeek()
{
    DayWeekPlaces p;
    p.size = {529, 381};
    p.week = {8, 8, 513, 225};
    p.day = {264, 8, 257, 361};
    p.weekActions = {264, 240, 257, 129};
    p.dayActions = {8, 8, 256, 129};
    p.weekEnabling = p.dayEnabling = {QPoint(8, 240), designEnabling().size};
    p.timePopup = designTimePopup();
    return p;
}

DayWeekPlaces columnDayWeek(int width)
{
    DayWeekPlaces p;
    const int inner = width - 2 * margin;
    // In a column the day and week views use the same rectangles, so changing between the two
    // kinds moves nothing.
    p.week = p.day = {margin, margin, inner, hourCalendarHeight};
    p.actionRowHeight = buttonHeight;
    p.hourHeight = hourRowHeight;
    p.weekActions =
        p.dayActions = {margin, p.week.bottom() + 1 + gap, inner, actionRows * buttonHeight + 4};
    p.weekEnabling = p.dayEnabling = {QPoint(margin, p.weekActions.bottom() + 1 + gap),
                                      columnEnabling(inner).size};
    p.timePopup = columnTimePopup(inner);
    p.popupAround = p.week;
    p.size = {width, p.weekEnabling.bottom() + 1 + margin};
    return p;
}

ActionPopupPlaces designActionPopup()
{
    ActionPopupPlaces p;
    p.window = {60, 96, 428, 240};
    p.nameLabel = {12, 10, 100, 24};
    p.nameEdit = {120, 10, 296, 24};
    for (int n = 0; n < 6; ++n)
        p.colours[size_t(n)] = {8, 44 + 28 * n, 152, 26};
    p.targetPanel = designTarget();
    p.target = {QPoint(168, 44), p.targetPanel.size};
    p.deleteButton = {236, 204, 86, 24};
    p.okButton = {330, 204, 86, 24};
    return p;
}

ActionPopupPlaces columnActionPopup(int width)
{
    ActionPopupPlaces p;
    const int inner = width - 2 * margin;
    p.nameLabel = {margin, margin, labelColumnWidth, fieldHeight};
    p.nameEdit = {margin + labelColumnWidth + gap, margin,
                  width - 2 * margin - labelColumnWidth - gap, fieldHeight};
    const int colourWidth = (inner - gap) / 2;
    const int coloursTop = p.nameEdit.bottom() + 1 + gap;
    // n % 2 picks the column and n / 2 the row. Entry 5 is thus at the lower right, and its bottom
    // edge places the target panel.
    for (int n = 0; n < 6; ++n)
        p.colours[size_t(n)] = {margin + (n % 2) * (colourWidth + gap),
                                coloursTop + (n / 2) * (buttonHeight + 4), colourWidth,
                                buttonHeight};
    p.targetPanel = columnTarget(inner);
    p.target = {QPoint(margin, p.colours[5].bottom() + 1 + gap), p.targetPanel.size};
    const int buttonsTop = p.target.bottom() + 1 + gap;
    p.okButton = {width - margin - sideButtonWidth, buttonsTop, sideButtonWidth, buttonHeight};
    p.deleteButton = p.okButton.translated(-sideButtonWidth - gap, 0);
    p.window = {margin, margin, width, buttonsTop + buttonHeight + margin};
    return p;
}

ScheduleFormPlaces designPlaces()
{
    ScheduleFormPlaces p;
    p.content = schedulesDesignSize;
    p.list = {10, 10, 528, 439};
    p.detail = {10, 10, 529, 441};
    p.nameLabel = {8, 8, 100, 24};
    p.nameEdit = {112, 8, 409, 24};
    p.typeLabel = {8, 38, 100, 22};
    p.kinds = {112, 38, 409, 22};
    // The 60 above the kind panels and their height of 381 make up the 441 of detail, so these
    // values have to change together.
    p.kindPanel = {0, 60};
    // Wide enough for "Verwijderen" and "Abbrechen".
    p.deleteButton = {16, 458, 110, 22};
    p.cancel = {342, 458, 100, 22};
    p.ok = {452, 458, 80, 22};
    p.targetChooser = {0, 24, 312, 450};
    p.enablingChooser = {230, 24, 312, 450};
    p.standard = designStandard();
    p.dayWeek = designDayWeek();
    p.actionPopup = designActionPopup();
    return p;
}

// The pieces are computed for the inner width, because detail stands a margin in from both sides
// of the window. The content may become taller than room, since a schedule keeps the full height
// of its parts.
ScheduleFormPlaces columnPlaces(int width, int room, ScheduleShown shown)
{
    ScheduleFormPlaces p;
    p.oneColumn = true;
    const int inner = width - 2 * margin;
    p.standard = columnStandard(inner);
    p.dayWeek = columnDayWeek(inner);
    p.actionPopup = columnActionPopup(inner);
    p.nameLabel = {margin, margin, labelColumnWidth - 2 * margin, fieldHeight};
    p.nameEdit = {labelColumnWidth, margin, inner - labelColumnWidth - margin, fieldHeight};
    p.typeLabel = {margin, p.nameEdit.bottom() + 1 + gap, inner - 2 * margin, labelHeight};
    p.kinds = {margin, p.typeLabel.bottom() + 1 + 4, inner - 2 * margin, buttonHeight};
    p.kindPanel = {0, p.kinds.bottom() + 1 + gap};
    // Only the kind on show counts towards the height, so the places have to be computed again
    // when shown changes. List takes the standard height too, but its buttons are placed by the
    // list and not by detail.
    const int panelHeight =
        shown == ScheduleShown::DayWeek ? p.dayWeek.size.height() : p.standard.size.height();
    p.detail = {margin, margin, inner, p.kindPanel.y() + panelHeight};
    // The list fills the room above the buttons; a schedule is as tall as its pieces.
    const int listHeight = std::max(3 * buttonHeight, room - 3 * margin - buttonHeight);
    // Three margins, the list and the button row add up to exactly room. When room is too small
    // for that, the list keeps three button heights and the content grows past room.
    p.list = {margin, margin, inner, listHeight};
    const int buttonsTop =
        (shown == ScheduleShown::List ? p.list.bottom() : p.detail.bottom()) + 1 + margin;
    // At width 360 inner is 344 and a third is 109: delete stands at 8, cancel at 126 and OK at
    // 243. OK is set from the right edge, so the pixel lost in rounding widens the gap after
    // delete to 9.
    const int third = (inner - 2 * gap) / 3;
    p.deleteButton = {margin, buttonsTop, third, buttonHeight};
    p.ok = {width - margin - third, buttonsTop, third, buttonHeight};
    p.cancel = p.ok.translated(-third - gap, 0);
    p.content = {width, buttonsTop + buttonHeight + margin};
    p.targetChooser =
        p.enablingChooser = {margin, margin, inner, std::max(6 * buttonHeight, room - 2 * margin)};
    return p;
}

// A larger window: the design grown by a factor, up to touchScale where its buttons are as high
// as one column's, its texts at their normal size in the larger room. Each rectangle is grown
// by its corners, so that pieces that touch in the design touch grown.
constexpr int designButtonHeight = 22;
// The cast keeps the fraction, which an integer division would drop.
constexpr double touchScale = double(columnButtonHeight) / designButtonHeight;

// Enlarges a whole set of places by one factor. The overloads for the structs take their argument
// by value, grow that copy and return it, going down into the nested structs. A rectangle or
// length that isn't named in them keeps its design size while its neighbours grow, so a new field
// in one of these structs has to be added here too.
class Growth
{
public:
    explicit Growth(double factor)
        : m_factor(factor)
    {}

    int operator()(int value) const { return grownBy(m_factor, value); }
    QPoint operator()(QPoint point) const { return {(*this)(point.x()), (*this)(point.y())}; }
    QSize operator()(QSize size) const { return {(*this)(size.width()), (*this)(size.height())}; }
    QRect operator()(const QRect &r) const { return grownBy(m_factor, r); }
    template <size_t N> void grow(std::array<QRect, N> &rects) const
    {
        for (QRect &r : rects)
            r = (*this)(r);
    }
    // Takes pointers because the elements of an initializer_list are const. A rectangle may be
    // listed only once, as a second mention would grow it again.
    void grow(std::initializer_list<QRect *> rects) const
    {
        for (QRect *r : rects)
            *r = (*this)(*r);
    }

    EnablingPlaces operator()(EnablingPlaces p) const
    {
        p.size = (*this)(p.size);
        grow({&p.mode, &p.objectName, &p.changeObject, &p.invert, &p.fromLabel, &p.from, &p.toLabel,
              &p.to});
        return p;
    }

    TargetPlaces operator()(TargetPlaces p) const
    {
        p.size = (*this)(p.size);
        grow({&p.title, &p.changeButton, &p.name, &p.verb, &p.onOff, &p.number, &p.colour,
              &p.slider, &p.sliderNumber, &p.edit, &p.choice, &p.valueButton});
        return p;
    }

    StandardPlaces operator()(StandardPlaces p) const
    {
        p.size = (*this)(p.size);
        grow({&p.calendar, &p.clock, &p.plus12, &p.enabling, &p.target});
        // Derived from the design's button height and not from p, because designStandard doesn't
        // set this field.
        p.calendarButtonHeight = (*this)(designButtonHeight);
        grow(p.sun);
        grow(p.labels);
        grow(p.boxes);
        grow(p.days);
        // The panel's rectangle in the view and the places inside the panel are separate values,
        // so both are grown, by the same factor.
        p.enablingPanel = (*this)(p.enablingPanel);
        p.targetPanel = (*this)(p.targetPanel);
        return p;
    }

    TimePopupPlaces operator()(TimePopupPlaces p) const
    {
        p.window = (*this)(p.window);
        p.rowStep = (*this)(p.rowStep);
        p.rowHeight = (*this)(p.rowHeight);
        p.labelWidth = (*this)(p.labelWidth);
        p.listRight = (*this)(p.listRight);
        grow({&p.firstLabel, &p.timeLabel, &p.timeBox, &p.okButton});
        return p;
    }

    DayWeekPlaces operator()(DayWeekPlaces p) const
    {
        p.size = (*this)(p.size);
        grow({&p.week, &p.day, &p.weekActions, &p.dayActions, &p.weekEnabling, &p.dayEnabling,
              &p.popupAround});
        p.actionRowHeight = (*this)(p.actionRowHeight);
        p.hourHeight = (*this)(p.hourHeight);
        p.timePopup = (*this)(p.timePopup);
        return p;
    }

    ActionPopupPlaces operator()(ActionPopupPlaces p) const
    {
        grow({&p.window, &p.nameLabel, &p.nameEdit, &p.target, &p.deleteButton, &p.okButton});
        grow(p.colours);
        p.targetPanel = (*this)(p.targetPanel);
        return p;
    }

    ScheduleFormPlaces operator()(ScheduleFormPlaces p) const
    {
        p.content = (*this)(p.content);
        grow({&p.list, &p.detail, &p.nameLabel, &p.nameEdit, &p.typeLabel, &p.kinds,
              &p.deleteButton, &p.cancel, &p.ok, &p.targetChooser, &p.enablingChooser});
        p.kindPanel = (*this)(p.kindPanel);
        p.standard = (*this)(p.standard);
        p.dayWeek = (*this)(p.dayWeek);
        p.actionPopup = (*this)(p.actionPopup);
        return p;
    }

private:
    double m_factor;
};

} // namespace

// Moves a place vertically to a margin below the top of the visible part, but keeps it within the
// content. With content 900 high, a place 500 high and a visible part starting at 600, the wanted
// 608 is cut to 400. Outside the one-column form the place comes back unchanged.
QRect ScheduleFormPlaces::inView(const QRect &place, const QRect &shown) const
{
    if (!oneColumn)
        return place;
    // std::clamp requires an upper bound that is not below the lower one, so a place taller than
    // the content needs the max with 0; it then starts at the top.
    const int top =
        std::clamp(shown.top() + margin, 0, std::max(0, content.height() - place.height()));
    return {place.left(), top, place.width(), place.height()};
}

// Width alone decides on the column; a wide but low window keeps the design. Only the column
// depends on shown.
ScheduleFormPlaces scheduleFormPlaces(int width, int room, ScheduleShown shown)
{
    if (width < schedulesDesignSize.width())
        return columnPlaces(width, room, shown);
    const double factor = growingFactor(schedulesDesignSize, {width, room}, touchScale);
    // A factor of 1 or less returns the design as it is, so the design is never shrunk.
    return factor > 1 ? Growth(factor)(designPlaces()) : designPlaces();
}

// Built on the first call and kept until the program ends, so the reference stays valid. The
// constructor of ScheduleEnablingPanel takes its starting geometry from here.
const ScheduleFormPlaces &scheduleDesignPlaces()
{
    static const ScheduleFormPlaces design = designPlaces();
    return design;
}
