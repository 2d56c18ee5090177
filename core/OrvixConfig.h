#pragma once

#include <QString>

// Our own configuration file: the constants that the gateway protocol and the
// maker's services leave to us, and the addresses that tests point elsewhere.
// An INI file, read once at start; every key is optional and falls back to
// the default compiled in below. Each key is documented in the README.
struct OrvixConfig
{
    // [service] the maker's web service
    QString serviceBaseUrl; // baseUrl: "https://host[:port]"; empty disables the service
    QString serviceCaFile;  // caFile: extra CA certificates (PEM) trusted for the service

    // The configuration in force (defaults until load() ran).
    static const OrvixConfig &get();
    // Reads the file at path (a missing file leaves the defaults).
    static void load(const QString &path);
    // $ORVIX_CONFIG when set, else the user's config folder + "/orvix/orvix.ini".
    static QString defaultPath();
};
