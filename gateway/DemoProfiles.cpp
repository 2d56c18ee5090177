#include "gateway/DemoProfiles.h"

#include <QDir>
#include <QFile>

// The resources live in the static library; the linker keeps them only when
// something asks for them by name.
static void initDemoResources()
{
    Q_INIT_RESOURCE(demo);
}

namespace {

QString demoFolder()
{
    static const bool initialised = (initDemoResources(), true);
    Q_UNUSED(initialised);
    return QStringLiteral(":/demo");
}

} // namespace

std::optional<QByteArray> demoResource(const QString &name)
{
    QFile file(demoFolder() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::optional<QString> builtinDemoProfile(int demo, const QString &language)
{
    const QString wanted = QStringLiteral("Demo%1%2").arg(demo).arg(language);
    for (const QString &name : QDir(demoFolder()).entryList(QDir::Files)) {
        if (name.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        if (const auto bytes = demoResource(name))
            return QString::fromUtf8(*bytes);
    }
    return std::nullopt;
}
