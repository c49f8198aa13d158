#pragma once

#include "objects/catalog/RowReader_p.h"
#include "objects/catalog/ZEMColumnTypeConstants.h"

#include <QString>

namespace zemobjects {

class Database;
class SQL;

// The rows of one table or view of an instance, read through the instance's SQL path in the
// server's chunks. Keeps its SQL (or database) session from OpenTable to CloseTable. The SQL
// holder is not owned; CleanUp clears the link.
class SQLTable final
{
public:
    zemobjects::SQL *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    QString Owner() const { return m_owner; }
    void SetOwner(const QString &owner) { m_owner = owner; }
    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    // A condition with its own WHERE, appended as written.
    QString Where() const { return m_where; }
    void SetWhere(const QString &where) { m_where = where; }
    bool NoResult() const { return m_reader.NoResult(); }
    // Rows handed out by GetRow since the last Clear.
    qint32 Rows() const { return m_reader.Rows(); }
    qint32 ColumnCount() const { return m_reader.ColumnCount(); }
    QString ColumnName(qint32 index) const { return m_reader.ColumnAt(index).name; }
    ZEMColumnTypeConstants ColumnType(qint32 index) const { return m_reader.ColumnAt(index).type; }

    // An empty argument keeps the stored owner, name or condition.
    bool OpenTable(const QString &sOwner = QString(), const QString &sName = QString(),
                   const QString &sWhere = QString());
    bool ReadMore();
    bool GetRow() { return m_reader.GetRow(); }
    bool GetField(QString &sField) { return m_reader.GetField(sField); }
    bool EndOfRows() const { return m_reader.EndOfRows(); }
    bool EndOfData() const { return m_reader.EndOfData(); }
    bool CloseTable();
    // Columns, cursors and the row count; owner, name and condition stay.
    void Clear();
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::SQL *parent) { m_parent = parent; }
    QString SelectStatement() const;

private:
    bool OpenFrom75(zemobjects::Database &database, const QString &statement);
    bool OpenBelow75(zemobjects::Database &database, const QString &statement);

    zemobjects::SQL *m_parent = nullptr;
    QString m_owner;
    QString m_name;
    QString m_where;
    RowReader m_reader;
};

} // namespace zemobjects
