/*
 * Reads the process-wide settings into a value that can be printed or put back later. Higher
 * levels register their parts once, and current() then asks each for its line and, where it has
 * one, its restore function. restore() writes the core settings first and runs those functions
 * last.
 */
#include "support/ProgramState.h"

#include "core/Localisation.h"
#include "core/OrvixBase.h"

namespace orvixtest {

namespace {

QString yesNo(bool set)
{
    return set ? QStringLiteral("yes") : QStringLiteral("no");
}

std::vector<ProgramStatePart> &levelParts()
{
    // Made on first use, so registering a part does not depend on the order in which static
    // objects are set up.
    static std::vector<ProgramStatePart> parts;
    return parts;
}

} // namespace

void addProgramStatePart(ProgramStatePart part)
{
    levelParts().push_back(std::move(part));
}

ProgramState ProgramState::current()
{
    const BaseState &base = baseState();
    ProgramState state;
    state.languageTable = loadedLanguage();
    state.language = currentLanguage();
    // A default-constructed QLocale is a copy of the default locale, not the system's.
    state.locale = QLocale();
    state.dataFolder = base.appDataFolder;
    state.kioskMode = base.kioskMode;
    state.fullScreenMode = base.fullScreenMode;
    state.reconnectPaused = base.pauseReconnect;
    for (const ProgramStatePart &part : levelParts()) {
        state.partLines << part.describe();
        // A part without save still adds its line, so partRestores may be shorter than partLines
        // and the two do not match by index.
        if (part.save)
            state.partRestores.push_back(part.save());
    }
    return state;
}

void ProgramState::restore() const
{
    // Loading a table tells every widget the language changed: only when it did.
    if (loadedLanguage() != languageTable)
        LoadLanguage(languageTable);
    // Read afresh after the table step, so a language that loading the table changed is put right
    // too.
    if (currentLanguage() != language)
        setCurrentLanguage(language);
    QLocale::setDefault(locale);
    BaseState &base = baseState();
    base.appDataFolder = dataFolder;
    base.kioskMode = kioskMode;
    base.fullScreenMode = fullScreenMode;
    base.pauseReconnect = reconnectPaused;
    for (const std::function<void()> &restorePart : partRestores)
        restorePart();
}

QStringList ProgramState::describe() const
{
    return QStringList{QStringLiteral("language table: ") + languageTable,
                       QStringLiteral("language: ") + language,
                       QStringLiteral("default locale: ") + locale.name(),
                       QStringLiteral("data folder: ") + dataFolder,
                       QStringLiteral("kiosk mode: ") + yesNo(kioskMode),
                       QStringLiteral("full screen: ") + yesNo(fullScreenMode),
                       QStringLiteral("reconnect paused: ") + yesNo(reconnectPaused)}
           << partLines;
}

} // namespace orvixtest
