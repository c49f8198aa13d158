#pragma once

#include "objects/backup/BackupConstants.h"
#include "objects/backup/DatabaseOwner.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zemobjects {

class BackupResult;
class RestoreItem;

// What a Medium needs of the collection that holds it (Media or HistoryMedia).
class MediumCollection : public DatabaseOwner
{
public:
    // Removes and cleans up the medium at the position.
    virtual void RemoveMedium(qint32 index) = 0;
};

// One backup medium: its definition on the server as a list of sub-media (one for a single
// medium, one per member of a parallel one) and the run-time state a backup or restore
// attaches to it (replacements, external ids, label, last result). Made by Media or
// HistoryMedia and held by std::shared_ptr; the collection is not owned and CleanUp clears it.
// A sub-medium (i) or replacement (n) index outside its list raises AutomationError 9.
class Medium final : public DatabaseOwner, public std::enable_shared_from_this<Medium>
{
public:
    Medium();
    ~Medium() override;

    zemobjects::MediumCollection *Parent() const { return m_parent; }
    zemobjects::Database *Database() const override;
    qint32 Index() const { return m_index; }
    QString Key() const { return m_key; }
    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    bool Exists(qint32 i = 0) const { return Sub(i).exists; }
    void SetExists(bool exists, qint32 i = 0) { Sub(i).exists = exists; }
    // Reading or writing beyond the last entry grows the list.
    QString SubName(qint32 i = 0);
    void SetSubName(const QString &subName, qint32 i = 0);
    QString FullName(qint32 i = 0) const;
    QString Location(qint32 i = 0) const { return Sub(i).location; }
    void SetLocation(const QString &location, qint32 i = 0) { Sub(i).location = location; }
    ZEMDeviceTypeConstants DeviceType(qint32 i = 0) const { return Sub(i).deviceType; }
    void SetDeviceType(ZEMDeviceTypeConstants type, qint32 i = 0) { Sub(i).deviceType = type; }
    QString DeviceTypeText(qint32 i = 0) const;
    void SetDeviceTypeText(const QString &text, qint32 i = 0);
    ZEMBackupTypeConstants BackupType(qint32 i = 0) const { return Sub(i).backupType; }
    void SetBackupType(ZEMBackupTypeConstants type, qint32 i = 0) { Sub(i).backupType = type; }
    QString BackupTypeText(qint32 i = 0) const;
    void SetBackupTypeText(const QString &text, qint32 i = 0);
    qint32 Blocksize(qint32 i = 0) const { return Sub(i).blocksize; }
    void SetBlocksize(qint32 blocksize, qint32 i = 0) { Sub(i).blocksize = blocksize; }
    qint32 SizePages(qint32 i = 0) const { return Sub(i).sizePages; }
    void SetSizePages(qint32 pages, qint32 i = 0) { Sub(i).sizePages = pages; }
    // KB in 64 bits (a size of 2 TB and more does not fit 32); 0 without a database.
    qint64 SizeKB(qint32 i = 0) const;
    // Stores whole pages; without a page size nothing changes.
    void SetSizeKB(qint64 kb, qint32 i = 0);
    ZEMOverwriteConstants Overwrite(qint32 i = 0) const { return Sub(i).overwrite; }
    void SetOverwrite(ZEMOverwriteConstants value, qint32 i = 0) { Sub(i).overwrite = value; }
    QString OverwriteText(qint32 i = 0) const;
    void SetOverwriteText(const QString &text, qint32 i = 0);
    ZEMAutoLoaderConstants AutoLoader(qint32 i = 0) const { return Sub(i).autoLoader; }
    void SetAutoLoader(ZEMAutoLoaderConstants value, qint32 i = 0) { Sub(i).autoLoader = value; }
    QString AutoLoaderText(qint32 i = 0) const;
    void SetAutoLoaderText(const QString &text, qint32 i = 0);
    QString OSCommand(qint32 i = 0) const { return Sub(i).osCommand; }
    void SetOSCommand(const QString &command, qint32 i = 0) { Sub(i).osCommand = command; }
    // The stored key, else the one the name gives ("BACK", "TSM", "NSR" or "NONE").
    QString ToolType(qint32 i = 0) const;
    void SetToolType(const QString &toolType, qint32 i = 0) { Sub(i).toolType = toolType; }
    QDateTime Created(qint32 i = 0) const { return Sub(i).created; }
    void SetCreated(const QDateTime &created, qint32 i = 0) { Sub(i).created = created; }
    QDateTime Modified(qint32 i = 0) const { return Sub(i).modified; }
    void SetModified(const QDateTime &modified, qint32 i = 0) { Sub(i).modified = modified; }
    bool Extern() const;
    QString ExtID(qint32 i = 0) const { return Sub(i).extId; }
    void SetExtID(const QString &extId, qint32 i = 0) { Sub(i).extId = extId; }
    ZEMExtIDStateConstants ExtIDState(qint32 i = 0) const { return Sub(i).extIdState; }
    void SetExtIDState(ZEMExtIDStateConstants state, qint32 i = 0) { Sub(i).extIdState = state; }
    QString ExtIDStateText(qint32 i = 0) const { return StateText(Sub(i).extIdState); }
    qint32 ExtIDIndex(qint32 i = 0) const { return Sub(i).extIdIndex; }
    void SetExtIDIndex(qint32 index, qint32 i = 0) { Sub(i).extIdIndex = index; }
    bool Ignored(qint32 i = 0) const { return Sub(i).ignored; }
    void SetIgnored(bool ignored, qint32 i = 0) { Sub(i).ignored = ignored; }
    bool CanIgnore() const;
    bool IsParallel() const;
    qint32 ParallelCount() const { return qint32(m_subs.size()); }
    qint32 ParallelIndexBySubName(const QString &sSubName) const;
    qint32 ParallelIndexByLocation(const QString &sLocation) const;
    ZEMMediumTypeConstants MediumType() const;
    bool Complete(qint32 i = 0) const;
    qint32 NameLenMax() const;
    bool OldDefinition() const { return m_oldDefinition; }
    void SetOldDefinition(bool old) { m_oldDefinition = old; }
    bool AutoLog() const { return m_autoLog; }
    void SetAutoLog(bool autoLog) { m_autoLog = autoLog; }
    QString AutoLogText() const;
    void SetAutoLogText(const QString &text);
    bool FromHistory() const { return m_fromHistory; }
    // Always empty.
    QString SysKey() const { return QString(); }
    qint32 FileNumber() const { return m_fileNumber; }
    void SetFileNumber(qint32 fileNumber) { m_fileNumber = fileNumber; }
    ZEMBackupActionKindConstants ActionKind() const { return m_actionKind; }
    void SetActionKind(ZEMBackupActionKindConstants kind) { m_actionKind = kind; }
    std::shared_ptr<zemobjects::RestoreItem> RestoreItem() const { return m_restoreItem; }
    void SetRestoreItem(std::shared_ptr<zemobjects::RestoreItem> item);
    bool First() const { return m_first; }
    void SetFirst(bool first) { m_first = first; }
    // Created on first read.
    std::shared_ptr<BackupResult> Label();
    std::shared_ptr<BackupResult> Result();
    qint32 ReplaceCount() const { return qint32(m_replacements.size()); }
    QString ReplaceName(qint32 n = 0) const { return Replacement(n).name; }
    // Writing the name or location beyond the last entry grows the list.
    void SetReplaceName(const QString &name, qint32 n = 0) { Grow(n).name = name; }
    QString ReplaceLocation(qint32 n = 0) const { return Replacement(n).location; }
    void SetReplaceLocation(const QString &location, qint32 n = 0) { Grow(n).location = location; }
    qint32 ReplaceFileNumber(qint32 n = 0) const { return Replacement(n).fileNumber; }
    void SetReplaceFileNumber(qint32 number, qint32 n = 0) { Replacement(n).fileNumber = number; }
    ZEMDeviceTypeConstants ReplaceDeviceType(qint32 n = 0) const
    {
        return Replacement(n).deviceType;
    }
    void SetReplaceDeviceType(ZEMDeviceTypeConstants type, qint32 n = 0)
    {
        Replacement(n).deviceType = type;
    }
    QString ReplaceDeviceTypeText(qint32 n = 0) const;
    void SetReplaceDeviceTypeText(const QString &text, qint32 n = 0);
    QString ReplaceExtID(qint32 n = 0) const { return Replacement(n).extId; }
    void SetReplaceExtID(const QString &extId, qint32 n = 0) { Replacement(n).extId = extId; }
    ZEMExtIDStateConstants ReplaceExtIDState(qint32 n = 0) const
    {
        return Replacement(n).extIdState;
    }
    void SetReplaceExtIDState(ZEMExtIDStateConstants state, qint32 n = 0)
    {
        Replacement(n).extIdState = state;
    }
    QString ReplaceExtIDStateText(qint32 n = 0) const { return StateText(Replacement(n).extIdState); }
    qint32 ReplaceExtIDIndex(qint32 n = 0) const { return Replacement(n).extIdIndex; }
    void SetReplaceExtIDIndex(qint32 index, qint32 n = 0) { Replacement(n).extIdIndex = index; }
    qint32 ReplaceIndex() const { return m_replaceIndex; }
    void SetReplaceIndex(qint32 index) { m_replaceIndex = index; }
    QString ToReplace() const { return m_toReplace; }
    void SetToReplace(const QString &location) { m_toReplace = location; }
    bool Temporary() const { return m_temporary; }
    void SetTemporary(bool temporary) { m_temporary = temporary; }

