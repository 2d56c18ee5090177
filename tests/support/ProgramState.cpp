#include "support/ProgramState.h"

#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "model/ThemeChoice.h"

namespace orvixtest {

namespace {

QString yesNo(bool set)
{
    return set ? QStringLiteral("yes") : QStringLiteral("no");
}

} // namespace

ProgramState ProgramState::current()
{
    const BaseState &base = baseState();
    ProgramState state;
    state.languageTable = loadedLanguage();
    state.language = currentLanguage();
    state.locale = QLocale();
    state.dataFolder = base.appDataFolder;
    state.kioskMode = base.kioskMode;
    state.fullScreenMode = base.fullScreenMode;
    state.reconnectPaused = base.pauseReconnect;
    state.design = getDesign();
    state.scheme = getDesignScheme();
    state.uiScale = getUiScale();
    return state;
}

void ProgramState::restore() const
{
    // Loading a table tells every widget the language changed: only when it did.
    if (loadedLanguage() != languageTable)
        LoadLanguage(languageTable);
    if (currentLanguage() != language)
        setCurrentLanguage(language);
    QLocale::setDefault(locale);
    BaseState &base = baseState();
    base.appDataFolder = dataFolder;
    base.kioskMode = kioskMode;
    base.fullScreenMode = fullScreenMode;
    base.pauseReconnect = reconnectPaused;
    setDesignChoice(design, scheme);
    setUiScale(uiScale);
}

QStringList ProgramState::describe() const
{
    return {QStringLiteral("language table: ") + languageTable,
            QStringLiteral("language: ") + language,
            QStringLiteral("default locale: ") + locale.name(),
            QStringLiteral("data folder: ") + dataFolder,
            QStringLiteral("kiosk mode: ") + yesNo(kioskMode),
            QStringLiteral("full screen: ") + yesNo(fullScreenMode),
            QStringLiteral("reconnect paused: ") + yesNo(reconnectPaused),
            QStringLiteral("design: %1, scheme %2").arg(design).arg(scheme),
            QStringLiteral("scale: %1").arg(double(uiScale))};
}

} // namespace orvixtest
