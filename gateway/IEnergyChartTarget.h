#pragma once

#include <QString>

// The receiver of an energy-manager chart page asked for with getSEMhtml.
class IEnergyChartTarget
{
public:
    virtual ~IEnergyChartTarget() = default;
    virtual void SEMHTMLLoaded(const QString &html) = 0;
};
