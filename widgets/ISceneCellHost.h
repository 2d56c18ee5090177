#pragma once

class SceneListItem;
class TorvixPageCell;

// What the scene list editor offers the rows it makes without a page: a group row (a page
// cell) opens the group's sub-list, a part row (a part cell) reports its part. A row finds
// the editor as its linkedParent.
class ISceneCellHost
{
public:
    virtual ~ISceneCellHost() = default;
    // Opens the sub-list of the group the cell stands for (its linkedObject).
    virtual void SelectedPageCell(TorvixPageCell *sender) = 0;
    // A part row was tapped: the editor hands item to its part selection handler, when one
    // is set.
    virtual void partSelected(SceneListItem *item) = 0;
};
