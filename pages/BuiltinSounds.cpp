#include "pages/BuiltinSounds.h"

#include <QDir>
#include <QFileInfo>

// The resources live in the static library; the linker keeps them only when
// something asks for them by name.
static void initSoundResources()
{
    Q_INIT_RESOURCE(sounds);
}

namespace {

const QString folder = QStringLiteral(":/sounds/");

void ensureResources()
{
    static const bool done = [] {
        initSoundResources();
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

namespace BuiltinSounds {

QString soundFile(const QString &name)
{
    ensureResources();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return {};
    const QString file = folder + name + QLatin1String(".wav");
    return QFileInfo::exists(file) ? file : QString();
}

QStringList names()
{
    ensureResources();
    QStringList result;
    for (const QString &file : QDir(folder).entryList({QStringLiteral("*.wav")}, QDir::Files))
        result.append(QFileInfo(file).completeBaseName());
    return result;
}

} // namespace BuiltinSounds
