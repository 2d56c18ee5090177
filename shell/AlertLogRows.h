#pragma once

#include "core/AlertLogItem.h"

#include <QList>
#include <QString>
#include <vector>

// One row of the alert log dialog's list.
struct AlertLogRow
{
    int tag = 0;    // -1: the "Clear log" row
    int entry = -1; // index of its alert in the delivered list; -1 for "Clear log"
    QString text;   // the message (a translation key for "Clear log")
    QString detail; // when, as delivered
    bool hasSnapshot = false;
    bool operator==(const AlertLogRow &) const = default;
};

inline constexpr int clearLogTag = -1;

// "Clear log" first, then the alerts from the last delivered to the first.
QList<AlertLogRow> alertLogRows(const std::vector<AlertLogItem> &alerts);
