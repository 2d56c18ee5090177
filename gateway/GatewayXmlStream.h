#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

// Reading a large gateway XML reply in one pass of a stream reader, without a document
// tree: the same elements, in the same order and with the same texts that walkGatewayXml
// gives, for readers that take an element's values from its direct children.

// What a reader wants of an element.
enum class XmlStreamContent {
    Skip,     // nothing: no enter, no leave
    Bare,     // enter and leave, without texts
    Text,     // enter with the element's text
    Children, // enter with the texts of its direct children
};

// One element as the stream walk hands it over.
struct XmlStreamElement
{
    QString name;    // as written, prefix included
    qint64 line = 0; // where its start tag ends
    QString text;    // all text below it (Text); for a child, its text
    // The first direct child of each name (Children), in document order.
    std::vector<XmlStreamElement> children;

    // The first direct child of that name, or nullptr.
    const XmlStreamElement *child(QStringView childName) const;
    bool hasChild(QStringView childName) const { return child(childName) != nullptr; }
    QString childText(QStringView childName, const QString &fallback = {}) const;
};

// Walks xml and calls enter for every element that classify does not skip, and leave
// after its content, in the order of the document as walkGatewayXml does. An element's
// text is the text of the document tree: character data below it, without runs of white
// space alone. An element with texts is entered once it has ended; whatever comes inside
// and after it waits until then. A reply that is not well-formed, or nests deeper than the
// configured limit, ends the walk with false, error says why (and the log as for
// walkGatewayXml): what was already handed over must then be dropped.
bool streamGatewayXml(const QString &xml, const QString &operation, QString &error,
                      const std::function<XmlStreamContent(QStringView name)> &classify,
                      const std::function<void(const XmlStreamElement &)> &enter,
                      const std::function<void(const XmlStreamElement &)> &leave);
