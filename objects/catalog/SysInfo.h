#pragma once

#include "objects/catalog/RowReader_p.h"
#include "objects/catalog/ZEMColumnTypeConstants.h"

#include <QString>

namespace zemobjects {

class Database;
class SysInfos;

// One system view of an instance: its column descriptions and its rows, read through the
// instance's SQL path in the server's chunks. Keeps its database session from OpenSysInfo to
// CloseSysInfo. The collection is not owned; CleanUp clears the link.
class SysInfo final
{
public:
    zemobjects::SysInfos *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    // Position in the collection, from 1.
    qint32 Index() const { return m_index; }
    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    QString Comment() const { return m_comment; }
    void SetComment(const QString &comment) { m_comment = comment; }
    bool NoResult() const { return m_reader.NoResult(); }
    // The whole result of the last open is one row.
    bool SingleRow() const { return m_singleRow; }
    qint32 Rows() const { return m_reader.Rows(); }
    qint32 ColumnCount() const { return m_reader.ColumnCount(); }
    QString ColumnName(qint32 index) const { return m_reader.ColumnAt(index).name; }
    ZEMColumnTypeConstants ColumnType(qint32 index) const { return m_reader.ColumnAt(index).type; }
    QString ColumnComment(qint32 index) const { return m_reader.ColumnAt(index).comment; }

    bool OpenSysInfo();
    bool ReadMore();
    bool GetRow() { return m_reader.GetRow(); }
    bool GetField(QString &sField) { return m_reader.GetField(sField); }
    bool EndOfRows() const { return m_reader.EndOfRows(); }
    bool EndOfData() const { return m_reader.EndOfData(); }
    bool CloseSysInfo();
    // Cursors and counts; the column list stays until the next open.
    void Clear();
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::SysInfos *parent) { m_parent = parent; }
    void SetIndex(qint32 index) { m_index = index; }

private:
    bool ReadColumns(zemobjects::Database &database);

    zemobjects::SysInfos *m_parent = nullptr;
    qint32 m_index = 0;
    QString m_name;
    QString m_comment;
    bool m_singleRow = false;
    RowReader m_reader;
};

} // namespace zemobjects
