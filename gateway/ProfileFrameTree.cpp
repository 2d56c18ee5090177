/*
 * Copies a parsed frame and, by recursion, the frames under it into a new record tree that the
 * caller owns.
 */
#include "gateway/ProfileFrameTree.h"

#include "gateway/ProfileParser.h"
#include "model/FrameRecord.h"

namespace {

// An empty optional leaves the field at the record's default, so a missing element differs from
// one that carried 0.
template <typename T> void take(const std::optional<T> &given, T &field)
{
    if (given)
        field = *given;
}

} // namespace

std::unique_ptr<FrameRecord> frameRecordOf(const ProfileFrame &frame)
{
    auto record = std::make_unique<FrameRecord>();
    take(frame.frameType, record->frameType);
    take(frame.framePt, record->framePt);
    take(frame.frameAlign, record->frameAlign);
    take(frame.baseframeid, record->baseframeid);
    take(frame.framePv, record->framePv);
    take(frame.framePm, record->framePm);
    take(frame.frameId, record->frameId);
    take(frame.frameTarget, record->frameTarget);
    take(frame.framePage, record->framePage);
    for (const auto &child : frame.childeren)
        record->childeren.push_back(frameRecordOf(*child));
    return record;
}
