// TorvixPhotoPage: creation, icons, layout, status and refresh. The popup bar is in
// PhotoPagePopup.cpp.
#include "pages/TorvixPhotoPage.h"

#include "model/IKanzo.h"
#include "model/TorvixPageComponent.h"
#include "pages/BackgroundPicture.h"
#include "pages/TRoundedImage.h"
#include "pages/TorvixPageController.h"
#include "pages/TorvixPhotoIcon.h"
#include "views/SonosStatus.h"
#include "widgets/DockLayout.h"
#include "widgets/SoftShadow.h"
#include "widgets/StatusLines.h"
#include "widgets/TLocalImages.h"
#include "widgets/TorvixBaseCell.h"
#include "widgets/oDesign.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace {

constexpr int statusDepth = 15;
constexpr int refreshDepth = 2;
// A pushed line names no role, so it is offered in roles 0, 1 and 2; a read's reply is offered
// only in the role it was asked for.
constexpr int roles = 3;

bool designOne()
{
    return getDesign() == 1;
}

// The plan's rounded corners and shadow in design one with border type 2.
bool framedPlan(int bordertype)
{
    return designOne() && bordertype == 2;
}

} // namespace

// The page node may be null and then gives an empty page, but the owner is read in the initialiser
// list and must exist.
TorvixPhotoPage::TorvixPhotoPage(TorvixPageController *owner, TorvixPageComponent *page)
    : pc(page)
    , pageIconColor(page ? page->pageIconColor : 0)
    , xOwner(owner)
    , rowKinds(owner->rowKinds)
{
    const IKanzo *kanzo = Kanzo();
    if (pc)
        options = readPhotoPageOptions(*pc, kanzo && kanzo->demoNumber() != 0);
    // Both pictures are made before RebuildPage, whose layout moves them without a null check.
    BGimage = new BackgroundPicture(this);
    FGimage = new TRoundedImage(this);
    if (framedPlan(options.bordertype)) {
        // The radius set here also shapes the shadow in paintEvent, so the two corners match.
        const int scheme = getDesignScheme();
        FGimage->radius = scheme == 5 || scheme == 6 ? 3 : 21;
    }
    // An id of 0 means no plan. If the picture cannot be had yet, RefreshImages tries again while
    // FGbitmap is null.
    if (options.fgImageID > 0 && LocalImages())
        setPlanPicture(LocalImages()->getImage(options.fgImageID, 0));
    connect(FGimage, &ImageControl::clicked, this, &TorvixPhotoPage::bgClick);

    container = new QWidget(this);
    new DockLayout(container);
    // Zero height at the lower edge: the bar takes no room until a cell opens.
    container->setGeometry(0, height(), width(), 0);
    RebuildPage();

    doLayout(this);
    // The parent's final size is known only later; these passes go with the page.
    RunDelayed(
        this, [this] { doLayoutFR(); }, firstLayoutMs);
    RunDelayed(
        this, [this] { doLayoutFR(); }, secondLayoutMs);
    lastUserActive = ProgramSteadyClock::now();
    // Ticks only while a popup cell is open, to close it when left alone.
    ticktimer = new ClockTimer(this);
    ticktimer->setInterval(tickMs);
    connect(ticktimer, &ClockTimer::timeout, this, &TorvixPhotoPage::Tick);
}

TorvixPhotoPage::~TorvixPhotoPage()
{
    // Taken down by hand while the page's members still exist. Left to QWidget's destructor, the
    // children would go after those members, and clean-up that uses icons, cell or the key index
    // would touch destroyed objects.
    ticktimer->stop();
    CancelDelayed(delayedtask);
    endSonosFS();
    setUpdatesEnabled(false);
    closeCell();
    removeIcons();
}

void TorvixPhotoPage::setPlanPicture(const QImage &plan)
{
    FGbitmap = plan;
    FGimage->setBitmap(plan);
}

void TorvixPhotoPage::setPageFGColor(QRgb color)
{
    FfgColor = color;
    for (TorvixPhotoIcon *icon : std::as_const(icons))
        icon->setPageColors(FfgColor, FbgColor);
}

void TorvixPhotoPage::setPageBGColor(QRgb color)
{
    // Design one ignores the colour passed in and uses its own page background.
    FbgColor = designOne() ? getPhotoPageBGColor() : color;
    for (TorvixPhotoIcon *icon : std::as_const(icons))
        icon->setPageColors(FfgColor, FbgColor);
    update();
}