    void Clear();
    // Writes the definition (the new one before the old members that are gone are deleted)
    // and reads it back.
    bool Save();
    bool Delete();
    // Writes the definition under the new name before it deletes the old one; when the
    // write fails the medium keeps its old name.
    bool Rename(const QString &NewName);
    bool ReadLabel(qint32 Index = 0);
    bool Replace(const QString &sNewName = QString(), const QString &sLocation = QString(),
                 ZEMDeviceTypeConstants lDevicetype = zemDTUnknown, qint32 lFileNumber = 0,
                 const QString &sExtID = QString(),
                 ZEMExternelIDStateConstants lExtIDState = zemEBIDUnknown);
    bool Change(const QString &sNewName, const QString &sLocation = QString(),
                ZEMDeviceTypeConstants lDevicetype = zemDTUnknown, qint32 lFileNumber = 0,
                const QString &sExtID = QString(),
                ZEMExternelIDStateConstants lExtIDState = zemEBIDUnknown);
    void Reset() { m_replaceIndex = -1; }
    void CleanUp();

    // Library-internal.
    void SetParent(zemobjects::MediumCollection *parent) { m_parent = parent; }
    void SetIndex(qint32 index) { m_index = index; }
    void SetFromHistory(bool fromHistory) { m_fromHistory = fromHistory; }

private:
    struct SubMedium
    {
        bool exists = false;
        QString subName;
        QString location;
        ZEMDeviceTypeConstants deviceType = zemDTFile;
        ZEMBackupTypeConstants backupType = zemBackupTypeComplete;
        qint32 sizePages = 0;
        qint32 blocksize = 8;
        ZEMOverwriteConstants overwrite = zemOverwriteNo;
        ZEMAutoLoaderConstants autoLoader = zemAutoLoaderNo;
        QString osCommand;
        QString toolType;
        QDateTime created;
        QDateTime modified;
        QString extId;
        ZEMExtIDStateConstants extIdState = zemExtIDStateNone;
        qint32 extIdIndex = 0;
        bool ignored = false;
    };
    struct ReplaceEntry
    {
        QString name;
        QString location;
        qint32 fileNumber = 0;
        ZEMDeviceTypeConstants deviceType = zemDTFile;
        QString extId;
        ZEMExtIDStateConstants extIdState = zemExtIDStateNone;
        qint32 extIdIndex = 0;
    };

