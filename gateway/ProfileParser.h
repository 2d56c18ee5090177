#pragma once

#include "gateway/GatewayXml.h"
#include "model/ImageIndex.h"
#include "model/TorvixAlerts.h"
#include "model/TorvixPageComponent.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Reading the gateway's profile configuration: the document that describes the
// frames, the pages with their components, the alerts, a few profile options and
// the gateway's pictures. The reader builds new trees and touches nothing else,
// so a document that does not read leaves whatever is shown and cached alone.

// One "frame" element: only the values it carried (the rest keep the frame's own
// defaults) and the frames of the list opened under it, in document order.
struct ProfileFrame
{
    std::optional<QString> frameType, framePt, frameAlign;
    std::optional<qint32> baseframeid, framePv, framePm, frameId, frameTarget, framePage;
    std::vector<std::unique_ptr<ProfileFrame>> childeren;
};

// The options of a profile that the account keeps.
struct ProfileOptions
{
    QString XMLmd5;                 // the configuration hash
    qint32 XMLpreferedProfile = -1; // design × 1000 + colour scheme; -1 none
    qint32 XMLreturnpageTime = 60;  // seconds of inactivity before the return page
    qint32 XMLreturnpage = 0;       // the return page's number
    bool XMLdeviceHasSEMSetup = false;
    bool XMLmainConfigSEMEnabled = true;
};

struct ParsedProfile : ListReply
{
    // The root page "base": one section holding the start page first, then every
    // other page in page-number order.
    std::unique_ptr<TorvixPageComponent> basePage;
    TorvixPageComponent *startPage = nullptr; // inside basePage; nullptr when none
    std::unique_ptr<ProfileFrame> startFrame; // the first frame element
    std::unique_ptr<TorvixAlerts> alerts;
    QList<TImageInfo> imageinfo;
    ProfileOptions options;

    // Only a configuration with frames and a start page can be shown (and is cached).
    bool complete() const { return startFrame && startPage; }
};

// Reads a profile configuration. A document that is not well-formed, nests too
// deep, holds a whole-number element that is not one (an empty one counts as 0)
// or more pages, components or frames than a cache file can hold gives an error
// and no trees. log, when given, gets one line per "subpage" component.
ParsedProfile readProfileXML(const QString &xml,
                             const std::function<void(const QString &)> &log = {});

// Makes the trees ready to be shown once the configuration is taken: every node
// derives its run-time fields (Init, as after reading the cache file, which also
// writes its first cached values), and in demo mode the start page ends with the
// "Stop demo" button.
void finishProfileTree(ParsedProfile &profile, bool demo);
