// TSchedulerForm: its controls, their places, texts and colours.
#include "shell/TSchedulerForm.h"

#include "core/Contrast.h"
#include "core/Localisation.h"
#include "shell/DialogLook.h"
#include "shell/EditorLook.h"
#include "shell/KeepOpenScrollBox.h"
#include "shell/LoadFailurePanel.h"
#include "shell/ScheduleDayWeekPanel.h"
#include "shell/ScheduleEnablingPanel.h"
#include "shell/ScheduleStandardPanel.h"
#include "shell/ScheduleTargetPanel.h"
#include "shell/TorvixSceneController.h"
#include "widgets/BuiltinImages.h"
#include "widgets/DesignScale.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Item data roles read by the row delegate: the second line's text here, its colour in the next
// one. The colour is read back with toUInt(), so it has to be stored as a plain QRgb number.
constexpr int detailRole = Qt::UserRole + 1;
constexpr int detailColourRole = Qt::UserRole + 2;
// Pressed buttons (sun, weekdays, kinds) stand out in every scheme.
constexpr QRgb checkedColour = 0xff2f80d0;
// Both arrays and colourButtons share one index. The names here are keys that go into picture
// names and to ColorClick(), so they stay untranslated; colourTexts holds what the user reads. A
// change of order has to be made in both.
const char *const colourNames[6] = {"red", "blue", "yellow", "green", "orange", "purple"};
const char *const colourTexts[6] = {"Red", "Blue", "Yellow", "Green", "Orange", "Purple"};

// A schedule row: what it is and when it runs in a large line, what it does below it in the
// row's colour.
class ScheduleRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // Heights follow from paint(): 4 px margin, detail line starting 28 px lower and 24 px
        // high, so it ends at 56 of 62. Without a detail 40 px hold the 30 px title line. Width 0
        // is enough because the list stretches its rows to the viewport.
        return {0, index.data(detailRole).toString().isEmpty() ? 40 : 62};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The view uses one painter for all its rows, so the fonts and pens set below must not
        // leak into the next row.
        painter->save();
        // The list's colours: its text on its ground, a selected row in the selection's.
        const EditorColours c = editorColours();
        const bool selected = option.state & QStyle::State_Selected;
        // For an unselected row this colour is not painted, as the list's own background shows
        // through; it still serves below as the ground against which the detail colour is made
        // readable.
        const QRgb ground = selected ? c.selected : c.list;
        const QRgb ink = selected ? c.selectedText : c.listText;
        const QRect r = option.rect.adjusted(10, 4, -10, -4);
        if (selected)
            painter->fillRect(option.rect, QColor::fromRgba(ground));
        // The divider is the text colour with its alpha replaced by 0x30, 48 of 255 or about a
        // fifth opaque, so it stays faint on light and dark lists alike.
        painter->setPen(QColor::fromRgba((c.listText & 0x00ffffff) | 0x30000000));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        QFont title = option.font;
        title.setPixelSize(16);
        painter->setFont(title);
        painter->setPen(QColor::fromRgba(ink));
        const QString text = index.data(Qt::DisplayRole).toString();
        painter->drawText(QRect(r.x(), r.y(), r.width(), 30), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(title).elidedText(text, Qt::ElideRight, r.width()));
        const QString detail = index.data(detailRole).toString();
        if (!detail.isEmpty()) {
            QFont small = option.font;
            small.setPixelSize(13);
            painter->setFont(small);
            // The stored colour is adjusted to the ground at paint time, since the same row lies
            // on a different ground once it is selected.
            painter->setPen(
                QColor::fromRgba(ReadableTextColor(index.data(detailColourRole).toUInt(), ground)));
            painter->drawText(QRect(r.x(), r.y() + 28, r.width(), 24),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetrics(small).elidedText(detail, Qt::ElideRight, r.width()));
        }
        painter->restore();
    }
};

} // namespace