void TorvixPhotoPage::setPageSPColor(QRgb color)
{
    FspColor = color;
}

void TorvixPhotoPage::iconsVisibilityUpdate()
{
    // An icon whose node is gone stays visible.
    for (TorvixPhotoIcon *icon : std::as_const(icons))
        icon->setVisible(!icon->pc || icon->pc->isVisible());
}

void TorvixPhotoPage::removeIcons()
{
    IKanzo *kanzo = Kanzo();
    // Marked stale before any icon goes: the index holds plain pointers, and a running
    // offerToIcons checks this flag before it moves to the next entry.
    m_iconKeysStale = true;
    // The list is emptied first, so code that runs while an icon is destroyed never finds a dying
    // one in icons.
    const QList<TorvixPhotoIcon *> old = std::exchange(icons, {});
    for (auto it = old.crbegin(); it != old.crend(); ++it) {
        TorvixPhotoIcon *icon = *it;
        if (kanzo)
            kanzo->RemoveAllSenders(icon);
        if (icon == m_clicking) {
            // Its own click is still running: it goes once that has returned.
            icon->willHide();
            icon->hide();
            icon->deleteLater();
        } else {
            delete icon;
        }
    }
}

void TorvixPhotoPage::RebuildPage()
{
    if (pc)
        pc->fillColors();
    // Painting is held back until the new icons have their values and visibility, so no half-built
    // page is seen.
    setUpdatesEnabled(false);
    removeIcons();
    if (pc) {
        for (int s = 0; s < pc->getNumberOfSections(); ++s) {
            const TorvixPageComponent *section = pc->getSection(s);
            for (int i = 0; i < section->getNumberOfCells(); ++i) {
                TorvixPageComponent *row = section->getCell(i);
                if (!row)
                    continue;
                auto *icon = new TorvixPhotoIcon(this, row, pc, options.poss, options.fontsize);
                icon->show();
                icons.append(icon);
            }
        }
    }
    // While a question is open the cell must live on, because the answer is delivered to it.
    if (m_openQuestions == 0)
        closeCell();
    // Must follow the creation of the icons. removeIcons marked the index stale, so the first
    // value offered here rebuilds it from the new icons.
    offerShownValues();
    iconsVisibilityUpdate();
    setUpdatesEnabled(true);
    doLayout(nullptr);
}

void TorvixPhotoPage::doLayout(QObject *sender)
{
    doLayoutE(sender, false);
}

void TorvixPhotoPage::doLayoutFR()
{
    doLayoutE(nullptr, true);
}

void TorvixPhotoPage::doLayoutFR2()
{
    doLayoutE(nullptr, false);
}

void TorvixPhotoPage::doLayoutE(QObject *, bool repaint)
{
    if (!isVis())
        return;
    const PhotoMargins margins = photoMargins(options.bordertype, getUiScale());
    m_picture = fitPhotoPicture(size(), FGbitmap.size(), margins);
    // toAlignedRect rounds outwards, so the plan covers its whole area: from 10.4 to 110.4 becomes
    // x 10 with a width of 101.
    FGimage->setGeometry(
        QRectF(m_picture.ox, m_picture.oy, m_picture.W, m_picture.H).toAlignedRect());
    for (TorvixPhotoIcon *icon : std::as_const(icons)) {
        // Each icon is laid out twice: first with the picture's width, so that placement() reads
        // an icon that knows its scale, then again inside the rectangle place() gave it.
        icon->lenX = m_picture.W;
        icon->doLayout();
        icon->place(placePhotoIcon(icon->placement(), m_picture));
        icon->doLayout();
        if (!icon->istext && !icon->isicon)
            icon->raise();
    }
    // Compares the rectangles of all icons, so it can run only once each of them has been placed.
    giveWayToIcons();
    // Pictures above texts, texts above embedded views.
    for (TorvixPhotoIcon *icon : std::as_const(icons)) {
        if (icon->istext)
            icon->raise();
    }
    for (TorvixPhotoIcon *icon : std::as_const(icons)) {
        if (icon->isicon)
            icon->raise();
    }
    placeBar();
    placeBackground();
    if (repaint)
        update();
}

