#pragma once

#include <QList>
#include <QObject>

class TChartStatistics;

// The store of statistics series for the whole run: one series per statistics id, shared by
// every chart view that shows it. Series stay when their views go, so a view that comes back
// finds its points at once. Main thread only.
class TChartStatisticsController : public QObject
{
    Q_OBJECT
public:
    // Becomes the process-wide ChartStatistics() when there is none yet.
    explicit TChartStatisticsController(QObject *owner = nullptr);
    ~TChartStatisticsController() override;

    // The series of sid (made on first use) with view subscribed to it; it asks the gateway
    // when its data is due. Never nullptr.
    TChartStatistics *getStatisticsData(int sid, QObject *view);
    void removeSender(int sid, QObject *view);
    // Every series asks again at its next refresh.
    void resetLoad();
    // Another account or demo is shown: every series forgets its points and asks anew.
    void forgetSamples();
    TChartStatistics *find(int sid) const;

private:
    QList<TChartStatistics *> statList;
};

// The process-wide statistics controller, or nullptr while none exists.
TChartStatisticsController *ChartStatistics();
