/*
 * Sets up the state the program shares and works out its data folder and version. InitBase gets
 * the data folder before the image cache folder, which lies inside it, then loads the status store
 * and fills in the version. A throw from GetAppDataFolder leaves these later steps undone.
 */
#include "core/OrvixBase.h"

#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "core/StatusStore.h"
#include "core/TapDebounce.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <stdexcept>

BaseState &baseState()
{
    static BaseState state;
    return state;
}

void InitBase()
{
    BaseState &state = baseState();
    MarkTapTime();
    state.appDataFolder = GetAppDataFolder();
    // The image cache does without its folder when it cannot be made.
    QDir().mkpath(state.appDataFolder + QStringLiteral("LImages"));
    LoadStatusStore();
    state.versionTexts = GetAppVersion();
    state.versionNumber = VersionNumberOf(state.versionTexts);
}

QString GetAppDataFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        throw std::runtime_error("The system names no folder for application data");
    const QString folder = base + QStringLiteral("/orvix/");
    constexpr QFile::Permissions privateFolder =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QDir dir;
    // mkpath makes missing parents with default rights; mkdir then makes the last folder private
    // from the start, with no moment in which it is open to others.
    if (!dir.exists(folder) && !(dir.mkpath(base) && dir.mkdir(folder, privateFolder)))
        throw std::runtime_error("Cannot create the folder " + folder.toStdString());
    // A folder an earlier run left open to others is closed: it holds credentials.
    QFile::setPermissions(folder, privateFolder);
    return folder;
}

QString GetResourcesFolder()
{
    return QStringLiteral(":/");
}

QStringList GetAppVersion()
{
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral(ORVIX_VERSION);
    return VersionTextsOf(version);
}

QStringList VersionTextsOf(const QString &version)
{
    // "1.2" becomes "1", "2" and two empty texts; a fifth part is dropped.
    QStringList texts = SplitDelimited(QLatin1Char('.'), version).mid(0, 4);
    while (texts.size() < 4)
        texts.append(QString());
    return texts;
}

int VersionNumberOf(const QStringList &versionTexts)
{
    // A missing, empty or non-numeric part counts as 1: "2.5" gives 2 * 1000000 + 5 * 1000 + 1 =
    // 2005001.
    const auto part = [&versionTexts](int index) {
        return StrToIntSafe(versionTexts.value(index), 1);
    };
    return part(0) * 1000000 + part(1) * 1000 + part(2);
}
