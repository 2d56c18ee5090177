// orvix_draw_pictures FOLDER: draws the pictures that the program holds ready-drawn
// (widgets/DrawnPictures) with the program's own drawing code, one file of raw premultiplied
// ARGB pixels each, and writes drawn.qrc, which lists them for the resource compiler. The build
// runs it on the offscreen platform and builds the result into the program.
#include "widgets/DrawnPictures.h"
#include "widgets/ResourceManifest.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

namespace {

bool save(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvix_draw_pictures FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "orvix_draw_pictures: cannot make %s\n", argv[1]);
        return 1;
    }
    QByteArray list = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/drawn\">\n";
    for (const ManifestEntry *entry : DrawnPictures::drawnByBuild()) {
        const QImage picture = DrawnPictures::draw(*entry);
        const QString file =
            QFileInfo(DrawnPictures::resourceOf(entry->name, entry->size)).fileName();
        if (picture.size() != entry->size ||
            !save(folder.filePath(file),
                  QByteArray(reinterpret_cast<const char *>(picture.constBits()),
                             picture.sizeInBytes()))) {
            std::fprintf(stderr, "orvix_draw_pictures: %s not drawn\n", qPrintable(entry->name));
            return 1;
        }
        list += "    <file compression-algorithm=\"none\">" + file.toUtf8() + "</file>\n";
    }
    list += "</qresource>\n</RCC>\n";
    if (!save(folder.filePath(QStringLiteral("drawn.qrc")), list)) {
        std::fprintf(stderr, "orvix_draw_pictures: drawn.qrc not written\n");
        return 1;
    }
    return 0;
}
