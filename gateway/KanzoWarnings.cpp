/*
 * Maps warning numbers to what the user is shown and remembers which were shown already. The two
 * halves share nothing but the numbers: warningText gives kind and text, while
 * KanzoWarningFlags::claim decides whether a number may appear now and marks it. Several numbers
 * share a flag, so showing one can silence others until a clearing method resets it. A new number
 * needs an entry in both switches.
 */
#include "gateway/KanzoWarnings.h"

namespace {

constexpr int shortPasswordLength = 5;

QString relayServiceText(int nr)
{
    static const char *const texts[] = {
        "orvix Connect Service: Could not find your orvix.",
        "orvix Connect Service: Could not get token, please try again later.",
        "orvix Connect Service: Your orvix device could not be reached.",
        "orvix Connect Service: Not authorized.",
        "orvix Connect Service: This service is not available for your user at this moment. (No "
        "subscription)",
        "orvix Connect Service: This service is not available at the moment, please try again "
        "later.",
        "orvix Connect Service: Error during setup of connection.",
        "orvix Connect Service: Timeout in connection.",
        "orvix Connect Service: External access not allowed to this networkaddress.",
        "orvix Connect Service: Connection failed, error occured during request.",
        "orvix Connect Service: This service is not available for rhis device at this moment "
        "(subscription set for other devices).",
    };
    // The caller must have checked that nr is 11 to 21, as nothing is checked here. Number 14
    // reads entry 3, "Not authorized."
    return QString::fromLatin1(texts[nr - 11]);
}

} // namespace

WarningText warningText(int nr, int passwordLength)
{
    // A length of 5 still counts as short, 6 does not. This only changes the texts of numbers 1
    // and 2.
    const bool shortPassword = passwordLength <= shortPasswordLength;
    const auto message = [](const char *text) {
        return WarningText{WarningKind::Message, QString::fromLatin1(text)};
    };
    switch (nr) {
    case 1:
        return message(shortPassword ? "Password too short."
                                     : "Username, password or shared key are not valid.");
    case 2:
        return message(shortPassword ? "Password too short."
                                     : "Could not succesfully connect to the device.");
    case 3:
        return {WarningKind::LoadProfileQuestion,
                QStringLiteral("The configuration in your orvix is not the same as in your app.")};
    case 4:
        return message("There was no KNX connection. Check your device.");
    case 5:
        return message("There was no enOcean connection. Check your device.");
    case 6:
        return message("This profile was not selected for a device, please check this in the "
                       "configuration.");
    case 7:
        return message("The request was not complete, check the settings.");
    case 8:
        return message("Error enabling remote access");
    case 9:
        return message("Error disabling remote access");
    case 10:
        return message("This user is not authorized for this operation.");
    case 22:
        return message("BruteForceProtection");
    case 24:
        return {WarningKind::SimulationChoice, QStringLiteral("Presence simulation is active.")};
    default:
        if (nr >= 11 && nr <= 21)
            return {WarningKind::Message, relayServiceText(nr)};
        // Numbers without a text, such as 23, give a default WarningText.
        return {};
    }
}

// The pointer leads into this object, so claim can both read and set the flag. Null means the
// number has no flag: 10, which claim handles beforehand, and unknown numbers.
bool *KanzoWarningFlags::flagFor(int nr)
{
    switch (nr) {
    case 1:
        return &UPSKStatusWarning;
    case 2:
    case 6:
    case 7:
    case 8:
    case 9:
        return &OtherWarning;
    case 3:
        return &OtherWarning2;
    case 4:
        return &OtherWarning3;
    case 5:
        return &OtherWarning4;
    case 22:
        return &UPSKStatusWarning3;
    case 24:
        return &OtherWarning6;
    default:
        return nr >= 11 && nr <= 21 ? &OtherWarning5 : nullptr;
    }
}

// After claim(2, false) succeeds, claim(7, false) is refused because both use OtherWarning, but
// claim(7, true) passes. Number 10 is never held back, and an unknown number is always refused.
bool KanzoWarningFlags::claim(int nr, bool alwaysShow)
{
    if (nr == 10)
        return true;
    bool *flag = flagFor(nr);
    if (!flag)
        return false;
    // Number 22 ignores alwaysShow, so it appears once until its flag is cleared.
    if (*flag && (!alwaysShow || nr == 22))
        return false;
    *flag = true;
    return true;
}

void KanzoWarningFlags::reset()
{
    *this = KanzoWarningFlags();
}

// Leaves the flags of numbers 1 and 22 alone; clearCredentialWarnings resets those.
void KanzoWarningFlags::clearOtherWarnings()
{
    OtherWarning = OtherWarning2 = OtherWarning3 = OtherWarning4 = OtherWarning5 = OtherWarning6 =
        false;
}

void KanzoWarningFlags::clearCredentialWarnings()
{
    UPSKStatusWarning = UPSKStatusWarning3 = false;
}

void KanzoWarningFlags::clearConfigurationWarnings()
{
    // Kept across the clearing, so number 3, the question about a differing configuration, is not
    // asked again if it was already shown.
    const bool configurationQuestion = OtherWarning2;
    clearOtherWarnings();
    OtherWarning2 = configurationQuestion;
}
