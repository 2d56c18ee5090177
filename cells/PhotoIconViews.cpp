#include "cells/PhotoIconViews.h"

#include "model/TorvixPageComponent.h"

PhotoIconView energyOverviewView(const TorvixPageComponent &node)
{
    return statusGroupId(node) == 0 ? PhotoIconView::EnergyOverview : PhotoIconView::None;
}

PhotoIconView compactPlayerView(const TorvixPageComponent &node)
{
    return node.extra.contains(QLatin1String("compactplayer=1")) ? PhotoIconView::CompactPlayer
                                                                 : PhotoIconView::None;
}

PhotoIconView weatherView(const TorvixPageComponent &)
{
    return PhotoIconView::Weather;
}

PhotoIconView cameraView(const TorvixPageComponent &)
{
    return PhotoIconView::Camera;
}

PhotoIconView chartView(const TorvixPageComponent &)
{
    return PhotoIconView::Chart;
}

PhotoIconView webView(const TorvixPageComponent &)
{
    return PhotoIconView::Web;
}
