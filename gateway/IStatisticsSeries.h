#pragma once

#include <QString>

// A statistics series that asked the controller for its samples.
class IStatisticsSeries
{
public:
    virtual ~IStatisticsSeries() = default;
    // A "<statgroup>" document: replaces the series' samples with its "<dpoint>" elements.
    virtual void parseXMLString(const QString &S) = 0;
    // The request failed (no reply, a status outside the success range, a relay failure).
    virtual void failedCon() {}
};
