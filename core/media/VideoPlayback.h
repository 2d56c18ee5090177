#pragma once

#include "core/MediaModule.h"

// Opens source (libavformat), decodes its video stream and hands each picture to sink, on
// the calling thread. Ends when the sink is interrupted, at the end of a movie that does not
// loop, or on a failure; says why (never with the address).
QString playVideoSource(const VideoSource &source, IVideoSink &sink);
