// TorvixPhotoIcon: the values it shows, and the keys and reads its kind's record names.
#include "pages/TorvixPhotoIcon.h"

#include "core/Localisation.h"
#include "core/OrvixConfig.h"
#include "core/PictureDecode.h"
#include "model/IKanzo.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixPhotoPage.h"
#include "widgets/BitmapRoutines.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

// Turns the values of a floor-plan icon into what it shows: the show methods write the icon's
// state, choose its picture or text and have it redrawn. Values come in through takeStatus, which
// looks up the record of the icon's kind in the page's rowKinds and hands it the icon and its
// node. statusKeys and requestValues ask that same record which keys to follow and which to read.
// The methods share fgicon0 and fgicon1, the pictures for off and on, and shown, the one in use
// now.
void TorvixPhotoIcon::showOnOff(bool on)
{
    onoff = on;
    shown = on ? fgicon1 : fgicon0;
    if (getDesign() == 1 && bgtype == 1)
        iconColor = on ? getButtonBGSelColor() : getButtonBGColor();
    update();
}

void TorvixPhotoIcon::showIconCode(int code)
{
    if (!LocalImages())
        return;
    // Only the picture for on is replaced; fgicon0 stays, so a later showOnOff(false) brings the
    // old off picture back.
    fgicon1 = LocalImages()->getIcon(code, 0, islight);
    if (getDesign() == 1)
        colorBitmap(fgicon1, getButtonFGColor());
    shown = fgicon1;
    update();
}

void TorvixPhotoIcon::showDimLevel(int level)
{
    dimstatus = dimShape(level).level;
    update();
}

void TorvixPhotoIcon::showNumber(double value)
{
    if (!istext)
        return;
    // A configured base text wins and the number is ignored. With neither a base text nor a
    // formatter the text stays as it was.
    if (!textLook.baseText.isEmpty())
        setText({textLook.baseText});
    else if (textLook.number)
        setText(textLook.number(value, textLook.numberStyle));
}

void TorvixPhotoIcon::showTime(qint64 seconds)
{
    // Kept before it is shown, because tickTime later shows timevalue.now() without a new value
    // from the gateway.
    timevalue.set(seconds);
    showTimeText(seconds);
}

void TorvixPhotoIcon::showTimeText(qint64 seconds)
{
    // One text per format, in the order photoTimeForms gives them. The page tries the forms from
    // index 0 upwards when room is short, so that order decides which one is preferred.
    QStringList forms;
    for (const QString &format : photoTimeForms(textLook.timeFormat))
        forms << formatPhotoTime(seconds, format);
    setText(forms);
}

void TorvixPhotoIcon::showChannel(int channel, qint64 level)
{
    // Clamped while still 64 bits wide, so a huge level cannot wrap in the cast: 300 becomes 255
    // and -5 becomes 0.
    const int value = int(std::clamp<qint64>(level, 0, 255));
    if (channel == 0)
        rgbr = value;
    else if (channel == 1)
        rgbg = value;
    else if (channel == 2)
        rgbb = value;
    // A value brings one channel only, so the colour is put together from it and the last known
    // values of the other two.
    setBGRGBColor(rgbr, rgbg, rgbb);
}

void TorvixPhotoIcon::showThermostat(std::optional<int> mode, std::optional<int> heatCool)
{
    if (!mode && !heatCool)
        return;
    // A missing half keeps its last state, so mode and heat/cool may arrive in separate values.
    rtc_iconstate = mode.value_or(rtc_iconstate);
    rtc_heatcoolstate = heatCool.value_or(rtc_heatcoolstate);
    showRtcPicture();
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
    // Both states get the same picture, so a later showOnOff cannot swap it for an older one.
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
    // For other background types the channels are kept, here and in the node, but nothing is
    // repainted.
    if (bgtype != 1 && bgtype != 2)
        return;
    // Opaque ARGB: r 255, g 128, b 0 gives 0xFFFF8000. The masks keep a channel from spilling into
    // its neighbour.
    iconColor = 0xFF000000u | ArgbColor(r & 0xFF) << 16 | ArgbColor(g & 0xFF) << 8 | (b & 0xFF);
    if (getDesign() == 1 && !fgicon0.isNull()) {
        // The limit is 2.5 times 255: a sum of 638 takes the button's foreground colour, 637 takes
        // white, so the picture stands out from its background.
        colorBitmap(fgicon0, r + g + b > 637.5 ? getButtonFGColor() : 0xFFFFFFFF);
        shown = fgicon0;
    }
    update();
}

void TorvixPhotoIcon::showFreeText(const QString &value)
{
    setText({photoFreeText(textLook.baseText, value, textLook.knxText,
                           Translate(QStringLiteral("No information available")))});
}

void TorvixPhotoIcon::showCover(const QString &address)
{
    // The same address sent again starts no second request.
    if (address == coverAddress)
        return;
    coverAddress = address;
    // Shorter texts are no picture address (an empty value, "0", a state word).
    if (address.size() < 8) {
        fgicon0 = shown = QImage();
        update();
    } else if (IKanzo *kanzo = Kanzo()) {
        // Only the cover of the address shown now: an earlier one's may come later.
        kanzo->getSonosImage(address, {this, [this, address](const QByteArray &bytes) {
                                           if (address == coverAddress)
                                               parseImage(bytes);
                                       }});
    }
}

void TorvixPhotoIcon::showInView(const QString &data)
{
    if (m_view)
        m_view->takeData(data);
}

void TorvixPhotoIcon::showKeptInView(const QString &data)
{
    if (m_view)
        m_view->takeKeptData(data);
}

void TorvixPhotoIcon::parseImage(const QByteArray &bytes)
{
    const QImage picture = decodePicture(bytes, OrvixConfig::get().sonosArtLimitMB);
    // Bytes that give no picture leave the one shown in place.
    if (picture.isNull())
        return;
    fgicon0 = shown = picture;
    update();
}

void TorvixPhotoIcon::tickTime()
{
    if (textLook.ticks)
        showTimeText(timevalue.now());
}

void TorvixPhotoIcon::takeStatus(const QString &key, const QString &value, int role)
{
    TorvixPageComponent *node = pc;
    // The record takes the node by reference, so both the node and the page that holds the records
    // must exist.
    if (node && m_page)
        m_page->rowKinds.of(kind).showStatus(*this, *node, {key, value, role});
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
    // The replies go to the page, not to this icon: the page remembers each value under its key
    // and role and offers it to the icons that follow the key.
    for (const PhotoRead &read : page->rowKinds.of(kind).readsFor(*node))
        kanzo->getValueForGroup(read.key, valueReplyTo(page), read.role);
    // A view's data (a forecast's) is asked for again only once it grew old.
    if (m_view && m_view->dataDue() && !node->statusgroup.isEmpty())
        kanzo->getValueForGroup(node->statusgroup, valueReplyTo(page), 0);
}
