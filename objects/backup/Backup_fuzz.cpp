// Fuzz target for the readers of server replies in the backup objects: the same bytes answer
// every command (tool types, definitions, a medium's re-read, a label, the external ids), first
// as a success, then as an error reply, on a release with and one without the tool types.

#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/ExternalIDs.h"
#include "objects/backup/Media.h"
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zemobjects;
    const std::u16string text = fuzzing::ReplyText(data, size);
    for (const std::u16string &release : {std::u16string(u"7.4.03.10"), std::u16string(u"7.6.00.12")}) {
        for (const std::u16string &status : {std::u16string(u"OK\n"), std::u16string(u"ERR\n")}) {
            // The list stops after a few pages: a server that always continues never ends.
            const fuzzing::FuzzInstance instance(
                release, {{u"backup_ext_ids_listnext", u"OK\nEND\n"}}, status + text);
            const std::shared_ptr<Backup> backup = instance.database->Backup();
            const std::shared_ptr<Media> media = backup->Media();
            media->OpenMedia(true);
            for (const std::shared_ptr<Medium> &medium : *media) {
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
            BackupResult result;
            result.SetData(QString::fromStdU16String(text));
            (void)result.Percent();
            (void)result.DBStamp2Time();
        }
    }
    return 0;
}
