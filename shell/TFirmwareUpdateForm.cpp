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

namespace {

constexpr int windowWidth = 365;
constexpr int windowHeight = 150;
constexpr int lineWidth = 349;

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
    m_title->setGeometry(8, 8, lineWidth, 24);
    m_state->setGeometry(8, 38, lineWidth, 20);
    m_detail->setWordWrap(true);
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_install->resize(160, 30);
    m_close->resize(160, 30);
    placeDetail();
    connect(m_install, &QPushButton::clicked, this, &TFirmwareUpdateForm::Button1Click);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // The gateway is asked for its progress about once a second, not in a tight loop.
    m_statusPoll.setSingleShot(true);
    connect(&m_statusPoll, &QTimer::timeout, this,
            [this] { m_kanzo->getFirmwareUpdate(this, true); });
}

void TFirmwareUpdateForm::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFirmwareUpdateForm::FormShow()
{
    placeDetail();
    UpdateFormPosition();
    applyDialogLook(this);
    m_statusPoll.stop();
    m_flow.start();
    setWindowTitle(Translate(QStringLiteral("Update device firmware")));
    m_title->setText(Translate(QStringLiteral("Update device firmware")));
    m_install->setText(Translate(QStringLiteral("Update firmware")));
    m_close->setText(Translate(QStringLiteral("Close")));
    showScreen();
    // The web service's answer comes back through the controller's service calls.
    QPointer<TFirmwareUpdateForm> self = this;
    m_kanzo->serviceCalls().onFirmwareResult = [self](int code, int status, const QString &text) {
        if (self)
            self->fwResult(code, status, text);
    };
    m_kanzo->getFirmwareInfo(this);
}

void TFirmwareUpdateForm::Button1Click()
{
    m_statusPoll.stop();
    m_flow.install();
    showScreen();
    m_kanzo->getFirmwareUpdate(this, false);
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
        m_kanzo->getFirmwareUpdateAV(account->SN, account->Username, this);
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
    placeDetail();
}

// The detail line takes the height its text needs, two lines or more when it wraps; the
// progress bar and the buttons move down and the window grows with it.
void TFirmwareUpdateForm::placeDetail()
{
    constexpr int detailTop = 60;
    const int detailHeight = qMax(20, m_detail->heightForWidth(lineWidth));
    m_detail->setGeometry(8, detailTop, lineWidth, detailHeight);
    const int progressTop = detailTop + detailHeight + 6;
    m_progress->setGeometry(8, progressTop, lineWidth, 14);
    const int height = qMax(windowHeight, progressTop + 14 + 10 + 40);
    setFixedSize(windowWidth, height);
    m_install->move(8, height - 40);
    m_close->move(windowWidth - 168, height - 40);
}

void TFirmwareUpdateForm::UpdateFormPosition()
{
    // Centred on the main window (the owner) when there is one, else on its screen.
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area =
        owner ? owner->geometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}
