#include "core/AlertSound.h"

#include "core/AlertSoundPlayer.h"
#include "core/MediaModule.h"
#include "core/OrvixBase.h"
#include "core/OrvixConfig.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <algorithm>

// Outside any namespace: the resource initialiser is a global function.
static void initSoundResources()
{
    // The sounds live in the static library: make sure the linker keeps them.
    static const bool done = [] {
        Q_INIT_RESOURCE(sounds);
        return true;
    }();
    Q_UNUSED(done);
}

bool IsPlainSoundName(const QString &name)
{
    if (name.isEmpty())
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == QLatin1Char(' ') ||
               c == QLatin1Char('_') || c == QLatin1Char('-');
    });
}

QUrl AlertSoundSource(const QString &name)
{
    // The name comes from the gateway's configuration and becomes part of a path.
    if (!IsPlainSoundName(name))
        return QUrl();
    initSoundResources();
    for (const char *extension : {".mp3", ".ogg", ".wav"}) {
        const QString path = QStringLiteral(":/sounds/") + name + QLatin1String(extension);
        if (QFile::exists(path))
            return QUrl(QStringLiteral("qrc") + path);
    }
    return QUrl();
}

void PlayAlertSound(const QString &name)
{
    const QUrl source = AlertSoundSource(name);
    if (source.isEmpty())
        return;
    IMediaModule *module = mediaModule();
    if (!module)
        return;
    // The player belongs to the main window (the application when none is published): its
    // sound ends when the window closes.
    static QPointer<AlertSoundPlayer> player;
    if (!player) {
        QObject *owner = baseState().mainWindow;
        player = new AlertSoundPlayer([module] { return module->makeSoundOutput(); },
                                      OrvixConfig::get().soundAnswerMs,
                                      owner ? owner : QCoreApplication::instance());
    }
    player->play(source);
}