    static SubMedium DefaultSub();
    static QString StateText(ZEMExtIDStateConstants state);
    const SubMedium &Sub(qint32 i) const;
    SubMedium &Sub(qint32 i);
    const ReplaceEntry &Replacement(qint32 n) const;
    ReplaceEntry &Replacement(qint32 n);
    ReplaceEntry &Grow(qint32 n);
    // The full names of the sub-media on the server that PutMedium does not write.
    QStringList NamesNotWritten() const;
    // Page size in KB of the database; 0 without one.
    qint64 PageKB() const;
    void DropRunTimeState(bool cleanUpRestoreItem);

    zemobjects::MediumCollection *m_parent = nullptr;
    qint32 m_index = 0;
    QString m_key;
    QString m_name;
    std::vector<SubMedium> m_subs;
    bool m_autoLog = false;
    bool m_oldDefinition = false;
    bool m_fromHistory = false;
    qint32 m_fileNumber = 0;
    ZEMBackupActionKindConstants m_actionKind = zemBAKUnknown;
    std::shared_ptr<zemobjects::RestoreItem> m_restoreItem;
    bool m_first = true;
    std::shared_ptr<BackupResult> m_label;
    std::shared_ptr<BackupResult> m_result;
    std::vector<ReplaceEntry> m_replacements;
    qint32 m_replaceIndex = -1;
    QString m_toReplace;
    bool m_temporary = false;
};

} // namespace zemobjects
