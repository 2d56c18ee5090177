/*
 * Gathers preview lines per scene part and sends them joined as one string through the gateway's
 * features. queue() starts the timer again on each call, and flush() runs at its timeout or when
 * called directly.
 */
#include "gateway/ScenePreviewPacer.h"

#include "core/SceneListItem.h"
#include "gateway/TKanzo.h"

#include <algorithm>

ScenePreviewPacer::ScenePreviewPacer(TKanzo *kanzo, int delayMs, QObject *parent)
    : QObject(parent)
    , m_kanzo(kanzo)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &ClockTimer::timeout, this, &ScenePreviewPacer::flush);
}

ScenePreviewPacer::~ScenePreviewPacer()
{
    // The hook captures this pacer, so it must not outlive it; a pacer never installed leaves the
    // hook alone.
    if (m_installed)
        SceneListItem::previewHook = nullptr;
}

void ScenePreviewPacer::install()
{
    m_installed = true;
    SceneListItem::previewHook = [this](SceneListItem *item, const QString &line) {
        queue(item, line);
    };
}

void ScenePreviewPacer::queue(const SceneListItem *item, const QString &line)
{
    auto waiting = std::find_if(m_pending.begin(), m_pending.end(),
                                [item](const Pending &p) { return p.item == item; });
    if (waiting != m_pending.end())
        waiting->line = line;
    else
        m_pending.append({item, line});
    m_timer.start();
}

void ScenePreviewPacer::flush()
{
    m_timer.stop();
    if (m_pending.isEmpty())
        return;
    QString lines;
    for (const Pending &p : std::as_const(m_pending))
        lines += p.line;
    // Cleared before sending, so lines queued during the send wait for the next flush.
    m_pending.clear();
    if (m_kanzo)
        m_kanzo->features().previewComponents(lines);
}
