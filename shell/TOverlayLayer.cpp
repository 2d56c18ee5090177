#include "shell/TOverlayLayer.h"

#include "pages/TScrollBoxFix.h"
#include "shell/PopupQueue.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFrame>

namespace {

QSize preferredSize(const QWidget *content)
{
    if (const auto *box = dynamic_cast<const TScrollBoxFix *>(content))
        return QSize(qRound(box->preferedWidth), qRound(box->preferedHeight));
    return content->sizeHint();
}

void setScrollBars(QWidget *content, bool on)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(content)) {
        const auto policy = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
        area->setHorizontalScrollBarPolicy(policy);
        area->setVerticalScrollBarPolicy(policy);
    }
}

} // namespace

TOverlayLayer::TOverlayLayer(QWidget *parent, QWidget *frontLayer)
    : TCoverLayer(parent)
    , m_frontLayer(frontLayer)
    , m_panel(new QFrame(this))
{
    m_panel->setObjectName(QStringLiteral("windowpopuppanel"));
    if (frontLayer)
        frontLayer->installEventFilter(this);
}

bool TOverlayLayer::eventFilter(QObject *watched, QEvent *event)
{
    // While the popup shows, it dims; once it is gone the overlay dims again.
    if (watched == m_frontLayer && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        setDimmed(event->type() == QEvent::Hide);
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
    if (shownContent() == item)
        return;
    closeOverlay(item); // a content waiting below moves to the top
    if (m_shown) {
        if (closeOthers) {
            sendHome(*m_shown);
        } else {
            m_shown->content->hide();
            m_below.append(*m_shown);
        }
        m_shown.reset();
    }
    QWidget *home = item->parentWidget() == m_panel ? nullptr : item->parentWidget();
    showEntry({item, home, backgroundCanclose, usePanelBackground});
}

void TOverlayLayer::showEntry(const Entry &entry)
{
    m_shown = entry;
    m_panel->setStyleSheet(
        entry.bggrey ? QStringLiteral("#windowpopuppanel { background: palette(window);"
                                      " border: 1px solid palette(mid); border-radius: 8px; }")
                     : QStringLiteral("#windowpopuppanel { border: none; }"));
    onBackgroundClick = nullptr;
    if (entry.bgcanclose) {
        QPointer<QWidget> content = entry.content;
        onBackgroundClick = [this, content] { closeOverlay(content); };
    }
    entry.content->setParent(m_panel);
    entry.content->show();
    raiseAndShow();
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
    const QSize wanted = preferredSize(content);
    const QRect place = PopupLayout::centredPanel(wanted, size());
    setScrollBars(content, place.size() != wanted);
    m_panel->setGeometry(place);
    content->setGeometry(m_panel->rect());
}

bool TOverlayLayer::closeOverlay(QWidget *item)
{
    dropVanished();
    if (!item)
        return false;
    for (qsizetype i = 0; i < m_below.size(); ++i) {
        if (m_below[i].content == item) {
            sendHome(m_below.takeAt(i));
            return true;
        }
    }
    if (shownContent() != item)
        return false;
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

void TOverlayLayer::sendHome(const Entry &entry)
{
    if (!entry.content)
        return;
    entry.content->hide();
    entry.content->setParent(entry.home);
}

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
