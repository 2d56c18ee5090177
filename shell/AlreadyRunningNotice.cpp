#include "shell/AlreadyRunningNotice.h"

#include "core/Localisation.h"
#include "gateway/SettingsFile.h"
#include "shell/DialogLook.h"
#include "shell/MainPopups.h"
#include "shell/TPopupLayer.h"
#include "widgets/oDesign.h"

#include <QApplication>
#include <QScreen>

const QString AlreadyRunningNotice::message = QStringLiteral("orvix is already running.");

namespace {

// Room around the message's panel.
constexpr int border = 16;

} // namespace

AlreadyRunningNotice::AlreadyRunningNotice(const QString &dataFolder)
    : m_popups(nullptr)
{
    // The user's language and the current account's design, as the running program shows them.
    DetectLanguage();
    KanzoSettingsValues stored;
    readSettingsFile(dataFolder + settingsFileName, stored);
    if (const auto &account = stored.settings.at(std::size_t(stored.accountnr)))
        setDesign(account->designType, account->designColorScheme, account->autoDarkMode);
    setWindowTitle(QStringLiteral("orvix"));
    // The message lies on the ground of the program's dialogs, which nothing behind it dims.
    setObjectName(QStringLiteral("dialogContent"));
    setAttribute(Qt::WA_StyledBackground);
    applyDialogLook(this);
    m_popups = new MainPopups(this);
    m_popups->layer()->setDimmed(false);
    m_popups->showPopup(
        {}, QStringLiteral("Warning"), message, QStringLiteral("OK"), {},
        [] { QApplication::quit(); }, {}, true);
    const QSize panel = m_popups->layer()->panel()->size();
    setFixedSize(panel.width() + 2 * border, panel.height() + 2 * border);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

AlreadyRunningNotice::~AlreadyRunningNotice() = default;
