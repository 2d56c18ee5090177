/*
 * Keeps a set value, an optional current value and a shift, and turns button presses into new set
 * values to send. Incoming status and requested values go through setValue, which sorts them by
 * group into val, ctval and shiftval and copies them to the page component. A button acts on
 * release: press computes the next value, sends it, and notes the time so that setValue can pass
 * over early echoes. UpdateValueText and placeControls call each other, because in design one the
 * width of the current value depends on its text.
 */
#include "cells/TorvixFreeControlCell.h"

#include "cells/SwitchImage.h"
#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "core/TapDebounce.h"
#include "model/IKanzo.h"
#include "widgets/BitmapRoutines.h"
#include "widgets/TLocalImages.h"
#include "widgets/ToLabel.h"

namespace {

// Status of the set value this soon after the user's own press is passed over.
constexpr qint64 ownSendQuietMs = 1000;
// Design one adds a line for the buttons below the caption.
constexpr qreal designButtonLine = 40;

// A colour of 0 means no tint, and a null picture is handed back as it is.
QImage tinted(QImage picture, ArgbColor colour)
{
    if (colour && !picture.isNull())
        colorBitmap(picture, colour);
    return picture;
}

// Halves only the alpha byte: 0xFF000000 becomes 0x7F000000, since 255 / 2 is 127.
ArgbColor halfAlpha(ArgbColor c)
{
    return ((c >> 24) / 2) << 24 | (c & 0x00FFFFFF);
}

} // namespace

TorvixFreeControlCell::TorvixFreeControlCell(QObject *AOwner, TorvixPageComponent *pc,
                                             QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
    , topLabel(new ToLabel(this))
    , valLabel(new ToLabel(this))
    , valLabel2(new ToLabel(this))
    , minButton(new SwitchImage(this))
    , plusButton(new SwitchImage(this))
{
    if (leftLabel)
        leftLabel->hide();
    if (rightLabel)
        rightLabel->hide();
    topLabel->setFont(FS);
    valLabel->setFont(FS);
    minButton->onPress = [this] { paintButton(minButton, true); };
    plusButton->onPress = [this] { paintButton(plusButton, true); };
    // The button gets its released look back before the click is handled, and the value changes on
    // release, not on press.
    minButton->onRelease = [this] {
        paintButton(minButton, false);
        MinClick();
    };
    plusButton->onRelease = [this] {
        paintButton(plusButton, false);
        PlusClick();
    };
    // Starts from the component's cached numbers. Whether the set value is really known is kept
    // apart from val, because val alone cannot tell a read 0 from no value.
    if (pc) {
        m_valueKnown = pc->knownFValue().has_value();
        val = pc->currentFValue();
        ctval = pc->currentFValue2();
        shiftval = pc->currentFValue3();
    }
    setCellHeight(wantedHeight());
    UpdateValueText();
    // Besides the enabled state, this gives the buttons their first pictures.
    if (pc)
        setEnabledChanged(pc->isEnabled());
}

qreal TorvixFreeControlCell::wantedHeight() const
{
    if (!DesignOne())
        return 75 * SF;
    // With SF 1 this is 120 plus the bottom inset of the card's background, which is not scaled
    // here.
    return (80 + designButtonLine) * SF + (bgdesign ? bgdesign->bottomInset : 0);
}

void TorvixFreeControlCell::setFGColor(ArgbColor c)
{
    TorvixBaseCell::setFGColor(c);
    (DesignOne() ? valLabel2 : valLabel)->setTextColor(c);
    // The caption colour and the classic button pictures derive from the text colour, so they are
    // redone with the enabled state unchanged.
    setEnabledChanged(isEnabled);
}

// A group option that is absent keeps the group set before. The raw options are read after the
// normal ones, and the text is renewed last because the number format may have changed.
void TorvixFreeControlCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    m_settings.read(s);
    bool present = false;
    const QString ct = GetOptionValue(s, QStringLiteral("ct"), &present);
    if (present)
        CTgroup = ct;
    const QString shiftRead = GetOptionValue(s, QStringLiteral("shiftread"), &present);
    if (present)
        shiftReadGroup = shiftRead;
    if (pagecomponent)
        m_settings.readRaw(pagecomponent->extraraw);
    UpdateValueText();
}

void TorvixFreeControlCell::doLayout(QObject *Sender)
{
    // The height is set before the base lays out, and the controls are placed after it, as they
    // use innerHeight.
    setCellHeight(wantedHeight());
    TorvixBaseCell::doLayout(Sender);
    placeControls();
}

void TorvixFreeControlCell::updategrouping()
{
    TorvixBaseCell::updategrouping();
    setCellHeight(wantedHeight());
    // The classic design centres its controls on innerHeight, so it is brought in line with the
    // new height before they are placed.
    innerHeight = height() - (bgdesign ? bgdesign->bottomInset : 0);
    placeControls();
}

