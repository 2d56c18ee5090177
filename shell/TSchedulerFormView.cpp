// TSchedulerForm: its controls, their places, texts and colours.
#include "shell/TSchedulerForm.h"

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
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr QSize contentSize(548, 488);
constexpr int actionRowHeight = 25; // the action list's rows at full size
constexpr int detailRole = Qt::UserRole + 1;
constexpr int detailColourRole = Qt::UserRole + 2;
// Pressed buttons (sun, weekdays, kinds) stand out in every scheme.
constexpr QRgb checkedColour = 0xff2f80d0;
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
        return {0, index.data(detailRole).toString().isEmpty() ? 40 : 62};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        painter->save();
        const QRect r = option.rect.adjusted(10, 4, -10, -4);
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, QColor(0xdd, 0xe8, 0xf6));
        painter->setPen(QColor(0xe0, 0xe0, 0xe0));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        QFont title = option.font;
        title.setPixelSize(16);
        painter->setFont(title);
        painter->setPen(Qt::black);
        const QString text = index.data(Qt::DisplayRole).toString();
        painter->drawText(QRect(r.x(), r.y(), r.width(), 30), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(title).elidedText(text, Qt::ElideRight, r.width()));
        const QString detail = index.data(detailRole).toString();
        if (!detail.isEmpty()) {
            QFont small = option.font;
            small.setPixelSize(13);
            painter->setFont(small);
            painter->setPen(QColor::fromRgba(index.data(detailColourRole).toUInt()));
            painter->drawText(QRect(r.x(), r.y() + 28, r.width(), 24),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetrics(small).elidedText(detail, Qt::ElideRight, r.width()));
        }
        painter->restore();
    }
};

} // namespace

void TSchedulerForm::buildControls()
{
    m_scrollBox->preferedWidth = contentSize.width();
    m_scrollBox->preferedHeight = contentSize.height();
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("schedulerContent"));
    m_content->setAttribute(Qt::WA_StyledBackground);
    m_content->resize(contentSize);
    m_scrollBox->setWidget(m_content);
    m_scrollBox->setWidgetResizable(false);
    // A window narrower than the editor shrinks it to its width.
    m_scrollBox->fitToRoom = [this](QSize room) {
        fitDesignWidth(m_scrollBox, contentSize, room);
        applyLook(); // its texts shrink with it
    };

    SchedulersLV = new QListWidget(m_content);
    SchedulersLV->setObjectName(QStringLiteral("SchedulersLV"));
    SchedulersLV->setGeometry(10, 10, 528, 439);
    SchedulersLV->setItemDelegate(new ScheduleRowDelegate(SchedulersLV));
    SchedulersLV->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SchedulersLV->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    loadFailure = new LoadFailurePanel(SchedulersLV);
    loadFailure->setObjectName(QStringLiteral("loadFailure"));
    loadFailure->closeButton->setObjectName(QStringLiteral("OKButton"));
    loadFailure->onClose = [this] {
        if (done)
            done();
    };

    DetailPanel = editorPanel(m_content, {10, 10, 529, 441}, "DetailPanel");
    m_nameLabel = new QLabel(DetailPanel);
    m_nameLabel->setGeometry(8, 8, 100, 24);
    NameEdit = new QLineEdit(DetailPanel);
    NameEdit->setGeometry(112, 8, 409, 24);
    m_typeLabel = new QLabel(DetailPanel);
    m_typeLabel->setGeometry(8, 38, 100, 22);
    auto *kinds = new QButtonGroup(DetailPanel);
    // The three kinds side by side, each as wide as its text.
    auto *kindRow = new QWidget(DetailPanel);
    kindRow->setGeometry(112, 38, 409, 22);
    auto *kindLayout = new QHBoxLayout(kindRow);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    kindLayout->setSpacing(16);
    for (int n = 0; n < 3; ++n) {
        kindButtons[size_t(n)] = new QRadioButton(kindRow);
        kindLayout->addWidget(kindButtons[size_t(n)]);
        kindButtons[size_t(n)]->setFocusPolicy(Qt::NoFocus);
        kinds->addButton(kindButtons[size_t(n)], n);
    }
    kindLayout->addStretch();
    DetailPanelStandard = new ScheduleStandardPanel(m_currentYear, DetailPanel);
    DetailPanelStandard->move(0, 60);
    DetailPanelDayWeek = new ScheduleDayWeekPanel(DetailPanel);
    DetailPanelDayWeek->setObjectName(QStringLiteral("DetailPanelDayWeek"));
    DetailPanelDayWeek->setAttribute(Qt::WA_StyledBackground);
    DetailPanelDayWeek->move(0, 60);
    connect(DetailPanelDayWeek, &ScheduleDayWeekPanel::timesChanged, this,
            [this] { setChanged(true); });
    Panel1 = new ScheduleEnablingPanel(DetailPanelDayWeek);
    ActionsLB = new QListWidget(DetailPanelDayWeek);
    ActionsLB->setObjectName(QStringLiteral("ActionsLB"));
    ActionsLB->resize(257, 129);
    ActionsLB->setSelectionMode(QAbstractItemView::NoSelection);
    ActionsLB->setFocusPolicy(Qt::NoFocus);
    DetailPanelDayWeek->hostControls(Panel1, ActionsLB);
    DetailPanelDayWeek->hide();

    // Wide enough for "Verwijderen" and "Abbrechen" where a narrow window shrinks them.
    DeleteButton = editorButton(m_content, {16, 458, 110, 22});
    CancelButton = editorButton(m_content, {342, 458, 100, 22});
    OKButton = editorButton(m_content, {452, 458, 80, 22});
    OKButton->setObjectName(QStringLiteral("OKButton"));

    buildActionPopup();
    SelectItemPanel = editorPanel(m_content, {0, 24, 312, 450}, "SelectItemPanel");
    SelectItemPanelEN = editorPanel(m_content, {230, 24, 312, 450}, "SelectItemPanelEN");
    for (QWidget *chooser : {SelectItemPanel, SelectItemPanelEN}) {
        auto *layout = new QVBoxLayout(chooser);
        layout->setContentsMargins(6, 6, 6, 6);
        chooser->hide();
    }
}

