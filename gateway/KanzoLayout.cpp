// TKanzo: the cached configuration and the view tree.
#include "gateway/TKanzo.h"

#include "core/DelayedCalls.h"
#include "gateway/ProfileParser.h"
#include "model/ThemeChoice.h"
#include "model/TorvixPageComponent.h"

QString TKanzo::valueOwner() const
{
    // A demo's values are its own: they never reach an account's entries nor the file.
    return demo != 0 ? QStringLiteral("demo") + QString::number(demo) : QString::number(accountnr);
}

void TKanzo::applyUiScaleOf(float scale)
{
    if (applyScale)
        applyScale(scale);
    else
        setUiScale(scale);
}

void TKanzo::loadLayout()
{
    deleteLayout();
    m_configuration.loadCacheFiles(accountnr, valueOwner());
    makeLayout();
}

void TKanzo::takeConfiguration(ParsedProfile &profile)
{
    // The view tree shows the trees about to be replaced: it goes first.
    deleteLayout();
    // Whose values the new tree keeps, before its components write their first values.
    profile.basePage->valueOwner = valueOwner();
    finishProfileTree(profile, demo != 0);
    m_configuration.take(profile);
}

void TKanzo::recreateLayout()
{
    applyUiScaleOf(GSF);
    deleteLayout();
    makeLayout();
}

void TKanzo::makeLayout()
{
    if (createLayout) {
        layout = createLayout(startFrame(), pageTree());
    }
    Q_EMIT layoutChanged();
}

void TKanzo::deleteLayout()
{
    QObject *old = layout.data();
    if (!old)
        return;
    layout = nullptr;
    delete old;
}

void TKanzo::rescaleLayout()
{
    applyUiScaleOf(GSF);
    CancelAllDelayed();
    // A running demo's pages come from its own profile, not from the account's files.
    if (demo != 0)
        recreateLayout();
    else
        loadLayout();
}
