#pragma once

#include "objects/configuration/ParamHistory_p.h"
#include "objects/configuration/Parameters.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>

namespace zemobjects {

class Database;
class Result;

enum ZEMParamHistoryParamActionConstants {
    zemParamHistoryParamActionChange = 0,
    zemParamHistoryParamActionActive = 1,
    zemParamHistoryParamActionDelete = 2,
};

// The change history of the kernel parameters, read part by part as a table in fixed columns
// whose positions come from the header of each part; also the history of one parameter.
// The Database is not owned; CleanUp clears it.
class ParamHistory final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    qint32 Rows() const { return m_rows; }
    bool OpenParamHistory();
    bool ReadMore();
    // False at the end of the part read last (no output is changed then).
    bool GetRow(QDateTime &dDate, QString &sName, QString &sOldValue, QString &sNewValue,
                ZEMParamHistoryParamActionConstants &lAction, ZEMParameterGroupsConstants &lGroup,
                QVariant &sComment);
    bool EndOfRows() const;
    // Sends the per-parameter request into oResult; the caller reads it.
    bool GetFor(const QString &sName, Result &oResult);
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }

private:
    bool Read(const QString &command);
    void ReadColumns();

    zemobjects::Database *m_parent = nullptr;
    std::shared_ptr<Result> m_reply;
    std::array<detail::HistoryColumn, 8> m_columns{};
    qint32 m_columnCount = 0;
    qint32 m_rows = 0;
};

} // namespace zemobjects