// Creates the widgets without texts, signals or colours; translateTexts(), connectControls() and
// applyLook() supply those and need the pointers set here. m_scrollBox and m_currentYear must be
// set beforehand. Creation order matters: siblings made later lie on top, so the action popup
// covers the form and the two choosers cover the popup.
void TSchedulerForm::buildControls()
{
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("schedulerContent"));
    m_content->setAttribute(Qt::WA_StyledBackground);
    m_scrollBox->setWidget(m_content);
    // The content keeps the fixed size that applyPlaces() gives it. A resizable widget would be
    // fitted to the viewport by the scroll area instead.
    m_scrollBox->setWidgetResizable(false);
    // The room is remembered so that relayout() can be run again when the shown schedule changes,
    // without waiting for a new size.
    m_scrollBox->fitToRoom = [this](QSize room) {
        m_room = room;
        relayout();
    };

    SchedulersLV = new QListWidget(m_content);
    SchedulersLV->setObjectName(QStringLiteral("SchedulersLV"));
    // setItemDelegate() does not take ownership; the list as parent is what deletes the delegate.
    SchedulersLV->setItemDelegate(new ScheduleRowDelegate(SchedulersLV));
    SchedulersLV->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SchedulersLV->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    loadFailure = new LoadFailurePanel(SchedulersLV);
    loadFailure->setObjectName(QStringLiteral("loadFailure"));
    // The object name picks the "#OKButton" rule in applyLook(), which gives the highlighted look.
    // Three buttons of this form carry it, so a lookup by this name is ambiguous.
    loadFailure->closeButton->setObjectName(QStringLiteral("OKButton"));
    // The callback is tested at the moment of the click, so it may be set or replaced after the
    // controls are built.
    loadFailure->onClose = [this] {
        if (done)
            done();
    };

    DetailPanel = editorPanel(m_content, {}, "DetailPanel");
    m_nameLabel = new QLabel(DetailPanel);
    NameEdit = new QLineEdit(DetailPanel);
    m_typeLabel = new QLabel(DetailPanel);
    auto *kinds = new QButtonGroup(DetailPanel);
    // The three kinds side by side, each as wide as its text.
    m_kindRow = new QWidget(DetailPanel);
    auto *kindLayout = new QHBoxLayout(m_kindRow);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    kindLayout->setSpacing(16);
    for (int n = 0; n < 3; ++n) {
        kindButtons[size_t(n)] = new QRadioButton(m_kindRow);
        kindLayout->addWidget(kindButtons[size_t(n)]);
        kindButtons[size_t(n)]->setFocusPolicy(Qt::NoFocus);
        // The id equals the index in kindButtons, the number passed to setKind() and the position
        // in translateTexts(): 0 Standard, 1 Daily, 2 Weekly.
        kinds->addButton(kindButtons[size_t(n)], n);
    }
    kindLayout->addStretch();
    DetailPanelStandard = new ScheduleStandardPanel(m_currentYear, DetailPanel);
    DetailPanelDayWeek = new ScheduleDayWeekPanel(DetailPanel);
    DetailPanelDayWeek->setObjectName(QStringLiteral("DetailPanelDayWeek"));
    DetailPanelDayWeek->setAttribute(Qt::WA_StyledBackground);
    connect(DetailPanelDayWeek, &ScheduleDayWeekPanel::timesChanged, this,
            [this] { setChanged(true); });
    // The enabling panel and the action list are created as children of the day/week panel and
    // then handed to it, but the form keeps its own pointers to place and connect them.
    Panel1 = new ScheduleEnablingPanel(DetailPanelDayWeek);
    ActionsLB = new QListWidget(DetailPanelDayWeek);
    ActionsLB->setObjectName(QStringLiteral("ActionsLB"));
    // Rows act like buttons: itemClicked still arrives without a selection, and connectControls()
    // relies on that to open the tapped action.
    ActionsLB->setSelectionMode(QAbstractItemView::NoSelection);
    ActionsLB->setFocusPolicy(Qt::NoFocus);
    ActionsLB->setIconSize({24, 24});
    DetailPanelDayWeek->hostControls(Panel1, ActionsLB);
    // Both kind panels are moved to the same place by applyPlaces(), so one has to be hidden while
    // the other shows.
    DetailPanelDayWeek->hide();

    DeleteButton = editorButton(m_content, {});
    CancelButton = editorButton(m_content, {});
    OKButton = editorButton(m_content, {});
    OKButton->setObjectName(QStringLiteral("OKButton"));

    // Has to come before applyPlaces() below, which sets the geometry of the popup's controls and
    // would otherwise use pointers not yet set.
    buildActionPopup();
    SelectItemPanel = editorPanel(m_content, {}, "SelectItemPanel");
    SelectItemPanelEN = editorPanel(m_content, {}, "SelectItemPanelEN");
    for (QWidget *chooser : {SelectItemPanel, SelectItemPanelEN}) {
        // The layout is still empty and takes in whatever chooser is put into the panel later. Its
        // 6 px margin keeps the panel's border and rounded corners uncovered.
        auto *layout = new QVBoxLayout(chooser);
        layout->setContentsMargins(6, 6, 6, 6);
        chooser->hide();
    }
    // The room is not known yet, so the design places give the controls a valid geometry until
    // fitToRoom reports a size.
    applyPlaces(scheduleDesignPlaces());
}

