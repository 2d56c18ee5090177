/*
 * Looks up the picture name that a kind's entry in the table gives for an icon code in design one.
 * For a switch the name depends on the extra text as well as the code: code 1 has a picture with
 * "SW014" and none with "SW102". An empty name means there is no such picture.
 */
#include "cells/RowKindTable.h"

#include <gtest/gtest.h>

namespace {

// In design one an icon code of a switch or dimmer stands for a picture of the design.
TEST(PhotoIconLooks, DesignOnePictures)
{
    struct Case
    {
        const char *kind, *extra;
        int code;
        const char *name;
    } cases[] = {
        {"dimmer", "", 1, "d1in2168"},
        {"dimmer", "", 2, "d1in2095"},
        {"dimmer", "", 3, ""},
        {"switch", "SW014", 1, "d1in2168"},
        {"switch", "SW014", 36, "d1in2317"},
        {"switch", "SW014", 3, ""},
        {"switch", "SW002", 5, "d1in2423"},
        {"switch", "SW003", 4, "d1in2423"},
        {"switch", "SW004", 4, "d1in2424"},
        {"switch", "SW005", 7, "d1in2688"},
        {"switch", "SW008", 0, "d1in2691"},
        {"switch", "SW102", 1, ""},
        {"rgb", "SW002", 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.kind, c.extra).arg(c.code).toStdString());
        const PhotoIconLook &look = RowKindOf(QString::fromLatin1(c.kind)).lookOfIcon();
        // A kind may have no picture function at all; that counts as an empty name too.
        const QString name = look.designOnePicture
                                 ? look.designOnePicture(QString::fromLatin1(c.extra), c.code)
                                 : QString();
        EXPECT_EQ(name, QString::fromLatin1(c.name));
    }
}

} // namespace
