#pragma once

#include "core/ProgramClock.h"
#include <QList>
#include <QObject>
#include <QString>

class SceneListItem;
class TKanzo;

// Live preview of edited scene parts, debounced: each preview line waits until the edits
// have paused for the delay, then every waiting line goes to the gateway in one preview
// request, in the order the parts were first previewed. A part previewed again meanwhile
// keeps its place with its newest line. Main thread only.
class ScenePreviewPacer : public QObject
{
    Q_OBJECT
public:
    ScenePreviewPacer(TKanzo *kanzo, int delayMs, QObject *parent = nullptr);

    // Makes this pacer the receiver of every scene part's preview (SceneListItem::previewHook)
    // for as long as it exists.
    void install();
    void queue(const SceneListItem *item, const QString &line);
    // Sends what waits now.
    void flush();
    bool hasPending() const { return !m_pending.isEmpty(); }

    ~ScenePreviewPacer() override;

private:
    struct Pending
    {
        const SceneListItem *item;
        QString line;
    };
    TKanzo *m_kanzo;
    ClockTimer m_timer;
    QList<Pending> m_pending;
    bool m_installed = false;
};
