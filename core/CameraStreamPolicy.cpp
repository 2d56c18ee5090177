/*
 * Makes the choices around opening a camera stream: which address to use, how credentials enter an
 * RTSP address, which movie stands in for a demo camera, what of an address may be logged and how
 * a failure is answered. The functions do not call on one another's results; each decides from its
 * arguments, and the caller carries the outcome on.
 */
#include "core/CameraStreamPolicy.h"

#include "core/MjpegStream.h"

#include <QUrl>


CameraAddress chooseCameraUrl(const CameraSettings &camera, bool localRoute, bool accountUsesRelay,
                              bool relayRefused)
{
    // A camera with a single address gets it on any route and never goes through the relay. With
    // both, the local route takes the local one.
    if (camera.urlEx.isEmpty())
        return {camera.url, false};
    if (camera.url.isEmpty() || localRoute)
        return {camera.url.isEmpty() ? camera.urlEx : camera.url, false};
    // Each of the three conditions can rule the relay out. The relay is given the local address,
    // the direct way the external one.
    const bool relay = accountUsesRelay && !relayRefused && !camera.neverOCS;
    return relay ? CameraAddress{camera.url, true} : CameraAddress{camera.urlEx, false};
}

QString chooseRtspUrl(const CameraSettings &camera, bool localRoute)
{
    if (camera.rtspUrlEx.isEmpty())
        return camera.rtspUrl;
    if (camera.rtspUrl.isEmpty())
        return camera.rtspUrlEx;
    return localRoute ? camera.rtspUrl : camera.rtspUrlEx;
}

QString rtspUrlWithCredentials(const QString &url, const QString &username,
                               const QString &password)
{
    if (username.isEmpty() && password.isEmpty())
        return url;
    QUrl address(url, QUrl::StrictMode);
    // An address that does not parse strictly, has no host or already carries user info is
    // returned unchanged, so credentials written in the address win over the separate ones.
    if (!address.isValid() || address.host().isEmpty() || !address.userInfo().isEmpty())
        return url;
    address.setUserName(username);
    address.setPassword(password);
    // Full encoding keeps special characters from being taken for separators: the password "p@ss"
    // is written "p%40ss".
    return address.toString(QUrl::FullyEncoded);
}

// Outside any namespace: the resource initialiser is a global function.
static void initMovieResources()
{
    // The movies live in the static library: make sure the linker keeps them.
    static const bool done = [] {
        Q_INIT_RESOURCE(movies);
        return true;
    }();
    Q_UNUSED(done);
}

QString demoMovieFile(int demoNr)
{
    initMovieResources();
    // Numbers other than 2 and 3 play movie 1.
    const int movie = demoNr == 2 || demoNr == 3 ? demoNr : 1;
    return QStringLiteral(":/Movies/cam%1.mov").arg(movie);
}

QString addressForLog(const QString &url)
{
    const qsizetype scheme = url.indexOf(QLatin1String("://"));
    const qsizetype hostStart = scheme < 0 ? 0 : scheme + 3;
    qsizetype hostEnd = url.indexOf(QLatin1Char('/'), hostStart);
    if (hostEnd < 0)
        hostEnd = url.size();
    // Searching back from the end of the host part finds the last "@" there, so one inside a
    // password is masked too, and one in the path is left alone: "user:p@ss@host/live" becomes
    // "***@host/live".
    const qsizetype at = url.lastIndexOf(QLatin1Char('@'), hostEnd - 1);
    if (at < hostStart)
        return url;
    return url.left(hostStart) + QStringLiteral("***") + url.mid(at);
}

CameraFailureAction cameraFailureAction(int code, bool relayFallbackSafe)
{
    switch (code) {
    case MjpegFailure::Credentials:
        return {QStringLiteral("Camera stream: Authentication failed"),
                QStringLiteral("Username or password of the camera are not valid."), false};
    // The only case that sets the last field: with relayFallbackSafe the external address is used
    // and the second text stays empty.
    case MjpegFailure::RelayHashRefusal:
        if (relayFallbackSafe)
            return {QStringLiteral("Camera stream: OCS refused the camera, using its external "
                                   "address"),
                    QString(), true};
        return {QStringLiteral("Camera stream: OCS refused the camera; its external address is "
                               "not encrypted, so its credentials are not sent there"),
                QStringLiteral("connectOCSStreamInitError"), false};
    case MjpegFailure::Relay:
        return {QStringLiteral("Camera stream: OCS connect failed"),
                QStringLiteral("connectOCSStreamInitError"), false};
    case MjpegFailure::RelayHash:
        return {QStringLiteral("Camera stream: OCS hash failed"),
                QStringLiteral("connectOCSStreamInitError"), false};
    // Other codes give a default result.
    default:
        return {};
    }
}
