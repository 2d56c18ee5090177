#include "core/OrvixConfig.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvix"));
    QApplication::setApplicationVersion(QStringLiteral(ORVIX_VERSION));
    OrvixConfig::load(OrvixConfig::defaultPath());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("orvix"));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
