/*
 * Decides whether a text may be opened, and starts desktop programs detached. OpenUrl and
 * OpenWebAddress first turn the text into a decision, then carryOut either logs the refusal or
 * passes the target to the replaceable opener. Deciding starts nothing, so the rules can be
 * checked without a desktop. The data folder and the main window come from the shared base state.
 */
#include "core/OutsidePrograms.h"

#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "core/TextRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <QWidget>

namespace {

OpenUrlDecision refuse(const QString &reason)
{
    return {false, QString(), reason};
}

bool hasWebScheme(const QString &text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// A "scheme:" in front that is not a host name followed by a port.
bool hasForeignScheme(const QString &text)
{
    // The second group is the character after the colon, which tells a port from a scheme.
    // "gateway:8080" captures "8" and counts as a host, while "mailto:ann" captures "a" and is
    // foreign. Nothing after the colon counts as foreign too.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(.?)"));
    const QRegularExpressionMatch match = scheme.match(text);
    if (!match.hasMatch())
        return false;
    const QString afterColon = match.captured(2);
    return afterColon.isEmpty() || !afterColon.front().isDigit();
}

OpenUrlDecision decideWebAddress(const QString &text)
{
    const bool webScheme = hasWebScheme(text);
    if (!webScheme && hasForeignScheme(text))
        return refuse(QStringLiteral("not a web address"));
    const QString target = webScheme ? text : QStringLiteral("http://") + text;
    const QUrl url(target, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return refuse(QStringLiteral("not a valid web address"));
    return {true, target, QString()};
}

// Only files that exist: symbolic links are then resolved, so that neither ".."
// nor a link in our folder can lead outside it.
OpenUrlDecision decideLocalFile(const QString &path, const QString &appDataFolder)
{
    // canonicalFilePath() gives an empty string for a path that does not exist, so the checks
    // below refuse a missing file or a missing data folder.
    const QString target = QFileInfo(path).canonicalFilePath();
    const QString folder = QFileInfo(appDataFolder).canonicalFilePath();
    // The slash is part of the comparison: with the folder "/data/orvix", a target
    // "/data/orvix2/a.txt" must not match. A relative path is refused because it would resolve
    // against the working directory.
    if (!QDir::isAbsolutePath(path) || target.isEmpty() || folder.isEmpty() ||
        !target.startsWith(folder + QLatin1Char('/')))
        return refuse(QStringLiteral("not a file of ours"));
    return {true, target, QString()};
}

} // namespace

OpenUrlDecision DecideOpenUrl(const QString &text, const QString &appDataFolder)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1String("open "), Qt::CaseInsensitive)) {
        const QString rest = XmlUnescape(trimmed.mid(5));
        return hasWebScheme(rest) ? decideWebAddress(rest) : decideLocalFile(rest, appDataFolder);
    }
    return decideWebAddress(trimmed);
}

OpenUrlDecision DecideWebAddress(const QString &text)
{
    return decideWebAddress(text.trimmed());
}

namespace {

void carryOut(const OpenUrlDecision &decision, const QString &text)
{
    if (!decision.allowed) {
        Log(QStringLiteral("OpenUrl refused (") + decision.reason + QStringLiteral("): ") + text);
        return;
    }
    if (const auto &open = desktopOpener())
        open(decision.target);
}

} // namespace

void OpenUrl(const QString &text)
{
    carryOut(DecideOpenUrl(text, baseState().appDataFolder), text);
}

void OpenWebAddress(const QString &text)
{
    carryOut(DecideWebAddress(text), text);
}

// Returns a reference to the one shared function, so assigning to it replaces the opener for later
// calls. An empty function makes carryOut open nothing.
std::function<void(const QString &target)> &desktopOpener()
{
    static std::function<void(const QString &)> opener = [](const QString &target) {
        QProcess::startDetached(QStringLiteral("xdg-open"), {target});
    };
    return opener;
}

void RunWakeupHelper()
{
    const QFileInfo helper(QCoreApplication::applicationDirPath() + QStringLiteral("/wakeup"));
    if (helper.isFile() && helper.isExecutable())
        QProcess::startDetached(helper.absoluteFilePath(), {});
}

void BringAppToFront()
{
    QWidget *window = baseState().mainWindow;
    if (!window)
        return;
    // Clears only the minimised flag, so a window that was maximised comes back maximised.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
