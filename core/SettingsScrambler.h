#pragma once

#include <QString>

// The settings file's text scrambler: keeps stored credentials from being
// readable at a glance. It is not encryption. The addend and multiplier come
// from our configuration file (scrambler/addend, scrambler/multiplier).

// The UTF-8 bytes of the text, scrambled, as upper-case hex pairs.
QString ScrambleText(const QString &text, quint16 startKey);
// Back from hex pairs (either case; an odd last digit is ignored); empty when a
// pair is not hex.
QString UnscrambleText(const QString &hex, quint16 startKey);
