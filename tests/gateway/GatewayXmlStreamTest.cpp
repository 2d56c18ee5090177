#include "gateway/GatewayXmlStream.h"
#include "gateway/GatewayXml.h"

#include <QStringList>
#include <QDomDocument>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

XmlStreamContent recordsAndTexts(QStringView name)
{
    if (name == u"r")
        return XmlStreamContent::Children;
    if (name == u"t")
        return XmlStreamContent::Text;
    return name == u"b" ? XmlStreamContent::Bare : XmlStreamContent::Skip;
}

// The texts a record's children get are the texts a document tree gives them.
TEST(GatewayXmlStreamTest, ChildTextsAreTheDocumentTreesTexts)
{
    const char *const contents[] = {
        "plain",
        "  spaced words  ",
        "   ",
        "\n\t\n",
        "<![CDATA[  ]]>",
        "<![CDATA[a<b]]> and more",
        "\u00a0\u00a0",
        "a &amp; b &lt; c",
        "&lt; &gt;",
        "x<i>inner</i>y<i> </i>z",
        "one<!-- note -->two<?pi data?>three",
        "<i>\n  <j>deep</j>\n</i>",
        "",
    };
    for (const char *content : contents) {
        SCOPED_TRACE(content);
        const QString xml = QStringLiteral("<doc><r><c>%1</c><c>second</c></r></doc>")
                                .arg(QString::fromUtf8(content));
        QDomDocument document;
        ASSERT_TRUE(document.setContent(xml));
        const QString expected =
            document.documentElement().firstChildElement("r").firstChildElement("c").text();
        QString streamed = "none";
        QString error;
        ASSERT_TRUE(streamGatewayXml(
            xml, "test", error, recordsAndTexts,
            [&](const XmlStreamElement &element) { streamed = element.childText(u"c"); }, {}));
        EXPECT_EQ(streamed, expected);
    }
}

// Records, texts and bare elements come in document order, a record only once it has
// ended and the elements inside it after it; leave follows each element's content.
TEST(GatewayXmlStreamTest, ElementsComeInDocumentOrder)
{
    const QString xml = "<doc><b/><r><v>1</v><r><v>2</v><t>x<b/>y</t></r><v>3</v></r>"
                        "<t>last</t><skip><b/></skip></doc>";
    QStringList seen;
    QString error;
    ASSERT_TRUE(streamGatewayXml(
        xml, "test", error, recordsAndTexts,
        [&](const XmlStreamElement &e) {
            seen << "enter " + e.name + (e.name == "r" ? " " + e.childText(u"v") : e.text);
        },
        [&](const XmlStreamElement &e) { seen << "leave " + e.name; }));
    EXPECT_EQ(seen, QStringList({"enter b", "leave b", "enter r 1", "enter r 2", "enter txy",
                                 "enter b", "leave b", "leave t", "leave r", "leave r",
                                 "enter tlast", "leave t", "enter b", "leave b"}));
}

// A reply that does not read, or nests too deep, fails as the tree walk fails.
TEST(GatewayXmlStreamTest, BadRepliesFailWithTheTreeWalksError)
{
    const QString deep = QString("<a>").repeated(200) + QString("</a>").repeated(200);
    for (const QString &xml : {QString("<a><b></a>"), QString("<a>"), QString("no xml"), deep}) {
        QString treeError;
        QString streamError;
        EXPECT_FALSE(walkGatewayXml(xml, "test", treeError, [](const QDomElement &) {}));
        EXPECT_FALSE(streamGatewayXml(xml, "test", streamError, recordsAndTexts, {}, {}));
        EXPECT_EQ(streamError, treeError);
    }
}

} // namespace
