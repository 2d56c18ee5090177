#pragma once

#include <QString>

// Every visible text passes through here; the keys are the English texts.
QString Translate(const QString &english);
