#include "views/TorvixSonosCompact.h"

#include "model/IKanzo.h"
#include "model/IMainWindow.h"
#include "model/TorvixPageComponent.h"
#include "views/SonosCompactLayout.h"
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
    m_remote->setSliderLook(designOne(), m_ratio);
}

void TorvixSonosCompact::setLayoutRatio(qreal ratio)
{
    ratio = ratio > 0 ? ratio : 1;
    if (ratio == m_ratio)
        return;
    m_ratio = ratio;
    m_remote->setSliderLook(designOne(), m_ratio);
    doLayout();
}

void TorvixSonosCompact::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    doLayout();
}

void TorvixSonosCompact::doLayout()
{
    const SonosCompactLayout layout = sonosCompactLayout(size(), m_ratio, designOne(), buttonscale);
    m_transportOnly = layout.transportOnly;
    const auto place = [](QWidget *w, const QRectF &rect) {
        w->setVisible(!rect.isEmpty());
        w->setGeometry(rect.toRect());
    };
    place(m_remote->slider, layout.slider);
    place(m_remote->playButton, layout.play);
    place(m_remote->prevButton, layout.prev);
    place(m_remote->nextButton, layout.next);
    place(m_remote->muteButton, layout.mute);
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
