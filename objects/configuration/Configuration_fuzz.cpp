// Fuzz target for the readers of server replies in the configuration objects: the same bytes
// answer every command (character sets, trace, files, shows, sessions, analyzer, hot standby),
// as a success or as an error reply (the first byte of the input picks which).

#include "objects/configuration/ConfigurationFuzzing_p.h"
#include "objects/configuration/DBAnalyzer.h"
#include "objects/configuration/File.h"
#include "objects/configuration/Files.h"
#include "objects/configuration/HotStandby.h"
#include "objects/configuration/KernelTrace.h"
#include "objects/configuration/MapcharSets.h"
#include "objects/configuration/Sessions.h"
#include "objects/configuration/Shows.h"
#include "objects/configuration/TermcharSets.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"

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
    const fuzzing::VariantInput input = fuzzing::SplitVariant(data, size, 2);
    const std::u16string status = input.variant == 0 ? u"OK\n" : u"ERR\n";
    {
        const fuzzing::FuzzInstance instance(u"7.6.00.12", {{u"db_state", u"OK\nSTATE\nONLINE\n"}},
                                             status + input.text);
        const std::shared_ptr<Database> &database = instance.database;
        database->State()->Refresh(false);
        database->TermcharSets()->Refresh();
        QString error;
        database->MapcharSets()->ReQuery(error);
        database->KernelTrace()->Refresh();
        const auto files = database->Files();
        if (files->OpenFiles()) {
            int listed = 0;
            for (const auto &file : *files) {
                if (++listed > fuzzing::ListedObjects)
                    break;
                file->Files()->OpenFiles();
                if (!file->OpenFile())
                    continue;
                for (int part = 0; part < 20 && !file->EOF_(); ++part)
                    file->ReadLine();
                file->CloseFile();
            }
        }
        if (database->Shows()->OpenShows()) {
            int listed = 0;
            for (const auto &show : *database->Shows()) {
                if (++listed > fuzzing::ListedObjects)
                    break;
                show->Refresh();
            }
        }
        database->Sessions()->Refresh();
        database->DBAnalyzer()->StartIt(60, 10);
        database->DBAnalyzer()->RefreshProtSets();
        database->HotStandby()->Refresh();
    }
    return 0;
}
