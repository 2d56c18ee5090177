#pragma once

#include <QString>

// The receiver of an energy-manager chart page asked for with getSEMhtml.
class IEnergyChartTarget
{
public:
    virtual ~IEnergyChartTarget() = default;
    virtual void SEMHTMLLoaded(const QString &html) = 0;
    // The request failed (no answer, or a status outside 200 to 299).
    virtual void SEMHTMLFailed() {}
};
