#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class PeriodDateField;
class SchedulerListItem;
struct EnablingPlaces;

// When a schedule runs: always ("Enabled"), never ("Disabled"), while an object is on
// ("Objectdep", optionally inverted) or within a period ("Depending on period", From and To
// dates, PeriodDateField). The standard and the day/week views each show one;
// both show the same entry. The panel only shows; changes go to the callbacks.
class ScheduleEnablingPanel : public QWidget
{
public:
    explicit ScheduleEnablingPanel(QWidget *parent = nullptr);

    // Shows how entry is enabled (nothing shown without an entry).
    void showEnabling(const SchedulerListItem *entry);
    void retranslate();
    void applyPlaces(const EnablingPlaces &places);

    QComboBox *mode;
    QLabel *objectName;
    QPushButton *changeObject;
    QCheckBox *invert;
    QLabel *fromLabel;
    PeriodDateField *from;
    QLabel *toLabel;
    PeriodDateField *to;

    std::function<void(int index)> onMode;
    std::function<void()> onChangeObject;
    std::function<void(bool inverted)> onInvert;
    std::function<void()> onPeriod;

private:
    void showObjectControls(bool shown);
    void showPeriodControls(bool shown);

    bool m_showing = false;
};
