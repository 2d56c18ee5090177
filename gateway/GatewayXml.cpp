/*
 * Loads a gateway reply into a document tree, walks its elements for the reply parsers, and reads
 * values from direct children. The text is first scanned by a stream reader, which checks form and
 * depth without recursion; the tree is built after that scan passes. A bad reply is thus refused
 * before any callback runs, so callers of walkGatewayXml have no half-read records to discard.
 */
#include "gateway/GatewayXml.h"

#include "core/NumberRoutines.h"
#include "core/OrvixConfig.h"
#include "core/OrvixLog.h"
#include "core/XmlWalk.h"

#include <QDomDocument>
#include <QXmlStreamReader>

namespace {

QString positionText(qint64 line, qint64 column)
{
    return QStringLiteral(" (line %1, column %2)").arg(line).arg(column);
}

// The walk and the document tree recurse once per level, so a hostile reply must not nest
// without bound. Empty when the reply is well-formed and shallow enough.
QString checkStructure(const QString &xml, int maxDepth)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The root counts as depth 1. With a limit of 3, a fourth nested element ends the scan at
        // its start tag.
        if (token == QXmlStreamReader::StartElement && ++depth > maxDepth)
            return QStringLiteral("elements nested deeper than %1").arg(maxDepth) +
                   positionText(reader.lineNumber(), reader.columnNumber());
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    // The loop also ends on a syntax error, so this check is what separates a broken reply from
    // one read to its end.
    if (reader.hasError())
        return reader.errorString() + positionText(reader.lineNumber(), reader.columnNumber());
    return {};
}

QString loadDocument(const QString &xml, QDomDocument &document)
{
    // Must come before setContent, which would otherwise build the tree at whatever depth the
    // reply has.
    const QString structureError = checkStructure(xml, OrvixConfig::get().xmlMaxDepth);
    if (!structureError.isEmpty())
        return structureError;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(xml, &message, &line, &column))
        return message + positionText(line, column);
    return {};
}

XmlNodeProc forElements(const XmlElementProc &proc)
{
    // An empty callback stays empty instead of becoming a wrapper that would call it.
    if (!proc)
        return {};
    return [proc](const QDomNode &node) {
        if (node.isElement())
            proc(node.toElement());
    };
}

} // namespace

// On success error is left as it was, so a caller that tests it afterwards must pass it in empty.
bool walkGatewayXml(const QString &xml, const QString &operation, QString &error,
                    const XmlElementProc &enter, const XmlElementProc &leave)
{
    QDomDocument document;
    const QString loadError = loadDocument(xml, document);
    if (!loadError.isEmpty()) {
        error = QStringLiteral("malformed reply: ") + loadError;
        Log(QStringLiteral("Kanzo.") + operation + QStringLiteral(": ") + error);
        return false;
    }
    WalkXmlNodes(document.firstChild(), forElements(enter), forElements(leave));
    return true;
}

bool hasChild(const QDomElement &parent, const QString &name)
{
    return !parent.firstChildElement(name).isNull();
}

QString childText(const QDomElement &parent, const QString &name, const QString &fallback)
{
    // A child that is present but empty gives an empty text, not the fallback.
    const QDomElement child = parent.firstChildElement(name);
    return child.isNull() ? fallback : child.text();
}

int childInt(const QDomElement &parent, const QString &name, int fallback)
{
    const QDomElement child = parent.firstChildElement(name);
    return child.isNull() ? fallback : StrToIntSafe(child.text(), fallback);
}

double childFloat(const QDomElement &parent, const QString &name, double fallback)
{
    const QDomElement child = parent.firstChildElement(name);
    return child.isNull() ? fallback : StrToFloatSafe(child.text(), fallback);
}
