// Fuzz target for the readers of server replies in the configuration objects: the input's
// bytes answer every command of one exchange (character sets, trace, files, shows, sessions,
// analyzer, hot standby), as a success or as an error reply; its first byte picks the
// exchange and which of the two.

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
#include "objects/session/StateValues.h"

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

using namespace zemobjects;

// Every command gets the same bytes as its answer, so a reply that announces more would do so
// without end. The limits on files and on reads keep one input short.
void ReadFiles(Database &database)
{
    const auto files = database.Files();
    if (!files->OpenFiles())
        return;
    int listed = 0;
    for (const auto &file : *files) {
        if (++listed > fuzzing::ListedObjects)
            break;
        // Asked of every entry, folder or not, so the nested listing is parsed as well.
        file->Files()->OpenFiles();
        if (!file->OpenFile())
            continue;
        // A line read may never reach the end of the file, hence the second condition on the
        // count.
        for (int part = 0; part < 20 && !file->EOF_(); ++part)
            file->ReadLine();
        file->CloseFile();
    }
}

void ReadShows(Database &database)
{
    if (!database.Shows()->OpenShows())
        return;
    int listed = 0;
    for (const auto &show : *database.Shows()) {
        if (++listed > fuzzing::ListedObjects)
            break;
        show->Refresh();
    }
}

using Exchange = void (*)(Database &);
// The position is what the input's first byte selects: a new order would give stored inputs
// another meaning. The lambdas capture nothing, which lets them convert to the plain function
// pointer.
constexpr Exchange Exchanges[] = {
    [](Database &database) { database.TermcharSets()->Refresh(); },
    [](Database &database) {
        QString error;
        database.MapcharSets()->ReQuery(error);
    },
    [](Database &database) { database.KernelTrace()->Refresh(); },
    ReadFiles,
    ReadShows,
    [](Database &database) { database.Sessions()->Refresh(); },
    [](Database &database) {
        // The result is ignored, so the protocol listing is read after a refused start too.
        database.DBAnalyzer()->StartIt(60, 10);
        database.DBAnalyzer()->RefreshProtSets();
    },
    [](Database &database) { database.HotStandby()->Refresh(); },
};

// Points to the static object in LLVMFuzzerInitialize, which the fuzzer calls before the first
// input.
zemapi::testing::FakeZemApi *g_fake = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Static, because the application object has to outlive this call and serve all inputs.
    static QCoreApplication application(*argc, *argv);
    static zemapi::testing::FakeZemApi fake;
    g_fake = &fake;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built once, with the first input, and used again for each later one between Begin and End.
    // The rule answers db_state, so the input's bytes do not decide that reply.
    static fuzzing::FuzzSession session(*g_fake, u"7.6.00.12",
                                         {{u"db_state", u"OK\nSTATE\nONLINE\n"}});
    const fuzzing::ExchangeInput input
        = fuzzing::SplitExchange(data, size, std::size(Exchanges), 2);
    const std::u16string status = input.variant == 0 ? u"OK\n" : u"ERR\n";
    Database &database = session.Begin(status + input.text);
    // Set for each input, since the exchange before it may have left another state.
    database.State()->StateValues()->SetValue(zemDBStateOnline);
    Exchanges[input.exchange](database);
    session.End();
    return 0;
}
