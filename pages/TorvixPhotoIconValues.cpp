// TorvixPhotoIcon: the values it shows, the status rules by kind and the reads it asks for.
#include "pages/TorvixPhotoIcon.h"

#include "views/TWeatherView.h"
#include "views/TorvixSEMOverview.h"

#include "cells/PhotoIconReads.h"
#include "core/Localisation.h"
#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "core/OrvixConfig.h"
#include "core/PictureDecode.h"
#include "model/IKanzo.h"
#include "model/PageOptions.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixPhotoPage.h"
#include "widgets/BitmapRoutines.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

#include <QTimer>

void TorvixPhotoIcon::setOnOff(bool on)
{
    onoff = on;
    shown = on ? fgicon1 : fgicon0;
    if (getDesign() == 1 && bgtype == 1)
        iconColor = on ? getButtonBGSelColor() : getButtonBGColor();
    update();
}

void TorvixPhotoIcon::setOnOff2(bool condition, int code)
{
    if (!condition || !LocalImages())
        return;
    fgicon1 = LocalImages()->getIcon(code, 0, islight);
    if (getDesign() == 1)
        colorBitmap(fgicon1, getButtonFGColor());
    shown = fgicon1;
    update();
}

void TorvixPhotoIcon::setDimTo(int level)
{
    dimstatus = dimShape(level).level;
    update();
}

void TorvixPhotoIcon::setFValue(double value)
{
    if (!istext)
        return;
    const QString number = photoNumberText(kind, value, numberStyle);
    if (!number.isEmpty())
        text = number;
    if (!baseText.isEmpty())
        text = baseText;
    update();
}

void TorvixPhotoIcon::setIValue(qint64 value, int slot)
{
    if (kind == QLatin1String("time")) {
        timevalue = value;
        text = timeformat.isEmpty() ? QString() : formatPhotoTime(value, timeformat);
        update();
    } else if (kind == QLatin1String("rtc")) {
        if (slot == 99)
            rtc_iconstate = int(value);
        else if (slot == 98)
            rtc_heatcoolstate = int(value);
        showRtcPicture();
    } else if (kind == QLatin1String("rgb")) {
        const int channel = int(std::clamp<qint64>(value, 0, 255));
        if (slot == 0)
            rgbr = channel;
        else if (slot == 1)
            rgbg = channel;
        else if (slot == 2)
            rgbb = channel;
        setBGRGBColor(rgbr, rgbg, rgbb);
    }
}

void TorvixPhotoIcon::showRtcPicture()
{
    QImage picture = TLocalImages::getResourceImage(
        rtcPictureName(rtc_iconstate, rtc_heatcoolstate, showEcoType));
    if (rtcPictureTinted(rtc_iconstate)) {
        if (whiteicon)
            colorBitmap(picture, 0xFFFFFFFF);
        if (getDesign() == 1)
            colorBitmap(picture, getButtonFGColor());
    }
    fgicon0 = picture;
    fgicon1 = picture;
    shown = picture;
    update();
}

void TorvixPhotoIcon::setBGRGBColor(int r, int g, int b)
{
    if (pc) {
        pc->setCurrentIValue(r);
        pc->setCurrentIValue2(g);
        pc->setCurrentIValue3(b);
    }
    rgbr = r;
    rgbg = g;
    rgbb = b;
    if (bgtype != 1 && bgtype != 2)
        return;
    iconColor = 0xFF000000u | ArgbColor(r & 0xFF) << 16 | ArgbColor(g & 0xFF) << 8 | (b & 0xFF);
    if (getDesign() == 1 && !fgicon0.isNull()) {
        colorBitmap(fgicon0, r + g + b > 637.5 ? getButtonFGColor() : 0xFFFFFFFF);
        shown = fgicon0;
    }
    update();
}

void TorvixPhotoIcon::setStringValue(const QString &value)
{
    if (kind == QLatin1String("flextext")) {
        text = photoFreeText(baseText, value, knxtext,
                             Translate(QStringLiteral("No information available")));
        update();
    } else if (kind == QLatin1String("albumcover") && value != coverAddress) {
        coverAddress = value;
        // Shorter texts are no picture address (an empty value, "0", a state word).
        if (value.size() < 8) {
            fgicon0 = shown = QImage();
            update();
        } else if (IKanzo *kanzo = Kanzo()) {
            kanzo->getSonosImage(value,
                                 {this, [this](const QByteArray &bytes) { parseImage(bytes); }});
        }
    } else if (kind == QLatin1String("weatherinfo") && m_weather) {
        m_weather->setValue(value);
    }
}

