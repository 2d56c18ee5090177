/*
 * Hands out one shared series per statistics id and keeps it as long as the controller lives. The
 * first controller registers itself for ChartStatistics(). Views come in through
 * getStatisticsData, which finds or makes the series, subscribes the view and leaves it to the
 * series whether the gateway is asked.
 */
#include "gateway/TChartStatisticsController.h"

#include "gateway/TChartStatistics.h"

#include <QPointer>

namespace {

QPointer<TChartStatisticsController> &current()
{
    static QPointer<TChartStatisticsController> controller;
    return controller;
}

} // namespace

TChartStatisticsController *ChartStatistics()
{
    return current().data();
}

TChartStatisticsController::TChartStatisticsController(QObject *owner)
    : QObject(owner)
{
    if (!current())
        current() = this;
}

TChartStatisticsController::~TChartStatisticsController()
{
    if (current() == this)
        current() = nullptr;
}

TChartStatistics *TChartStatisticsController::find(int sid) const
{
    for (TChartStatistics *series : statList) {
        if (series->sid == sid)
            return series;
    }
    return nullptr;
}

TChartStatistics *TChartStatisticsController::getStatisticsData(int sid, QObject *view)
{
    TChartStatistics *series = find(sid);
    if (!series) {
        series = new TChartStatistics(this, sid);
        statList.append(series);
    }
    // Subscribed before the request, so that a reply arriving within the call already reaches this
    // view.
    series->addSender(view);
    series->updateIfRequired();
    return series;
}

void TChartStatisticsController::removeSender(int sid, QObject *view)
{
    if (TChartStatistics *series = find(sid))
        series->removeSender(view);
}

void TChartStatisticsController::resetLoad()
{
    for (TChartStatistics *series : std::as_const(statList))
        series->resetLoad();
}

void TChartStatisticsController::forgetSamples()
{
    for (TChartStatistics *series : std::as_const(statList))
        series->forgetSamples();
}
