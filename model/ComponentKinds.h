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

// How a row stands among the rows next to it in design one, whose rows form groups on cards.
enum class RowGroup {
    // In one group with the rows next to it.
    Member,
    // A group of its own (a camera, a chart, a web page).
    Own,
    // A group of its own; page rows next to each other run on without a shadow between them.
    PageRow,
    // Heads the group below it and belongs to none (a group header).
    Header,
};

// What a node of the kind is in the tree's structure, which the model walks: a plain row, or
// one of the nodes the tree is made of.
enum class TreePart {
    Row,
    // A page; listed among rows it leads to itself.
    Page,
    // A section of a page, holding its rows.
    Section,
    // A row that leads to a page by the page's number.
    PageLink,
    // The page a page stack shows before it has one of the configuration, its own one row.
    Placeholder,
};

// What the tree needs to know of a kind of node: how it keeps its values (none: it keeps
// and asks for nothing), whether a section shows it as a row of its list, how the row stands
// in design one's groups, whether a row of the kind is a gap between groups instead, and what
// the node is in the tree's structure.
struct ComponentKind
{
    const ValueShape *values = nullptr;
    bool listed = false;
    RowGroup group = RowGroup::Member;
    // Whether the node is a gap between groups rather than a row of its kind (a clock with
    // the option "spacer"); none: never.
    bool (*spacer)(const TorvixPageComponent &node) = nullptr;
    TreePart part = TreePart::Row;
};

// The kinds by keyword. The program hands them to the model at start, filled from its table
// of row kinds; until then every kind keeps no value, lists no row and is a plain row (the
// model finds no page or section). Gives the kinds it replaces.
using ComponentKinds = std::function<ComponentKind(const QString &keyword)>;
ComponentKinds setComponentKinds(ComponentKinds kinds);
ComponentKind componentKindOf(const QString &keyword);
