#include "cells/ValueText.h"
#include "cells/FreeControlPolicy.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(ValueTextTest, OptionsFrameAndScaleTheValue)
{
    struct Row
    {
        const char *options;
        double raw;
        const char *text;
    };
    const Row rows[] = {
        {"", 21.5, "21.50"},
        {"units=*s;*g;C", 21.5, "21.50 \u00B0C"},
        {"UNITS=*S;LUX", 300, "300.00 LUX"},
        {"factor=0.1,decimals=1", 215, "21.5"},
        {"shift=-273.15,decimals=1", 300, "26.9"},
        {"shift=-273,15,decimals=1", 300, "27.0"}, // "15" is an item of its own
        {"preunits=*e;*s;", 3.5, "\u20AC 3.50"},
        {"units=*s;m*3;/h,decimals=0", 12, "12 m\u00B3/h"},
        {"decimals=x", 1, "1.00"},
        {"factor=abc", 2, "2.00"},
        {"factor=0", 2, "2.00"}, // passed over
        {"factor=0,5", 2, "2.00"},
        {"factor=0.5,units=*p;*k;*i;*n;", 3, "1.50 %,=&"},
        {"units=lux", 300, "300.00 lux"},
        {"units=*g;C,decimals=1", 21.5, "21.5 \u00B0C"},
        {"units=*s;*s;Pa", 1, "1.00  Pa"}, // a space of the options' own is kept
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.options);
        ValueFormat format;
        format.read(QString::fromUtf8(r.options));
        EXPECT_EQ(format.text(r.raw, QStringLiteral(".")), QString::fromUtf8(r.text));
    }
}

TEST(ValueTextTest, LaterOptionsChangeOnlyTheKeysTheyName)
{
    ValueFormat format;
    format.read(QStringLiteral("units=*s;*g;C"));
    format.read(QStringLiteral("decimals=1"));
    EXPECT_EQ(format.text(20, QStringLiteral(",")), QString::fromUtf8("20,0 \u00B0C"));
    format.read(QStringLiteral("units=*s;K"));
    EXPECT_EQ(format.text(20, QStringLiteral(".")), QStringLiteral("20.0 K"));
}

TEST(FreeControlPolicyTest, PressesGiveTheirWrites)
{
    struct Row
    {
        const char *options;
        const char *raw;
        double val;
        double shiftval;
        bool plus;
        const char *write; // "group type value"
        double valAfter;
        double shiftAfter;
    };
    const Row rows[] = {
        {"", "", 21, 0, true, "1/2/3 5.001 22", 22, 0},
        {"", "", 100, 0, true, "1/2/3 5.001 100", 100, 0},
        {"", "", -100, 0, false, "1/2/3 5.001 -100", -100, 0},
        {"maxval=28", "", 40, 0, false, "1/2/3 5.001 28", 28, 0}, // above the limit: back in
        {"st=0.1,sendEIS=9.001", "", 21.2, 0, true, "1/2/3 9.001 21.3", 21.3, 0},
        {"st=0.1,sendEIS=9.001", "", 21.3, 0, true, "1/2/3 9.001 21.4", 21.4, 0},
        {"st=0.5", "", 21.3, 0, false, "1/2/3 5.001 20.8", 20.8, 0},
        {"factor=0.5,st=1", "", 40, 0, true, "1/2/3 5.001 42", 42, 0},
        {"factor=0.1,st=0.5", "", 215, 0, true, "1/2/3 5.001 220", 220, 0},
        {"factor=0,st=1", "", 5, 0, true, "1/2/3 5.001 6", 6, 0}, // no division by zero
        {"shift=-273.15,st=1,minval=0,maxval=40", "", 293.15, 0, true, "1/2/3 5.001 294.15", 294.15,
         0},
        {"shiftsend=4/0/9,shiftread=4/0/8", "", 21, 2, true, "4/0/9 6.010 3", 22, 3},
        {"shiftsend=4/0/9", "", 21, 1.5, false, "4/0/9 6.010 1", 20, 1},
        {"shiftsend=4/0/9", "", 21, -1, false, "4/0/9 6.010 -2", 20, -2},
        {"shiftsend=4/0/9", "shifteis=9.002,shiftstep=0.5", 21, 1, true, "4/0/9 9.002 1.5", 22,
         1.5},
        {"shiftsend=4/0/9", "shifteis=9.002,shiftstep=x", 21, 0.1, true, "4/0/9 9.002 1.1", 22,
         1.1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.options) + " " + r.raw);
        FreeControlSettings settings;
        settings.read(QString::fromLatin1(r.options));
        settings.readRaw(QString::fromLatin1(r.raw));
        const FreeControlPress press =
            freeControlPress(settings, r.val, r.shiftval, r.plus, QStringLiteral("1/2/3"));
        EXPECT_EQ(press.group + ' ' + press.eis + ' ' + press.value, QLatin1String(r.write));
        EXPECT_DOUBLE_EQ(press.val, r.valAfter);
        EXPECT_DOUBLE_EQ(press.shiftval, r.shiftAfter);
    }
}

} // namespace
