#pragma once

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
// kernel parameters changed since they became active, as the last Refresh read them.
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
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }

private:
    bool ReadLogModeParameter();
    bool ReadLogMirroredParameter();
    void ReadInfoSection();
    void ReadRestartVersion();

    zemobjects::Database *m_parent = nullptr;
    bool m_changedParams = false;
    ZEMLogModeLogModeConstantsConstants m_logMode = zemLMLogModeUnknown;
    ZEMLogModeOverwriteModeConstants m_overwriteMode = zemLMLogOverwriteModeUnknown;
    ZEMLogModeLogWriterConstants m_logWriter = zemLMLogWriterUnknown;
};

} // namespace zemobjects
