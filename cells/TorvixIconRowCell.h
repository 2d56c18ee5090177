#pragma once

#include "cells/IconRowPolicy.h"
#include "widgets/TorvixBaseCell.h"

#include <QImage>
#include <QList>
#include <optional>

class QTimer;
class TorvixIconRowCell;

// One square button of an icon row: a background and an icon picture for each of its two
// states. It can follow a status value through a rule, send one value when the user selects it
// and another when the user deselects it, act as a timed pulse (its end value also goes out
// when the icon is freed during the pulse), and carry an action: an account, a page or a menu
// of the main window, a web address, a scene (learnt on a long press) or a gateway command.
class TRowIcon : public QWidget
{
    Q_OBJECT
public:
    explicit TRowIcon(TorvixIconRowCell *row);
    ~TRowIcon() override;

    // The option sub-keys of this icon ("bgcu", "slgr", ...); unknown ones do nothing.
    void applyOption(const QString &subKey, const QString &value);

    void setStatus(bool selected);
    // A status value for the icon's rule; nothing without a rule.
    void setStatusStr(const QString &value);
    bool hasSelectAction() const;
    bool hasDeselectAction() const;
    // Deselects a go-to icon ("ga", "gp", "gm").
    void unsetGotoPage();
    void setButtonEnabled(bool enabled);
    void resetMargins(qreal scale);
    void IconClick();

    bool FSelected = false;
    bool readonly = false;
    bool scenelearn = false;
    bool longpress = false;
    int puls = -1;
    int pulst = -1;
    bool buttonEnabled = true;
    bool fginvsel = false;
    bool fginvunsel = false;
    std::optional<RowStatusRule> rule;
    QString slgr, sles, slva;
    QString unslgr, unsles, unslva;
    QString btype, actionv, actionev;

    const QImage &shownBackground() const { return FSelected ? bgBmpSel : bgBmpUnsel; }
    const QImage &shownIcon() const { return FSelected ? fgBmpSel : fgBmpUnsel; }
    bool pulseRunning() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setStat(const QString &ruleText);
    void evaluate(std::optional<bool> selected);
    void toggle();
    void selectBriefly();
    void startPulse();
    void PulsEnd();
    void sendSelect(bool select, bool answerToRow = true);
    void send(const QString &group, const QString &eis, const QString &value,
              bool answerToRow = true);
    void learnScene();
    void UserActive();
    // The four pictures again, for the design, the state rules and the enabled state.
    void makePictures();

    TorvixIconRowCell *m_row;
    // The background pictures' names; none until given.
    std::optional<QString> bgNameSel, bgNameUnsel;
    std::optional<RowIconPicture> fgSel, fgUnsel;
    bool m_lightForeground = false;
    QImage bgBmpUnsel, bgBmpSel, fgBmpUnsel, fgBmpSel;
    qreal fgmarge = 4;
    qint64 onmousedown = 0;
    bool ismousedown = false;
    QTimer *pulstimer = nullptr;

};

// The row of a line of icon buttons ("iconrow"), configured wholly by its options: "nroficons"
// and keys "icon<d><sub-key>" for icon d (0 to 9). Applying the options again gives the same
// row; icons are made as needed and never removed.
class TorvixIconRowCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixIconRowCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);
    ~TorvixIconRowCell() override;

    void setExtra(const QString &s) override;
    void doLayout(QObject *Sender) override;
    void processStatusString(const QString &group, const QString &value,
                             const QString &ttype) override;
    CellStatusKeys statusKeys() const override;
    void RefreshValues() override;
    void RefreshImages() override;
    // Every icon whose rule follows the key takes the value.
    void setValue(const QString &id, const QString &EIS, const QString &value, int tag) override;
    void setEnabledChanged(bool e) override;

    void unsetAllGotoPages();
    const QList<TRowIcon *> &icons() const { return m_icons; }
    // The text colour is light (its red, green and blue add up to more than 384).
    bool lightForeground() const;
    // The status-store key of a slot of a status key an icon follows; empty without a page node.
    QString statusStoreKey(const QString &statusKey, const char *slot) const;
    qreal iconsize = 0;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeIcons();

    QList<TRowIcon *> m_icons;
    qreal iconmarge = 6;
    qreal iconmarge2 = 6;
};
