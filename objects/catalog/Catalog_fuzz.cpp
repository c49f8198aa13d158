// Fuzz target for the readers of server replies in the catalog objects: the same bytes answer
// every command (table contents, catalog lists, system views, snapshot, checks), as a success
// or as an error reply, on a release below 7.5 or one from 7.5 (the first byte of the input
// picks which of the four).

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

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zemobjects;
    const fuzzing::VariantInput input = fuzzing::SplitVariant(data, size, 4);
    const std::u16string release = input.variant / 2 == 0 ? u"7.4.03.35" : u"7.6.00.12";
    const std::u16string status = input.variant % 2 == 0 ? u"OK\n" : u"ERR\n";
    {
        const fuzzing::FuzzInstance instance(release, {}, status + input.text);
        const std::shared_ptr<Database> &database = instance.database;
        database->State()->StateValues()->SetValue(zemDBStateOnline);
        const auto table = database->SQL()->SQLTable();
        if (table->OpenTable(QStringLiteral("S"), QStringLiteral("T")))
            ReadRows(*table);
        table->CloseTable();
        const auto indexes = database->Catalog()->Indexes();
        if (indexes->OpenIndexes({}, {}, {}, false, false, false)) {
            for (int chunk = 0; chunk < 4 && indexes->Continue(); ++chunk)
                indexes->FetchIndexes();
        }
        indexes->CloseIndexes();
        const auto views = database->SysInfos();
        if (views->Refresh() && views->Count() > 0) {
            const auto view = views->Item(1);
            if (view->OpenSysInfo())
                ReadRows(*view);
            view->CloseSysInfo();
        }
        database->Snapshot()->Refresh();
        database->CheckData()->CheckDataOnline(true, true);
    }
    return 0;
}
