/*
 * Builds the controls that choose when a schedule entry runs and fills them from that entry. The
 * entry is only read here: the user's input leaves through the std::function callbacks, and the
 * rows follow a newly chosen mode only when showEnabling is called again with the changed entry.
 * While showEnabling runs, m_showing keeps changes made by the code from being reported as the
 * user's.
 */
#include "shell/ScheduleEnablingPanel.h"

#include "core/Localisation.h"
#include "core/SceneListItem.h"
#include "core/SchedulerListItem.h"
#include "shell/PeriodDateField.h"
#include "shell/ScheduleFormPlaces.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

ScheduleEnablingPanel::ScheduleEnablingPanel(QWidget *parent)
    : QWidget(parent)
    , mode(new QComboBox(this))
    , objectName(new QLabel(this))
    , changeObject(new QPushButton(this))
    , invert(new QCheckBox(this))
    , fromLabel(new QLabel(this))
    , from(new PeriodDateField(this))
    , toLabel(new QLabel(this))
    , to(new PeriodDateField(this))
{
    setObjectName(QStringLiteral("enablingPanel"));
    setAttribute(Qt::WA_StyledBackground);
    changeObject->setFocusPolicy(Qt::NoFocus);
    applyPlaces(scheduleDesignPlaces().standard.enablingPanel);
    for (PeriodDateField *field : {from, to}) {
        // The callback is looked up when the field changes, so onPeriod may be assigned after
        // construction. An empty one is skipped, because calling an empty std::function throws.
        field->onPeriod = [this] {
            if (!m_showing && onPeriod)
                onPeriod();
        };
    }
    // activated is raised by the user's choice and not by setCurrentIndex, so retranslate can put
    // the index back without reporting a mode.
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
    // clear() drops the selection, and the first addItem into an empty box selects item 0. The
    // index is therefore kept and put back, which also preserves -1, nothing chosen.
    const int index = mode->currentIndex();
    mode->clear();
    // The order is fixed: showEnabling sets these positions by number and onMode hands them out, 0
    // to 3.
    for (const char *text : {"Enabled", "Disabled", "Objectdep", "Depending on period"})
        mode->addItem(Translate(QLatin1String(text)));
    mode->setCurrentIndex(index);
    changeObject->setText(Translate(QStringLiteral("Change")));
    invert->setText(Translate(QStringLiteral("Invert value")));
    fromLabel->setText(Translate(QStringLiteral("From")));
    toLabel->setText(Translate(QStringLiteral("To")));
}

void ScheduleEnablingPanel::applyPlaces(const EnablingPlaces &places)
{
    resize(places.size);
    mode->setGeometry(places.mode);
    objectName->setGeometry(places.objectName);
    changeObject->setGeometry(places.changeObject);
    invert->setGeometry(places.invert);
    fromLabel->setGeometry(places.fromLabel);
    from->setGeometry(places.from);
    toLabel->setGeometry(places.toLabel);
    to->setGeometry(places.to);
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

void ScheduleEnablingPanel::showEnabling(const SchedulerListItem *entry)
{
    m_showing = true;
    const bool objectDependent = entry && entry->enabled == 2;
    const bool period = entry && entry->enabled == 3 && !objectDependent;
    // The index is not the stored value: enabled 1 gives index 0, 2 gives 2, 3 gives 3, and
    // another value, such as 0, gives 1. No entry gives -1, an empty box.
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
    // Outside period mode the hidden date fields keep the dates they showed last.
    if (period) {
        from->setPeriod(entry->fromdd);
        to->setPeriod(entry->todd);
    }
    m_showing = false;
}
