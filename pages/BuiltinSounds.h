#pragma once

#include <QString>
#include <QStringList>

// The alert sounds built into the program (resources/sounds/), served as Qt
// resources ":/sounds/<name>.wav". Alerts name their sound; a name without a
// built-in sound plays nothing.
namespace BuiltinSounds {

// The resource path of the sound of that name, or empty when there is none.
QString soundFile(const QString &name);

// The names of every built-in sound.
QStringList names();

} // namespace BuiltinSounds
