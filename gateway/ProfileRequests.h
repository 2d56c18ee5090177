#pragma once

#include <QObject>
#include <QString>

class TKanzo;
struct ProfileOptions;

// The requests for the gateway's profiles: the list of the account's profiles and the
// download of its profile configuration, each asked on both routes at once; and taking a
// configuration, from such a download or from a built-in demo profile. The controller owns
// it, carries its requests and hands it their answers. Main thread only.
class ProfileRequests : public QObject
{
    Q_OBJECT
public:
    explicit ProfileRequests(TKanzo &kanzo);

    // Asks for the current account's profile configuration; nothing in demo mode.
    void reloadConfigProxy(QObject *target);
    // Asks for the list of the account's profiles; nothing in demo mode.
    void getProfiles(QObject *target);

    // Parses a profile configuration and takes it, from a gateway reply or, while a
    // demo runs, from a built-in demo profile. A configuration is taken only when it
    // reads and has frames and a start page; then it is shown anew (the controller's
    // configurationShown), and outside demo mode the account's cached values are dropped,
    // its cache files written, its hash and profile options stored, the settings saved,
    // this client registered and missing pictures fetched. In demo mode nothing is written
    // and the start page gets a "Stop demo" button. Otherwise the log says why and
    // everything stays as it was: false.
    bool parseProfileXML(const QString &xml);

    // The answers the controller hands over.
    // A downloaded configuration: true when it was taken (loadProfileFailed when not).
    bool configurationArrived(const QString &xml);
    void configurationFailed();
    void profileListArrived(const QString &xml);

Q_SIGNALS:
    // A profile configuration from the gateway could not be taken, or its request failed.
    void loadProfileFailed();
    // The profile list of the current account arrived (its XML text).
    void profilesLoaded(const QString &xml);

private:
    void storeProfile(const ProfileOptions &options);

    TKanzo &m_kanzo;
};
