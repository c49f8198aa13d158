#pragma once

#include <QString>

namespace zemwizcommon {

class ConfigSettings;
struct ConfigError;

// Finds, loads and saves the settings file "<Name>.cfg" of a wizard: the one beside the program
// when it exists, else the one in the suite's folder of the user's configuration. Holds no
// state beside the program folder it looks in. Failures are shown in a message box titled
// "Zemwork" and give false.
class clsConfigFile final
{
public:
    // programFolder empty: the folder of the running program.
    explicit clsConfigFile(const QString &programFolder = QString());

    bool Load(ConfigSettings &settings, const QString &fileName = QString());
    bool Save(ConfigSettings &settings, const QString &fileName = QString());

private:
    bool FindSettingsFile(ConfigSettings &settings);
    static bool Report(const ConfigError &error);

    QString m_programFolder;
};

} // namespace zemwizcommon
