/*
 * Keeps the child objects around the backups of one Database and translates between the server's
 * backup words and numeric constants. Each child accessor here makes its object on the first read
 * and hands out the same shared one until CleanUp drops it; a read after that starts afresh.
 * GetExternalIDs fills one of these children from the server and then has the server forget its
 * list. Apart from the AUTO pair, the conversions go through two templates over word tables in
 * which a word's position is its value.
 */
#include "objects/backup/Backup.h"

#include "objects/backup/BackupManager.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/BackupState.h"
#include "objects/backup/ExternalIDs.h"
#include "objects/backup/History.h"
#include "objects/backup/Media.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/backup/ZEMSRVExternalIDs.h"
#include "objects/configuration/CommandText_p.h"
#include "objects/session/Database.h"
#include "objects/session/SessionErrors_p.h"

#include "platform/basic/Basic.h"

#include <QStringView>

#include <iterator>

namespace zemobjects {

namespace {

// The words of one conversion pair, indexed by value.
template <size_t N> QString WordOf(const QStringView (&words)[N], qint32 value)
{
    return value >= 0 && size_t(value) < N ? words[value].toString() : QString();
}

// Returns the position of the first equal word after trimming and upper-casing: " tape " becomes
// TAPE and gives 1 in DeviceTypeWords.
template <size_t N> qint32 ValueOf(const QStringView (&words)[N], const QString &text)
{
    const QString word = platform::basic::Trim(text).toUpper();
    for (size_t value = 0; value < N; ++value) {
        if (word == words[value])
            return qint32(value);
    }
    // 0 is also the value of the first word, so a caller cannot tell an unknown text from FILE, NO
    // or DATA.
    return 0;
}

// The positions are cast straight to the enum constants, so a word inserted or moved here changes
// the meaning of those after it.
constexpr QStringView DeviceTypeWords[] = {u"FILE", u"TAPE", u"PIPE", u"UNKNOWN", u"NOREWIND"};
// Runs parallel to DeviceTypeWords, so both spellings give one constant: VFTTAPENOREW and NOREWIND
// are both 4.
constexpr QStringView HistoryDeviceTypeWords[] = {u"VFTFILE", u"VFTTAPEREW", u"VFTPIPE",
                                                  u"VFTUNKNOWN", u"VFTTAPENOREW"};
constexpr QStringView NoYesWords[] = {u"NO", u"YES"};
constexpr QStringView BackupTypeWords[] = {u"DATA", u"PAGES", u"LOG", u"UNKNOWN"};
constexpr QStringView BackupForWords[] = {u"RECOVERY", u"MIGRATION"};
// Value 0 is written as one blank, not as an empty text. Reading it back finds no match, because
// the trimmed text is empty, and ends at the same 0 through the fallback.
constexpr QStringView ActionKindWords[] = {u" ", u"S", u"M", u"R"};
constexpr QStringView AutoWord = u"AUTO";

} // namespace

Backup::Backup() = default;

// Callers may still share a child when the Backup goes, so the children are cleaned up explicitly
// and not merely released.
Backup::~Backup()
{
    CleanUp();
}

std::shared_ptr<zemobjects::Media> Backup::Media()
{
    if (!m_media) {
        m_media = std::make_shared<zemobjects::Media>();
        m_media->SetParent(this);
    }
    return m_media;
}

std::shared_ptr<zemobjects::History> Backup::History()
{
    if (!m_history) {
        m_history = std::make_shared<zemobjects::History>();
        m_history->SetParent(this);
    }
    return m_history;
}

std::shared_ptr<zemobjects::BackupManager> Backup::BackupManager()
{
    if (!m_backupManager) {
        m_backupManager = std::make_shared<zemobjects::BackupManager>();
        m_backupManager->SetParent(this);
    }
    return m_backupManager;
}

std::shared_ptr<zemobjects::RestoreManager2> Backup::RestoreManager()
{
    if (!m_restoreManager) {
        m_restoreManager = std::make_shared<zemobjects::RestoreManager2>();
        m_restoreManager->SetParent(this);
    }
    return m_restoreManager;
}

std::shared_ptr<zemobjects::ExternalIDs> Backup::ExternalIDs()
{
    // Unlike the other children made here, this one is given no parent.
    if (!m_externalIds)
        m_externalIds = std::make_shared<zemobjects::ExternalIDs>();
    return m_externalIds;
}

std::shared_ptr<zemobjects::BackupResult> Backup::BackupResult()
{
    if (!m_backupResult) {
        m_backupResult = std::make_shared<zemobjects::BackupResult>();
        m_backupResult->SetParent(this);
    }
    return m_backupResult;
}

bool Backup::GetExternalIDs(const QString &sMediumName, const QString &sDatabaseName,
                            const QString &sServerName)
{
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    const std::shared_ptr<zemobjects::ExternalIDs> ids = ExternalIDs();
    // A caller may already hold this object; clearing it first keeps the ids of an earlier medium
    // from surviving a failed request.
    ids->Clear();
    if (!detail::CallFillingError(*database, [&] {
            return GLB::RequestExternalIDs(*database, sMediumName, sDatabaseName, sServerName);
        }))
        return false;
    bool ok = GLB::ListExternalIDs(*database, *ids);
    // The forget must not overwrite the error of a failed list.
    const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*database);
    ZEMSRVExternalIDs::ForgetExternalIDs(*database);
    error.Restore(*database);
    return ok;
}

