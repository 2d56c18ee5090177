#pragma once

#include <QByteArray>
#include <QImage>

// Decodes a picture that came from outside (a gateway, a web service, a camera's
// snapshot) within limitMB MiB of decoded memory. A picture that is larger, or
// that does not decode, gives a null image, never a crash or a huge allocation.
QImage decodePicture(const QByteArray &bytes, int limitMB);
