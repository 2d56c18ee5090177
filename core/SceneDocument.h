#pragma once

#include <QList>
#include <QString>

class SceneListItem;

// The scene document the scenario editor saves: lines ended by a line feed, no declaration,
// no indentation, no attributes. All command parts (in list order) come before all
// component parts (in list order) inside "<components>".
//
// Texts (names, command texts) go in with "&", "<" and ">" written as entities, and a line
// break in a text becomes a space, so that no text can add elements or lines. Real numbers
// use "." whatever the locale.
QString sceneDocument(int sceneNumber, const QList<SceneListItem *> &parts);

// Text for an element of a document we write.
QString xmlElementText(const QString &text);
// One element on a line of its own: "<name>text</name>" and a line feed; the text goes in as
// it is (escape it with xmlElementText).
QString xmlElementLine(const QString &name, const QString &text);