QString Backup::DeviceTypeText(qint32 lDevicetype)
{
    return WordOf(DeviceTypeWords, lDevicetype);
}

ZEMDeviceTypeConstants Backup::DeviceTypeConstant(const QString &sDeviceTypeText,
                                                  bool bFromHistory)
{
    return ZEMDeviceTypeConstants(bFromHistory ? ValueOf(HistoryDeviceTypeWords, sDeviceTypeText)
                                               : ValueOf(DeviceTypeWords, sDeviceTypeText));
}

QString Backup::OverwriteText(qint32 lOverwrite)
{
    return WordOf(NoYesWords, lOverwrite);
}

ZEMOverwriteConstants Backup::OverwriteConstant(const QString &sOverwriteString)
{
    return ZEMOverwriteConstants(ValueOf(NoYesWords, sOverwriteString));
}

QString Backup::AutoLoaderText(qint32 lAutoLoader)
{
    return WordOf(NoYesWords, lAutoLoader);
}

ZEMAutoLoaderConstants Backup::AutoLoaderConstant(const QString &sAutoLoaderText)
{
    return ZEMAutoLoaderConstants(ValueOf(NoYesWords, sAutoLoaderText));
}

QString Backup::BackupTypeText(qint32 lBackupType)
{
    return WordOf(BackupTypeWords, lBackupType);
}

ZEMBackupTypeConstants Backup::BackupTypeConstant(const QString &sBackupTypeText)
{
    // AUTO is missing from BackupTypeWords and would fall back to 0, the value of DATA, so it is
    // tested before the table.
    if (AutoLogValue(sBackupTypeText))
        return zemBackupTypeLog;
    return ZEMBackupTypeConstants(ValueOf(BackupTypeWords, sBackupTypeText));
}

bool Backup::AutoLogValue(const QString &sAutoLogString)
{
    return platform::basic::Trim(sAutoLogString).toUpper() == AutoWord;
}

QString Backup::AutoLogText(bool bAutoLogValue)
{
    return bAutoLogValue ? AutoWord.toString() : QString();
}

QString Backup::BackupForText(qint32 lBackupFor)
{
    return WordOf(BackupForWords, lBackupFor);
}

ZEMBackupForConstants Backup::BackupForConstant(const QString &sBackupForText)
{
    return ZEMBackupForConstants(ValueOf(BackupForWords, sBackupForText));
}

QString Backup::BackupActionKindString(qint32 BackupActionKind)
{
    return WordOf(ActionKindWords, BackupActionKind);
}

ZEMBackupActionKindConstants Backup::BackupActionKindConstant(
    const QString &BackupActionKindString)
{
    return ZEMBackupActionKindConstants(ValueOf(ActionKindWords, BackupActionKindString));
}

// Works on the members and not on the accessors, which would create the missing children just to
// clean them. May run twice, as the destructor calls it again.
void Backup::CleanUp()
{
    m_restoreMayBeHeld = false;
    if (m_media)
        m_media->CleanUp();
    if (m_history)
        m_history->CleanUp();
    if (m_externalIds)
        m_externalIds->CleanUp();
    if (m_backupManager)
        m_backupManager->CleanUp();
    if (m_restoreManager)
        m_restoreManager->CleanUp();
    if (m_backupResult)
        m_backupResult->CleanUp();
    if (m_backupState)
        m_backupState->CleanUp();
    // Released only after every existing child was cleaned up; until then the siblings and the
    // Database pointer are still in place.
    m_media.reset();
    m_history.reset();
    m_externalIds.reset();
    m_backupManager.reset();
    m_restoreManager.reset();
    m_backupResult.reset();
    m_backupState.reset();
    m_current = nullptr;
    m_parent = nullptr;
}

} // namespace zemobjects
