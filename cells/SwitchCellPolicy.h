#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The decisions of the switch row, apart from its widgets: what its option text
// means, which pictures a style shows, what a tap or a press sends and what a
// status value shows.

// A picture of a switch row: a named built-in picture when name is set, else an
// icon of the image store (built-in icon number, or 999 with a gateway image id).
struct SwitchPicture
{
    int icon = -1;
    int imageId = -1;
    bool invert = false;
    QString name;

    bool isNone() const { return name.isEmpty() && icon < 0 && imageId < 0; }
};

struct SwitchStylePictures
{
    SwitchPicture off, on;
};

// The style code that starts the option text ("SW001" to "SW030", "SW999"), or an
// empty text when the text does not start with one.
QString switchStyleCode(const QString &options);
// The pictures of a style code other than "SW999", in the classic look or in design
// one; both none for an unknown code.
SwitchStylePictures switchStylePictures(const QString &styleCode, bool designOne);
// The blinds family 1 to 5 of "SW026" to "SW030"; 0 for every other code.
int switchPositionIcon(const QString &styleCode);
// Custom style: the pictures come from the options instead.
inline bool isCustomSwitchStyle(const QString &styleCode)
{
    return styleCode == QLatin1String("SW999");
}

// What a switch row's option text asks for. Every item that is missing or not
// understood keeps its default, so a wrong item never stops the rest.
struct SwitchOptions
{
    QString styleCode;      // empty: the toggle look
    bool inverted = false;  // "Inv": the shown state is the inverse of the bus value
    bool readOnly = false;  // "RO": always shown and handled as disabled
    bool confirm = false;   // ask before a tap is sent
    bool stop = false;      // a stop group is configured
    QString stopGroup;      //
    bool twoButton = false; // only with a style code
    SwitchStylePictures custom;
    bool isJalz = false;  // a shutter with position (and maybe slats)
    bool onlyPos = false; // a shutter showing its position icon only
    quint64 posID = 0;    // gateway component of the position
    quint64 tiltID = 0;   // gateway component of the slat tilt
};

// Items "key=value" separated by commas, keys compared case-sensitively; "Inv" and
// "RO" count anywhere in the text.
SwitchOptions parseSwitchOptions(const QString &options);

// How a switch row looks: a toggle switch without pictures, one icon that follows the
// state, or two buttons (pressed for a move, released early for a stop).
enum class SwitchLook { Toggle, SingleIcon, ClassicTwoButtons, DesignTwoButtons };
SwitchLook switchLook(bool hasPictures, bool twoButton, bool designOne);

// The value a write carries for an on or off state (or the on or off button):
// "1" for on, "0" for off, swapped when inverted.
QString onOffValue(bool on, bool inverted);
// The shown state for a status value: "1" is on, every other text off; inverted swaps.
bool shownStateFromStatus(const QString &value, bool inverted);

// A move started by a tap counts as running this long; a later tap starts anew.
constexpr qint64 switchMoveTimeoutMs = 120000;

// A tap of the icon and button looks.
struct SwitchTap
{
    bool stop = false;    // send "0" on the stop group; the shown state stays
    bool shownOn = false; // the shown state after the tap
    bool moving = false;  // a move is running after the tap
};
// msSinceLastTap: time since the last tap command, nothing when there was none.
SwitchTap switchTap(bool hasStopGroup, bool moving, std::optional<qint64> msSinceLastTap,
                    bool shownOn);

// The band 1 (closed, 86 % and more) to 5 (open, below 16 %) of a position.
int positionBand(int pos);
// "blinds0<family>-<band>", the picture of a blinds family at a position.
QString positionPictureName(int family, int pos);
