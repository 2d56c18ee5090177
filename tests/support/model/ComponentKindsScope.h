#pragma once

#include "model/ComponentKinds.h"
#include "model/TorvixPageComponent.h"

#include <QHash>

namespace orvixtest {

// Hands the model a test's own kinds by keyword while it lives (any other keyword keeps no
// value and lists no row), then the kinds it had before.
class ComponentKindsScope
{
public:
    explicit ComponentKindsScope(QHash<QString, ComponentKind> kinds)
        : m_before(setComponentKinds(
              [kinds = std::move(kinds)](const QString &keyword) { return kinds.value(keyword); }))
    {}
    ~ComponentKindsScope() { setComponentKinds(std::move(m_before)); }
    ComponentKindsScope(const ComponentKindsScope &) = delete;
    ComponentKindsScope &operator=(const ComponentKindsScope &) = delete;

private:
    ComponentKinds m_before;
};

// A row marked a gap between groups by its option "spacer", for the kinds a test gives spacers.
inline bool markedSpacer(const TorvixPageComponent &node)
{
    return node.extra.contains(QStringLiteral("spacer"), Qt::CaseInsensitive);
}

} // namespace orvixtest
