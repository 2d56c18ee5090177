/*
 * Searches a tree of scene items by key and writes an item as its command text or its preview
 * line. commandText serves both the saved scene document and the preview, so a change to it alters
 * both. preview passes the line to previewHook, and does nothing when the line is empty or no hook
 * is set.
 */
#include "core/SceneListItem.h"

#include "core/NumberRoutines.h"

#include <QStringList>

SceneListItem *SceneListItem::findCommandItem(const QString &componentKey)
{
    if (cid == componentKey)
        return this;
    for (SceneListItem *sub : std::as_const(subs)) {
        if (SceneListItem *found = sub->findCommandItem(componentKey))
            return found;
    }
    return nullptr;
}

QString SceneListItem::commandText() const
{
    QString text = m_command;
    if (rtype == 2)
        text += QLatin1Char(',') + QString::number(m_ival);
    else if (rtype == 3)
        text += QLatin1Char(',') + FloatToStrDot(m_fval);
    else if (rtype == 4 || rtype == 5)
        text += QLatin1Char(',') + m_sval;
    return text;
}

QString SceneListItem::previewLine() const
{
    if (iscommand) {
        QString text = commandText();
        text.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Id 0 and kind -10 stand in the seven number fields a component line also has; the text
        // follows them.
        return QStringLiteral("0 -10 0 0 0 0 0 ") + text + QLatin1Char('\n');
    }
    if (rtype < 0)
        return {};
    const QStringList fields{QString::number(id),     QString::number(rtype),
                             QString::number(m_ival), FloatToStrDot(m_fval),
                             QString::number(m_rval), QString::number(m_gval),
                             QString::number(m_bval)};
    return fields.join(QLatin1Char(' ')) + QLatin1Char('\n');
}

void SceneListItem::preview()
{
    const QString line = previewLine();
    if (!line.isEmpty() && previewHook)
        previewHook(this, line);
}
