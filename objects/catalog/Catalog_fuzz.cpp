// Fuzz target for the readers of server replies in the catalog objects: the input's bytes
// answer every command of one exchange (table contents, the index list, a system view, the
// snapshot, the check), as a success or as an error reply, on a release below 7.5 or one from
// 7.5; its first byte picks the exchange and which of the four.

#include "objects/catalog/BadDevSpaces.h"
#include "objects/catalog/Catalog.h"
#include "objects/catalog/CheckData.h"
#include "objects/catalog/Indexes.h"
#include "objects/catalog/SQL.h"
#include "objects/catalog/SQLTable.h"
#include "objects/catalog/Snapshot.h"
#include "objects/catalog/SysInfo.h"
#include "objects/catalog/SysInfos.h"
#include "objects/configuration/ConfigurationFuzzing_p.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "objects/session/StateValues.h"

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

// Reads at most a bounded number of rows and fields, as the pages do.
template <class Reader> void ReadRows(Reader &reader)
{
    for (int chunk = 0; chunk < 4; ++chunk) {
        for (int row = 0; row < 50 && reader.GetRow(); ++row) {
            QString field;
            for (qint32 i = 0; i < reader.ColumnCount() && reader.GetField(field); ++i) {
            }
        }
        if (reader.EndOfData() || !reader.ReadMore())
            break;
    }
}

using namespace zemobjects;

void ReadTable(Database &database)
{
    const auto table = database.SQL()->SQLTable();
    if (table->OpenTable(QStringLiteral("S"), QStringLiteral("T")))
        ReadRows(*table);
    table->CloseTable();
}

void ReadIndexes(Database &database)
{
    const auto indexes = database.Catalog()->Indexes();
    if (indexes->OpenIndexes({}, {}, {}, false, false, false)) {
        for (int chunk = 0; chunk < 4 && indexes->Continue(); ++chunk)
            indexes->FetchIndexes();
    }
    indexes->CloseIndexes();
}

void ReadSystemView(Database &database)
{
    const auto views = database.SysInfos();
    if (views->Refresh() && views->Count() > 0) {
        const auto view = views->Item(1);
        if (view->OpenSysInfo())
            ReadRows(*view);
        view->CloseSysInfo();
    }
}

using Exchange = void (*)(Database &);
constexpr Exchange Exchanges[] = {
    ReadTable,
    ReadIndexes,
    ReadSystemView,
    [](Database &database) { database.Snapshot()->Refresh(); },
    [](Database &database) { database.CheckData()->CheckDataOnline(true, true); },
};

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
    static fuzzing::FuzzSession older(*g_fake, u"7.4.03.35", {});
    static fuzzing::FuzzSession newer(*g_fake, u"7.6.00.12", {});
    const fuzzing::ExchangeInput input
        = fuzzing::SplitExchange(data, size, std::size(Exchanges), 4);
    fuzzing::FuzzSession &session = input.variant / 2 == 0 ? older : newer;
    const std::u16string status = input.variant % 2 == 0 ? u"OK\n" : u"ERR\n";
    Database &database = session.Begin(status + input.text);
    database.State()->StateValues()->SetValue(zemDBStateOnline);
    Exchanges[input.exchange](database);
    session.End();
    return 0;
}
