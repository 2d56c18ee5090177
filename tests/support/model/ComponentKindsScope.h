#pragma once

#include "model/ComponentKinds.h"
#include "model/TorvixPageComponent.h"

#include <QHash>

namespace orvixtest {

// The nodes the tree is made of, by the parts the program's table of row kinds gives them
// (held to it by tests/cells): every other keyword is a plain row that keeps no value and
// lists no row. The tests below the cells, which have no table of row kinds, hand the model
// these at start, so that their trees have pages and sections.
inline ComponentKinds treeKinds()
{
    return [](const QString &keyword) {
        static const QHash<QString, TreePart> parts{
            {QStringLiteral("page"), TreePart::Page},
            {QStringLiteral("section"), TreePart::Section},
            {QStringLiteral("subpage"), TreePart::PageLink}};
        ComponentKind kind;
        kind.part = parts.value(keyword, TreePart::Row);
        return kind;
    };
}

// Hands the model a test's own kinds by keyword while it lives (any other keyword keeps the
// kind it had), then the kinds it had before.
class ComponentKindsScope
{
public:
    explicit ComponentKindsScope(QHash<QString, ComponentKind> kinds)
        : m_before(setComponentKinds({}))
    {
        setComponentKinds([kinds = std::move(kinds), before = m_before](const QString &keyword) {
            const auto own = kinds.constFind(keyword);
            if (own != kinds.cend())
                return *own;
            return before ? before(keyword) : ComponentKind();
        });
    }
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
