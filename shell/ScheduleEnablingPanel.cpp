#include "shell/ScheduleEnablingPanel.h"

#include "core/Localisation.h"
#include "core/SceneListItem.h"
#include "core/SchedulerListItem.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const QDate noDate(2000, 1, 1); // shows as "*-*-*"

// A date of the period. A date typed in counts once it is complete (Return or leaving the
// field), so showing the schedule again never cuts into the typing; the calendar opens at
// the field's date, or at today's month while the field holds no date.
class PeriodDateEdit : public QDateEdit
{
public:
    explicit PeriodDateEdit(QWidget *parent)
        : QDateEdit(parent)
    {
        setDisplayFormat(QStringLiteral("d-M-yyyy"));
        setMinimumDate(noDate);
        setSpecialValueText(QStringLiteral("*-*-*"));
        setCalendarPopup(true);
        setKeyboardTracking(false);
    }

protected:
    // Digits typed over the "*-*-*" of no date fill in today's date from its day on, so
    // they make a date instead of being refused.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (date() <= noDate && !event->text().isEmpty() && event->text().front().isDigit()) {
            const QSignalBlocker quiet(this);
            setDate(QDate::currentDate());
            setSelectedSection(QDateTimeEdit::DaySection);
        }
        QDateEdit::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        QDateEdit::mousePressEvent(event);
        if (date() <= noDate && calendarWidget()) {
            const QDate today = QDate::currentDate();
            calendarWidget()->setCurrentPage(today.year(), today.month());
        }
    }
};

} // namespace

ScheduleEnablingPanel::ScheduleEnablingPanel(QWidget *parent)
    : QWidget(parent)
    , mode(new QComboBox(this))
    , objectName(new QLabel(this))
    , changeObject(new QPushButton(this))
    , invert(new QCheckBox(this))
    , fromLabel(new QLabel(this))
    , from(new PeriodDateEdit(this))
    , toLabel(new QLabel(this))
    , to(new PeriodDateEdit(this))
{
    setObjectName(QStringLiteral("enablingPanel"));
    setAttribute(Qt::WA_StyledBackground);
    resize(248, 129);
    mode->setGeometry(8, 8, 232, 24);
    objectName->setGeometry(8, 40, 144, 22);
    changeObject->setGeometry(160, 40, 80, 22);
    changeObject->setFocusPolicy(Qt::NoFocus);
    invert->setGeometry(8, 68, 232, 22);
    fromLabel->setGeometry(8, 40, 60, 24);
    from->setGeometry(72, 40, 168, 24);
    toLabel->setGeometry(8, 72, 60, 24);
    to->setGeometry(72, 72, 168, 24);
    for (QDateEdit *box : {from, to}) {
        connect(box, &QDateEdit::dateChanged, this, [this] {
            if (!m_showing && onPeriod)
                onPeriod();
        });
    }
    connect(mode, &QComboBox::activated, this, [this](int index) {
        if (!m_showing && onMode)
            onMode(index);
    });
    connect(changeObject, &QPushButton::clicked, this, [this] {
        if (onChangeObject)
            onChangeObject();
    });
    connect(invert, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_showing && onInvert)
            onInvert(on);
    });
    retranslate();
    showEnabling(nullptr);
}

void ScheduleEnablingPanel::retranslate()
{
    const int index = mode->currentIndex();
    mode->clear();
    for (const char *text : {"Enabled", "Disabled", "Objectdep", "Depending on period"})
        mode->addItem(Translate(QLatin1String(text)));
    mode->setCurrentIndex(index);
    changeObject->setText(Translate(QStringLiteral("Change")));
    invert->setText(Translate(QStringLiteral("Invert value")));
    fromLabel->setText(Translate(QStringLiteral("From")));
    toLabel->setText(Translate(QStringLiteral("To")));
}

void ScheduleEnablingPanel::showObjectControls(bool shown)
{
    for (QWidget *w : {static_cast<QWidget *>(objectName), static_cast<QWidget *>(changeObject),
                       static_cast<QWidget *>(invert)}) {
        w->setVisible(shown);
        w->setEnabled(shown);
    }
}

void ScheduleEnablingPanel::showPeriodControls(bool shown)
{
    for (QWidget *w : {static_cast<QWidget *>(fromLabel), static_cast<QWidget *>(from),
                       static_cast<QWidget *>(toLabel), static_cast<QWidget *>(to)})
        w->setVisible(shown);
}

void ScheduleEnablingPanel::showDate(QDateEdit *box, int value)
{
    const QDate date(value / 10000, value / 100 % 100, value % 100);
    box->setDate(date.isValid() && date > noDate ? date : noDate);
}

int ScheduleEnablingPanel::periodValue(const QDateEdit *box)
{
    const QDate date = box->date();
    return date <= noDate ? 0 : date.year() * 10000 + date.month() * 100 + date.day();
}

void ScheduleEnablingPanel::showEnabling(const SchedulerListItem *entry)
{
    m_showing = true;
    const bool objectDependent = entry && entry->enabled == 2;
    const bool period = entry && entry->enabled == 3 && !objectDependent;
    mode->setCurrentIndex(!entry                ? -1
                          : objectDependent     ? 2
                          : period              ? 3
                          : entry->enabled == 1 ? 0
                                                : 1);
    showObjectControls(objectDependent);
    showPeriodControls(period);
    if (objectDependent) {
        objectName->setText(entry->sceneItemEnable ? entry->sceneItemEnable->name
                                                   : Translate(QStringLiteral("Select action")));
        invert->setChecked(entry->enabledOptions == 1);
    } else {
        objectName->clear();
        invert->setChecked(false);
    }
    if (period) {
        showDate(from, entry->fromdd);
        showDate(to, entry->todd);
    }
    m_showing = false;
}
