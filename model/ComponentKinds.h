#pragma once

#include <QString>
#include <functional>

class IKanzo;
class TorvixPageComponent;

// How a kind of node keeps its values: which slot a value the gateway reports goes to, and
// what a refresh asks for. Kinds that keep their values alike share one (model/ValueShapes.h).
struct ValueShape
{
    // A reported value; the tag (0, 1 or 2) tells which of the node's keys it answers.
    void (*take)(TorvixPageComponent &node, const QString &value, int tag) = nullptr;
    // Asks the controller for the node's values, with the node as target.
    void (*ask)(TorvixPageComponent &node, IKanzo &kanzo) = nullptr;
    // The status group names a gateway component by its id, or is empty or 0 for none.
    bool statusGroupIsId = false;
};

// What the tree needs to know of a kind of node: how it keeps its values (none: it keeps
// and asks for nothing) and whether a section shows it as a row of its list.
struct ComponentKind
{
    const ValueShape *values = nullptr;
    bool listed = false;
};

// The kinds by keyword. The program hands them to the model at start, filled from its table
// of row kinds; until then every kind keeps no value and lists no row. Gives the kinds it
// replaces.
using ComponentKinds = std::function<ComponentKind(const QString &keyword)>;
ComponentKinds setComponentKinds(ComponentKinds kinds);
ComponentKind componentKindOf(const QString &keyword);
