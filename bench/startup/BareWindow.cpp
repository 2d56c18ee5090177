// The yardstick of the start-up benchmark: a bare Qt Widgets main window with a menu bar, the
// least any Qt Widgets program of this size pays to show a window. With "--shared-contexts" it
// sets the one attribute the web engine needs before the application object exists, as the
// program does: the share context it makes loads the OpenGL driver at start.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--shared-contexts") == 0)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