void TorvixPhotoPage::giveWayToIcons()
{
    // A text that a small plan raised to the readable size may run into another icon: it is
    // then shown in a shorter form that does not (a number in powers of ten, a time without
    // its seconds), or else gives way to it (and to the texts before it) rather than cover it.
    QList<QRectF> taken;
    // Visible icons that are not texts claim their place first, wherever they stand in the page
    // order; texts then share what is left.
    for (const TorvixPhotoIcon *icon : std::as_const(icons)) {
        if (!icon->istext && !icon->isHidden())
            taken << icon->placedRect();
    }
    const auto free = [&taken](const QRectF &text) {
        return std::none_of(taken.begin(), taken.end(),
                            [&text](const QRectF &r) { return r.intersects(text); });
    };
    for (TorvixPhotoIcon *icon : std::as_const(icons)) {
        if (!icon->istext)
            continue;
        // Form 0 is the full text. A text that was not raised keeps it even where it overlaps, and
        // its box still counts as taken for the texts after it.
        int form = 0;
        if (icon->textRaised()) {
            const int forms = int(icon->textForms.size());
            // With two forms, a blocked first and a free second give form 1. If both are blocked
            // the loop ends at 2, which becomes -1: the text is not drawn and takes no room.
            while (form < forms && !free(icon->textBox(form)))
                ++form;
            if (form >= forms)
                form = -1;
        }
        icon->setTextForm(form);
        if (form >= 0 && !icon->isHidden())
            taken << icon->textBox(form);
    }
}

void TorvixPhotoPage::placeBackground()
{
    // During the owner's page animation the background keeps its current x; otherwise it is put
    // back to 0.
    const bool sliding = xOwner && xOwner->animating;
    BGimage->place(QRect(QPoint(sliding ? BGimage->x() : 0, 0), size()));
    BGimage->lower();
}

void TorvixPhotoPage::GotoPage(TorvixPageComponent *component)
{
    if (xOwner)
        xOwner->gotoRowPage(component);
}

void TorvixPhotoPage::Confirm(const QObject *context, const QString &msg,
                              std::function<void(bool)> answered)
{
    // Without an owner nobody can ask the user, so the answer is no, given at once.
    if (!xOwner) {
        answered(false);
        return;
    }
    // The bar's cell asks: the bar stays until the answer (closing it would take the cell and
    // the answer with it). The answer still reaches only an asker that is there.
    ++m_openQuestions;
    // The count goes down whether or not the asker still lives, or the bar could never close on a
    // rebuild again. A null context gets no answer here, since asker is then null as well.
    xOwner->Confirm(
        this, msg,
        [this, asker = QPointer<const QObject>(context), answered = std::move(answered)](bool yes) {
            --m_openQuestions;
            userActive();
            if (asker)
                answered(yes);
        });
}

void TorvixPhotoPage::setBGimage(const QImage &bitmap, int mode)
{
    // Cleared in either design, so a picture set earlier does not remain when design one returns
    // below.
    BGimage->setPicture(QImage(), bgImageMode);
    // Floor-plan pages have no background picture in design one.
    if (designOne())
        return;
    bgImageMode = mode;
    BGimage->setPicture(bitmap, mode);
}

void TorvixPhotoPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    DoResize(this);
}

void TorvixPhotoPage::DoResize(QObject *sender)
{
    doLayout(sender);
}

void TorvixPhotoPage::processStatusData(const QString &text)
{
    // Built at the first status text and kept for the page's life; rebuilding the icons does not
    // touch it.
    if (pc && !m_bindingsIndexed) {
        m_bindings.addBindings(pc, statusDepth);
        m_bindingsIndexed = true;
    }
    const QPointer<TorvixPhotoPage> alive(this);
    const auto goOn = [&alive] { return bool(alive); };
    const QList<StatusLine> lines = sharedStatusLines(text);
    for (const StatusLine &line : lines) {
        if (!line.isStatus())
            continue;
        // The tree's bindings get the line before the icons do, since an icon's record is handed
        // its node along with the value.
        if (!m_bindings.dispatch(line, goOn))
            return;
        // A false result may only mean that the icons were rebuilt; then the next lines go on to
        // the new icons. Only the end of the page stops the loop.
        if (!offerToIcons(line.key, line.keyHash, line.value, 0, roles - 1) && !alive)
            return;
    }
}

void TorvixPhotoPage::processStatusString(const QString &key, const QString &value, int role)
{
    offerToIcons(key, qHash(key), value, role, role);
}

