#include "views/TorvixSonosCompact.h"

#include "model/IKanzo.h"
#include "model/IMainWindow.h"
#include "model/TorvixPageComponent.h"
#include "views/SonosRemote.h"
#include "widgets/IorvixPage.h"
#include "widgets/oDesign.h"

#include <QSlider>

namespace {

constexpr ArgbColor veilFill = 0x40323232;

bool designOne()
{
    return getDesign() == 1;
}

} // namespace

TorvixSonosCompact::TorvixSonosCompact(TorvixPageComponent *pc, QWidget *parent)
    : QWidget(parent)
    , m_state(pc ? pc->getExtraValue(QStringLiteral("udn"), true) : QString())
    , m_pc(pc)
    , SF(getUiScale())
{
    buttonscale = SF < 1 ? SF : 1;
    m_remote = new SonosRemote(this, m_state, false);
    m_remote->beforeCommand = [this] { userActive(); };
    offlineView = new SonosVeil(veilFill, this);
    updateColors();
    resize(width(), preferredHeight());
    doLayout();
    m_enabled = pc && pc->isEnabled();
    showVeil();
}

int TorvixSonosCompact::preferredHeight() const
{
    return qRound(designOne() ? 202 * SF : 145);
}

void TorvixSonosCompact::setFGColor(ArgbColor color)
{
    m_fgColor = color;
    updateColors();
}

void TorvixSonosCompact::updateColors()
{
    const ArgbColor c = designOne() ? getIconColor() : m_fgColor;
    m_remote->setColors(c, c);
    m_remote->setSliderLook(designOne());
}

void TorvixSonosCompact::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    doLayout();
}

void TorvixSonosCompact::doLayout()
{
    const qreal W = width();
    const qreal b = buttonscale;
    const qreal M = W / 2;
    const auto place = [](QWidget *w, qreal x, qreal y, qreal side) {
        w->setGeometry(QRectF(x, y, side, side).toRect());
    };
    if (designOne()) {
        const qreal u = (W - 50) / 10;
        m_remote->slider->setGeometry(QRectF(u + 60, 12, 8 * u, 30).toRect());
        place(m_remote->playButton, M - 32, 65 * b, 64 * b);
        place(m_remote->prevButton, M - 92, 67 * b, 60 * b);
        place(m_remote->nextButton, M + 32, 67 * b, 60 * b);
        place(m_remote->muteButton, u, 7 * b, 50);
    } else {
        m_remote->slider->setGeometry(QRectF(60, 7, W - 80, 30).toRect());
        place(m_remote->playButton, M - 32, 45, 64 * b);
        place(m_remote->prevButton, M - 92, 47, 60 * b);
        place(m_remote->nextButton, M + 32, 47, 60 * b);
        place(m_remote->muteButton, 7, 7, 40 * b);
    }
    offlineView->setGeometry(rect());
    offlineView->raise();
}

void TorvixSonosCompact::setValue(const QString &value)
{
    if (!isVisible() || !m_pc)
        return;
    m_remote->setUpdating(true);
    if (!value.isEmpty()) {
        const QString text = decodeSonosValue(value);
        m_state.online = false;
        if (const auto doc = SonosDocument::parse(text)) {
            // The control shows no track text; a missing one still ends the document.
            if (m_state.applyRowDocument(text, *doc).held) {
                m_remote->setUpdating(false);
                return;
            }
            m_remote->showState();
        }
    }
    m_remote->setUpdating(false);
    showVeil();
}

void TorvixSonosCompact::setEnabledChanged(bool enabled)
{
    m_enabled = enabled;
    showVeil();
}

void TorvixSonosCompact::showVeil()
{
    offlineView->setVisible(!m_state.online || !m_enabled);
    offlineView->raise();
}

void TorvixSonosCompact::userActive()
{
    if (IMainWindow *window = MainWindow())
        window->UserAction();
    for (QWidget *at = parentWidget(); at; at = at->parentWidget()) {
        if (auto *page = dynamic_cast<IorvixPage *>(at)) {
            page->userActive();
            return;
        }
    }
}
