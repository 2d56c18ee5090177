#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Large drawn pictures (the start screen's landscape and tagline, the demo backgrounds) kept on
// disk between starts, so that a start reads them instead of drawing them again. A picture is
// found by its name and size and by the build of the code that drew it (a new build draws
// anew). Reading never fails loudly: a missing, short or foreign file is drawn again. Main
// thread or any one thread at a time per folder; files are written atomically.
class PictureDiskCache
{
public:
    // The pictures in folder, drawn by the build build.
    PictureDiskCache(QString folder, QString build);

    // The program's cache: the system's cache folder and the build of this program's pictures;
    // nullptr where the system names no cache folder.
    static const PictureDiskCache *program();

    // Whether a picture drawn from source at size is worth a file: drawn ones ("paint:") of
    // many pixels, where reading costs far less than drawing.
    static bool keeps(const QString &source, QSize size);

    // The picture stored under name at size by this build; null when there is none.
    QImage read(const QString &name, QSize size) const;
    // Stores it under its size; files of other builds that are a week old go.
    void write(const QString &name, const QImage &image) const;

private:
    QString fileOf(const QString &name, QSize size) const;
    void dropOtherBuilds() const;

    QString m_folder;
    QString m_build;
};
