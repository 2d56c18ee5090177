/*
 * Remembers in one process-wide set which sources have claimed their warning, so repeats are
 * refused until a reset.
 */
#include "core/SourceWarnings.h"

#include <QSet>

namespace {

QSet<QString> &warned()
{
    static QSet<QString> sources;
    return sources;
}

} // namespace

bool SourceWarnings::claim(const QString &source)
{
    if (warned().contains(source))
        return false;
    warned().insert(source);
    return true;
}

void SourceWarnings::reset()
{
    warned().clear();
}
