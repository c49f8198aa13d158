/*
 * Decides which media a mode lists and prepares the keys, names and hints shown for them. Each
 * function works on its arguments alone and keeps no state. The rename text passes through the
 * length limit of the release and the slash replacement in turn. The prefix test and the hint
 * lookup each spell out the same three prefixes, so a new tool has to be added to both.
 */
#include "views/backup/MediaRules.h"

#include "objects/backup/BackupConstants.h"
#include "objects/session/Version.h"
#include "platform/basic/Basic.h"

namespace zemviews {

namespace {
const QString HintBack = QStringLiteral(
    "<img 0> <li>The Stovak for Quenz interface of an external backup tool is used with the "
    "backup medium.");
const QString HintAdsm = QStringLiteral(
    "<img 0> <li>IBM's tsmint client for Tivoli Storage Manager is used with the backup medium.");
const QString HintNsr
    = QStringLiteral("<img 0> <li>Legato's NetWorker is used with the backup medium.");
} // namespace

bool MediaRules::MediumMatchesMode(qint32 mode, qint32 backupType)
{
    using namespace zemobjects;
    // Media of unknown type are listed in every mode, even one outside 0 to 3, which lists nothing
    // else.
    return mode == 0 || backupType == zemBackupTypeUnknown
           || (mode == 1 && backupType == zemBackupTypeComplete)
           || (mode == 2 && backupType == zemBackupTypeIncremental)
           || (mode == 3 && backupType == zemBackupTypeLog);
}

QString MediaRules::RowKey(qint32 mediumType, const QString &name)
{
    // The type digit keeps a single and a parallel medium of the same name apart: "K0WEEKLY" and
    // "K1WEEKLY".
    return u'K' + QString::number(mediumType) + name;
}

QString MediaRules::BackupTypeText(qint32 backupType, bool autoLog)
{
    switch (backupType) {
    case zemobjects::zemBackupTypeComplete:
        return QStringLiteral("Complete Data");
    case zemobjects::zemBackupTypeIncremental:
        return QStringLiteral("Incremental Data");
    case zemobjects::zemBackupTypeLog:
        return autoLog ? QStringLiteral("AutoLog") : QStringLiteral("Log");
    default:
        return QStringLiteral("Unknown");
    }
}

qint32 MediaRules::NameLengthMax(qint32 versionNumber)
{
    return versionNumber < zemobjects::zemVersion72 ? 8 : 64;
}

QString MediaRules::ReplaceSlashes(QString text)
{
    text.replace(u'/', u'_');
    text.replace(u'\\', u'_');
    return text;
}

QString MediaRules::PrepareRenameText(const QString &text, qint32 versionNumber)
{
    // Trimmed first so that leading blanks do not use up the length, and again after the cut,
    // which can end on a blank: with a limit of 8, "ABCDEFG IJ" becomes "ABCDEFG " and then
    // "ABCDEFG". Slashes are replaced one for one, so the length holds.
    QString name = platform::basic::Trim(text);
    const qint32 maximum = NameLengthMax(versionNumber);
    if (name.size() > maximum)
        name.truncate(maximum);
    return ReplaceSlashes(platform::basic::Trim(name));
}

bool MediaRules::HasExternalToolPrefix(const QString &name)
{
    // The name is not trimmed, so " BACK" has no prefix.
    const QString upper = name.toUpper();
    return upper.startsWith(u"NSR") || upper.startsWith(u"ADSM") || upper.startsWith(u"BACK");
}

QString MediaRules::ToolHintForName(const QString &name)
{
    const QString upper = name.toUpper();
    if (upper.startsWith(u"BACK"))
        return HintBack;
    if (upper.startsWith(u"ADSM"))
        return HintAdsm;
    if (upper.startsWith(u"NSR"))
        return HintNsr;
    return QString();
}

} // namespace zemviews
