#pragma once

#include "model/ImageIndex.h"

namespace orvixtest {

// A gateway picture as the profile configuration lists it.
inline TImageInfo imageEntry(int id, int profile, int version = 1, int itype = 1)
{
    TImageInfo info;
    info.identifier = id;
    info.profile = profile;
    info.version = version;
    info.itype = itype;
    return info;
}

} // namespace orvixtest
