#pragma once

#include "core/TypedValueStream.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

// One alert definition of an account's profile: what the gateway raises by
// service number, with its text, sound, page to open and showing limit.
class TorvixAlert
{
public:
    int ServiceID = -1;
    QString Name;
    QString Message;
    int gotoPage = -1;
    QString Action;
    QString Sound;
    int maxEvery = -1;
    QDateTime lastDone; // when last shown; not stored

    // Minimum seconds between two showings; 0 means no limit.
    int maxEverySeconds() const;

    void SaveToWriter(TypedValueWriter &writer) const;
    // Reads the current record or the older one without version text and limit.
    // Throws FileFormatError("unsupported version") for an unknown version.
    void LoadFromReader(TypedValueReader &reader);
};

// The alert definitions of one account, owned by the list.
class TorvixAlerts
{
public:
    int opt1 = 0;
    std::vector<std::unique_ptr<TorvixAlert>> alerts;

    // First definition with that service number, or nullptr.
    TorvixAlert *FindAlert(int serviceId) const;

    void SaveToWriter(TypedValueWriter &writer) const;
    // Appends what it reads; definitions read before an error stay in the list.
    void LoadFromReader(TypedValueReader &reader);
    // Throws CompressedFileError on a write failure.
    void SaveToFile(const QString &path) const;
    // A missing file changes nothing; a damaged one throws FileFormatError.
    void LoadFromFile(const QString &path);
};
