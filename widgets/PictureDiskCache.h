#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// Drawn pictures kept on disk between starts, so that a start reads them instead of drawing them
// again: large painted ones (the start screen's landscape, the demo backgrounds) and
// icon font glyphs. A picture is found by its name and size and by the build of what drew it:
// the drawing code and the icon font with its style sheet (a new build or an updated font draws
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

    // Whether a picture drawn from source at size is worth a file: painted ones ("paint:") of
    // many pixels and glyphs ("mdi:"), where reading costs far less than drawing.
    static bool keeps(const QString &source, QSize size);
    // The build of pictures drawn from these files (code, fonts), by each file's place, size and
    // time: it changes when any of them is replaced, added or removed.
    static QString buildOf(const QStringList &files);
    // What the program's pictures are drawn from: the file holding the drawing code, then the
    // icon font's files; empty where the code's file is unknown.
    static QStringList programFiles();
    const QString &build() const { return m_build; }

    // The picture stored under name at size by this build; null when there is none.
    QImage read(const QString &name, QSize size) const;
    // Stores it under its size; at the first store, files of other builds that are a week old
    // go.
    void write(const QString &name, const QImage &image) const;

private:
    QString fileOf(const QString &name, QSize size) const;
    void dropOtherBuilds() const;

    QString m_folder;
    QString m_build;
    mutable bool m_othersDropped = false;
};
