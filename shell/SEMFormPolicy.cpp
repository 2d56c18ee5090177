#include "shell/SEMFormPolicy.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

const QString pageStart = QStringLiteral(
    "<HTML><BODY><meta name=\"viewport\" content=\"width=320, shrink-to-fit=YES\">");
const QString pageEnd = QStringLiteral("</BODY></HTML>");

} // namespace

QString semDialogColourScript()
{
    return QStringLiteral("<style>body { background-color: #fff; }; </style><script>\n"
                          "const colors = { production: { fill: '#A2D6A2', stroke: '#3B863B', }, "
                          "aproduction: { fill: '#5b9f5b', stroke: '#236f23' }, fproduction: { "
                          "fill: '#5b9f5b', stroke: '#d9c61c'},"
                          " consumption: {fill: '#92bed2',stroke: '#1e81b0'},aconsumption: "
                          "{fill: '#3b7cb3',stroke: '#154c79'}, tariff: { fill: '#A2D6A200', "
                          "stroke: '#000000', },"
                          " annotation1: { stroke: '#dd4444', text: '#bb1f1f', shadow: "
                          "'#333333', }, annotation2: { stroke: '#774444', text: '#000000', "
                          "shadow: '#333333', }, annotation3: { stroke: '#dd4444', text: "
                          "'#bb1f1f', shadow: '#333333', } };</script>");
}

QString semDialogChartPage(const QString &htmlraw)
{
    if (htmlraw.isEmpty())
        return pageStart + QStringLiteral("<style>body { background-color: #fff; }; </style>") +
               pageEnd;
    QString body = htmlraw;
    body.replace(QLatin1String("<!-- INSERT -->"), semDialogColourScript());
    return pageStart + body + pageEnd;
}

SEMPhaseButton semPhaseButton(const QString &htmlraw)
{
    SEMPhaseButton button;
    button.shown = htmlraw.contains(QLatin1String("<!-- GRID3 -->"));
    button.splitShown = button.shown && htmlraw.contains(QLatin1String("<!-- SPLIT -->"));
    return button;
}

SEMListUpdate semListUpdate(const QString &text)
{
    SEMListUpdate update;
    if (!text.startsWith(QLatin1Char('[')))
        return update;
    update.replaces = true;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (doc.isArray())
        update.list = doc.array();
    return update;
}

QList<SEMListRow> semListRows(const QJsonArray &list)
{
    QList<SEMListRow> rows;
    for (const QJsonValue &item : list) {
        if (!item.isObject())
            continue;
        const QJsonObject element = item.toObject();
        const QJsonValue id = element.value(QLatin1String("id"));
        const double number = id.toDouble(-1);
        // Ids reach 2^53 at most in a JSON number read as a double.
        if (!id.isDouble() || number < 0 || number != std::trunc(number) || number > 9.0e15)
            continue;
        rows.append({quint64(number),
                     QString::fromUtf8(QJsonDocument(element).toJson(QJsonDocument::Compact))});
    }
    return rows;
}
