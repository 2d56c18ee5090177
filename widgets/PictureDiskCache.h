#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

class QThreadPool;

// Drawn pictures kept on disk between starts, so that a start reads them instead of drawing them
// again: large painted ones (the start screen's landscape, the demo backgrounds) and
// icon font glyphs. A picture is found by its name and size and by the build of what drew it:
// the drawing code and the icon font with its style sheet (a new build or an updated font draws
// anew). Reading never fails loudly: a missing, short or foreign file is drawn again. Files are
// written atomically, so one thread may read while another writes; one writer at a time per
// folder.
class PictureDiskCache
{
public:
    // The pictures in folder, drawn by the build build.
    PictureDiskCache(QString folder, QString build);
    ~PictureDiskCache();

    // The program's cache: the system's cache folder (as it is now) and the build of this
    // program's pictures; nullptr where the system names no cache folder.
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
    // Stores it as write does, on the cache's own thread: a store syncs its file to the disk,
    // which can take long (many glyphs shown at once). Stores still queued at exit are finished.
    void writeLater(const QString &name, const QImage &image) const;

private:
    QString fileOf(const QString &name, QSize size) const;
    // write, at the time now of the program's clock.
    void store(const QString &name, const QImage &image, const QDateTime &now) const;
    // Removes the files of other builds that are staleDays old at now.
    void dropOtherBuilds(const QDateTime &now) const;

    QString m_folder;
    QString m_build;
    mutable bool m_othersDropped = false;
    // Last: it finishes its stores while the rest is still there.
    mutable std::unique_ptr<QThreadPool> m_writer;
};
