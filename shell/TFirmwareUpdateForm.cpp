#include "shell/TFirmwareUpdateForm.h"

#include "core/Localisation.h"
#include "core/OrvixConfig.h"
#include "core/TorvixSettings.h"
#include "gateway/KanzoServiceCalls.h"
#include "gateway/TKanzo.h"
#include "shell/DialogLook.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int windowWidth = 365;

QString withVersion(const QString &key, const QString &version)
{
    if (key.isEmpty())
        return {};
    return version.isEmpty() ? Translate(key) : Translate(key) + QLatin1Char(' ') + version;
}

} // namespace

TFirmwareUpdateForm::TFirmwareUpdateForm(TKanzo *kanzo, QWidget *parent)
    : QDialog(parent)
    , m_kanzo(kanzo)
    , m_title(makeDialogHeading(this))
    , m_state(new QLabel(this))
    , m_detail(new QLabel(this))
    , m_progress(new QProgressBar(this))
    , m_install(makeDialogButton(this, true))
    , m_close(makeDialogButton(this, false))
{
    // The dialog's own window is its content: it takes the design's ground under its texts.
    setObjectName(QStringLiteral("dialogContent"));
    // The lines one below the other, each as tall as its text: a long message wraps and
    // the window grows, so no line covers or cuts another.
    setFixedWidth(windowWidth);
    m_title->setWordWrap(true);
    m_state->setWordWrap(true);
    m_detail->setWordWrap(true);
    m_progress->setFixedHeight(14);
    // Their places stay while they are hidden, so the window keeps its size between screens.
    for (QWidget *sometimes :
         {static_cast<QWidget *>(m_progress), static_cast<QWidget *>(m_install)}) {
        QSizePolicy keepPlace = sometimes->sizePolicy();
        keepPlace.setRetainSizeWhenHidden(true);
        sometimes->setSizePolicy(keepPlace);
    }
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    for (QPushButton *button : {m_install, m_close})
        button->setMinimumSize(150, 30);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 10);
    layout->setSpacing(6);
    layout->addWidget(m_title);
    layout->addWidget(m_state);
    layout->addWidget(m_detail);
    layout->addWidget(m_progress);
    layout->addSpacing(4);
    layout->addLayout(buttonRow(m_install, m_close));
    connect(m_install, &QPushButton::clicked, this, &TFirmwareUpdateForm::Button1Click);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // The gateway is asked for its progress about once a second, not in a tight loop.
    m_statusPoll.setSingleShot(true);
    connect(&m_statusPoll, &ClockTimer::timeout, this,
            [this] { m_kanzo->features().getFirmwareUpdate(firmwareResult(), true); });
}

void TFirmwareUpdateForm::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFirmwareUpdateForm::FormShow()
{
    applyDialogLook(this);
    m_statusPoll.stop();
    m_flow.start();
    setWindowTitle(Translate(QStringLiteral("Update device firmware")));
    m_title->setText(Translate(QStringLiteral("Update device firmware")));
    m_install->setText(Translate(QStringLiteral("Update firmware")));
    m_close->setText(Translate(QStringLiteral("Close")));
    showScreen();
    m_kanzo->features().getFirmwareInfo(firmwareResult());
}

void TFirmwareUpdateForm::Button1Click()
{
    m_statusPoll.stop();
    m_flow.install();
    showScreen();
    m_kanzo->features().getFirmwareUpdate(firmwareResult(), false);
}

FeatureRequests::FirmwareAnswer TFirmwareUpdateForm::firmwareResult()
{
    return {this,
            [this](int kind, int status, const QString &text) { fwResult(kind, status, text); }};
}

void TFirmwareUpdateForm::fwResult(int error, int status, const QString &text)
{
    TorvixSettings *account = m_kanzo->currentAccount();
    const FirmwareNext next =
        m_flow.onResult(error, status, text, account ? account->SN : QString());
    if (account && next.serial) {
        account->SN = *next.serial;
        if (next.saveSettings)
            m_kanzo->saveSettings();
    }
    if (next.askAvailability && account)
        m_kanzo->getFirmwareUpdateAV(account->SN, account->Username, firmwareResult());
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
    layout()->activate();
    setFixedHeight(layout()->heightForWidth(windowWidth));
    UpdateFormPosition();
}

void TFirmwareUpdateForm::UpdateFormPosition()
{
    centreOnOwner(this);
}
