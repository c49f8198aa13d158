#pragma once

#include <QString>

namespace zemobjects {

class Database;
class Result;

// Requests of info sections with an optional where-clause, paged with "info_next". The
// callers open the SQL session and, after a False result, copy the session's error into
// LastError themselves.
namespace ZEMSRVInfo {

bool InfoFirst(Database *oDatabase, const QString &sName, const QString &sWhere, QString &sHeader,
               QString &sText, bool &bContinue);
bool InfoNext(Database *oDatabase, QString &sHeader, QString &sText, bool &bContinue);
// Splits one reply: paging line, header (kept untrimmed), separator, data lines.
void SplitInfoReply(Database *oDatabase, Result &oResult, QString &sHeader, QString &sText,
                    bool &bContinue);

} // namespace ZEMSRVInfo
} // namespace zemobjects
