#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The built-in profile configuration of demo 1, 2 or 3 in a language: the
// resource "Demo" + number + language code, found in any letter case, read as
// UTF-8. Empty when the program carries no such profile.
std::optional<QString> builtinDemoProfile(int demo, const QString &language);

// A built-in demo resource by its exact name ("demostats1"); empty when missing.
std::optional<QByteArray> demoResource(const QString &name);
