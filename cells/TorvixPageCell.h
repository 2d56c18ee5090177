#pragma once

#include "core/DelayedCalls.h"
#include "widgets/TorvixBaseCell.h"

#include <QImage>
#include <QPointer>

// The row that opens another page: the list page makes one for every "page" and "subpage"
// node, the floor-plan page one for a page icon (both as owner page, with the node), the
// scene list editor one for a group of scene items (no owner, no node; a scene value that
// opens the group). It shows the page's icon at the left and a page indicator at the right edge.
//
// A tap on the owner page's cell opens the page 100 ms later through the page's GotoPage
// (after the press feedback); a tap on the editor's cell opens the group at once through
// the editor. A tap that the base refuses (too soon, disabled cell, click check) opens
// nothing; a later tap replaces a navigation still waiting, and no tap navigates while a
// navigation is running (the page may be asking for its PIN).
class TorvixPageCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    // A tap opens the page this much later.
    static constexpr int navigationDelayMs = 100;

    TorvixPageCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);

    // The base's options, then the page icon from "IconID", "Image" and "IInv".
    void setExtra(const QString &s) override;
    void SelectCell(QObject *Sender) override;
    // Applies the options again (after a theme or image change).
    void RefreshImages() override;
    // The classic indicator picture for the page's indicator colour code: 0 blue, 1 white,
    // 2 black, any other code none. Design one keeps its indicator.
    void setIndiColor(int c);
    void DelayedGoToPage();
    // Marks the row while its page is open in the other frame, with the press animation.
    void showPageOpened(bool opened) override;

    QPointer<ImageControl> rightImage;
    QImage rightImageb;
    bool pageselected = false; // its page is open in the other frame

private:
    TTaskDelayed m_navigation;
    bool m_navigating = false;
};

// The icon a page cell's options ask for. "IconID" above 0, or "Image" present, makes an
// icon; the number is the three characters after the two-letter prefix of "Image" ("IM241"
// is 241); "IInv" present inverts it. Missing or non-numeric numbers are 0.
struct PageCellIcon
{
    bool present = false;
    int number = 0;
    int id = 0;
    bool inverted = false;
};
PageCellIcon ReadPageCellIcon(const QString &options);
