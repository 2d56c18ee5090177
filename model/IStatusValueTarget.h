#pragma once

#include <QString>

// A target of status reads: a cell, a page component or a floor-plan page. The
// controller hands it each value it asked for, with the caller's tag.
class IStatusValueTarget
{
public:
    virtual ~IStatusValueTarget() = default;
    virtual void deliverStatusValue(const QString &key, const QString &value, int tag) = 0;
};
