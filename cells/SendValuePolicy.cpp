/*
 * Turns a row's option text into a SendValueOptions and decides from that alone what a tap does.
 * Neither function keeps state or sends anything; the caller carries out the result.
 */
#include "cells/SendValuePolicy.h"

#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "core/TextRoutines.h"

#include <algorithm>

namespace {

constexpr double longestPulseSeconds = 24 * 3600;

double pulseSeconds(const QString &text)
{
    // Text that does not read counts as 0, negative times become 0, and 90000 seconds is cut to
    // 86400.
    return std::clamp(StrToFloatSafe(text, 0), 0.0, longestPulseSeconds);
}

} // namespace

SendValueOptions parseSendValueOptions(const QString &extra)
{
    SendValueOptions o;
    o.eisCode = extra.left(5);
    if (extra.size() < 6)
        return o;
    o.hasOptions = true;
    const QString options = extra.mid(5);
    const auto value = [&options](const char *key, bool *found = nullptr) {
        return GetOptionValue(options, QLatin1String(key), found);
    };
    o.iconLeft = options.contains(QLatin1String("left"));
    o.iconId = std::max(0, StrToIntSafe(value("IconID"), 0));
    value("IInv", &o.iconInverted);
    // The number sits at a fixed place, so "IM012" gives 12; the size test makes sure that all
    // three digits can be there.
    if (options.size() >= 5 && options.startsWith(QLatin1String("IM")))
        o.imageNr = std::max(0, StrToIntSafe(options.mid(2, 3), 0));
    value("confirm", &o.confirm);
    // Searched in the whole text, unlike its neighbours, which skip the five characters of the
    // code.
    GetOptionValue(extra, QStringLiteral("stopdemo"), &o.stopdemo);
    o.gotoAccount = StrToIntSafe(value("gotoAccount"), -1);
    o.gotoMenu = StrToIntSafe(value("gotoMenu"), -1);
    value("puls", &o.puls);
    o.pulsMin = pulseSeconds(value("pulsMin"));
    o.pulsMax = pulseSeconds(value("pulsMax"));
    o.upValue = value("upValue", &o.upValueGiven);
    o.upGroup = value("upGroup");
    o.upEis = value("upEIS");
    o.url = HexToText(value("url"));
    o.sceneId = std::max(0, StrToIntSafe(value("sceneID"), 0));
    o.scenelearn = value("scenelearn") == QLatin1String("1");
    return o;
}

SendValueTap sendValueTap(const SendValueOptions &o, bool longPress)
{
    if (o.stopdemo)
        return {false, SendValueAction::StopDemo};
    if (!o.url.isEmpty())
        return {false, SendValueAction::OpenUrl};
    // A menu jump outranks an account jump and does not end the tap: with gotoMenu 3 and
    // gotoAccount 2 the result is the menu first, then the scene or the send, and the account is
    // ignored.
    const bool menu = o.gotoMenu >= 0;
    if (!menu && o.gotoAccount >= 0)
        return {false, SendValueAction::GotoAccount};
    if (o.puls)
        return {menu, SendValueAction::None};
    if (o.sceneId > 0) {
        return {menu, o.scenelearn && longPress ? SendValueAction::LearnScene
                                                : SendValueAction::ActivateScene};
    }
    return {menu, SendValueAction::Send};
}