void TSchedulerForm::buildActionPopup()
{
    ActionEditPopupPanel =
        editorPanel(m_content, QRect(QPoint(), contentSize), "ActionEditPopupPanel");
    QWidget *window = editorPanel(ActionEditPopupPanel, {60, 96, 428, 240}, "Panel6");
    auto *nameLabel = new QLabel(window);
    nameLabel->setObjectName(QStringLiteral("actionNameLabel"));
    nameLabel->setGeometry(12, 10, 100, 24);
    ActionNameEdit = new QLineEdit(window);
    ActionNameEdit->setGeometry(120, 10, 296, 24);
    for (int n = 0; n < 6; ++n) {
        // As wide as the room left of the target panel: "Фиолетовый" beside its swatch.
        QPushButton *b = editorButton(window, {8, 44 + 28 * n, 152, 26});
        b->setObjectName(QStringLiteral("colourButton"));
        b->setCheckable(true);
        b->setIcon(QIcon(QPixmap::fromImage(BuiltinImages::namedPicture(
            QStringLiteral("color%1S").arg(QLatin1String(colourNames[n])), {20, 20}))));
        b->setIconSize({20, 20});
        colourButtons[size_t(n)] = b;
    }
    Panel5 = new ScheduleTargetPanel(window);
    Panel5->move(168, 44);
    ActionEditDeleteButton = editorButton(window, {236, 204, 86, 24});
    OKActionButton = editorButton(window, {330, 204, 86, 24});
    OKActionButton->setObjectName(QStringLiteral("OKButton"));
    ActionEditPopupPanel->hide();
}

void TSchedulerForm::connectControls()
{
    connect(SchedulersLV, &QListWidget::currentRowChanged, this, [this] { SchedulersLVChange(); });
    connect(NameEdit, &QLineEdit::textEdited, this, [this] { NameEditChange(); });
    for (int n = 0; n < 3; ++n) {
        connect(kindButtons[size_t(n)], &QRadioButton::clicked, this, [this, n] { setKind(n); });
    }
    connect(OKButton, &QPushButton::clicked, this, &TSchedulerForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TSchedulerForm::CancelButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TSchedulerForm::DeleteButtonClick);

    ScheduleStandardPanel &p = *DetailPanelStandard;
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

    for (ScheduleEnablingPanel *enabling : {p.Panel3, Panel1}) {
        enabling->onMode = [this](int index) { EnabledCBChange(index); };
        enabling->onChangeObject = [this] { ChangeObjectButtonClick(); };
        enabling->onInvert = [this](bool on) { InvertCBChange(on); };
        enabling->onPeriod = [this, enabling] { PeriodChange(enabling); };
    }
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
        const QString name = QLatin1String(colourNames[n]);
        connect(colourButtons[size_t(n)], &QPushButton::clicked, this,
                [this, name] { ColorClick(name); });
    }
    connect(OKActionButton, &QPushButton::clicked, this, &TSchedulerForm::OKActionButtonClick);
    connect(ActionEditDeleteButton, &QPushButton::clicked, this,
            &TSchedulerForm::ActionEditDeleteButtonClick);
}

