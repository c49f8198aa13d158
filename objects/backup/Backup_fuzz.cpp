// Fuzz target for the readers of server replies in the backup objects: the same bytes answer
// every command (tool types, definitions, a medium's re-read, a label, the external ids, the
// history in its modes and chunks), as a success or as an error reply, on a release with or
// one without the tool types (the first byte of the input picks which of the four). Every column of every history entry is read and the
// planner plans from what was read.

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

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

namespace {

void ReadEveryColumn(zemobjects::History &history)
{
    for (const std::shared_ptr<zemobjects::HistoryItem> &entry : *history.HistoryItems()) {
        for (qint32 column = 1; column <= 17; ++column)
            (void)entry->Text(column);
        (void)entry->Key();
        (void)entry->LabelNum();
        (void)entry->ReturnCode();
        for (const std::shared_ptr<zemobjects::Medium> &medium : *entry->HistoryMedia())
            (void)medium->FileNumber();
    }
}

void ReadHistories(zemobjects::Backup &backup)
{
    using namespace zemobjects;
    const std::shared_ptr<History> history = backup.History();
    for (qint32 mode = zemHFView; mode <= zemHFRestore; ++mode) {
        history->Refresh(mode, true);
        ReadEveryColumn(*history);
    }
    if (history->HistoryItems()->Count() > 0)
        history->HistoryItems()->Item(1)->Refresh(true, true);
    history->OpenHistory(zemHFViewExt);
    for (int chunk = 0; chunk < 4 && !history->EOF_(); ++chunk)
        history->ReadHistory();
    ReadEveryColumn(*history);
    const std::shared_ptr<BackupManager> manager = backup.BackupManager();
    manager->BackupHistory()->Refresh(zemHFBackup, true);
    (void)manager->LastIncremental();
    (void)manager->LastLog();
    const std::shared_ptr<RestoreManager2> planner = backup.RestoreManager();
    planner->RestoreHistory()->Refresh(zemHFRestore, true);
    planner->PrepareForRestoreSelectedSave(planner->RestoreHistory()->LastSaveData());
    planner->PrepareForRestoreContinue();
    qint32 count = 0;
    planner->SetStartToRestore(count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zemobjects;
    const fuzzing::VariantInput input = fuzzing::SplitVariant(data, size, 4);
    const std::u16string release = input.variant / 2 == 0 ? u"7.4.03.10" : u"7.6.00.12";
    const std::u16string status = input.variant % 2 == 0 ? u"OK\n" : u"ERR\n";
    const std::u16string &text = input.text;
    {
        // The list stops after a few pages: a server that always continues never ends.
        const fuzzing::FuzzInstance instance(
            release, {{u"backup_ext_ids_listnext", u"OK\nEND\n"}}, status + text);
        const std::shared_ptr<Backup> backup = instance.database->Backup();
        const std::shared_ptr<Media> media = backup->Media();
        media->OpenMedia(true);
        int listed = 0;
        for (const std::shared_ptr<Medium> &medium : *media) {
            if (++listed > fuzzing::ListedObjects)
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
        backup->GetExternalIDs(QStringLiteral("BACK1"));
        ReadHistories(*backup);
        BackupResult result;
        result.SetData(QString::fromStdU16String(text));
        (void)result.Percent();
        (void)result.DBStamp2Time();
    }
    return 0;
}
