#include "core/OrvixConfig.h"
#include "shell/TMainForm.h"

#include <QApplication>
#include <exception>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvix"));
    QApplication::setApplicationVersion(QStringLiteral(ORVIX_VERSION));
    OrvixConfig::load(OrvixConfig::defaultPath());

    std::unique_ptr<TMainForm> window;
    try {
        window = std::make_unique<TMainForm>();
    } catch (const std::exception &error) {
        qCritical("orvix cannot start: %s", error.what());
        return 1;
    }
    window->show();
    return app.exec();
}
