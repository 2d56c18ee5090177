/*
 * Keeps one process-wide kind lookup that a setter swaps and a getter queries; with none
 * installed, each keyword yields a default ComponentKind.
 */
#include "model/ComponentKinds.h"

#include <utility>

namespace {

ComponentKinds &installedKinds()
{
    static ComponentKinds kinds;
    return kinds;
}

} // namespace

ComponentKinds setComponentKinds(ComponentKinds kinds)
{
    return std::exchange(installedKinds(), std::move(kinds));
}

ComponentKind componentKindOf(const QString &keyword)
{
    const ComponentKinds &kinds = installedKinds();
    return kinds ? kinds(keyword) : ComponentKind();
}
