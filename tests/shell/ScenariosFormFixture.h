#pragma once

#include "cells/TorvixEditTextCell.h"
#include "core/DialogHooks.h"
#include "core/SceneListItem.h"
#include "core/TapDebounce.h"
#include "core/TorvixRequest.h"
#include "shell/SceneListRows.h"
#include "shell/TScenariosForm.h"
#include "shell/TorvixSceneController.h"
#include "support/WaitUntil.h"
#include "widgets/TorvixBaseCell.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace orvixtest {

// What the gateway answers the scenario editor in its tests.
inline const QString scenesXml =
    QStringLiteral("<scenes><allownewscenes/><scene><id>1</id><name>Morning</name></scene>"
                   "<scene><id>2</id><name>Evening</name><candelete/></scene></scenes>");
inline const QString commandsXml = QStringLiteral(
    "<COMMANDS><COMMAND><CID>c1</CID><DESC>Audio</DESC><TYPE>1</TYPE><COMMANDS>"
    "<COMMAND><CID>c2</CID><DESC>Volume</DESC><TYPE>2</TYPE><VALUE>20</VALUE><MIN>0</MIN>"
    "<MAX>100</MAX></COMMAND>"
    "<COMMAND><CID>c3</CID><DESC>Source</DESC><TYPE>5</TYPE><VALUE>radio</VALUE>"
    "<CSV>radio,tv,aux</CSV></COMMAND></COMMANDS></COMMAND>"
    "<COMMAND><CID>c4</CID><DESC>Heating curve</DESC><TYPE>3</TYPE><VALUE>1.25</VALUE>"
    "<MIN>0.5</MIN><MAX>3.5</MAX></COMMAND></COMMANDS>");
// Scene 2: a light, a set point and a heating curve in the scene, the wall lights available,
// and a command the catalogue does not know.
inline const QString eveningXml = QStringLiteral(
    "<scenedetail><id>2</id>"
    "<component><id>11</id><name>Ceiling light</name><type>0</type><ivalue>0</ivalue>"
    "<enabled>1</enabled></component>"
    "<component><id>14</id><name>Living &amp; dining</name><type>32</type>"
    "<fvalue>21</fvalue><enabled>1</enabled></component>"
    "<component><id>12</id><name>Wall lights</name><type>1</type><ivalue>40</ivalue>"
    "<enabled>0</enabled></component>"
    "<command>c4,1.5</command><command>c9,1</command></scenedetail>");

// Drives the scenario editor as a user does: rows found by their part, taps, typing.
class ScenariosDriver
{
public:
    explicit ScenariosDriver(TScenariosForm &form)
        : m_form(form)
    {}

    // The row of the editing list or the part list that shows the item named name.
    TorvixBaseCell *row(TorvixSceneController *list, const QString &name) const
    {
        return sceneListRow(list, name);
    }
    TorvixBaseCell *part(const QString &name) const { return row(m_form.sceneList(), name); }
    // The scene part the editing list's row named name edits.
    SceneListItem *partItem(const QString &name) const
    {
        return m_form.sceneList() ? m_form.sceneList()->itemOf(part(name)) : nullptr;
    }

    static void tap(TorvixBaseCell *cell) { tapSceneListRow(cell); }

    void type(const QString &partName, const QString &text) const
    {
        auto *cell = qobject_cast<TorvixEditTextCell *>(part(partName));
        ASSERT_NE(cell, nullptr);
        cell->valueEdit->clear();
        QTest::keyClicks(cell->valueEdit, text);
    }

    void selectScene(const QString &name) const
    {
        const QList<QListWidgetItem *> found =
            m_form.ScenariosLV->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        m_form.ScenariosLV->setCurrentItem(found[0]);
    }

    // Opens the add panel and picks the entry, through its command group when one is given.
    void addPart(const QString &name, const QString &group = QString()) const
    {
        m_form.AddPanelClick();
        ASSERT_TRUE(m_form.addPanelOpen());
        if (!group.isEmpty()) {
            tap(row(m_form.partList(), group));
            ASSERT_TRUE(waitUntil([&] { return row(m_form.partList(), name) != nullptr; }));
        }
        tap(row(m_form.partList(), name));
        EXPECT_FALSE(m_form.addPanelOpen());
    }

private:
    TScenariosForm &m_form;
};

// Answers the questions the tests expect, and counts them.
class QuestionScope
{
public:
    explicit QuestionScope(bool answer)
        : m_saved(dialogHooks().askYesNo)
    {
        dialogHooks().askYesNo = [this, answer](const QString &, const QString &text,
                                                DialogHooks::Answered answered) {
            asked << text;
            answered(answer);
        };
    }
    ~QuestionScope() { dialogHooks().askYesNo = m_saved; }
    QuestionScope(const QuestionScope &) = delete;
    QuestionScope &operator=(const QuestionScope &) = delete;

    QStringList asked;

private:
    decltype(DialogHooks::askYesNo) m_saved;
};

} // namespace orvixtest
