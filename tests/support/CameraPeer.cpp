/*
 * Paints the test pictures, starts the Python camera peer on their folder and reads back the
 * requests it logged. start() comes first, since url() needs the port of the running peer.
 */
#include "CameraPeer.h"

#include <QImage>
#include <QJsonDocument>

namespace orvixtest {

namespace {

bool writePicture(const QSize &size, const QColor &colour, const QString &file)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture.save(file);
}

} // namespace

bool CameraPeer::start()
{
    // The pictures are written before the peer starts, as it is given their folder. Frames measure
    // 16x8, 16x9 and 16x10, with hues 0, 100 and 200.
    for (int i = 0; i < frameCount; ++i) {
        if (!writePicture(frameSize(i), QColor::fromHsv(i * 100, 200, 200),
                          m_folder.file(QStringLiteral("frame%1.jpg").arg(i)))) {
            m_errorText = QStringLiteral("Cannot write the frames");
            return false;
        }
    }
    if (!writePicture(snapSize, Qt::blue, m_folder.file(QStringLiteral("snap.jpg"))) ||
        !writePicture(snapSize, Qt::green, m_folder.file(QStringLiteral("snap.png")))) {
        m_errorText = QStringLiteral("Cannot write the pictures");
        return false;
    }
    if (!m_peer.start(QStringLiteral("camera_peer.py"),
                      {QStringLiteral("--pictures"), m_folder.path()})) {
        m_errorText = m_peer.errorText();
        return false;
    }
    return true;
}

QString CameraPeer::url(const QString &path) const
{
    // The path is put in last, so a percent sequence inside it is not taken for a placeholder.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_peer.port()).arg(path);
}

QList<QJsonObject> CameraPeer::requests()
{
    QList<QJsonObject> result;
    // A line that does not parse yields an empty object, so the count still matches the lines.
    for (const QString &line : m_peer.linesWith(QStringLiteral("REQUEST ")))
        result << QJsonDocument::fromJson(line.toUtf8()).object();
    return result;
}

} // namespace orvixtest
