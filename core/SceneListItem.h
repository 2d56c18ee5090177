#pragma once

#include <QList>
#include <QString>
#include <functional>

// A scene, or one item of a scene (its subs). The value properties mark the item changed
// when they are given a different value.
class SceneListItem
{
public:
    // Set by the controller: sends an item's preview line to the gateway.
    static inline std::function<void(SceneListItem *item, const QString &line)> previewHook;

    int rval() const { return m_rval; }
    int gval() const { return m_gval; }
    int bval() const { return m_bval; }
    int ival() const { return m_ival; }
    double fval() const { return m_fval; }
    QString sval() const { return m_sval; }
    QString command() const { return m_command; }
    void setRval(int value) { assign(m_rval, value); }
    void setGval(int value) { assign(m_gval, value); }
    void setBval(int value) { assign(m_bval, value); }
    void setIval(int value) { assign(m_ival, value); }
    void setFval(double value) { assign(m_fval, value); }
    void setSval(const QString &value) { assign(m_sval, value); }
    void setCommand(const QString &value) { assign(m_command, value); }

    // Depth-first: this item when its cid matches exactly, else the first match in subs.
    SceneListItem *findCommandItem(const QString &componentKey);
    // A command's text: the identifier (command()), and for kinds 2 to 5 a comma and the
    // value (reals with ".").
    QString commandText() const;
    // The line that shows the item on the gateway at once; empty for an item without a type.
    // A line break in a text value becomes a space: the line cannot add lines of its own.
    QString previewLine() const;
    void preview();

    int id = 0;
    QString cid; // component key
    QString name;
    bool candelete = false;
    bool changed = false;
    int options = 0;
    // 0 switch, 1 dimmer, 2 integer, 3 float, 4 and 5 text, 31 HVAC mode, 32 temperature
    int rtype = -1;
    QList<SceneListItem *> subs; // the items are freed by whoever built the tree
    int ivalmin = 0;
    int ivalmax = 0;
    double fvalmin = 0;
    double fvalmax = 0;
    bool iscommand = false;
    QString svalcvs; // choices of a text item
    SceneListItem *parent = nullptr;

private:
    template <typename T> void assign(T &field, const T &value)
    {
        if (field != value) {
            field = value;
            changed = true;
        }
    }

    int m_rval = 0;
    int m_gval = 0;
    int m_bval = 0;
    int m_ival = 0;
    double m_fval = 0;
    QString m_sval;
    QString m_command;
};
