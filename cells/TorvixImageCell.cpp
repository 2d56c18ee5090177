#include "cells/TorvixImageCell.h"

#include "core/OrvixConfig.h"
#include "core/PictureDecode.h"
#include "model/IKanzo.h"
#include "model/TorvixPageComponent.h"
#include "widgets/ImageControl.h"

#include <algorithm>

namespace {

constexpr int inset = 10;
constexpr qreal maxHeight = 400;
// Shorter texts are no picture address (an empty value, "0", a state word).
constexpr int shortestAddress = 8;

} // namespace

TorvixImageCell::TorvixImageCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
    , m_image(new ImageControl(this))
{
    setCellHeight(2 * inset);
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QImage TorvixImageCell::cover() const
{
    return m_image->bitmap();
}

void TorvixImageCell::doLayout(QObject *Sender)
{
    if (inDoLayout || !isVis())
        return;
    inDoLayout = true;
    // Design one keeps the cover inside its card's wider margins.
    const int margin = DesignOne() ? 40 : 20;
    // Without a cover the row keeps only its margins: an empty square is a blank card.
    const qreal d =
        m_image->bitmap().isNull()
            ? 2 * inset
            : std::min(qreal(xy) * std::max(0, width() - margin) + 2 * inset, maxHeight);
    const qreal shadow = bgdesign ? bgdesign->bottomInset : 0;
    setCellHeight(d + shadow);
    const int side = qMax(0, qRound(d) - 2 * inset);
    m_image->setGeometry((width() - side) / 2, inset, side, side);
    TorvixBaseCell::doLayout(Sender);
    inDoLayout = false;
}

void TorvixImageCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    IKanzo *kanzo = Kanzo();
    if (kanzo && pagecomponent && !pagecomponent->statusgroup.isEmpty())
        kanzo->getValueForGroup(pagecomponent->statusgroup, valueReplyTo(this), 0);
}

void TorvixImageCell::setValue(const QString &, const QString &, const QString &value, int)
{
    if (value == m_url)
        return;
    m_url = value;
    if (value.size() < shortestAddress) {
        m_image->setBitmap(QImage());
        doLayout(nullptr);
        return;
    }
    // The cover of an address that is no longer the row's (the next track's came first, or
    // the player stopped) is not shown.
    if (IKanzo *kanzo = Kanzo())
        kanzo->getSonosImage(value, {this, [this, value](const QByteArray &bytes) {
                                         if (value == m_url)
                                             parseImage(bytes);
                                     }});
}

void TorvixImageCell::parseImage(const QByteArray &bytes)
{
    const QImage picture = decodePicture(bytes, OrvixConfig::get().sonosArtLimitMB);
    if (picture.isNull())
        return;
    m_image->setBitmap(picture);
    doLayout(nullptr);
}
