#pragma once

#include <memory>

struct FrameRecord;
struct ProfileFrame;

// The frame tree of a profile configuration as frame records: the values a frame element
// carried, the record's defaults for the rest.
std::unique_ptr<FrameRecord> frameRecordOf(const ProfileFrame &frame);
