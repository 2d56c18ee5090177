/*
 * Runs the firmware dialog as a chain of requests and answers. FormShow asks for the firmware
 * information and the install button asks for the update; the answers come back to fwResult, which
 * hands them to the flow object, carries out the next steps it names and redraws the dialog. The
 * flow holds the state, and showScreen only copies it to the widgets. Status requests are spaced
 * by a single-shot timer that only an answer starts again, so a slow gateway is not flooded.
 */
#include "shell/TFirmwareUpdateForm.h"

#include "core/Localisation.h"
#include "core/OrvixConfig.h"
#include "core/TorvixSettings.h"
#include "gateway/KanzoServiceCalls.h"
#include "gateway/TKanzo.h"
#include "shell/DialogLook.h"
#include "widgets/TScrollBoxFix.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// As wide as the default window, narrower where the window is.
constexpr QSize designSize(400, 200);

QString withVersion(const QString &key, const QString &version)
{
    // An empty key blanks the line, whatever the version. A key translated as "Installed" with
    // version "2.1" gives "Installed 2.1", and with no version just "Installed".
    if (key.isEmpty())
        return {};
    return version.isEmpty() ? Translate(key) : Translate(key) + QLatin1Char(' ') + version;
}

} // namespace

TFirmwareUpdateForm::TFirmwareUpdateForm(TKanzo *kanzo, QWidget *parent)
    : QWidget(parent)
    , m_kanzo(kanzo)
    , m_scrollBox(new TScrollBoxFix(this))
{
    // The form only holds the parts and stays hidden; ScrollBox hands out the widget that is
    // shown.
    hide();
    // As high as its lines: a long message wraps and the dialog grows, so no line covers or
    // cuts another.
    QWidget *content = makeLaidOutDialogContent(m_scrollBox, designSize, DialogHeight::Content);
    // Cancelling from the scroll box takes the same way out as the close button.
    m_scrollBox->cancel = [this] { Button2Click(); };
    m_title = makeDialogHeading(content);
    m_state = new QLabel(content);
    m_detail = new QLabel(content);
    m_progress = new QProgressBar(content);
    m_install = makeDialogButton(content, true);
    m_close = makeDialogButton(content, false);
    m_title->setWordWrap(true);
    m_state->setWordWrap(true);
    m_detail->setWordWrap(true);
    m_progress->setFixedHeight(14);
    // Their places stay while they are hidden, so the dialog keeps its size between screens.
    for (QWidget *sometimes :
         {static_cast<QWidget *>(m_progress), static_cast<QWidget *>(m_install)}) {
        QSizePolicy keepPlace = sometimes->sizePolicy();
        keepPlace.setRetainSizeWhenHidden(true);
        sometimes->setSizePolicy(keepPlace);
    }
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    for (QPushButton *button : {m_install, m_close}) {
        button->setMinimumWidth(150);
        giveTouchHeight(button);
    }
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(m_title);
    layout->addWidget(m_state);
    layout->addWidget(m_detail);
    layout->addWidget(m_progress);
    layout->addSpacing(4);
    layout->addLayout(buttonRow(m_install, m_close));
    connect(m_install, &QPushButton::clicked, this, &TFirmwareUpdateForm::Button1Click);
    connect(m_close, &QPushButton::clicked, this, &TFirmwareUpdateForm::Button2Click);
    // The gateway is asked for its progress about once a second, not in a tight loop.
    m_statusPoll.setSingleShot(true);
    // Here the request carries true; the install button sends the same request with false.
    connect(&m_statusPoll, &ClockTimer::timeout, this,
            [this] { m_kanzo->features().getFirmwareUpdate(firmwareResult(), true); });
}

QWidget *TFirmwareUpdateForm::ScrollBox()
{
    return m_scrollBox;
}

void TFirmwareUpdateForm::FormShow()
{
    applyDialogLook(m_scrollBox);
    // A status request still waiting from an earlier showing would otherwise go out in the middle
    // of the new run.
    m_statusPoll.stop();
    m_flow.start();
    // The texts are translated on each showing, so a language chosen since the last one takes
    // effect.
    m_scrollBox->setWindowTitle(Translate(QStringLiteral("Update device firmware")));
    m_title->setText(Translate(QStringLiteral("Update device firmware")));
    m_install->setText(Translate(QStringLiteral("Update firmware")));
    m_close->setText(Translate(QStringLiteral("Close")));
    // The starting screen is drawn before the request goes out, so even an immediate answer is
    // drawn after it and not overwritten.
    showScreen();
    m_kanzo->features().getFirmwareInfo(firmwareResult());
}

void TFirmwareUpdateForm::InitDelayed()
{
    refreshDialogLayout(m_scrollBox);
}

void TFirmwareUpdateForm::Button2Click()
{
    if (onDone)
        onDone();
}

void TFirmwareUpdateForm::Button1Click()
{
    // The timer is stopped and the flow moved on before the request is sent, so its answer meets a
    // flow that already expects an update.
    m_statusPoll.stop();
    m_flow.install();
    showScreen();
    m_kanzo->features().getFirmwareUpdate(firmwareResult(), false);
}

FeatureRequests::FirmwareAnswer TFirmwareUpdateForm::firmwareResult()
{
    // All requests of the dialog share this receiver; fwResult tells the answers apart by their
    // kind.
    return {this,
            [this](int kind, int status, const QString &text) { fwResult(kind, status, text); }};
}

void TFirmwareUpdateForm::fwResult(int error, int status, const QString &text)
{
    TorvixSettings *account = m_kanzo->currentAccount();
    // Without a current account the flow gets an empty serial number, and the steps below that
    // need an account are left out.
    const FirmwareNext next =
        m_flow.onResult(error, status, text, account ? account->SN : QString());
    // The serial number is stored before the availability request, which sends account->SN; in the
    // other order it would ask with the old one.
    if (account && next.serial) {
        account->SN = *next.serial;
        if (next.saveSettings)
            m_kanzo->saveSettings();
    }
    if (next.askAvailability && account)
        m_kanzo->getFirmwareUpdateAV(account->SN, account->Username, firmwareResult());
    // Starting a running single-shot timer begins its wait again, so at most one status request is
    // pending here.
    if (next.askStatus)
        m_statusPoll.start(OrvixConfig::get().firmwareStatusPollMs);
    showScreen();
}

void TFirmwareUpdateForm::showScreen()
{
    const FirmwareScreen &screen = m_flow.screen();
    m_state->setText(withVersion(screen.state, screen.stateVersion));
    m_detail->setText(withVersion(screen.detail, screen.detailVersion));
    m_install->setVisible(screen.installShown);
    m_progress->setVisible(screen.progressShown);
    m_progress->setValue(screen.progress);
    // Lines of another length: the overlay fits the dialog to them again.
    m_scrollBox->updateGeometry();
}
