#pragma once

#include "widgets/IPhotoIconView.h"

// The views the floor-plan icons of the kinds host (the kinds' table names their makers); each
// gives nullptr where the node hosts none.

// The energy flow overview: an energy element without an id (0) shows every element's flow.
std::unique_ptr<IPhotoIconView> MakeEnergyOverviewView(const PhotoViewContext &context);
// The compact player, with the option "compactplayer=1".
std::unique_ptr<IPhotoIconView> MakeCompactPlayerView(const PhotoViewContext &context);
std::unique_ptr<IPhotoIconView> MakeWeatherView(const PhotoViewContext &context);
std::unique_ptr<IPhotoIconView> MakeCameraView(const PhotoViewContext &context);
std::unique_ptr<IPhotoIconView> MakeChartView(const PhotoViewContext &context);
// The web page of the options "url" (local route) and "urlex" (remote route), or the frame's
// word that there is none.
std::unique_ptr<IPhotoIconView> MakeWebView(const PhotoViewContext &context);
