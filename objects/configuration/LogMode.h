#pragma once

#include <QString>

namespace zemobjects {

class Database;

enum ZEMLogModeLogModeConstantsConstants {
    zemLMLogModeUnknown = 0,
    zemLMLogModeSingle = 1,
    zemLMLogModeMirrored = 2,
};
enum ZEMLogModeOverwriteModeConstants {
    zemLMLogOverwriteModeUnknown = 0,
    zemLMLogOverwriteModeNormal = 1,
    zemLMLogOverwriteModeOverwrite = 2,
};
enum ZEMLogModeLogWriterConstants {
    zemLMLogWriterUnknown = 0,
    zemLMLogWriterActivated = 1,
    zemLMLogWriterDeactivated = 2,
};

// The log settings of an instance (mirrored log, overwrite mode, log writer) and whether the
// kernel parameters changed since they became active, as the last Refresh read them, and the
// changes of these settings with the volume and state changes they need.
// The Database is not owned; CleanUp clears it.
class LogMode final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    bool ChangedParams() const { return m_changedParams; }
    ZEMLogModeLogModeConstantsConstants LogMode_() const { return m_logMode; }
    ZEMLogModeOverwriteModeConstants OverwriteMode() const { return m_overwriteMode; }
    ZEMLogModeLogWriterConstants LogWriter() const { return m_logWriter; }
    // True when the log mode parameter could be read.
    bool Refresh();
    // Adds or removes the mirrors of the log volumes that Volumes holds, writes the log mode
    // parameter and takes the instance through the restarts the change needs.
    bool SetMirrored(bool Value, bool Restart);
    bool SetAutoOverwrite(bool Value, bool Restart);
    bool SetLogWriter(bool Value, bool Restart);
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }

private:
    bool ReadLogModeParameter();
    bool ReadLogMirroredParameter();
    void ReadInfoSection();
    void ReadRestartVersion();
    bool ChangeMirroring(bool value, bool restart);
    bool AddMirroredLogVolumes();
    bool RemoveMirroredLogVolumes();
    bool PutLogMirrored(bool value);
    bool ReintegrateDevspaces();
    bool RestoreBadLogVolumes();
    bool PutAutoOverwrite(bool value, bool restart);
    bool PutLogWriter(bool value, bool restart);
    // Sends a command and fills LastError from the session when it fails.
    bool Send(const QString &command);

    zemobjects::Database *m_parent = nullptr;
    bool m_changedParams = false;
    ZEMLogModeLogModeConstantsConstants m_logMode = zemLMLogModeUnknown;
    ZEMLogModeOverwriteModeConstants m_overwriteMode = zemLMLogOverwriteModeUnknown;
    ZEMLogModeLogWriterConstants m_logWriter = zemLMLogWriterUnknown;
};

} // namespace zemobjects
