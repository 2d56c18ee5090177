/*
 * Builds a row whose tap opens either a page or a scene value. The constructor places the
 * indicator at the right edge, and setExtra reads the icon at the left from the options text.
 * SelectCell opens a scene value at once but hands a page to DelayedGoToPage. m_navigation holds
 * the waiting call and m_navigating covers the time GotoPage runs, so a second navigation cannot
 * start during the first.
 */
#include "cells/TorvixPageCell.h"

#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "widgets/DockLayout.h"
#include "widgets/ISceneValue.h"
#include "widgets/ImageControl.h"
#include "widgets/IorvixPage.h"
#include "widgets/TLocalImages.h"
#include "widgets/ToLabel.h"

TorvixPageCell::TorvixPageCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
    , rightImage(new ImageControl(this))
{
    connect(rightImage, &ImageControl::clicked, this, [this] { SelectCell(rightImage); });
    if (DesignOne()) {
        selectanimation = false; // the list page marks the shown page's cell instead
        const int side = qRound(50 * SF);
        const int vertical = qRound((height() - 50 * SF) / 2 + 15);
        rightImage->resize(side, side);
        childDock()->addWidget(rightImage, Dock::MostRight, {15, vertical, 15, vertical});
        rightImageb =
            TLocalImages::imageNamedOfColor(QStringLiteral("design01pageindi"), getIconColor());
        // The arrow keeps its own margin: the value text beside it needs no second one, and
        // the caption gets the room.
        if (rightLabel)
            childDock()->setMargins(rightLabel, {5, 0, 0, 0});
    } else {
        rightImage->resize(height(), height());
        childDock()->addWidget(rightImage, Dock::MostRight, {15, 15, 15, 15});
        rightImageb = TLocalImages::getResourceImage(QStringLiteral("pageiconBlauw"));
    }
    rightImage->setBitmap(rightImageb);
    rightBox = rightImage;
}

void TorvixPageCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    const PageCellIcon icon = ReadPageCellIcon(s);
    if (icon.present)
        setIcon(true, icon.number, icon.id, icon.inverted);
}

void TorvixPageCell::RefreshImages()
{
    setExtra(Fextra);
}

void TorvixPageCell::showPageOpened(bool opened)
{
    // A repeated call with the same state ends here, so the animation plays once per change.
    if (opened == pageselected)
        return;
    DoAnimation(opened ? 3 : 4);
    pageselected = opened;
}

void TorvixPageCell::setIndiColor(int c)
{
    if (DesignOne())
        return;
    static const char *const pictures[] = {"pageiconBlauw", "pageiconWit", "pageiconZwart"};
    // The range test guards the array index: -1 or 3 gives an empty image instead of a read
    // outside the array.
    rightImageb =
        c >= 0 && c < 3 ? TLocalImages::getResourceImage(QLatin1String(pictures[c])) : QImage();
    rightImage->setBitmap(rightImageb);
}

void TorvixPageCell::SelectCell(QObject *)
{
    if (!acceptTap())
        return;
    if (ownerPage()) {
        if (m_navigating)
            return;
        // Without this, two quick taps would run GotoPage twice; the delay starts again from the
        // later tap.
        CancelDelayed(m_navigation);
        // Bound to the cell: a cell freed meanwhile navigates nowhere.
        m_navigation = RunDelayed(
            this, [this] { DelayedGoToPage(); }, navigationDelayMs);
    } else if (ISceneValue *value = sceneValue()) {
        value->open();
    }
}

void TorvixPageCell::DelayedGoToPage()
{
    m_navigation = {};
    // Page and component are tested again because the delay has passed since the tap.
    IorvixPage *page = ownerPage();
    if (!page || !pagecomponent || m_navigating)
        return;
    // Opening a page may ask for its PIN and free this cell before it returns.
    const QPointer<TorvixPageCell> alive(this);
    m_navigating = true;
    page->GotoPage(pagecomponent);
    // After GotoPage the cell may be gone, and writing the member would then touch freed memory.
    if (alive)
        m_navigating = false;
}

PageCellIcon ReadPageCellIcon(const QString &options)
{
    PageCellIcon icon;
    bool hasImage = false;
    const QString image = GetOptionValue(options, QStringLiteral("Image"), &hasImage);
    GetOptionValue(options, QStringLiteral("IInv"), &icon.inverted);
    icon.id = StrToIntSafe(GetOptionValue(options, QStringLiteral("IconID")), 0);
    icon.number = StrToIntSafe(image.mid(2, 3), 0);
    // An IconID of 0 or less counts as absent, but an Image without a usable number still makes an
    // icon, with number 0.
    icon.present = icon.id > 0 || hasImage;
    return icon;
}
