#pragma once

#include "core/AlertLogItem.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <vector>

// One row of the alert log dialog's list.
struct AlertLogRow
{
    int tag = 0;    // -1: the "Clear log" row
    int entry = -1; // index of its alert in the delivered list; -1 for "Clear log"
    QString text;   // the message (a translation key for "Clear log")
    QString detail; // when (alertWhenText)
    bool hasSnapshot = false;
    bool operator==(const AlertLogRow &) const = default;
};

inline constexpr int clearLogTag = -1;

// The moment of an alert as the gateway writes it ("2024-05-01 10:02:11") in the locale's
// short date and time; any other text as it came.
QString alertWhenText(const QString &when, const QLocale &locale = QLocale());

// "Clear log" first, then the alerts from the last delivered to the first.
QList<AlertLogRow> alertLogRows(const std::vector<AlertLogItem> &alerts,
                                const QLocale &locale = QLocale());
