#pragma once

#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/TorvixSettings.h"
#include "gateway/SettingsFile.h"

namespace orvixtest {

// The user chose the language in the settings earlier: the settings file in the data folder
// carries it, so the next main window starts in it.
inline void storeLanguageSetting(const QString &language)
{
    KanzoSettingsValues values;
    values.settings.push_back(std::make_unique<TorvixSettings>());
    setCurrentLanguage(language); // the file stores the language in use
    saveSettingsFile(GetAppDataFolder() + settingsFileName, values);
}

} // namespace orvixtest
