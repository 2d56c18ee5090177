#include "TestFolders.h"

#include <QDir>

namespace orvixtest {

ScratchFolder::ScratchFolder()
    : m_dir(QDir::tempPath() + QStringLiteral("/orvix-test-XXXXXX"))
{}

QString sourcePath(const QString &relative)
{
    const QString root =
        qEnvironmentVariable("ORVIX_SOURCE_DIR", QStringLiteral(ORVIX_TEST_SOURCE_DIR));
    return root + QLatin1Char('/') + relative;
}

} // namespace orvixtest
