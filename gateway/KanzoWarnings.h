#pragma once

#include <QString>

// What a numbered warning shows. The texts are translation keys.
enum class WarningKind {
    None,
    Message,             // ShowWarning with the text
    LoadProfileQuestion, // yes/no: load the gateway's configuration?
    SimulationChoice,    // "Turn off" / "Close" for a running presence simulation
};

struct WarningText
{
    WarningKind kind = WarningKind::None;
    QString text;
};

// The warning that the gateway could not be reached; it no longer holds once it answers.
inline constexpr int unreachableWarning = 2;

// The text of warning nr; passwordLength is that of the current account.
WarningText warningText(int nr, int passwordLength);

// The shown-flags of the warnings: a warning is shown once until its flag is
// cleared, unless forced. Several numbers share a flag; warning 10 has none.
struct KanzoWarningFlags
{
    bool UPSKStatusWarning = false;  // 1
    bool OtherWarning = false;       // 2, 6, 7, 8, 9
    bool OtherWarning2 = false;      // 3
    bool OtherWarning3 = false;      // 4
    bool OtherWarning4 = false;      // 5
    bool OtherWarning5 = false;      // 11 to 21, the relay service texts
    bool OtherWarning6 = false;      // 24
    bool UPSKStatusWarning3 = false; // 22, never forced

    // Decides whether warning nr is shown now, and sets its flag when it is.
    bool claim(int nr, bool alwaysShow);
    void reset();
    // Cleared when a profile configuration reply arrives.
    void clearOtherWarnings();
    // Cleared when the profiles are asked for: 1 and 22, the credentials' warnings.
    void clearCredentialWarnings();
    // Cleared when a profile configuration is parsed: all but 1, 3 and 22.
    void clearConfigurationWarnings();

private:
    bool *flagFor(int nr);
};
