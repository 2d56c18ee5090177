#include "gateway/ProfileFrameTree.h"

#include "gateway/ProfileParser.h"
#include "pages/TorvixFrame.h"

namespace {

template <typename T> void take(const std::optional<T> &given, T &field)
{
    if (given)
        field = *given;
}

} // namespace

TorvixFrame *buildFrameTree(const ProfileFrame &frame, QObject *owner, QWidget *parent)
{
    auto *built = new TorvixFrame(owner, parent);
    take(frame.frameType, built->frameType);
    take(frame.framePt, built->framePt);
    take(frame.frameAlign, built->frameAlign);
    take(frame.baseframeid, built->baseframeid);
    take(frame.framePv, built->framePv);
    take(frame.framePm, built->framePm);
    take(frame.frameId, built->frameId);
    take(frame.frameTarget, built->frameTarget);
    take(frame.framePage, built->framePage);
    for (const auto &child : frame.childeren)
        built->addChildFrame(buildFrameTree(*child, built, built));
    built->Init();
    return built;
}
