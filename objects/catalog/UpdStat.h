#pragma once

#include "objects/catalog/InfoList_p.h"

#include <QString>

namespace zemobjects {

// The tables of an instance with their optimizer statistics (or only those whose statistics
// should be updated), the update of statistics and the switch of the automatic update. Keeps
// the last chunk read. The Catalog is not owned; CleanUp clears the link.
class UpdStat final : public CatalogList
{
public:
    QString SchemaName() const { return m_schemaName; }
    QString TableName() const { return m_tableName; }
    bool Wanted() const { return m_wanted; }
    // Untrimmed: its title positions are the columns of the rows.
    QString Header() const { return m_header; }
    QString Result() const { return m_result; }
    bool Continue() const { return m_continue; }
    // wanted: only the tables whose statistics should be updated.
    bool OpenUpdStat(const QString &schemaName, const QString &tableName, bool wanted = true);
    bool FetchUpdStat();
    bool CloseUpdStat();
    // The specifications go to the server as the caller wrote them.
    bool ExecuteUpdStat(const QString &spec, const QString &specCols = QString());
    bool SetAutoUpdStatOn() { return SetAutoUpdStat(true); }
    bool SetAutoUpdStatOff() { return SetAutoUpdStat(false); }

private:
    bool SetAutoUpdStat(bool on);
    // A command outside the sub-sessions; a refusal is copied into LastError.
    bool Send(const QString &command);

    QString m_schemaName;
    QString m_tableName;
    bool m_wanted = true;
    QString m_header;
    QString m_result;
    bool m_continue = false;
    QString m_spec;
    QString m_specCols;
};

} // namespace zemobjects
