/*
 * Shows one energy-manager element as a row and turns taps into commands for it. A value enters
 * from the constructor, processStatusString or RefreshValues, passes the key check in setValue and
 * is merged into m_state; showState then derives texts, pictures and the priority button from that
 * state and lays the row out. In the other direction SelectCell and onButtonClick pick an action,
 * and DoAction sends it unless a command for the same setting still awaits its answer.
 */
#include "cells/TorvixSEMElementCell.h"

#include "core/Contrast.h"
#include "core/OrvixConfig.h"
#include "core/TapDebounce.h"
#include "model/IKanzo.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"
#include "widgets/ToLabel.h"
#include "widgets/oDesign.h"

namespace {

constexpr ArgbColor classicButtonSelected = 0xFF00B0F5;
constexpr ArgbColor classicButtonNormal = 0xFFF0F0F5;
// The classic look's text colour when the row was given none (the dialog's white table).
constexpr ArgbColor plainText = 0xFF000000;
constexpr qreal stateTextScale = 0.8;

} // namespace

TorvixSEMElementCell::TorvixSEMElementCell(QObject *AOwner, TorvixPageComponent *pc,
                                           QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
{
    for (ToLabel *label : {leftLabel.data(), rightLabel.data()}) {
        if (label)
            label->hide();
    }
    typeicon = new ImageControl(this);
    statusicon = new ImageControl(this);
    // The disc is made before the button because later children are drawn above earlier ones.
    buttonbg = new ImageControl(this);
    button = new ImageControl(this);
    connect(button, &ImageControl::clicked, this, &TorvixSEMElementCell::onButtonClick);
    // The two pictures take clicks themselves, so they are connected to do the same as a tap on
    // the row.
    connect(typeicon, &ImageControl::clicked, this, [this] { SelectCell(typeicon); });
    connect(statusicon, &ImageControl::clicked, this, [this] { SelectCell(statusicon); });
    for (ToLabel **label : {&topLabel, &bottomLabel}) {
        *label = new ToLabel(this);
        (*label)->setFont(getMediumFont());
        (*label)->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The state reads as a second line under the name, a little smaller.
    QFont state = getMediumFont();
    // At a medium font of 15 points the state text is set in 12.
    state.setPointSizeF(state.pointSizeF() * stateTextScale);
    bottomLabel->setFont(state);
    // Where a language's caption is long, the time stays whole: the caption is set smaller,
    // then takes a second line down to the row's end.
    bottomLabel->setShrinkToFit(true);
    bottomLabel->setWordWrap(true);
    bottomLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The disc is 8 wider than the button on each side; a press on that rim passes through it.
    buttonbg->setAttribute(Qt::WA_TransparentForMouseEvents);
    buttonbg->hide();
    button->hide();
    // setFGColor ends in showState, so it may run only after all the widgets above exist. In the
    // classic look the colour is left alone, and a colour of 0 is drawn as plainText.
    if (!classicLook())
        setFGColor(getValueTextColor());
    if (pc) {
        // The id has to be known before the cached value is applied, as setValue compares the key
        // with it.
        npcid = statusGroupId(*pc);
        topLabel->setText(pc->Name);
        const QString cached = pc->currentSValue();
        if (!cached.isEmpty())
            setValue(pc->statusgroup, QString(), cached, 0);
        setEnabledChanged(pc->isEnabled());
    }
}

ArgbColor TorvixSEMElementCell::iconColor() const
{
    if (!classicLook())
        return getIconColor();
    return FfgColor != 0 ? FfgColor : plainText;
}

void TorvixSEMElementCell::setFGColor(ArgbColor c)
{
    TorvixBaseCell::setFGColor(c);
    // The label colours are set in setEnabledChanged and the tinted pictures in showState, so a
    // new colour needs both.
    setEnabledChanged(isEnabled);
    showState();
}

void TorvixSEMElementCell::setEnabledChanged(bool e)
{
    TorvixBaseCell::setEnabledChanged(e);
    // showState works this out as well, because the enabled state and the button's visibility can
    // change independently.
    buttonenabled = e && m_button.shown;
    const ArgbColor text = FfgColor != 0 ? FfgColor : plainText;
    for (ToLabel *label : {topLabel, bottomLabel}) {
        if (label)
            label->setTextColor(enabledLook(text));
    }
}

void TorvixSEMElementCell::doLayout(QObject *Sender)
{
    TorvixBaseCell::doLayout(Sender);
    const qreal s = SF;
    const int W = width();
    const qreal H = innerHeight;
    const bool classic = classicLook();
    QRectF type, state;
    // In the classic look the pictures follow the row height. With width 320, height 44 and
    // margins of 5, the type picture is 34 square at (5, 5) and the state picture 20 square at
    // (288, 12).
    if (classic) {
        const QMargins &m = typeIconMargins;
        const qreal side = qMax<qreal>(0, H - m.top() - m.bottom());
        type = QRectF(m.left(), m.top(), side, side);
        const qreal stateSide = qMax<qreal>(0, H - 24);
        state = QRectF(W - 12 - stateSide, 12, stateSide, stateSide);
    } else {
        const qreal side = 50 * s;
        type = QRectF(15, (H - side) / 2, side, side);
        state = QRectF(W - 15 - side, (H - side) / 2, side, side);
    }
    typeicon->setGeometry(type.toRect());
    statusicon->setGeometry(state.toRect());
    const qreal b = classic ? 40 : 45 * s;
    // The disc stands 15 to the left of the state picture. In the classic example that is x 233, y
    // 2, 40 square, with the button 24 square at (241, 10).
    const QRectF back(state.x() - 15 - b, (H - b) / 2, b, b);
    buttonbg->setGeometry(back.toRect());
    button->setGeometry(back.adjusted(8, 8, -8, -8).toRect());
    const qreal x = (classic ? 60 : 70) * s;
    // The texts end 5 before the disc, or before the state picture when there is no button: from x
    // 60 they are 168 wide in the example with the button and 223 without. A row too narrow gives
    // width 0.
    const qreal right = m_button.shown ? back.x() : state.x();
    const qreal h = 22 * s;
    const int w = qMax(0, int(right - 5 - x));
    topLabel->setGeometry(QRectF(x, H / 2 - h, w, h).toRect());
    // The state text reaches down to the row's end to have room for a second line, and is at least
    // one line of 22 units high.
    bottomLabel->setGeometry(QRectF(x, H / 2 + 1, w, std::max(h, H - (H / 2 + 1))).toRect());
}

CellStatusKeys TorvixSEMElementCell::statusKeys() const
{
    // An element with id 17 listens to "17" and "cid17"; without an id only the keys of the enable
    // binding remain.
    CellStatusKeys keys = enableBindingKeys();
    if (npcid != 0)
        keys.status << QString::number(npcid) << QStringLiteral("cid") + QString::number(npcid);
    return keys;
}

void TorvixSEMElementCell::processStatusString(const QString &group, const QString &value,
                                               const QString &ttype)
{
    TorvixBaseCell::processStatusString(group, value, ttype);
    if (npcid != 0 && isSEMElementKey(group, npcid))
        setValue(group, QString(), value, 0);
}

void TorvixSEMElementCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    // The node asks the gateway (over a live connection, at most every half hour) and keeps
    // the answer: the row shows it when it is new.
    if (!pagecomponent || npcid == 0)
        return;
    // Applying the same text again would also clear m_commandSentMs in setValue and so end the
    // wait for an answer early. Hence the comparison with m_applied.
    const QString held = pagecomponent->currentSValue();
    if (!held.isEmpty() && held != m_applied)
        setValue(QString::number(npcid), QString(), held, 0);
}

void TorvixSEMElementCell::setValue(const QString &id, const QString &, const QString &value, int)
{
    if (!isSEMElementKey(id, npcid))
        return;
    // A document that is no JSON object changes nothing: the row keeps what it showed.
    const std::optional<SEMElementState> read = readSEMElement(value, m_state);
    if (!read)
        return;
    m_applied = value;
    // Any value that could be read ends the wait for both settings, whichever command it answers;
    // the next tap may send at once.
    m_commandSentMs = {};
    // The node keeps the same text as m_applied, so the next RefreshValues finds nothing new.
    if (pagecomponent)
        pagecomponent->setCurrentSValue(value);
    m_state = *read;
    showState();
}

void TorvixSEMElementCell::showState()
{
    if (!topLabel)
        return;
    // An element without a name leaves the caption as it was, at first the component's name.
    if (!m_state.name.isEmpty())
        topLabel->setText(m_state.name);
    const SEMStateText state = semStateText(m_state);
    bottomLabel->setText(state.caption, state.value);
    const ArgbColor color = iconColor();
    const QString type = semTypePicture(m_state.subtype);
    // An empty picture name clears the icon, so no picture of an earlier state stays behind.
    typeicon->setBitmap(type.isEmpty() ? QImage() : TLocalImages::imageNamedOfColor(type, color));
    const QString picture = semStatePicture(m_state);
    statusicon->setBitmap(picture.isEmpty() ? QImage()
                                            : TLocalImages::imageNamedOfColor(picture, color));
    // Has to be set before showButton and doLayout, which both read it; the layout gives the
    // button's place to the texts when it is not shown.
    m_button = semPrioButton(m_state);
    buttonenabled = m_button.shown && isEnabled;
    showButton();
    doLayout(nullptr);
}

void TorvixSEMElementCell::showButton()
{
    ArgbColor back, symbol;
    if (classicLook()) {
        back = m_button.selected ? classicButtonSelected : classicButtonNormal;
        // The row's text colour, unless it would vanish on the light disc.
        symbol = ReadableTextColor(FfgColor != 0 ? FfgColor : plainText, back);
    } else {
        back = m_button.selected ? getButtonBGSelColor() : getButtonBGColor();
        symbol = m_button.selected ? getButtonFGSelColor() : getButtonFGColor();
    }
    buttonbg->setBitmap(TLocalImages::imageNamedOfColor(QStringLiteral("design01buttonbg"), back));
    buttonbg->setVisible(m_button.shown);
    button->setVisible(m_button.shown);
    button->setBitmap(m_button.shown
                          ? TLocalImages::imageNamedOfColor(QStringLiteral("sem_icon_prio"), symbol)
                          : QImage());
}

void TorvixSEMElementCell::SelectCell(QObject *Sender)
{
    if (!acceptTap())
        return;
    // Some states offer no tap action; the tap then ends here without a command.
    if (const std::optional<SEMAction> action = semTapAction(m_state))
        DoAction(*action);
}

void TorvixSEMElementCell::onButtonClick()
{
    if (m_button.shown && buttonenabled)
        DoAction(semButtonAction(m_button.selected));
}

void TorvixSEMElementCell::DoAction(SEMAction action)
{
    IKanzo *kanzo = Kanzo();
    // Leaves before a send time is noted, so a tap that could not send does not hold back the next
    // one.
    if (npcid == 0 || !kanzo)
        return;
    userActive();
    // The row changes only with the gateway's answer: until then a further tap asks for the
    // change of the same setting already on its way, and sends nothing.
    const qint64 now = TapClockNow();
    // The comparison serves as the index: 1 for the two priority actions, 0 for the others. A
    // priority command under way therefore does not block switching the element.
    std::optional<qint64> &sent =
        m_commandSentMs[action == SEMAction::PrioOff || action == SEMAction::PrioOn];
    // With a reply timeout of 5000 ms and a command sent at 10000, a tap at 12000 is dropped and
    // one at 15000 goes out.
    if (sent && now - *sent < OrvixConfig::get().replyTimeoutMs)
        return;
    // Noted before the call: if the answer came during execOnSEM, setValue would clear the time,
    // and noting it afterwards would block taps although nothing is awaited.
    sent = now;
    kanzo->execOnSEM(valueReplyTo(this), npcid, semCommand(npcid, action));
}
