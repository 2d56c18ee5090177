#pragma once

#include "core/AlertLogItem.h"
#include "gateway/GatewayXml.h"

#include <vector>

// The gateway's alert log, in the gateway's order. A malformed reply gives an error and no
// entries.
struct AlertLogReply : ListReply
{
    std::vector<AlertLogItem> alerts;
};
AlertLogReply parseAlertLogXML(const QString &xml);