void TorvixFreeControlCell::placeControls()
{
    const int w = width();
    const int h = qRound(innerHeight);
    const auto s = [this](qreal v) { return qRound(v * SF); };
    if (DesignOne()) {
        // The current value at the right takes what its text needs; the caption the rest.
        valLabel->setFont(getSmallTextFont());
        valLabel->setTextColor(getSubTextColor());
        valLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The text's width plus a margin of 10. With SF 1, a row 400 wide and a text of 40, this
        // is 50: the current value takes 325 to 375 and the caption 25 to 325. Without a current
        // value the caption gets that room too.
        const int current =
            showsCurrent()
                ? QFontMetrics(valLabel->font())
                          .horizontalAdvance(m_settings.format.text(ctval, localDecimalPoint())) +
                      s(10)
                : 0;
        valLabel->setGeometry(w - s(25) - current, s(5), current, s(50));
        topLabel->setFont(FS);
        topLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        topLabel->setGeometry(s(25), s(5), qMax(0, w - s(50) - current), s(50));
        valLabel2->setFont(getMediumFont());
        valLabel2->setAlignment(Qt::AlignCenter);
        // The left edge works out as half of the scaled 200, which leaves 100 at both sides for
        // the buttons: in a row of 400 the set value runs from 100 to 300.
        valLabel2->setGeometry((w - (w - s(200))) / 2, s(58), qMax(0, w - s(200)), s(50));
        valLabel2->show();
        minButton->setGeometry(s(25), s(58), s(50), s(50));
        plusButton->setGeometry(w - s(76), s(58), s(50), s(50));
        minButton->setPictureMargin(s(12));
        plusButton->setPictureMargin(s(12));
    } else {
        const int side = s(30);
        const int top = (h - side) / 2;
        minButton->setGeometry(s(10), top, side, side);
        plusButton->setGeometry(w - s(10) - side, top, side, side);
        // The text keeps the same distance from both edges, so it stays centred between the
        // buttons. With SF 1 that is 10 + 30 + 8 = 48, which leaves 304 of a width of 400.
        const int left = s(10) + side + s(8);
        const int textWidth = qMax(0, w - 2 * left);
        // The caption sits at the bottom of the upper half and the value at the top of the lower
        // half, so the two lines meet around the middle.
        topLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        topLabel->setGeometry(left, s(4), textWidth, h / 2 - s(4));
        valLabel->setFont(FS);
        valLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        valLabel->setGeometry(left, h / 2 + s(2), textWidth, h / 2 - s(7));
        valLabel2->hide();
        minButton->setPictureMargin(0);
        plusButton->setPictureMargin(0);
    }
    UpdateValueText();
}

void TorvixFreeControlCell::processStatusString(const QString &group, const QString &value,
                                                const QString &ttype)
{
    TorvixBaseCell::processStatusString(group, value, ttype);
    // Status of any group is passed on; setValue picks out the groups that concern the row.
    setValue(group, QString(), value, 0);
}

CellStatusKeys TorvixFreeControlCell::statusKeys() const
{
    CellStatusKeys keys = statusGroupKeys();
    for (const QString &group : {CTgroup, shiftReadGroup}) {
        if (!group.isEmpty())
            keys.status << group;
    }
    return keys;
}

void TorvixFreeControlCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    IKanzo *kanzo = Kanzo();
    if (!kanzo || !pagecomponent)
        return;
    // The tags 0, 1 and 2 play no part in setValue, which tells the answers apart by their group.
    kanzo->getValueForGroup(pagecomponent->statusgroup, valueReplyTo(this), 0);
    if (!CTgroup.isEmpty())
        kanzo->getValueForGroup(CTgroup, valueReplyTo(this), 1);
    if (!shiftReadGroup.isEmpty())
        kanzo->getValueForGroup(shiftReadGroup, valueReplyTo(this), 2);
}

void TorvixFreeControlCell::setValue(const QString &id, const QString &, const QString &value, int)
{
    if (value.isEmpty() || id.isEmpty())
        return;
    // NaN marks a text that is not a number, so that such a text is not mistaken for a real 0.
    const double number = StrToFloatSafe(value, qQNaN());
    TorvixPageComponent *pc = pagecomponent;
    if (!qIsNaN(number)) {
        // The limit is inclusive: after a press at 5000, status at 6000 is passed over and status
        // at 6001 is taken. Only the set value is held back; the current value and the shift still
        // come through.
        const bool quiet = lastManualSend && TapClockNow() - *lastManualSend <= ownSendQuietMs;
        if (pc && id == pc->statusgroup && !quiet) {
            m_valueKnown = true;
            val = number;
            pc->setCurrentFValue(val);
        }
        if (!CTgroup.isEmpty() && id == CTgroup) {
            ctval = number;
            if (pc)
                pc->setCurrentFValue2(ctval);
        }
        // The three checks are independent of each other, so one group may feed more than one of
        // the values.
        if (!shiftReadGroup.isEmpty() && id == shiftReadGroup) {
            shiftval = number;
            if (pc)
                pc->setCurrentFValue3(shiftval);
        }
    }
    UpdateValueText();
}

