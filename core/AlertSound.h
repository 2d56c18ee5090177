#pragma once

#include <QString>
#include <QUrl>

// Plays ":/sounds/<name>" (.mp3, .ogg or .wav, the first that exists) from the
// start at full volume. Every failure (no such sound, no audio) is ignored.
void PlayAlertSound(const QString &name);
// The resource of that sound; empty when there is none.
QUrl AlertSoundSource(const QString &name);
// Letters, digits, space, "_" and "-" only: no path can be made of it.
bool IsPlainSoundName(const QString &name);
