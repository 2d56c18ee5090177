/*
 * Looks up the chart plugin by name as an IChartModule.
 */
#include "views/ChartModule.h"
#include "core/ProgramModules.h"

IChartModule *chartModule()
{
    return qobject_cast<IChartModule *>(programModule(QStringLiteral("orvix_charts")));
}