void TSchedulerForm::translateTexts()
{
    setWindowTitle(Translate(QStringLiteral("Scheduler")));
    m_nameLabel->setText(Translate(QStringLiteral("Name")));
    m_typeLabel->setText(Translate(QStringLiteral("Type")));
    // Beside "Type" one word says the kind: the three fit the row in every language.
    const char *kinds[3] = {"Standard", "Daily", "Weekly"};
    for (int n = 0; n < 3; ++n)
        kindButtons[size_t(n)]->setText(Translate(QLatin1String(kinds[n])));
    OKButton->setText(Translate(QStringLiteral("OK")));
    CancelButton->setText(Translate(QStringLiteral("Cancel")));
    DeleteButton->setText(Translate(QStringLiteral("Delete")));
    OKActionButton->setText(Translate(QStringLiteral("OK")));
    ActionEditPopupPanel->findChild<QLabel *>(QStringLiteral("actionNameLabel"))
        ->setText(Translate(QStringLiteral("Name")));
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

void TSchedulerForm::applyLook()
{
    const EditorColours c = editorColours();
    // The pieces lie at fixed places: where a narrow window shrinks them, their texts shrink
    // as much, or a word like "Supprimer" is cut. (A style sheet's font wins over a set one.)
    // The choosers' rows are cells that lay out their own captions: they keep theirs.
    const qreal shrunk = qreal(m_content->width()) / contentSize.width();
    QStringList shrinking{QStringLiteral("#schedulerContent > QPushButton"),
                          QStringLiteral("#SchedulersLV")};
    for (const char *panel : {"#DetailPanel", "#ActionEditPopupPanel"}) {
        for (const char *control : {"QLabel", "QAbstractButton", "QLineEdit", "QComboBox",
                                    "QAbstractSpinBox", "QAbstractItemView"})
            shrinking << QLatin1String(panel) + QLatin1Char(' ') + QLatin1String(control);
    }
    const QString textSize =
        shrunk < 1 ? shrinking.join(QStringLiteral(", ")) +
                         QStringLiteral(" { font-size: %1pt; }")
                             .arg(QApplication::font().pointSizeF() * shrunk, 0, 'f', 2)
                   : QString();
    // The buttons' side padding too, or a word like "Verwijderen" is cut at both ends.
    const int buttonPadding = qMax(2, qRound(6 * std::min<qreal>(shrunk, 1)));
    // The action list's rows shrink with it, or its last row ("Add action") is cut.
    const int actionRow = qRound(actionRowHeight * std::min<qreal>(shrunk, 1));
    ActionsLB->setIconSize({actionRow, actionRow});
    m_content->setStyleSheet(
        textSize +
        QStringLiteral(
            "#schedulerContent { background: %1; }"
            "#DetailPanel, #Panel6, #SelectItemPanel, #SelectItemPanelEN, #loadFailure {"
            " background: %2; border-radius: 6px; }"
            "#SelectItemPanel, #SelectItemPanelEN { border: 1px solid %8; }"
            "#enablingPanel, #targetPanel, #calendarPlace { background: %1; border-radius: 6px; }"
            "#ActionEditPopupPanel { background: rgba(0, 0, 0, 120); }"
            "#SchedulersLV { background: white; color: black; border: none;"
            " border-radius: 6px; }"
            "#ActionsLB { background: white; color: black; border: none; border-radius: 6px; }"
            "QLabel, QRadioButton, QCheckBox { color: %3; background: transparent; }"
            "QRadioButton::indicator { width: 12px; height: 12px; border: 1px solid %3;"
            " border-radius: 7px; background: %2; }"
            "QRadioButton::indicator:checked { background: %6; }"
            "QPushButton { background: %4; color: %5; border: %9; border-radius: 4px;"
            " padding: 2px %10px; }"
            "QPushButton:disabled { color: %7; }"
            "QPushButton:checked { background: %6; color: white; }"
            "#dayButton, #hourButton { padding: 0; border: none; }"
            "#colourButton { text-align: left; background: transparent; color: %3; border: none; }"
            "#colourButton:checked { background: %6; color: white; }"
            "#OKButton { background: %6; color: white; }"
            "QLineEdit, QSpinBox, QDoubleSpinBox, QComboBox, QDateEdit { background: white;"
            " color: black; border: 1px solid %8; border-radius: 3px; padding: 1px 3px; }"
            "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
            "QScrollBar::handle:vertical { background: %8; border-radius: 4px;"
            " min-height: 30px; }"
            "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
            "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
            .arg(cssColour(c.back), cssColour(c.card), cssColour(c.text), cssColour(c.buttonBack),
                 cssColour(c.buttonText), cssColour(checkedColour), cssColour(c.disabledText()),
                 cssColour(c.faint()), editorButtonBorder(c), QString::number(buttonPadding)) +
        QStringLiteral("#ActionsLB::item { height: %1px; }").arg(actionRow) +
        fieldArrowRules(Qt::black));
    for (TorvixSceneController *chooser : {scdi.data(), scde.data()}) {
        if (chooser)
            lookChooser(*chooser);
    }
    QPalette clock = DetailPanelStandard->Clock->palette();
    clock.setColor(QPalette::WindowText, QColor::fromRgba(c.text));
    clock.setColor(QPalette::Base, QColor::fromRgba(c.card));
    DetailPanelStandard->Clock->setPalette(clock);
    const QColor iconColour = QColor::fromRgba(c.buttonText);
    for (QPushButton *sun : DetailPanelStandard->sunButtons) {
        QImage icon = sun->icon().pixmap(36, 36).toImage();
        QPainter tint(&icon);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(icon.rect(), iconColour);
        tint.end();
        sun->setIcon(QIcon(QPixmap::fromImage(icon)));
    }
}
