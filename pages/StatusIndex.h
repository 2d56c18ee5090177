#pragma once

#include "pages/KeyedReceivers.h"

#include <QString>
#include <functional>

class TorvixBaseCell;
class TorvixPageComponent;
struct StatusLine;

// The receivers of a page's pushed status lines, by key: the enable and visibility
// bindings of the page tree by the component id they follow, and the cells by the keys
// they name (TorvixBaseCell::statusKeys). The page builds it with its rows, so a line
// reaches only what is bound to its key, and a line for a key nobody shows costs a test
// of its key hash. For each line the bindings come first, in the order of the page tree's status
// walk, then the cells in display order, as when every line was offered to every row.
class StatusIndex
{
public:
    void clear();
    // The bindings below page that a status walk of depth d reaches.
    void addBindings(TorvixPageComponent *page, int depth);
    // The next cell in display order.
    void addCell(TorvixBaseCell *cell);

    // Hands the line to its receivers ("S" and "G" lines; others reach nobody). goOn is
    // asked after every receiver; false ends the hand-out at once (the page rebuilt its
    // rows or is gone), and dispatch returns false.
    bool dispatch(const StatusLine &line, const std::function<bool()> &goOn) const;

private:
    struct Binding
    {
        qsizetype order; // bindings all come before the cells
        TorvixPageComponent *node;
        int tag;
        bool operator==(const Binding &) const = default;
    };
    struct Cell
    {
        qsizetype order; // display position
        TorvixBaseCell *cell;
        bool operator==(const Cell &) const = default;
    };

    KeyedReceivers<Binding> m_bindings; // "S" lines
    KeyedReceivers<Cell> m_status;      // "S" lines
    KeyedReceivers<Cell> m_groups;      // "G" lines
    qsizetype m_cells = 0;
};
