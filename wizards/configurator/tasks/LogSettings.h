#pragma once

#include "wizards/configurator/CGWConstants.h"

#include <QString>

#include <memory>

namespace zemobjects {
class Database;
}

namespace zemconfigurator {

// The log settings task: which setting the user changes, which of its pages have been filled,
// the question before the start, the change through the instance's LogMode and the finish
// text. Below 7.4.02 switching the overwrite mode off hands over to the backup wizard.
class LogSettings final
{
public:
    std::shared_ptr<zemobjects::Database> Database() const { return m_database; }
    void SetDatabase(std::shared_ptr<zemobjects::Database> database)
    {
        m_database = std::move(database);
    }
    // Where the backup wizard is looked for first; empty: the running program's folder.
    void SetProgramFolder(const QString &folder) { m_programFolder = folder; }

    CGWLogSettingConstants Setting = cgwLogSettingLogMode;
    bool RestartDB = false;
    bool InitLogMode1 = false;
    bool InitLogMode2 = false;
    bool InitLogOverwrite = false;
    bool InitLogWriter = false;
    bool MakeBackup = false;
    bool CloseWizard = false;

    // The finish page's text in label mark-up; subtitle gets the header's success or failure
    // line.
    QString TextFinish(QString &subtitle);
    bool Question();
    bool Run();
    void ClearFillFlags();

private:
    bool AskLogModeChange();
    bool RunLogMode();
    bool RunLogOverwrite();
    bool RunLogWriter();
    bool StartBackupWizard();
    bool Failed();

    std::shared_ptr<zemobjects::Database> m_database;
    QString m_programFolder;
};

} // namespace zemconfigurator
