#pragma once

#include <QString>
#include <optional>

// An icon picture of an icon row: "number-imageid-inverted" ("475-0-1"); number 999 takes the
// gateway picture with that id.
struct RowIconPicture
{
    int icon = -1;
    int imageId = -1;
    bool inverted = false;
};
// None with fewer than three parts; numbers that do not read are -1.
std::optional<RowIconPicture> parseRowIconPicture(const QString &rule);

// A status rule: "key-comparison-reference-kind" ("78-eq-1-i"). Kind "i" compares whole
// numbers, "f" real numbers; comparison "gt", "lt", "eq", anything else "not equal".
struct RowStatusRule
{
    QString key;
    QString comparison;
    QString kind;
    int intReference = 0;
    double floatReference = 0;

    // Whether the icon shows selected for the value text (a text that is no number counts as
    // 0); none for a kind other than "i" and "f".
    std::optional<bool> selects(const QString &value) const;
    std::optional<bool> selectsInt(qint64 value) const;
    std::optional<bool> selectsFloat(double value) const;
};
// None with fewer than four parts.
std::optional<RowStatusRule> parseRowStatusRule(const QString &rule);

// An option key that addresses one icon: "icon", one digit, the sub-key ("icon2slgr").
struct RowIconKey
{
    int index = -1;
    QString subKey;
};
// None when the key does not start with "icon" followed by a digit.
std::optional<RowIconKey> parseRowIconKey(const QString &key);

// The value of a go-to action ("gav", "gpv", "gmv"): a decimal whole number, or none.
std::optional<int> rowActionNumber(const QString &value);

// Pulse times of icons are seconds in both pulse modes; a time that is missing, no number or
// not above 0 is one second, and none is longer than a day.
int rowPulseMs(int seconds);
