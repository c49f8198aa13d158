/*
 * Describes one backup medium of a template as plain values: where it lies, its kind of device and
 * backup, its sizes and its flags. The setters store what they are given without checks, so
 * sensible values are up to the caller. The enum numbers double as positions in the word tables
 * that ReadXml, DeviceTypeStr and BackupTypeStr use. WriteXml skips fields that still hold their
 * defaults.
 */
#pragma once

#include <QString>

namespace pugi {
// A forward declaration is enough for the method declarations below; code that calls ReadXml or
// WriteXml needs the full pugixml header.
class xml_node;
}

namespace zemsettings {

// A new value needs its word at the same position in the table in Medium.cpp; the same goes for
// the backup types.
enum InstallTemplateMediumDeviceTypeConstants {
    intMediumDeviceTypeNone = 0,
    intMediumDeviceTypeFile = 1,
    intMediumDeviceTypeTape = 2,
    intMediumDeviceTypePipe = 3,
};

enum InstallTemplateMediumBackupTypeConstants {
    intMediumbackupTypeNone = 0,
    intMediumBackupTypeComplete = 1,
    intMediumBackupTypeIncremental = 2,
    intMediumBackupTypeLog = 3,
};

// A backup medium that an installation template defines.
class Medium final
{
public:
    qint32 Index() const { return m_index; }
    void SetIndex(qint32 index) { m_index = index; }
    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    // File, device or pipe path.
    QString Location() const { return m_location; }
    void SetLocation(const QString &location) { m_location = location; }
    InstallTemplateMediumDeviceTypeConstants DeviceType() const { return m_deviceType; }
    void SetDeviceType(InstallTemplateMediumDeviceTypeConstants type) { m_deviceType = type; }
    InstallTemplateMediumBackupTypeConstants Backuptype() const { return m_backupType; }
    void SetBackuptype(InstallTemplateMediumBackupTypeConstants type) { m_backupType = type; }
    // Pages.
    qint32 SizePages() const { return m_sizePages; }
    void SetSizePages(qint32 sizePages) { m_sizePages = sizePages; }
    qint32 BlockSize() const { return m_blockSize; }
    void SetBlockSize(qint32 blockSize) { m_blockSize = blockSize; }
    bool Overwrite() const { return m_overwrite; }
    void SetOverwrite(bool overwrite) { m_overwrite = overwrite; }
    bool AutoLoader() const { return m_autoLoader; }
    void SetAutoLoader(bool autoLoader) { m_autoLoader = autoLoader; }
    QString OSCommand() const { return m_osCommand; }
    void SetOSCommand(const QString &command) { m_osCommand = command; }
    // "FILE", "TAPE", "PIPE"; "" for none.
    QString DeviceTypeStr() const;
    // "COMPLETE", "INCREMENTAL", "LOG"; "" for none.
    QString BackupTypeStr() const;

    // Library-internal.
    void ReadXml(pugi::xml_node element);
    void WriteXml(pugi::xml_node list) const;

private:
    // Neither read from XML nor written to it.
    qint32 m_index = 0;
    QString m_name;
    QString m_location;
    // A medium built directly starts at none, while Media::Add defaults to file; one read without
    // a DeviceType element stays at none.
    InstallTemplateMediumDeviceTypeConstants m_deviceType = intMediumDeviceTypeNone;
    InstallTemplateMediumBackupTypeConstants m_backupType = intMediumbackupTypeNone;
    qint32 m_sizePages = 0;
    qint32 m_blockSize = 0;
    bool m_overwrite = false;
    bool m_autoLoader = false;
    QString m_osCommand;
};

} // namespace zemsettings
