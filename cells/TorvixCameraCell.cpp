#include "cells/TorvixCameraCell.h"

#include "core/OptionStrings.h"
#include "model/PageOptions.h"
#include "model/TorvixPageComponent.h"
#include "views/TCameraFrame.h"
#include "widgets/ToLabel.h"

#include <algorithm>

namespace {

constexpr qreal minAspect = 0.001;
constexpr int inset = 10;
constexpr int captionRoom = 30;
constexpr int minHeight = 44;
constexpr qreal designOneCaption = 40;
// A row with the option "MoboT24" (that door station's picture) is this much higher.
constexpr int mobotixRoom = 90;

} // namespace

TorvixCameraCell::TorvixCameraCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
    , m_aspect(pc ? CameraAspect(pc->extra) : 0)
{
    if (pc) {
        bool mobotix = false;
        GetOptionValue(pc->extra, QStringLiteral("MoboT24"), &mobotix);
        m_extraHeight = mobotix ? mobotixRoom : 0;
    }
    if (m_aspect < minAspect) {
        onlyintercom = true;
        setVisible(false);
        setCellHeight(0);
        return;
    }
    if (leftLabel) {
        leftLabel->setText(pc->Name);
        leftLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (DesignOne())
            leftLabel->setFont(getSmallCaptionFont());
    }
    cameraFrame = new TCameraFrame(this);
}

void TorvixCameraCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    if (cameraFrame)
        cameraFrame->setExtra(s);
}

void TorvixCameraCell::doLayout(QObject *Sender)
{
    if (onlyintercom) {
        TorvixBaseCell::doLayout(Sender);
        return;
    }
    const bool named = pagecomponent && !pagecomponent->Name.isEmpty();
    const qreal b = std::clamp(m_aspect * width() + 5, 20.0, 1000.0);
    const bool one = DesignOne();
    // Design one gives the caption a band of its own above the card's picture.
    const qreal h =
        std::max<qreal>(b + (named && !one ? captionRoom : 0) + m_extraHeight, minHeight);
    const qreal caption = one ? designOneCaption * SF : 0;
    const qreal shadow = bgdesign ? bgdesign->bottomInset : 0;
    setCellHeight(h + caption + shadow);
    TorvixBaseCell::doLayout(Sender);
    if (leftLabel) {
        setDockMargin(leftLabel, Qt::TopEdge, one ? qRound(20 * SF) - 8 : inset);
        placeChildren();
    }
    if (one) {
        const QRectF card = cardRect();
        const qreal top = std::max(caption, card.top());
        cameraFrame->setGeometry(QRectF(card.left(), top, card.width(), card.bottom() - top)
                                     .toAlignedRect());
    } else {
        const int y = named ? 40 : inset;
        cameraFrame->setGeometry(inset, y, qMax(0, width() - 2 * inset),
                                 qMax(0, height() - y - inset));
    }
    cameraFrame->doLayout();
}

void TorvixCameraCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    Connect();
}

void TorvixCameraCell::willHide()
{
    if (cameraFrame)
        cameraFrame->willHide();
    TorvixBaseCell::willHide();
}

void TorvixCameraCell::didShow()
{
    TorvixBaseCell::didShow();
    if (cameraFrame)
        cameraFrame->didShow();
}

void TorvixCameraCell::pauseDemoVideo()
{
    if (cameraFrame)
        cameraFrame->pauseDemoVideo();
}

void TorvixCameraCell::showDemoVideo()
{
    if (cameraFrame)
        cameraFrame->showDemoVideo();
}

void TorvixCameraCell::Connect()
{
    if (cameraFrame)
        cameraFrame->Connect();
}

void TorvixCameraCell::Disconnect()
{
    if (cameraFrame)
        cameraFrame->Disconnect();
}
