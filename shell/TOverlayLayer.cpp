/*
 * Shows content widgets one at a time inside a central panel, keeping covered ones in a stack to
 * bring back later. Opening moves a widget into the panel and remembers its former parent; closing
 * returns it there and shows the last covered entry, or hides the layer when none waits. Contents
 * can be deleted while held here, so the public paths purge dead entries before relying on the
 * stack. A front layer, when given, stays above the overlay and takes over the dimming while it
 * shows.
 */
#include "shell/TOverlayLayer.h"

#include "shell/DialogLook.h"
#include "shell/PopupQueue.h"
#include "widgets/TScrollBoxFix.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>

namespace {

// A scroll box states its wanted size in its own fields, rounded here (300.6 becomes 301); other
// contents are measured by their size hint.
QSize preferredSize(const QWidget *content)
{
    if (const auto *box = dynamic_cast<const TScrollBoxFix *>(content))
        return QSize(qRound(box->preferedWidth), qRound(box->preferedHeight));
    return content->sizeHint();
}

// A content that fits in width but not in height scrolls vertically; nothing scrolls
// sideways.
void setScrollBars(QWidget *content, bool vertical)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(content)) {
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
}

} // namespace

TOverlayLayer::TOverlayLayer(QWidget *parent, QWidget *frontLayer)
    : TCoverLayer(parent)
    , m_frontLayer(frontLayer)
    , m_panel(new QFrame(this))
{
    setFocusPolicy(Qt::StrongFocus);
    m_panel->setObjectName(QStringLiteral("windowpopuppanel"));
    // A content that wants another size (its texts changed) asks its parent, the panel.
    m_panel->installEventFilter(this);
    if (frontLayer)
        frontLayer->installEventFilter(this);
}

bool TOverlayLayer::eventFilter(QObject *watched, QEvent *event)
{
    // While the popup shows, it dims; once it is gone the overlay dims again.
    if (watched == m_frontLayer && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        setDimmed(event->type() == QEvent::Hide);
    if (watched == m_panel && event->type() == QEvent::LayoutRequest && !isHidden())
        layoutPanel();
    return TCoverLayer::eventFilter(watched, event);
}

QWidget *TOverlayLayer::shownContent() const
{
    return m_shown ? m_shown->content.data() : nullptr;
}

bool TOverlayLayer::isFramed() const
{
    return m_shown && m_shown->bggrey;
}

// Framed, not closable by a background click, and replacing the content shown now.
void TOverlayLayer::popupWindow(QWidget *item)
{
    popupWindow2(item, true, false, true);
}

void TOverlayLayer::popupWindow2(QWidget *item, bool usePanelBackground, bool backgroundCanclose,
                                 bool closeOthers)
{
    if (!item)
        return;
    dropVanished();
    // Opening the content already on show changes nothing, so the flags of this call are ignored.
    if (shownContent() == item)
        return;
    closeOverlay(item); // a content waiting below moves to the top
    if (m_shown) {
        // Only the shown entry is replaced; entries in m_below keep waiting and return when the
        // new one closes.
        if (closeOthers) {
            sendHome(*m_shown);
        } else {
            m_shown->content->hide();
            m_below.append(*m_shown);
        }
        m_shown.reset();
    }
    // Read before showEntry moves the item into the panel, as the former parent would be lost
    // afterwards.
    QWidget *home = item->parentWidget() == m_panel ? nullptr : item->parentWidget();
    showEntry({item, home, backgroundCanclose, usePanelBackground});
}

void TOverlayLayer::showEntry(const Entry &entry)
{
    m_shown = entry;
    // A framed panel lies under the content's edges and its scroll bar: it takes the dialogs'
    // ground.
    m_panel->setStyleSheet(
        entry.bggrey ? QStringLiteral("#windowpopuppanel { background: %1;"
                                      " border: 1px solid palette(mid); border-radius: 8px; }")
                           .arg(dialogGroundColour().name())
                     : QStringLiteral("#windowpopuppanel { border: none; }"));
    // Cleared first, so that the previous entry's click handler can't outlive it.
    onBackgroundClick = nullptr;
    if (entry.bgcanclose) {
        // The handler holds a guarded pointer: if the content is deleted before the click,
        // closeOverlay receives null and closes nothing.
        QPointer<QWidget> content = entry.content;
        onBackgroundClick = [this, content] { closeOverlay(content); };
    }
    entry.content->setParent(m_panel);
    entry.content->show();
    raiseAndShow();
    // Keys go to the overlay, so Escape reaches it, unless the content took the focus.
    if (!entry.content->isAncestorOf(focusWidget()))
        setFocus();
    const bool popupShown = m_frontLayer && !m_frontLayer->isHidden();
    setDimmed(!popupShown);
    if (popupShown)
        m_frontLayer->raise();
}

void TOverlayLayer::layoutPanel()
{
    QWidget *content = shownContent();
    if (!content)
        return;
    const QRect room = PopupLayout::overlayRoom(size());
    // Fitting comes before measuring, because it may change the size the content asks for.
    if (auto *fit = dynamic_cast<IOverlayFit *>(content))
        fit->fitInto(room.size());
    const QSize wanted = preferredSize(content);
    const QRect place = PopupLayout::centredPanel(wanted, room.size()).translated(room.topLeft());
    // With 900 wanted and 700 granted, the vertical bar may appear; with 700 granted for 700
    // wanted it stays off.
    setScrollBars(content, place.height() < wanted.height());
    m_panel->setGeometry(place);
    content->setGeometry(m_panel->rect());
}

// True means an overlay was there to handle the key, even if its content refused to close. A
// cancel callback is used only for entries that a background click can't close.
bool TOverlayLayer::escape()
{
    dropVanished();
    if (!m_shown)
        return false;
    auto *box = dynamic_cast<TScrollBoxFix *>(m_shown->content.data());
    if (!m_shown->bgcanclose && box && box->cancel)
        box->cancel();
    else
        closeOverlay(m_shown->content);
    return true;
}

void TOverlayLayer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && escape())
        return;
    TCoverLayer::keyPressEvent(event);
}

bool TOverlayLayer::closeOverlay(QWidget *item)
{
    dropVanished();
    if (!item)
        return false;
    // A waiting entry goes home without being asked, and the shown one stays as it is.
    for (qsizetype i = 0; i < m_below.size(); ++i) {
        if (m_below[i].content == item) {
            sendHome(m_below.takeAt(i));
            return true;
        }
    }
    if (shownContent() != item)
        return false;
    // A true answer from overlayCloseRequested keeps the content open, and the caller gets false.
    if (auto *content = dynamic_cast<IOverlayContent *>(item);
        content && content->overlayCloseRequested())
        return false;
    sendHome(*m_shown);
    m_shown.reset();
    if (m_below.isEmpty()) {
        onBackgroundClick = nullptr;
        hide();
    } else {
        showEntry(m_below.takeLast());
    }
    return true;
}

// An entry without a home ends up without a parent, hidden but not deleted.
void TOverlayLayer::sendHome(const Entry &entry)
{
    if (!entry.content)
        return;
    entry.content->hide();
    entry.content->setParent(entry.home);
}

// Dead waiting entries go first, so that the one taken to replace a vanished shown content is
// still alive.
void TOverlayLayer::dropVanished()
{
    m_below.removeIf([](const Entry &e) { return !e.content; });
    if (m_shown && !m_shown->content) {
        m_shown.reset();
        if (m_below.isEmpty())
            hide();
        else
            showEntry(m_below.takeLast());
    }
}
