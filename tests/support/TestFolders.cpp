#include "TestFolders.h"

#include <QDir>

namespace orvixtest {

ScratchFolder::ScratchFolder()
    : m_dir(QDir::tempPath() + QStringLiteral("/orvix-test-XXXXXX"))
{}

QString sourcePath(const QString &relative)
{
    return qEnvironmentVariable("ORVIX_SOURCE_DIR") + QLatin1Char('/') + relative;
}

} // namespace orvixtest
