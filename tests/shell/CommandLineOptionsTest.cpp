/*
 * Checks how the command line sets the window's bounds, its state and the kiosk mode.
 * parseCommandLine starts from the bounds and state it is given and changes them by the options it
 * knows, so an unknown option leaves both as they were. hideKioskCodes works on the raw argument
 * vector instead and masks the code in place.
 */
#include "shell/CommandLineOptions.h"

#include <gtest/gtest.h>

namespace {

// A 640 x 800 window at (100, 50) on a 1280 x 1000 screen.
const QRect start(100, 50, 640, 800);
const QRect screen(0, 0, 1280, 1000);

TEST(CommandLineOptionsTest, SizePositionAndState)
{
    struct Case
    {
        QStringList arguments;
        QRect bounds;
        int state;
    };
    // Each case starts maximised, so NormalState shows that an option took effect: --size does so
    // even when its value is unusable. Centred, the window lies at (1280 - 640) / 2 = 320 and
    // (1000 - 800) / 2 = 100. A later --position replaces the earlier one whole, so left and then
    // bottom gives x = 320, not 0.
    const Case cases[] = {
        {{}, start, MaximisedState},
        {{"--unknown", "-size=10x10", "--position=middle"}, start, MaximisedState},
        {{"--size=800x600"}, QRect(100, 50, 800, 600), NormalState},
        // Any one character may stand in place of "=".
        {{"--size:800x600"}, QRect(100, 50, 800, 600), NormalState},
        {{"--size=800x600x9"}, QRect(100, 50, 800, 600), NormalState},
        // A part that is no whole number above 0 ends the option there.
        {{"--size=800xabc"}, QRect(100, 50, 800, 800), NormalState},
        {{"--size=abcx600"}, start, NormalState},
        {{"--size=0x600"}, start, NormalState},
        {{"--size=800x0"}, QRect(100, 50, 800, 800), NormalState},
        {{"--size=-800x600"}, start, NormalState},
        {{"--size=800"}, start, NormalState},
        {{"--size"}, start, NormalState},
        {{"--size=99999999999x600"}, start, NormalState},
        {{"--position=center"}, QRect(320, 100, 640, 800), NormalState},
        {{"--position=left"}, QRect(0, 100, 640, 800), NormalState},
        {{"--position=right"}, QRect(640, 100, 640, 800), NormalState},
        {{"--position=top"}, QRect(320, 0, 640, 800), NormalState},
        {{"--position=bottom"}, QRect(320, 200, 640, 800), NormalState},
        {{"--position=Center"}, start, MaximisedState},
        // The window is placed at the size the command line leaves, whichever comes first.
        {{"--position=center", "--size=800x600"}, QRect(240, 200, 800, 600), NormalState},
        {{"--size=800x600", "--position=right"}, QRect(480, 200, 800, 600), NormalState},
        {{"--position=left", "--position=bottom"}, QRect(320, 200, 640, 800), NormalState},
        {{"--size=800x600", "--size=300x200"}, QRect(100, 50, 300, 200), NormalState},
        {{"--minimized"}, start, MinimisedState},
        {{"--maximized", "--size=800x600"}, QRect(100, 50, 800, 600), NormalState},
        {{"--size=800x600", "--minimized"}, QRect(100, 50, 800, 600), MinimisedState},
        {{"--position=top", "--maximized"}, QRect(320, 0, 640, 800), MaximisedState},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLineOptions options =
            parseCommandLine(c.arguments, start, MaximisedState, screen);
        EXPECT_EQ(options.bounds, c.bounds);
        EXPECT_EQ(options.state, c.state);
        EXPECT_FALSE(options.kiosk);
        EXPECT_FALSE(options.kioskRefused);
    }
}

TEST(CommandLineOptionsTest, PositionsLieInTheScreenArea)
{
    // The area's own corner has to be added: the centre is 1280 + (1920 - 640) / 2 = 1920 and 30 +
    // (1050 - 800) / 2 = 155, and the bottom is 30 + 1050 - 800 = 280.
    const QRect area(1280, 30, 1920, 1050); // a second screen below a panel
    EXPECT_EQ(parseCommandLine({"--position=center"}, start, 0, area).bounds,
              QRect(1920, 155, 640, 800));
    EXPECT_EQ(parseCommandLine({"--position=bottom"}, start, 0, area).bounds,
              QRect(1920, 280, 640, 800));
}

TEST(CommandLineOptionsTest, KioskModeAndItsCode)
{
    struct Case
    {
        QStringList arguments;
        bool kiosk;
        // Kept as text, since leading zeros belong to the code: "0042" is not 42.
        QString code;
        bool refused;
    };
    // The last kiosk option decides: a good code after a bad one lifts the refusal, and a bad one
    // after a good one drops the code. "--kioskmode" is refused because "m" counts as the
    // separator and "ode" is no number. Names are case-sensitive, so "--Kiosk=1" is merely
    // unknown.
    const Case cases[] = {
        {{"--kiosk"}, true, "", false},
        {{"--kiosk="}, true, "", false},
        {{"--kiosk=1234"}, true, "1234", false},
        {{"--kiosk:1234"}, true, "1234", false},
        {{"--kiosk=0042"}, true, "0042", false},
        {{"--kiosk=12a4"}, false, "", true},
        {{"--kiosk= 1234"}, false, "", true},
        {{"--kiosk=١٢٣"}, false, "", true}, // digits of another script: the pad cannot type them
        {{"--kioskmode"}, false, "", true},
        {{"--kiosk=12a4", "--kiosk=99"}, true, "99", false},
        {{"--kiosk=99", "--kiosk=x"}, false, "", true},
        {{"--Kiosk=1"}, false, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLineOptions options = parseCommandLine(c.arguments, start, 0, screen);
        EXPECT_EQ(options.kiosk, c.kiosk);
        EXPECT_EQ(options.kioskCode, c.code);
        EXPECT_EQ(options.kioskRefused, c.refused);
        EXPECT_EQ(options.bounds, start); // kiosk mode keeps the bounds to come back to
    }
}

TEST(CommandLineOptionsTest, KioskCodesLeaveTheArgumentVector)
{
    char program[] = "orvix";
    // Arrays and not literals, because the masking writes into the strings themselves. The four
    // stars take the place of four digits, so the text keeps its length.
    char kiosk[] = "--kiosk=1234";
    char bare[] = "--kiosk";
    char size[] = "--size=800x600";
    char *argv[] = {program, kiosk, bare, size, nullptr};
    // The count leaves out the closing null pointer. An option without a code and options of other
    // names must come out untouched.
    hideKioskCodes(4, argv);
    EXPECT_STREQ(argv[0], "orvix");
    EXPECT_STREQ(argv[1], "--kiosk=****");
    EXPECT_STREQ(argv[2], "--kiosk");
    EXPECT_STREQ(argv[3], "--size=800x600");
}

} // namespace
