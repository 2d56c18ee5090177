/*
 * Builds the XML text of a scene as one string in memory. sceneDocument parts the list into
 * commands and components, writes their counts first, then the command texts, then a record for
 * each component. Names and command texts pass through xmlElementText before they are wrapped,
 * because xmlElementLine puts its text in unchanged; numbers need no escaping. The schedule
 * document is built with the same two xmlElement functions.
 */
#include "core/SceneDocument.h"

#include "core/NumberRoutines.h"
#include "core/SceneListItem.h"

namespace {

QString element(const QString &name, const QString &text)
{
    return xmlElementLine(name, text);
}

QString element(const QString &name, int value)
{
    return xmlElementLine(name, QString::number(value));
}

} // namespace

QString xmlElementLine(const QString &name, const QString &text)
{
    return QLatin1Char('<') + name + QLatin1Char('>') + text + QLatin1String("</") + name +
           QLatin1String(">\n");
}

QString xmlElementText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Quotes stay as they are, since the texts become element content and not attribute
        // values. Each code unit is handled alone, so a CR LF pair gives two spaces.
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '\r':
        case '\n':
            out += QLatin1Char(' ');
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Entries of parts must not be null: each one is read at once to choose its list.
QString sceneDocument(int sceneNumber, const QList<SceneListItem *> &parts)
{
    QList<const SceneListItem *> commands;
    QList<const SceneListItem *> components;
    for (const SceneListItem *part : parts)
        (part->iscommand ? commands : components).append(part);

    QString doc = QStringLiteral("<scene>\n");
    doc += element(QStringLiteral("id"), sceneNumber);
    // "count" leaves the commands out: two components and three commands give count 2 and ccount
    // 3.
    doc += element(QStringLiteral("count"), int(components.size()));
    doc += element(QStringLiteral("ccount"), int(commands.size()));
    doc += QLatin1String("<components>\n");
    for (const SceneListItem *command : std::as_const(commands))
        doc += element(QStringLiteral("command"), xmlElementText(command->commandText()));
    for (const SceneListItem *c : std::as_const(components)) {
        doc += QLatin1String("<component>\n");
        doc += element(QStringLiteral("id"), c->id);
        doc += element(QStringLiteral("name"), xmlElementText(c->name));
        doc += element(QStringLiteral("type"), c->rtype);
        doc += element(QStringLiteral("ivalue"), c->ival());
        doc += element(QStringLiteral("fvalue"), FloatToStrDot(c->fval()));
        doc += element(QStringLiteral("rvalue"), c->rval());
        doc += element(QStringLiteral("gvalue"), c->gval());
        doc += element(QStringLiteral("bvalue"), c->bval());
        doc += QLatin1String("</component>\n");
    }
    doc += QLatin1String("</components>\n</scene>\n");
    return doc;
}