bool TorvixPhotoPage::offerToIcons(const QString &key, size_t keyHash, const QString &value,
                                   int firstRole, int lastRole, Handed handed)
{
    // The index is rebuilt on the first value after a change, not at each change.
    if (m_iconKeysStale)
        indexIcons();
    const QList<IconEntry> *keyed = m_iconKeys.find(key, keyHash);
    // Stored for every role before any icon sees it: if an icon's reaction rebuilds the page
    // halfway, offerShownValues still finds the value for the roles not yet served. A key that no
    // icon lists is not stored here.
    if (keyed) {
        for (int role = firstRole; role <= lastRole; ++role)
            m_shownValues.insert({key, role}, {value, ++m_arrivals});
    }
    const QPointer<TorvixPhotoPage> alive(this);
    for (int role = firstRole; role <= lastRole; ++role) {
        const bool whole = m_iconKeys.forEach(keyed, [&](const IconEntry &entry) {
            if (entry.role != PhotoStatusKey::anyRole && entry.role != role)
                return true;
            TorvixPhotoIcon *icon = entry.icon;
            icon->takeStatus(key, value, role);
            // A player's icon looks at every line; it keeps those of its own player.
            if (role == 0 && icon->look().player && takeSonosStatus(icon, key, value, handed))
                m_shownValues.insert({key, role}, {value, ++m_arrivals});
            // alive comes first because the stale flag can be read only while the page exists. A
            // stale index means the entries still to come point at icons that were removed.
            return alive && !m_iconKeysStale;
        });
        if (!whole)
            return false;
    }
    return true;
}

void TorvixPhotoPage::indexIcons()
{
    m_iconKeys.clear();
    for (qsizetype order = 0; order < icons.size(); ++order) {
        TorvixPhotoIcon *icon = icons.at(order);
        // A player's keys hold its udn somewhere inside them.
        if (icon->look().player)
            m_iconKeys.addEveryLine({order, icon, 0});
        // The position in icons goes into the entry, so receivers can be served in page order.
        for (const PhotoStatusKey &key : icon->statusKeys())
            m_iconKeys.add(key.key, {order, icon, key.role});
    }
    m_iconKeysStale = false;
}

void TorvixPhotoPage::offerShownValues()
{
    using Shown = std::pair<std::pair<QString, int>, ShownValue>;
    // Copied because offerToIcons inserts into m_shownValues during the loop, which would
    // invalidate its iterators. A hash has no order, so the copy is sorted by arrival: of arrivals
    // 7 and 9, 9 is shown last and wins where both set the same thing.
    std::vector<Shown> shown(m_shownValues.keyValueBegin(), m_shownValues.keyValueEnd());
    std::sort(shown.begin(), shown.end(),
              [](const Shown &a, const Shown &b) { return a.second.arrival < b.second.arrival; });
    const QPointer<TorvixPhotoPage> alive(this);
    for (const auto &[keyRole, value] : shown) {
        const auto &[key, role] = keyRole;
        if (!offerToIcons(key, qHash(key), value.value, role, role, Handed::Kept) && !alive)
            return;
    }
}

bool TorvixPhotoPage::takeSonosStatus(TorvixPhotoIcon *icon, const QString &key,
                                      const QString &value, Handed handed)
{
    const QString udn = icon->pc ? icon->pc->getExtraValue(QStringLiteral("udn"), true) : QString();
    // An empty udn must be ruled out first, since every string contains the empty string and the
    // icon would take each line as its own.
    if (udn.isEmpty() || !key.contains(udn) || key.contains(QLatin1String("UPNPuuid")))
        return false;
    // A kept value is for an icon made anew, so it goes to that icon's view only and is not played
    // again to the full-screen player.
    if (handed == Handed::Kept) {
        icon->showKeptInView(value);
        return true;
    }
    // The player shows only its own player's documents.
    if (m_sonosView && m_sonosView->UDN() == udn) {
        const QString text = decodeSonosValue(value);
        if (!text.isEmpty())
            m_sonosView->processJson(text);
    }
    // A compact player on the plan shows its state.
    icon->showInView(value);
    return true;
}

void TorvixPhotoPage::openSonosFS(TorvixPhotoIcon *icon)
{
    // Closes a player that is already open, so the page never has to track two.
    endSonosFS();
    const QString udn = icon->pc ? icon->pc->getExtraValue(QStringLiteral("udn"), true) : QString();
    m_sonosView = TSonosFSView::openOver(this, this, udn);
}

