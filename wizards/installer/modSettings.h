#pragma once

#include "wizards/common/clsSettings.h"

// The installation wizard's own settings: its settings name, the stem of "zeminstaller.cfg".
namespace zeminstaller::modSettings {

inline const QString SettingsName = QStringLiteral("zeminstaller");

// The program's settings object, with the welcome page shown at start.
inline zemwizcommon::clsSettings NewSettings()
{
    return zemwizcommon::clsSettings(SettingsName, true);
}

} // namespace zeminstaller::modSettings
