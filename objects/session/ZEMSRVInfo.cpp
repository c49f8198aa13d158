/*
 * Requests info sections from the server and splits each page into a header and its data.
 * InfoFirst starts a section and InfoNext fetches the following page for as long as bContinue came
 * back true; both go through Request.
 */
#include "objects/session/ZEMSRVInfo.h"

#include "objects/session/Database.h"
#include "objects/session/Result.h"

namespace zemobjects::ZEMSRVInfo {

namespace {
bool Request(Database *oDatabase, const QString &command, QString &sHeader, QString &sText,
             bool &bContinue)
{
    if (!oDatabase)
        return false;
    Result result;
    // On failure the output parameters keep their values, as they are written only by the split.
    if (!oDatabase->Command(command, &result))
        return false;
    SplitInfoReply(oDatabase, result, sHeader, sText, bContinue);
    return true;
}
} // namespace

bool InfoFirst(Database *oDatabase, const QString &sName, const QString &sWhere, QString &sHeader,
               QString &sText, bool &bContinue)
{
    QString command = QStringLiteral("info ") + sName;
    if (!sWhere.isEmpty())
        command += QStringLiteral(" -w ") + sWhere;
    return Request(oDatabase, command, sHeader, sText, bContinue);
}

bool InfoNext(Database *oDatabase, QString &sHeader, QString &sText, bool &bContinue)
{
    return Request(oDatabase, QStringLiteral("info_next"), sHeader, sText, bContinue);
}

void SplitInfoReply(Database *, Result &oResult, QString &sHeader, QString &sText, bool &bContinue)
{
    // All outputs are reset first, because the reply may end after any of its lines.
    sHeader.clear();
    sText.clear();
    bContinue = false;
    if (oResult.EndOfData())
        return;
    bContinue = oResult.GetContinue();
    if (oResult.EndOfData())
        return;
    // Not trimmed, so that the columns of the header keep their positions.
    sHeader = oResult.GetLineNoTrim();
    oResult.SkipLine();
    if (!oResult.EndOfData())
        sText = oResult.GetText();
}

} // namespace zemobjects::ZEMSRVInfo
