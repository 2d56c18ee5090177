#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Our own configuration file: the constants that the gateway protocol and the
// maker's services leave to us, and the addresses that tests point elsewhere.
// An INI file, read once at start; every key is optional and falls back to
// the default compiled in below. Each key is documented in docs/configuration.md.
struct OrvixConfig
{
    // [service] the maker's web service
    QString serviceBaseUrl;       // baseUrl: "https://host[:port]"; empty disables the service
    QString serviceCaFile;        // caFile: extra CA certificates (PEM) trusted for the service
    int serviceTimeoutMs = 10000; // timeoutMs: one form post (connect, TLS, request, reply)

    // [http] the program's own HTTP client (web service calls, image downloads, cameras)
    int httpConnectTimeoutMs = 10000; // connectTimeoutMs: TCP, relay handshake and TLS
    int httpReadTimeoutMs = 20000;    // readTimeoutMs: the longest wait for more reply data
    qint64 httpMaxBodyBytes = 32 * 1024 * 1024; // maxBodyBytes: larger reply bodies are refused
    // maxImageBytes: the largest picture fetched from an address the profile configuration gives
    qint64 httpMaxImageBytes = 8 * 1024 * 1024;
    QString httpCaFile; // caFile: extra CA certificates (PEM) trusted for https hosts other than
                        // the service

    // [camera] picture streams of cameras (MJPEG over HTTP)
    qint64 cameraMaxFrameBytes =
        16 * 1024 * 1024;               // maxFrameBytes: a larger picture ends the stream
    int cameraPictureIntervalMs = 1000; // pictureIntervalMs: least pause between single pictures
    int cameraRetryMinMs = 1000;        // retryMinMs: first pause after a failed connect
    int cameraRetryMaxMs = 30000;       // retryMaxMs: longest pause between connect attempts
    int cameraStallTimeoutMs = 10000;   // stallTimeoutMs: a stream silent this long is given up

    // [scrambler] the settings file's text scrambler; files written with other
    // values cannot be read back
    quint16 scramblerAddend = 0x7F4A;      // addend
    quint16 scramblerMultiplier = 0x9E37;  // multiplier
    quint16 scrambleKeyUsername = 0x51C3;  // keyUsername: start key per account field
    quint16 scrambleKeyPassword = 0x2E87;  // keyPassword
    quint16 scrambleKeySharedKey = 0x6B19; // keySharedKey
    quint16 scrambleKeySerial = 0x13F5;    // keySerial
    quint16 scrambleKeyLocalHost = 0x4AD2; // keyLocalHost

    // [relay] the relay service
    char relayHashFrame = '~'; // hashFrame: the character around the counter in the connection hash
    // certSubject: one-line subject of the relay's certificate
    QString relayCertSubject = QStringLiteral("/O=orvix/CN=orvix relay service");
    QString relayCertFingerprint; // certFingerprint: its pinned SHA-256, "AB:CD:..."; empty = none

    // [gateway] the gateway connection
    // certIdWeights: the 32 weights of a gateway certificate's ID
    QList<int> certIdWeights{2,  3,  5,  7,  11, 13, 17, 19, 23, 29,  31,  37,  41,  43,  47,  53,
                             59, 61, 67, 71, 73, 79, 83, 89, 97, 101, 103, 107, 109, 113, 127, 131};
    quint32 certIdMask = 0x5A3C96E1u;             // certIdMask: exclusive-or mask of that ID
    qint64 maxContentLength = 64ll * 1024 * 1024; // maxContentLength: largest reply body, bytes
    int replyTimeoutMs = 30000; // replyTimeoutMs: longest wait for an answer the gateway owes
    // maxBlockBytes: longest block of a persistent connection without its end marker
    qint64 maxBlockBytes = 16ll * 1024 * 1024;

    // [gateway] replies of the gateway
    int xmlMaxDepth = 64; // xmlMaxDepth: deepest element nesting accepted in an XML list reply

    // [alerts] alerts pushed by the gateway and the alert log
    int snapshotRetries = 3;  // snapshotRetries: times an alert's failed snapshot is asked again
    int snapshotLimitMB = 64; // snapshotLimitMB: the most memory one snapshot picture may decode to
    int soundAnswerMs = 5000; // soundAnswerMs: a sound player slower to take a sound is given up

    // [firmware] the firmware update of the gateway
    int firmwareStatusPollMs = 1000; // statusPollMs: pause before the next update status is asked

    // [instance] one running program per data folder
    // answerMs: how long a second start waits for the running program to bring its window
    // to the front before it says that orvix is already running
    int runningAnswerMs = 5000;

    // [discovery] LAN discovery of gateways
    // address: where the request goes, dotted IPv4 (the limited broadcast, or one host);
    // empty: no discovery
    QString discoveryAddress = QStringLiteral("255.255.255.255");
    int discoveryPort = 2198;      // port: the gateways' discovery port
    int discoveryLocalPort = 2198; // localPort: ours, where the replies come back; 0: any free

    // [kiosk] leaving kiosk mode with its code
    int kioskRetryMinMs = 1000;   // retryMinMs: pause after a wrong code; it doubles with each
    int kioskRetryMaxMs = 300000; // retryMaxMs: the longest such pause

    // [statistics] the chart series asked of the gateway
    int statisticsRetryMinMs = 2000;   // retryMinMs: pause before a failed series is asked again
    int statisticsRetryMaxMs = 300000; // retryMaxMs: the longest such pause; it doubles up to it
    int statisticsRetryLimit = 6;      // retryLimit: failures in a row before it waits for a
                                       // reconnect

    // [scenes] the scene editors
    int scenePreviewDelayMs = 300; // previewDelayMs: quiet time before edited parts are previewed

    // [sonos] the Sonos players' views
    int sonosArtLimitMB = 64; // artLimitMB: the most memory one album art picture may decode to

    // [pages] pages of many rows kept current from status
    // statusSliceLines, statusSliceMs: pushed status lines are handed to the rows this many at
    // a time until a slice has taken this long; then the window answers before the next slice
    int statusSliceLines = 50;
    int statusSliceMs = 20;
    // refreshRoundRows: a page of more rows reads this many at a refresh (those in and near the
    // view first, the others in turn over the following refreshes)
    int refreshRoundRows = 1000;

    // [web] the embedded web engine
    // chromiumFlags: switches the engine starts with (before the user's own)
    QString webChromiumFlags =
        QStringLiteral("--disable-gpu --disable-background-networking --disable-component-update");

    // What the file held that could not be used, one line each: every number is read with
    // its range, and a bad value keeps the default. The program logs them once its log is
    // open.
    QStringList problems;

    // The configuration in force (defaults until load() ran).
    static const OrvixConfig &get();
    // Reads the file at path (a missing file leaves the defaults); returns the problems.
    static QStringList load(const QString &path);
    // $ORVIX_CONFIG when set, else the user's config folder + "/orvix/orvix.ini".
    static QString defaultPath();
};
