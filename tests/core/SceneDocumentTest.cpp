/*
 * Checks the text sceneDocument builds from a scene id and a list of parts, and the preview line
 * of a single command. The helper collects commands and components in one list in the order they
 * are made, while the document writes the commands first. Separators and line ends carry the
 * structure, so the tests also feed in texts and a locale that could disturb them.
 */
#include "core/SceneDocument.h"
#include "core/SceneListItem.h"
#include "support/LanguageScope.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace orvixtest;

namespace {

// Owns the items, while list and the returned values are plain pointers to them. Each item is
// allocated on its own, so earlier pointers stay valid when owned grows; they end with this
// object.
struct Parts
{
    SceneListItem *component(int id, const QString &name, int kind)
    {
        SceneListItem *item = add();
        item->id = id;
        item->name = name;
        item->rtype = kind;
        return item;
    }
    SceneListItem *command(const QString &identifier, int kind)
    {
        SceneListItem *item = add();
        item->iscommand = true;
        item->rtype = kind;
        item->setCommand(identifier);
        return item;
    }
    SceneListItem *add()
    {
        owned.push_back(std::make_unique<SceneListItem>());
        list << owned.back().get();
        return owned.back().get();
    }
    std::vector<std::unique_ptr<SceneListItem>> owned;
    QList<SceneListItem *> list;
};

TEST(SceneDocumentTest, SceneWithoutPartsIsSevenLines)
{
    EXPECT_EQ(sceneDocument(4, {}), "<scene>\n<id>4</id>\n<count>0</count>\n<ccount>0</ccount>\n"
                                    "<components>\n</components>\n</scene>\n");
}

// The same document whatever the user's decimal separator.
TEST(SceneDocumentTest, CommandsComeFirstAndNumbersUseADot)
{
    for (const QLocale &locale : {QLocale(QLocale::English), QLocale(QLocale::German)}) {
        SCOPED_TRACE(locale.name().toStdString());
        // German writes 21.5 as 21,5, and the comma also parts a command's identifier from its
        // value, so a localised number would turn command 17 into "17,21,5".
        LocaleScope scope(locale);
        Parts parts;
        SceneListItem *scenario = parts.component(9, "Evening", -1);
        scenario->setIval(-3);
        SceneListItem *dimmer = parts.component(12, "Hall", 1);
        dimmer->setIval(40);
        dimmer->setFval(21.5);
        dimmer->setRval(2700);
        // The kind picks the value after the comma: 3 the fval, 5 the sval, 2 the ival. Kind 0 has
        // none, so command 19 is written without a comma.
        parts.command("17", 3)->setFval(21.5);
        parts.command("18", 5)->setSval("on,1");
        parts.command("19", 0);
        parts.command("20", 2)->setIval(-5);
        EXPECT_EQ(sceneDocument(7, parts.list),
                  "<scene>\n<id>7</id>\n<count>2</count>\n<ccount>4</ccount>\n<components>\n"
                  "<command>17,21.5</command>\n<command>18,on,1</command>\n"
                  "<command>19</command>\n<command>20,-5</command>\n"
                  "<component>\n<id>9</id>\n<name>Evening</name>\n<type>-1</type>\n"
                  "<ivalue>-3</ivalue>\n<fvalue>0</fvalue>\n<rvalue>0</rvalue>\n"
                  "<gvalue>0</gvalue>\n<bvalue>0</bvalue>\n</component>\n"
                  "<component>\n<id>12</id>\n<name>Hall</name>\n<type>1</type>\n"
                  "<ivalue>40</ivalue>\n<fvalue>21.5</fvalue>\n<rvalue>2700</rvalue>\n"
                  "<gvalue>0</gvalue>\n<bvalue>0</bvalue>\n</component>\n"
                  "</components>\n</scene>\n");
    }
}

TEST(SceneDocumentTest, TextsCannotAddElementsOrLines)
{
    Parts parts;
    parts.component(3, "Tom & Jerry <b>\r\n</scene>", 0);
    parts.command("5", 4)->setSval("a<b>&c\nd");
    const QString doc = sceneDocument(1, parts.list);
    EXPECT_TRUE(doc.contains("<command>5,a&lt;b&gt;&amp;c d</command>\n"));
    EXPECT_TRUE(doc.contains("<name>Tom &amp; Jerry &lt;b&gt;  &lt;/scene&gt;</name>\n"));
    // Seven lines for the empty scene, one for the command and ten for the component: its two tags
    // and eight fields. One more would mean that a text broke a line.
    EXPECT_EQ(doc.count('\n'), 7 + 1 + 10);
}

TEST(SceneDocumentTest, PreviewLineOfATextCannotAddLines)
{
    SceneListItem text;
    text.iscommand = true;
    text.rtype = 4;
    text.setCommand("5");
    text.setSval("x\r\n12 1 100 0 0 0 0");
    // The carriage return and the line feed each become a space, so the digits behind them stay
    // inside this command's text instead of starting a line that reads like another item.
    EXPECT_EQ(text.previewLine(), "0 -10 0 0 0 0 0 5,x  12 1 100 0 0 0 0\n");
}

} // namespace
