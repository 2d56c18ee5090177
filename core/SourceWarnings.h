#pragma once

#include <QString>

// Warnings about one failing source (a camera that refuses its login, a chart series the
// gateway lacks) reach the user once per gateway connection, not once per retry or per
// visit of its page. Sources are named by their callers ("camera " and its address).
// Main thread only.
namespace SourceWarnings {

// True the first time source asks since the last reset: its warning may be shown.
bool claim(const QString &source);
// A new connection to the gateway, or another account: every source may warn once more.
void reset();

} // namespace SourceWarnings
