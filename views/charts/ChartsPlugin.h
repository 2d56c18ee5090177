#pragma once

#include "views/ChartModule.h"

#include <QObject>

// The chart module's entry, loaded by chartModule().
class ChartsPlugin : public QObject, public IChartModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IChartModule_iid)
    Q_INTERFACES(IChartModule)
public:
    IChartSurface *createSurface(QWidget *parent) override;
};
