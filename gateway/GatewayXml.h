#pragma once

#include <QDomElement>
#include <QString>
#include <functional>

// Reading the gateway's XML replies. Every value is the text of a child element; the readers
// below look at the first direct child of that name and give the fallback when it is missing
// (or, for numbers, when its text is not a number), so a reply never throws.

// The outcome shared by the list reply parsers: empty error on success.
struct ListReply
{
    QString error;
    bool ok() const { return error.isEmpty(); }
};

using XmlElementProc = std::function<void(const QDomElement &)>;

// Loads xml and calls enter (and leave, when given) for every element of the document, the
// root included, depth first in document order. A reply that is not well-formed, or nests
// deeper than the configured limit, is not walked: the result is false, error says why and the
// log gets "Kanzo.<operation>: " and the error.
bool walkGatewayXml(const QString &xml, const QString &operation, QString &error,
                    const XmlElementProc &enter, const XmlElementProc &leave = {});

// The common list reply: every element named tag, wherever it stands, is read into one record.
template <typename Records, typename Reader>
bool collectGatewayXml(const QString &xml, const QString &operation, QString &error,
                       const QString &tag, Records &records, Reader read)
{
    return walkGatewayXml(xml, operation, error, [&](const QDomElement &element) {
        if (element.tagName() == tag)
            records.push_back(read(element));
    });
}

bool hasChild(const QDomElement &parent, const QString &name);
QString childText(const QDomElement &parent, const QString &name, const QString &fallback = {});
// Decimal (or "0x"/"$" hexadecimal) integer text.
int childInt(const QDomElement &parent, const QString &name, int fallback);
// "." or "," as decimal separator, whatever the desktop's locale.
double childFloat(const QDomElement &parent, const QString &name, double fallback);