// Builds two nested panels: an outer one that covers the whole content and dims it, and the window
// with the controls inside. Hiding or showing the outer panel is enough for all of them.
void TSchedulerForm::buildActionPopup()
{
    ActionEditPopupPanel = editorPanel(m_content, {}, "ActionEditPopupPanel");
    m_actionWindow = editorPanel(ActionEditPopupPanel, {}, "Panel6");
    m_actionNameLabel = new QLabel(m_actionWindow);
    ActionNameEdit = new QLineEdit(m_actionWindow);
    for (int n = 0; n < 6; ++n) {
        QPushButton *b = editorButton(m_actionWindow, {});
        b->setObjectName(QStringLiteral("colourButton"));
        // No button group is set up here, so Qt does not uncheck the other colours when one is
        // clicked; code that changes the colour has to set the checked states itself.
        b->setCheckable(true);
        // The picture name is built from the key: "red" gives "colorredS".
        b->setIcon(QIcon(QPixmap::fromImage(BuiltinImages::namedPicture(
            QStringLiteral("color%1S").arg(QLatin1String(colourNames[n])), {20, 20}))));
        b->setIconSize({20, 20});
        colourButtons[size_t(n)] = b;
    }
    Panel5 = new ScheduleTargetPanel(m_actionWindow);
    ActionEditDeleteButton = editorButton(m_actionWindow, {});
    OKActionButton = editorButton(m_actionWindow, {});
    OKActionButton->setObjectName(QStringLiteral("OKButton"));
    ActionEditPopupPanel->hide();
}

// The visible part of the form in content coordinates. Scrolled down by 200 in a 600 x 400
// viewport it is (0, 200, 600, 400). The left edge is fixed at 0, so horizontal scrolling is not
// taken into account.
QRect TSchedulerForm::shownPart() const
{
    return {0, m_scrollBox->verticalScrollBar()->value(), m_scrollBox->viewport()->width(),
            m_scrollBox->viewport()->height()};
}