void TorvixPhotoPage::endSonosFS()
{
    if (TSonosFSView *view = m_sonosView) {
        // The pointer is cleared before release(), so a call back into endSonosFS meanwhile finds
        // nothing left to release.
        m_sonosView = nullptr;
        view->release();
    }
}

void TorvixPhotoPage::RefreshValues()
{
    if (pc)
        pc->refreshValuesDept(refreshDepth);
    // Reads answered at once (a demo) reach the icons while this runs.
    const QList<QPointer<TorvixPhotoIcon>> current(icons.cbegin(), icons.cend());
    for (const QPointer<TorvixPhotoIcon> &icon : current) {
        // Null when a reply rebuilt the icons during this loop; the copied list stays valid to
        // walk.
        if (icon)
            icon->requestValues();
    }
    if (cell)
        cell->RefreshValues();
}

void TorvixPhotoPage::RefreshImages()
{
    // A plan already loaded is kept; only a missing one is asked for again.
    if (FGbitmap.isNull() && options.fgImageID > 0 && LocalImages())
        setPlanPicture(LocalImages()->getImage(options.fgImageID, 0));
    RebuildPage();
}

void TorvixPhotoPage::HideWebsites()
{
    for (TorvixPhotoIcon *icon : std::as_const(icons))
        icon->HideWebsites();
}

void TorvixPhotoPage::ShowWebsites()
{
    for (TorvixPhotoIcon *icon : std::as_const(icons))
        icon->ShowWebsites();
}

void TorvixPhotoPage::willShow()
{
    for (TorvixPhotoIcon *icon : std::as_const(icons))
        icon->willShow();
}

void TorvixPhotoPage::willHide()
{
    HideWebsites();
    // The counterpart of didShow, which turns the preference on: a page that wants the full view
    // has to give it back when it leaves.
    if (parentWidget() && options.preferFS && xOwner)
        xOwner->setPreferFullView(false);
    for (TorvixPhotoIcon *icon : std::as_const(icons))
        icon->willHide();
}

void TorvixPhotoPage::pauseDemoVideo()
{
    for (TorvixPhotoIcon *icon : std::as_const(icons))
        icon->pauseDemoVideo();
}

void TorvixPhotoPage::showDemoVideo()
{
    for (TorvixPhotoIcon *icon : std::as_const(icons))
        icon->showDemoVideo();
}

void TorvixPhotoPage::didShow()
{
    if (parentWidget() && options.preferFS && xOwner)
        xOwner->setPreferFullView(true);
    ShowWebsites();
    for (TorvixPhotoIcon *icon : std::as_const(icons))
        icon->didShow();
    bool isNumber = false;
    // The node's value must be a whole number to be reported: "12" opens page 12, while "12a" or a
    // missing node reports nothing.
    const int number = pc ? pc->value.toInt(&isNumber) : 0;
    IKanzo *kanzo = Kanzo();
    if (kanzo && isNumber)
        kanzo->PageOpened(number);
}

void TorvixPhotoPage::userActive()
{
    lastUserActive = ProgramSteadyClock::now();
}

void TorvixPhotoPage::removeAllSenders()
{
    IKanzo *kanzo = Kanzo();
    if (!kanzo)
        return;
    // The page is removed too, since it is the target of the reads its icons start.
    kanzo->RemoveAllSenders(this);
    if (cell)
        kanzo->RemoveAllSenders(cell);
    for (TorvixPhotoIcon *icon : std::as_const(icons))
        kanzo->RemoveAllSenders(icon);
}

bool TorvixPhotoPage::isVis()
{
    // isHidden looks at the page's own flag, so a parent that is not on screen yet does not by
    // itself stop the layout.
    return !isHidden() && parentWidget() && xOwner && xOwner->isVis();
}

void TorvixPhotoPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(FbgColor));
    // The page paints the shadow itself, under the plan's widget, so only the part beyond the
    // plan's edge shows around it.
    if (FGbitmap.isNull() || !framedPlan(options.bordertype))
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plan;
    plan.addRoundedRect(FGimage->geometry(), FGimage->radius, FGimage->radius);
    paintSoftShadow(painter, plan, SoftShadow{getShadowColor(), 5, {2.1, 2.1}, 0.6});
}

void TorvixPhotoPage::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void TorvixPhotoPage::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs a left press on the page and a release inside it; dragging off the page before
    // letting go cancels it.
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        bgClick();
}