void TorvixPhotoIcon::parseImage(const QByteArray &bytes)
{
    const QImage picture = decodePicture(bytes, OrvixConfig::get().sonosArtLimitMB);
    if (picture.isNull())
        return;
    fgicon0 = shown = picture;
    update();
}

void TorvixPhotoIcon::tickTime()
{
    if (timetick)
        setIValue(timevalue + 1, 0);
}

void TorvixPhotoIcon::takeStatus(const QString &key, const QString &value, int role)
{
    TorvixPageComponent *node = pc;
    if (!node)
        return;
    const bool ownKey = key == node->statusgroup && role == 0;
    const auto plain = [node](const char *option) {
        return ExtraValue(node->extra, QLatin1String(option));
    };
    if (kind == QLatin1String("switch")) {
        if (ownKey)
            setOnOff(value == QLatin1String("1"));
    } else if (kind == QLatin1String("dimmer")) {
        if (ownKey) {
            const int level = StrToIntSafe(value, 0);
            setOnOff(level > 0);
            node->setCurrentFValue(level);
            setDimTo(level);
        }
    } else if (isKindIn(kind, {"tempc", "humid", "inten", "press", "wind", "freevalue"})) {
        if (ownKey)
            setFValue(StrToFloatSafe(value, 0));
    } else if (kind == QLatin1String("time")) {
        if (ownKey)
            setIValue(StrToInt64Safe(value, 0), 0);
    } else if (isKindIn(kind, {"flextext", "albumcover", "weatherinfo"})) {
        if (ownKey)
            setStringValue(value);
    } else if (kind == QLatin1String("semelement")) {
        const QString all = allEnergyElementsKey();
        if (m_overview && role == 0 && (key == all || key == all.mid(3)))
            m_overview->setValue(value);
    } else if (kind == QLatin1String("ocppcharger")) {
        const QString station = chargerStatusKey(node->statusgroup);
        if (!station.isEmpty() && key == station)
            node->setCurrentSValue(value);
    } else if (isKindIn(kind, {"tempcontrol", "freecontrol"})) {
        const double number = StrToFloatSafe(value, 0);
        if (ownKey)
            setFValue(number);
        else if (role == 1 && key == plain("ct"))
            node->setCurrentFValue2(number);
    } else if (kind == QLatin1String("rgb")) {
        const char *channels[] = {"RSt", "GSt", "BSt"};
        if (role >= 0 && role <= 2 && key == plain(channels[role]))
            setIValue(StrToIntSafe(value, 0), role);
    } else if (kind == QLatin1String("rtc")) {
        if (key != QStringLiteral("rtc") + node->value)
            return;
        const QString state = QString::fromUtf8(QByteArray::fromBase64(value.toLatin1()));
        node->FSValue1 = state;
        bool found = false;
        const QString mode = GetOptionValue(state, QStringLiteral("iconState"), &found);
        if (found)
            setIValue(StrToIntSafe(mode, 1), 99);
        const QString heatCool = GetOptionValue(state, QStringLiteral("heatCoolState"), &found);
        if (found)
            setIValue(StrToIntSafe(heatCool, 1), 98);
    } else if (kind == QLatin1String("iconrow")) {
        for (int i = 0; i < photoIconRowCount(*node); ++i) {
            const QString stat = ExtraValue(node->extra, QStringLiteral("icon%1stat").arg(i));
            const QString picture = ExtraValue(node->extra, QStringLiteral("icon%1icim").arg(i));
            if (const auto code = iconRowPicture(stat, picture, key, value))
                setOnOff2(true, *code);
        }
    }
}

QList<PhotoStatusKey> TorvixPhotoIcon::statusKeys() const
{
    const TorvixPageComponent *node = pc;
    if (!node || !m_page)
        return {};
    return m_page->rowKinds.of(kind).keysFor(*node);
}

void TorvixPhotoIcon::requestValues()
{
    IKanzo *kanzo = Kanzo();
    TorvixPageComponent *node = pc;
    TorvixPhotoPage *page = m_page;
    if (!kanzo || !node || !page)
        return;
    for (const PhotoRead &read : page->rowKinds.of(kind).readsFor(*node))
        kanzo->getValueForGroup(read.key, valueReplyTo(page), read.role);
    // A forecast is asked for again only once its present conditions grew old.
    if (m_weather && m_weather->valueDue() && !node->statusgroup.isEmpty())
        kanzo->getValueForGroup(node->statusgroup, valueReplyTo(page), 0);
}
