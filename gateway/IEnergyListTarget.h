#pragma once

#include <QString>

// The receiver of the energy manager's element list asked for with getSEMjson and element id
// 0 (the energy-manager dialog). A failed request hands it an empty text.
class IEnergyListTarget
{
public:
    virtual ~IEnergyListTarget() = default;
    virtual void SEMJSONLoaded(const QString &json) = 0;
};
