// TorvixPhotoPage: the bar at the bottom of the page that shows the cell of a clicked icon.
#include "pages/TorvixPhotoPage.h"

#include "core/Contrast.h"
#include "model/IKanzo.h"
#include "model/TorvixPageComponent.h"
#include "pages/PageColors.h"
#include "pages/TorvixPhotoIcon.h"
#include "widgets/DockLayout.h"
#include "widgets/TorvixBaseCell.h"
#include "widgets/oDesign.h"

#include <QPalette>

namespace {

// A view that shows everything on the plan itself (an energy overview, a compact player)
// opens nothing; in the classic design a player opens its full-screen view instead.
bool opensCell(const TorvixPhotoIcon &icon)
{
    if (icon.showsAllOnPlan())
        return false;
    return !icon.look().player || getDesign() == 1;
}

} // namespace

void TorvixPhotoPage::onIconClick(TorvixPhotoIcon *icon, bool longPress)
{
    userActive();
    const QPointer<TorvixPhotoIcon> alive(icon);
    m_clicking = icon;
    TorvixPageComponent *node = icon->pc;
    if (node && icon->look().player && !opensCell(*icon) && !icon->showsAllOnPlan()) {
        // In the classic design a player opens its full-screen view.
        closeCell();
        openSonosFS(icon);
    } else if (!cell || !node || cell->pagecomponent != node) {
        closeCell();
        if (node && opensCell(*icon)) {
            node->inPhotoPage = true;
            showCell(node, longPress || icon->noswitchonoff);
        }
    }
    // The action runs last: it may open a page or ask a question, and the page may be
    // rebuilt meanwhile.
    const QPointer<TorvixBaseCell> target = cell;
    const bool selects = !longPress && !icon->noswitchonoff;
    const bool longAction = longPress && icon->look().longPressTap;
    if (target && selects)
        target->SelectCell(target);
    else if (target && longAction)
        target->doLongTap(0, 0);
    if (alive && m_clicking == alive)
        m_clicking = nullptr;
}

TorvixBaseCell *TorvixPhotoPage::createPopupCell(TorvixPageComponent *node)
{
    if (!node)
        return nullptr;
    TorvixBaseCell *cell = rowKinds.of(node->cType).popupCell({this, pageIconColor, false}, node);
    if (!cell)
        return nullptr;
    cell->setFGColor(FfgColor);
    cell->setExtra(node->extra);
    return cell;
}

void TorvixPhotoPage::showCell(TorvixPageComponent *node, bool selectsNow)
{
    node->topOfGroup = true;
    node->bottomOfGroup = true;
    TorvixBaseCell *made = createPopupCell(node);
    if (!made)
        return;
    cell = made;
    ticktimer->start();
    const bool designOne = getDesign() == 1;
    const PopupBarPlace place{designOne, getUiScale(), pc && pc->bgColorSet ? pc->bgColor : 0};
    m_bar = rowKinds.of(node->cType).barFor(*node, place);
    if (!m_bar.shown) {
        // The cell only carries out the click.
        made->setParent(this);
        made->hide();
        return;
    }
    // The bar opens first: a cell laid out in the closed bar would size its controls to
    // nothing and keep them so.
    placeBar();
    made->setParent(container);
    if (auto *dock = qobject_cast<DockLayout *>(container->layout())) {
        // The cell stands in the middle of its bar.
        QMargins margins = made->outerMargins();
        margins.setTop(qMax(0, qRound((m_bar.height - made->height()) / 2)));
        dock->addWidget(made, Dock::Top, margins);
    }
    if (!designOne && m_bar.fill == 0 && pc) {
        // A classic cell draws its controls in white for the dark rows of a classic list: on
        // a plan's light page they would vanish, so its bar takes the page's header colour.
        const PageColors colors = ChoosePageColors(*pc, getDesign());
        m_bar.fill = colors.headerBar.value_or(colors.background);
    }
    made->setBGColor(0);
    made->selectanimation = false;
    made->setFGColor(designOne ? getTextColor()
                               : ReadableTextColor(pc ? pc->fgColor : FfgColor, m_bar.fill));
    made->show();
    made->doLayout(nullptr);
    container->setAutoFillBackground(m_bar.fill != 0);
    QPalette fill = container->palette();
    fill.setColor(QPalette::Window, QColor::fromRgba(m_bar.fill));
    container->setPalette(fill);
    placeBar();
    // The thermostat opens its popup at once unless the click selects it anyway.
    if (m_bar.selectAtOnce && selectsNow)
        made->SelectCell(made);
    CancelDelayed(delayedtask);
    delayedtask = RunDelayed(this, [this] { update(); }, repaintAfterPopupMs);
}

void TorvixPhotoPage::placeBar()
{
    const qreal barHeight = cell ? m_bar.height : 0;
    const qreal barWidth = m_bar.maxWidth > 0 ? qMin<qreal>(width(), m_bar.maxWidth) : width();
    container->setGeometry(QRectF((width() - barWidth) / 2, height() - barHeight, barWidth,
                                  barHeight)
                               .toRect());
    container->raise();
}

void TorvixPhotoPage::closeCell()
{
    if (cell) {
        TorvixBaseCell *open = cell;
        cell = nullptr;
        if (IKanzo *kanzo = Kanzo())
            kanzo->RemoveAllSenders(open);
        delete open;
    }
    m_bar = PopupBar();
    container->setAutoFillBackground(false);
    placeBar();
}

void TorvixPhotoPage::bgClick()
{
    closeCell();
}

void TorvixPhotoPage::Tick()
{
    const auto idle = ProgramSteadyClock::now() - lastUserActive;
    if (cell && m_openQuestions == 0 && idle >= std::chrono::milliseconds(popupIdleMs))
        closeCell();
    if (!cell)
        ticktimer->stop();
}
