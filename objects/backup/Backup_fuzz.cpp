// Fuzz target for the readers of server replies in the backup objects: the input's bytes answer
// every command of one exchange (the media with their labels, the external ids, the history in
// its modes and in chunks, the backup history, the restore planner), as a success or as an
// error reply, on a release with or one without the tool types; its first byte picks the
// exchange and which of the four. Every column of the first history entries is read and the
// planner plans from what was read. A last choice reads the bytes as the result of a backup.

#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/BackupManager.h"
#include "objects/backup/ExternalIDs.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/HistoryMedia.h"
#include "objects/backup/Media.h"
#include "objects/backup/RestoreItems.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/configuration/ConfigurationFuzzing_p.h"
#include "objects/session/Database.h"

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

// Every column of the first entries: more entries of the same parse the same way.
void ReadEveryColumn(zemobjects::History &history)
{
    int listed = 0;
    for (const std::shared_ptr<zemobjects::HistoryItem> &entry : *history.HistoryItems()) {
        if (++listed > zemobjects::fuzzing::ListedObjects)
            break;
        for (qint32 column = 1; column <= 17; ++column)
            (void)entry->Text(column);
        (void)entry->Key();
        (void)entry->LabelNum();
        (void)entry->ReturnCode();
        for (const std::shared_ptr<zemobjects::Medium> &medium : *entry->HistoryMedia())
            (void)medium->FileNumber();
    }
}

void ReadMedia(zemobjects::Backup &backup)
{
    const std::shared_ptr<zemobjects::Media> media = backup.Media();
    media->OpenMedia(true);
    int listed = 0;
    for (const std::shared_ptr<zemobjects::Medium> &medium : *media) {
        if (++listed > zemobjects::fuzzing::ListedObjects)
            break;
        medium->ReadLabel();
        (void)medium->Label()->Percent();
        (void)medium->Label()->DateVal();
        (void)medium->Label()->DBStamp1();
        (void)medium->Label()->LabelNum();
        (void)medium->SizeKB();
    }
    if (media->Count() > 0)
        media->Item(1)->Save();
}

// The history in one of its modes; in the first, its first entry is also read again.
template <qint32 Mode> void ReadHistoryMode(zemobjects::Backup &backup)
{
    const std::shared_ptr<zemobjects::History> history = backup.History();
    history->Refresh(Mode, true);
    ReadEveryColumn(*history);
    if (Mode == zemobjects::zemHFView && history->HistoryItems()->Count() > 0)
        history->HistoryItems()->Item(1)->Refresh(true, true);
}

void ReadHistoryChunks(zemobjects::Backup &backup)
{
    const std::shared_ptr<zemobjects::History> history = backup.History();
    history->OpenHistory(zemobjects::zemHFViewExt);
    for (int chunk = 0; chunk < 4 && !history->EOF_(); ++chunk)
        history->ReadHistory();
    ReadEveryColumn(*history);
}

void ReadBackupHistory(zemobjects::Backup &backup)
{
    const std::shared_ptr<zemobjects::BackupManager> manager = backup.BackupManager();
    manager->BackupHistory()->Refresh(zemobjects::zemHFBackup, true);
    (void)manager->LastIncremental();
    (void)manager->LastLog();
}

void PlanRestore(zemobjects::Backup &backup)
{
    const std::shared_ptr<zemobjects::RestoreManager2> planner = backup.RestoreManager();
    planner->RestoreHistory()->Refresh(zemobjects::zemHFRestore, true);
    planner->PrepareForRestoreSelectedSave(planner->RestoreHistory()->LastSaveData());
    planner->PrepareForRestoreContinue();
    qint32 count = 0;
    planner->SetStartToRestore(count);
}

using Exchange = void (*)(zemobjects::Backup &);
// One is no exchange with the server: the reply text read as the result of a backup.
constexpr size_t ResultOfBackup = 6;
constexpr Exchange Exchanges[] = {
    ReadMedia,
    [](zemobjects::Backup &backup) { backup.GetExternalIDs(QStringLiteral("BACK1")); },
    ReadHistoryMode<zemobjects::zemHFView>,
    ReadHistoryChunks,
    ReadBackupHistory,
    PlanRestore,
    nullptr,
    ReadHistoryMode<zemobjects::zemHFView + 1>,
    ReadHistoryMode<zemobjects::zemHFView + 2>,
    ReadHistoryMode<zemobjects::zemHFView + 3>,
    ReadHistoryMode<zemobjects::zemHFRestore>,
};
static_assert(zemobjects::zemHFView + 4 == zemobjects::zemHFRestore);

zemapi::testing::FakeZemApi *g_fake = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    static zemapi::testing::FakeZemApi fake;
    g_fake = &fake;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zemobjects;
    // The list stops after a few pages: a server that always continues never ends.
    static const fuzzing::FuzzSession::Replies replies = {{u"backup_ext_ids_listnext", u"OK\nEND\n"}};
    static fuzzing::FuzzSession older(*g_fake, u"7.4.03.10", replies);
    static fuzzing::FuzzSession newer(*g_fake, u"7.6.00.12", replies);
    const fuzzing::ExchangeInput input
        = fuzzing::SplitExchange(data, size, std::size(Exchanges), 4);
    if (input.exchange == ResultOfBackup) {
        BackupResult result;
        result.SetData(QString::fromStdU16String(input.text));
        (void)result.Percent();
        (void)result.DBStamp2Time();
        return 0;
    }
    fuzzing::FuzzSession &session = input.variant / 2 == 0 ? older : newer;
    const std::u16string status = input.variant % 2 == 0 ? u"OK\n" : u"ERR\n";
    Exchanges[input.exchange](*session.Begin(status + input.text).Backup());
    session.End();
    return 0;
}
