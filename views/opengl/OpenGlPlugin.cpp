/*
 * Makes a hidden, zero-sized QOpenGLWidget that the given window owns as parent.
 */
#include "views/opengl/OpenGlPlugin.h"

#include <QOpenGLWidget>

QWidget *OpenGlPlugin::createSurfaceHolder(QWidget *window)
{
    auto *holder = new QOpenGLWidget(window);
    holder->setGeometry(0, 0, 0, 0);
    holder->hide();
    return holder;
}
