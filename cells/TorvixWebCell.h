#pragma once

#include "cells/WebCellPolicy.h"
#include "core/ProgramClock.h"
#include "widgets/TorvixBaseCell.h"

class TBrowserFrame;

// A row that shows a web page in an embedded browser frame: a "url" component's page (the
// home network's address over the local route, the outside one otherwise), or as an energy
// chart a "semelement" component's chart page, which the gateway makes and the row colours to
// match the theme; the page is asked for over a live connection until it came. The frame is xy
// times the row's usable width high; "maxw" and "maxh" cap it.
class TorvixWebCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixWebCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);

    void setExtra(const QString &s) override;
    void doLayout(QObject *Sender) override;
    void RefreshValues() override;
    void willHide() override;
    void didShow() override;
    void HideWebsites() override;
    void ShowWebsites() override;

    // Makes the row an energy chart of the given kind (options "showchart=" and "phase=") and
    // asks the gateway for it.
    void setAsSEMChart(bool secondChart, int phase);
    // The gateway's chart page arrived, or its request failed.
    void SEMHTMLLoaded(const QString &html);
    void SEMHTMLFailed();
    // Shows the loading page until the chart is there, then the chart.
    void updateSEMHTML();

    float xy = 0.6f;
    TBrowserFrame *webv;
    QString htmlraw;

    bool isEnergyChart() const { return m_energyChart; }
    // The address the row loaded; empty before its first refresh or without one.
    QString loadedAddress() const { return m_address; }

private:
    bool inDoLayout = false;
    bool loaded = false;
    QString urlIn;
    QString urlEx;
    int maxw = -1;
    int maxh = -1;
    bool m_energyChart = false;
    // Asks for the chart page over a live connection until one came, every 30 s at most.
    void askForChart();
    EnergyChartKind m_chartKind;
    ClockElapsedTimer m_chartAsked;
    QString m_address;
};
