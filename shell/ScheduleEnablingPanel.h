#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class SchedulerListItem;

// When a schedule runs: always ("Enabled"), never ("Disabled"), while an object is on
// ("Objectdep", optionally inverted) or within a period ("Depending on period", From and To
// dates; a date not set shows "*-*-*"). The standard and the day/week views each show one;
// both show the same entry. The panel only shows; changes go to the callbacks.
class ScheduleEnablingPanel : public QWidget
{
public:
    explicit ScheduleEnablingPanel(QWidget *parent = nullptr);

    // Shows how entry is enabled (nothing shown without an entry).
    void showEnabling(const SchedulerListItem *entry);
    void retranslate();
    // A period date (year * 10000 + month * 100 + day, 0 none) of a date box.
    static int periodValue(const QDateEdit *box);

    QComboBox *mode;
    QLabel *objectName;
    QPushButton *changeObject;
    QCheckBox *invert;
    QLabel *fromLabel;
    QDateEdit *from;
    QLabel *toLabel;
    QDateEdit *to;

    std::function<void(int index)> onMode;
    std::function<void()> onChangeObject;
    std::function<void(bool inverted)> onInvert;
    std::function<void()> onPeriod;

private:
    void showObjectControls(bool shown);
    void showPeriodControls(bool shown);
    static void showDate(QDateEdit *box, int value);

    bool m_showing = false;
};