// Chooses the places for the current room and selection, in two passes when the content is too
// tall. With a room of 800 x 600, content 900 high and a bar 12 wide, the places are worked out
// again for a width of 788, so that the bar does not cover the right edge.
void TSchedulerForm::relayout()
{
    // No selected schedule means the list is shown. Type 0 has its own panel; the other types
    // share the day/week panel.
    const ScheduleShown shown = !selectSli              ? ScheduleShown::List
                                : selectSli->stype == 0 ? ScheduleShown::Standard
                                                        : ScheduleShown::DayWeek;
    // isEmpty() also holds for a default QSize, whose sides are -1, so a call before the first
    // fitToRoom ends here.
    if (m_room.isEmpty()) {
        applyPlaces(scheduleDesignPlaces());
        return;
    }
    ScheduleFormPlaces places = scheduleFormPlaces(m_room.width(), m_room.height(), shown);
    int bar = 0;
    if (places.content.height() > m_room.height()) {
        // It scrolls vertically: the scroll bar takes its width.
        bar = verticalBarWidth(m_scrollBox);
        places = scheduleFormPlaces(m_room.width() - bar, m_room.height(), shown);
    }
    applyPlaces(places);
    // Must follow applyPlaces(), which sets the preferred width to the content's alone; here the
    // bar's width is added, 788 + 12 = 800 in the example above.
    m_scrollBox->preferedWidth = float(places.content.width() + bar);
    // One column is as tall as what it shows: a schedule opened in the list's room scrolls.
    m_scrollBox->setVerticalScrollBarPolicy(bar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// Puts one set of places onto the controls and keeps it in m_places, so that placeWindows() can
// run later without working the places out again. buildControls() must have created the controls,
// except that its own last step may call this.
void TSchedulerForm::applyPlaces(const ScheduleFormPlaces &places)
{
    m_places = places;
    m_content->setFixedSize(places.content);
    m_scrollBox->preferedWidth = float(places.content.width());
    m_scrollBox->preferedHeight = float(places.content.height());
    SchedulersLV->setGeometry(places.list);
    DetailPanel->setGeometry(places.detail);
    m_nameLabel->setGeometry(places.nameLabel);
    NameEdit->setGeometry(places.nameEdit);
    m_typeLabel->setGeometry(places.typeLabel);
    m_kindRow->setGeometry(places.kinds);
    for (QRadioButton *kind : kindButtons)
        kind->setMinimumHeight(places.kinds.height()); // the whole row's height takes a tap
    DetailPanelStandard->move(places.kindPanel);
    DetailPanelStandard->applyPlaces(places.standard);
    DetailPanelDayWeek->move(places.kindPanel);
    // Panel1 lives in the day/week panel but takes its inner arrangement from the standard places,
    // so both enabling panels are laid out alike.
    Panel1->applyPlaces(places.standard.enablingPanel);
    DetailPanelDayWeek->applyPlaces(places.dayWeek);
    DeleteButton->setGeometry(places.deleteButton);
    CancelButton->setGeometry(places.cancel);
    OKButton->setGeometry(places.ok);
    // Reaches just the rows present now. Rows added afterwards need the height from
    // m_places.dayWeek or another call.
    for (int row = 0; row < ActionsLB->count(); ++row)
        ActionsLB->item(row)->setSizeHint({0, places.dayWeek.actionRowHeight});
    const ActionPopupPlaces &popup = places.actionPopup;
    // The popup starts at the content's origin and spans it fully, including what is scrolled out
    // of sight. Coordinates inside it therefore equal content coordinates, which lets
    // placeWindows() treat the action window like the two choosers.
    ActionEditPopupPanel->setGeometry(QRect(QPoint(0, 0), places.content));
    m_actionNameLabel->setGeometry(popup.nameLabel);
    ActionNameEdit->setGeometry(popup.nameEdit);
    for (size_t n = 0; n < 6; ++n)
        colourButtons[n]->setGeometry(popup.colours[n]);
    Panel5->applyPlaces(popup.targetPanel);
    Panel5->move(popup.target.topLeft());
    ActionEditDeleteButton->setGeometry(popup.deleteButton);
    OKActionButton->setGeometry(popup.okButton);
    placeWindows();
}

// Positions the three floating panels relative to the visible part, not the whole content, which
// may be taller than the viewport. It depends on the scroll position, so it has to run again if
// that changes while one is open. m_places must have been set by applyPlaces().
void TSchedulerForm::placeWindows()
{
    const QRect shown = shownPart();
    m_actionWindow->setGeometry(m_places.inView(m_places.actionPopup.window, shown));
    SelectItemPanel->setGeometry(m_places.inView(m_places.targetChooser, shown));
    SelectItemPanelEN->setGeometry(m_places.inView(m_places.enablingChooser, shown));
}

// To be run once, after buildControls(): a second run would add the connections again and call the
// handlers twice per signal.
void TSchedulerForm::connectControls()
{
    // Sent when code changes the current row too, not just on a tap, so filling or clearing the
    // list can reach the handler.
    connect(SchedulersLV, &QListWidget::currentRowChanged, this, [this] { SchedulersLVChange(); });
    // textEdited reports typing alone; a setText() when a schedule is loaded does not count as a
    // change by the user.
    connect(NameEdit, &QLineEdit::textEdited, this, [this] { NameEditChange(); });
    for (int n = 0; n < 3; ++n) {
        // clicked, unlike toggled, is not sent by setChecked(), so showing a schedule's kind does
        // not run setKind().
        connect(kindButtons[size_t(n)], &QRadioButton::clicked, this, [this, n] { setKind(n); });
    }
    connect(OKButton, &QPushButton::clicked, this, &TSchedulerForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TSchedulerForm::CancelButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TSchedulerForm::DeleteButtonClick);

    ScheduleStandardPanel &p = *DetailPanelStandard;
    // valueChanged is also sent when code sets a new value, as is the calendar's selectionChanged
    // below. Since date fields, time fields, difference and calendar can show the same moment,
    // code that updates one from another must block signals or guard against re-entry.
    for (QSpinBox *date : {p.YearSB, p.MonthSB, p.DaySB})
        connect(date, &QSpinBox::valueChanged, this, [this] { DaySBChange(); });
    for (QSpinBox *time : {p.HourSB, p.MinuteSB})
        connect(time, &QSpinBox::valueChanged, this, [this] { HourSBChange(); });
    connect(p.DiffSB, &QSpinBox::valueChanged, this, [this] { DiffSBChange(); });
    connect(p.SchedC, &QCalendarWidget::selectionChanged, this, [this] { SchedCChange(); });
    p.Clock->onTap = [this](double x, double y) { ClockTap(x, y); };
    connect(p.Button1, &QPushButton::clicked, this, &TSchedulerForm::Button1Click);
    for (int n = 0; n < 3; ++n)
        connect(p.sunButtons[size_t(n)], &QPushButton::clicked, this,
                [this, n] { SunButtonClick(n); });
    for (int bit = 0; bit < 7; ++bit)
        connect(p.dayButtons[size_t(bit)], &QPushButton::clicked, this,
                [this, bit] { WeekdayClick(bit); });

    // The standard and the day/week enabling panel share their handlers. Just the period handler
    // is told which panel called, and the pointer is captured by value because the loop variable
    // is gone by then.
    for (ScheduleEnablingPanel *enabling : {p.Panel3, Panel1}) {
        enabling->onMode = [this](int index) { EnabledCBChange(index); };
        enabling->onChangeObject = [this] { ChangeObjectButtonClick(); };
        enabling->onInvert = [this](bool on) { InvertCBChange(on); };
        enabling->onPeriod = [this, enabling] { PeriodChange(enabling); };
    }
    // The standard panel's target and the one in the action popup report to the same handlers
    // without saying which of them called; the handlers have to find the edited action from the
    // form's state.
    for (ScheduleTargetPanel *target : {p.Panel2, Panel5}) {
        target->onChangeTarget = [this] { ChangeActionButtonClick(); };
        target->onChoice = [this](int index) { ActionChoiceChange(index); };
        target->onText = [this](const QString &text) { ActionTextChange(text); };
        target->onNumber = [this](double value) { ActionNumberChange(value); };
        target->onSlider = [this](double value) { ActionSliderChange(value); };
        target->onSwitch = [this](bool on) { ActionSwitchChange(on); };
        target->onColour = [this] { ActionColourClick(); };
        target->onValueButton = [this] { ChangeValueButtonClick(); };
    }
    connect(ActionsLB, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ActionsLBItemClick(ActionsLB->row(item)); });
    for (int n = 0; n < 6; ++n) {
        // Captured by copy, so the handler gets the key, such as "red", and not the translated
        // caption.
        const QString name = QLatin1String(colourNames[n]);
        connect(colourButtons[size_t(n)], &QPushButton::clicked, this,
                [this, name] { ColorClick(name); });
    }
    connect(OKActionButton, &QPushButton::clicked, this, &TSchedulerForm::OKActionButtonClick);
    connect(ActionEditDeleteButton, &QPushButton::clicked, this,
            &TSchedulerForm::ActionEditDeleteButtonClick);
}

// Sets texts and nothing else, so it can be run again after a change of language without touching
// entered values or connections.
void TSchedulerForm::translateTexts()
{
    setWindowTitle(Translate(QStringLiteral("Scheduler")));
    m_nameLabel->setText(Translate(QStringLiteral("Name")));
    m_typeLabel->setText(Translate(QStringLiteral("Type")));
    // Beside "Type" one word says the kind: the three fit the row in every language.
    const char *kinds[3] = {"Standard", "Daily", "Weekly"};
    // The words are in the order of the button ids given in buildControls().
    for (int n = 0; n < 3; ++n)
        kindButtons[size_t(n)]->setText(Translate(QLatin1String(kinds[n])));
    OKButton->setText(Translate(QStringLiteral("OK")));
    CancelButton->setText(Translate(QStringLiteral("Cancel")));
    DeleteButton->setText(Translate(QStringLiteral("Delete")));
    OKActionButton->setText(Translate(QStringLiteral("OK")));
    m_actionNameLabel->setText(Translate(QStringLiteral("Name")));
    for (int n = 0; n < 6; ++n)
        colourButtons[size_t(n)]->setText(Translate(QLatin1String(colourTexts[n])));
    DetailPanelStandard->retranslate();
    Panel1->retranslate();
    Panel5->retranslate();
}

void TSchedulerForm::lookChooser(TorvixSceneController &chooser)
{
    // The rows lie on the chooser panel's ground: the card colour.
    const EditorColours c = editorColours();
    chooser.fgColor = c.text;
    chooser.bgColor = c.card;
}

// Reads the colours afresh and can be run again when the scheme changes; the controls must exist.
// The style sheet covers the ordinary widgets, while choosers, clock and sun icons are coloured
// separately below.
void TSchedulerForm::applyLook()
{
    const EditorColours c = editorColours();
    applyDialogLook(m_scrollBox);
    // The arguments fill %1 to %13 in order, all in one pass, so a new colour is best added at the
    // end. Rules with an object name outrank those by class: "#colourButton" sets a background and
    // so needs its own ":checked" rule, whereas "#dayButton" sets none and still gets its pressed
    // colour from "QPushButton:checked".
    m_content->setStyleSheet(
        QStringLiteral(
            "#schedulerContent { background: %1; }"
            "#DetailPanel, #Panel6, #SelectItemPanel, #SelectItemPanelEN, #loadFailure {"
            " background: %2; border-radius: 6px; }"
            "#SelectItemPanel, #SelectItemPanelEN { border: 1px solid %8; }"
            "#enablingPanel, #targetPanel, #calendarPlace { background: %1; border-radius: 6px; }"
            "#ActionEditPopupPanel { background: rgba(0, 0, 0, 120); }"
            "#SchedulersLV, #ActionsLB { background: %10; color: %11; border: none;"
            " border-radius: 6px; }"
            "QLabel, QRadioButton, QCheckBox { color: %3; background: transparent; }"
            "QRadioButton::indicator { width: 12px; height: 12px; border: 1px solid %3;"
            " border-radius: 7px; background: %2; }"
            "QRadioButton::indicator:checked { background: %6; }"
            "QPushButton { background: %4; color: %5; border: %9; border-radius: 4px;"
            " padding: 2px 6px; }"
            "QPushButton:disabled { color: %7; }"
            "QPushButton:checked { background: %6; color: white; }"
            "#dayButton, #hourButton { padding: 0; border: none; }"
            "#colourButton { text-align: left; background: transparent; color: %3; border: none; }"
            "#colourButton:checked { background: %6; color: white; }"
            "#OKButton { background: %6; color: white; }"
            "QLineEdit, QSpinBox, QDoubleSpinBox, QComboBox, QDateEdit { background: %12;"
            " color: %13; border: 1px solid %8; border-radius: 3px; padding: 1px 3px; }")
            .arg(cssColour(c.back), cssColour(c.card), cssColour(c.text), cssColour(c.buttonBack),
                 cssColour(c.buttonText), cssColour(checkedColour), cssColour(c.disabledText()),
                 cssColour(c.faint()), editorButtonBorder(c), cssColour(c.list),
                 cssColour(c.listText), cssColour(c.field), cssColour(c.fieldText)) +
        scrollBarRules(QColor::fromRgba(c.faint())) +
        fieldArrowRules(QColor::fromRgba(c.fieldText)));
    for (TorvixSceneController *chooser : {scdi.data(), scde.data()}) {
        // Either pointer may be null while its chooser does not exist.
        if (chooser)
            lookChooser(*chooser);
    }
    // Works on a copy of the clock's palette, so the roles not named here keep their colours.
    QPalette clock = DetailPanelStandard->Clock->palette();
    clock.setColor(QPalette::WindowText, QColor::fromRgba(c.text));
    clock.setColor(QPalette::Base, QColor::fromRgba(c.card));
    DetailPanelStandard->Clock->setPalette(clock);
    const QColor iconColour = QColor::fromRgba(c.buttonText);
    for (QPushButton *sun : DetailPanelStandard->sunButtons) {
        QImage icon = sun->icon().pixmap(36, 36).toImage();
        QPainter tint(&icon);
        // SourceIn keeps the icon's transparency and replaces its colour. Only the shape matters,
        // so tinting an already tinted icon again on the next call works. An icon without
        // transparent parts would turn into a plain filled square.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(icon.rect(), iconColour);
        // Painting has to be finished before the image is turned into a pixmap.
        tint.end();
        sun->setIcon(QIcon(QPixmap::fromImage(icon)));
    }
}
