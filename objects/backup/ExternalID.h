#pragma once

#include "objects/backup/BackupConstants.h"

#include <QString>

#include <memory>

namespace zemobjects {

class Database;
class DatabaseOwner;
class Medium;

// One external backup id of the list that the server fetched from a backup tool: id,
// availability, label, time stamp and the user's choice. Made by the library, held by
// ExternalIDs; it has no parent.
class ExternalID final
{
public:
    ExternalID();

    zemobjects::DatabaseOwner *Parent() const { return nullptr; }
    zemobjects::Database *Database() const { return nullptr; }
    qint32 Index() const { return m_index; }
    QString Key() const { return m_key; }
    QString Text() const { return m_text; }
    void SetText(const QString &text) { m_text = text; }
    ZEMExternelIDStateConstants State() const { return m_state; }
    void SetState(ZEMExternelIDStateConstants state) { m_state = state; }
    QString StateText() const { return m_stateText; }
    void SetStateText(const QString &text) { m_stateText = text; }
    QString Action() const { return m_action; }
    void SetAction(const QString &action) { m_action = action; }
    QString Stamp() const { return m_stamp; }
    void SetStamp(const QString &stamp) { m_stamp = stamp; }
    QString OptionText() const { return m_optionText; }
    void SetOptionText(const QString &text) { m_optionText = text; }
    bool Selected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    std::shared_ptr<zemobjects::Medium> Medium() const { return m_medium; }
    void SetMedium(std::shared_ptr<zemobjects::Medium> medium) { m_medium = std::move(medium); }
    ZEMBackupTypeConstants BackupType() const { return m_backupType; }
    void SetBackupType(ZEMBackupTypeConstants type) { m_backupType = type; }
    // The backup type word ("DATA", "PAGES", "LOG", "UNKNOWN").
    QString BackupTypeText() const;
    void SetBackupTypeText(const QString &text);
    void CleanUp() { m_medium.reset(); }

    // Library-internal.
    void SetIndex(qint32 index) { m_index = index; }
    // Fills the entry from one list line "<state>|<id>|<label>|<stamp>" ("E:" removed).
    void ParseLine(const QString &line);

private:
    qint32 m_index = 0;
    QString m_key;
    QString m_text;
    ZEMExternelIDStateConstants m_state = zemEBIDNone;
    QString m_stateText;
    QString m_action;
    QString m_stamp;
    QString m_optionText;
    bool m_selected = false;
    std::shared_ptr<zemobjects::Medium> m_medium;
    ZEMBackupTypeConstants m_backupType = zemBackupTypeUnknown;
};

} // namespace zemobjects