// Without a status group, or with group "0", no reading is expected, so val counts as usable and
// the buttons may step from it at once.
bool TorvixFreeControlCell::shownAsUnknown() const
{
    return !m_valueKnown && pagecomponent && !pagecomponent->statusgroup.isEmpty() &&
           pagecomponent->statusgroup != QLatin1String("0");
}

bool TorvixFreeControlCell::showsCurrent() const
{
    return !CTgroup.isEmpty() && CTgroup != QLatin1String("0");
}

void TorvixFreeControlCell::UpdateValueText()
{
    const QString point = localDecimalPoint();
    const QString set = shownAsUnknown() ? unknownValueText() : m_settings.format.text(val, point);
    const QString current = showsCurrent() ? m_settings.format.text(ctval, point) : QString();
    topLabel->setText(pagecomponent ? pagecomponent->Name : QString());
    if (DesignOne()) {
        valLabel2->setText(set);
        // The label's width follows its text, so a changed text needs a new placement. The text is
        // set before placeControls, which calls back here: the second pass finds it equal and the
        // recursion ends.
        if (valLabel->text() != current) {
            valLabel->setText(current);
            placeControls();
        }
        valLabel->setVisible(showsCurrent());
    } else {
        // Classic has one line for both values, the current one first, such as "21 / 22".
        valLabel->setText(showsCurrent() ? current + QStringLiteral(" / ") + set : set);
        valLabel->show();
    }
}

void TorvixFreeControlCell::PlusClick()
{
    press(true);
}

void TorvixFreeControlCell::MinClick()
{
    press(false);
}

void TorvixFreeControlCell::press(bool plus)
{
    userActive();
    if (!isEnabled)
        return;
    // A step from a value never read would send a guess (from 0 °C for a set point): the
    // value is asked for instead, and the next tap steps from it.
    if (shownAsUnknown()) {
        RefreshValues();
        return;
    }
    // The time is noted before sending, so that an echo arriving during the send already falls
    // into the quiet time.
    lastManualSend = TapClockNow();
    const FreeControlPress sent = freeControlPress(
        m_settings, val, shiftval, plus, pagecomponent ? pagecomponent->sendgroup : QString());
    // The new value is shown and cached without waiting for an answer, even if there is no group
    // to send to. The next press steps from it.
    val = sent.val;
    shiftval = sent.shiftval;
    if (IKanzo *kanzo = Kanzo(); kanzo && !sent.group.isEmpty())
        kanzo->setValueForGroup(sent.group, sent.eis, sent.value, this);
    if (pagecomponent)
        pagecomponent->setCurrentFValue(val);
    UpdateValueText();
}

void TorvixFreeControlCell::setEnabledChanged(bool e)
{
    TorvixBaseCell::setEnabledChanged(e);
    // A text colour of 0 means none is set; black is used then.
    const ArgbColor fg = FfgColor ? FfgColor : 0xFF000000;
    topLabel->setTextColor(e ? fg : halfAlpha(fg));
    paintButton(minButton, false);
    paintButton(plusButton, false);
}

// Design one: a rounded button in the theme's button colours, selected while pressed. Classic:
// a ring that stands out from the row's text colour.
void TorvixFreeControlCell::paintButton(SwitchImage *button, bool pressed)
{
    const bool minus = button == minButton;
    if (!DesignOne()) {
        // The "w" pictures go with a light text colour, the "z" ones with a dark or unset one.
        const bool light = FfgColor && IsLightColor(FfgColor);
        const char *name = minus ? (light ? "minw" : "minz") : (light ? "plusw" : "plusz");
        button->setBackground(0);
        button->setPicture(TLocalImages::getResourceImage(QLatin1String(name)));
        return;
    }
    // A disabled button keeps its disabled look under a press; painting it unpressed still works,
    // which is how it gets that look.
    if (pressed && !isEnabled)
        return;
    const ArgbColor bg = !isEnabled ? getButtonBGDisColor()
                         : pressed  ? getButtonBGSelColor()
                                    : getButtonBGColor();
    const ArgbColor fg = !isEnabled ? getButtonFGDisColor()
                         : pressed  ? getButtonFGSelColor()
                                    : getButtonFGColor();
    button->setBackground(bg);
    button->setPicture(
        tinted(TLocalImages::getResourceImage(minus ? QStringLiteral("design01iconmin")
                                                    : QStringLiteral("design01iconplus")),
               fg));
}
