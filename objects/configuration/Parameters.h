#pragma once

#include "objects/session/Database.h"

#include "platform/com/Collection.h"

#include <QString>

#include <memory>

namespace zemobjects {

class Database;
class Parameter;

enum ZEMParameterGroupsConstants {
    zemPGGeneral = 0,
    zemPGExtended = 1,
    zemPGSupport = 2,
    zemPGInfo = 3,
    zemPGNone = 4,
};
enum ZEMParameterStatusConstants {
    zemPSOK = 0,
    zemPSRequest = 1,
    zemPSConstraint = 2,
    zemPSMandatory = 3,
    zemPSUnknown = 4,
};

// The kernel parameters of an instance and the parameter session on the server that edits
// them. The session is shared by every object of the database: whoever needs it for a moment
// opens it only when IsOpen is false and closes it only when it opened it.
// The Database is not owned; CleanUp clears it, after which every method fails.
class Parameters final
{
public:
    using const_iterator = platform::com::Collection<std::shared_ptr<Parameter>>::const_iterator;

    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    qint32 Count() const { return m_list.Count(); }
    // Never fails: a name or position that is not held adds a new, empty parameter under it.
    std::shared_ptr<Parameter> Item(const QString &Index);
    std::shared_ptr<Parameter> Item(qint32 Index);
    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }
    bool IsOpen() const { return m_open; }
    ZEMParameterStatusConstants Status() const { return m_status; }
    QString BadParam() const { return m_badParam; }
    QString UserValue() const { return m_userValue; }
    QString CompValue() const { return m_compValue; }
    void Clear() { m_list.Clear(); }
    bool Exists(const QString &Index) const { return m_list.Exists(Index); }
    bool Exists(qint32 Index) const { return m_list.Exists(Index); }
    void CleanUp();

    // "param_startsession" unless a session of this collection is open already; then the
    // groups are read.
    bool OpenParams(ZEMParameterGroupsConstants Groups = zemPGNone);
    bool InitParams(ZEMDatabaseInstanceTypeConstants InstanceType = zemInstanceTypeOLTP,
                    ZEMParameterGroupsConstants Groups = zemPGNone);
    bool CopyParams(const QString &SourceDatabaseName,
                    ZEMParameterGroupsConstants Groups = zemPGNone);
    // Reads one group (zemPGNone: all parameters) without touching the session.
    bool RefreshParams(qint32 Groups = zemPGNone);
    // Checks the changed set and writes it; false when the check or the write failed, with
    // the outcome in Status, BadParam, UserValue and CompValue.
    bool CheckParams();
    // "param_abortsession", sent also when no session is open; on failure IsOpen stays True.
    bool CloseParams();
    bool GetParameter(const QString &sName, QString &sValue, bool bLastValue = false);
    bool Changed(bool &bChanged);
    bool AddVolume(qint32 Number, const QString &mode, const QString &Name,
                   const QString &DeviceType, const QString &Size = QString());
    bool DeleteVolume(qint32 Number, const QString &mode);
    bool FileExists(qint32 Version = 0);
    bool FileRemove();
    bool FileRestore(qint32 Version);

    // Library-internal.
    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    void AddItem(std::shared_ptr<Parameter> parameter, const QString &key);
    static QString GroupList(qint32 Groups);
    static QString GroupName(qint32 Group);

private:
    bool ReadList(const QString &selection);
    std::shared_ptr<Parameter> NewParameter(const QString &name);
    // Copies the session's error into LastError; always false.
    bool Fail();
    // Steps of InitParams and CopyParams before the new file is made.
    bool PrepareNewFile();

    zemobjects::Database *m_parent = nullptr;
    platform::com::Collection<std::shared_ptr<Parameter>> m_list;
    bool m_open = false;
    bool m_initialized = false;
    bool m_checked = false;
    ZEMParameterStatusConstants m_status = zemPSOK;
    QString m_badParam;
    QString m_userValue;
    QString m_compValue;
};

} // namespace zemobjects
