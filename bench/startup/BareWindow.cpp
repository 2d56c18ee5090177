// The yardstick of the start-up benchmark: a bare Qt Widgets main window with a menu bar, the
// least any Qt Widgets program of this size pays to show a window. With "--shared-contexts" it
// sets the one attribute the web engine needs before the application object exists, as the
// program does: the share context it makes loads the OpenGL driver at start. Built as
// orvix_bare_client (ORVIX_BARE_CLIENT), "--poll PORT CERTIFICATE MS" also makes it the bare client
// of a gateway on 127.0.0.1 polling every MS milliseconds (bench/startup/BarePoll.h): the
// yardstick of a connected account's idle cost. The bare window alone links no TLS library, as the
// program's start loads none.
#ifdef ORVIX_BARE_CLIENT
#include "BarePoll.h"
#endif

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--shared-contexts") == 0)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifdef ORVIX_BARE_CLIENT
    if (argc > 4 && qstrcmp(argv[1], "--poll") == 0)
        startBarePoll(atoi(argv[2]), argv[3], atoi(argv[4]));
#endif
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
