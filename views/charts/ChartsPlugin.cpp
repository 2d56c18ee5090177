#include "views/charts/ChartsPlugin.h"

#include "views/charts/QtChartSurface.h"

IChartSurface *ChartsPlugin::createSurface(QWidget *parent)
{
    return new QtChartSurface(parent);
}
