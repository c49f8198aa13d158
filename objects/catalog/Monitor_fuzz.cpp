// Fuzz target for the readers of server replies in the figure objects and the SQL user list:
// the same bytes answer every statement, as a success or as an error reply (the first byte of
// the input picks which).

#include "objects/catalog/DataArea.h"
#include "objects/catalog/InfoActivity.h"
#include "objects/catalog/InfoCaches.h"
#include "objects/catalog/LogArea.h"
#include "objects/catalog/SQLUser.h"
#include "objects/catalog/SQLUsers.h"
#include "objects/configuration/ConfigurationFuzzing_p.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"

#include <QCoreApplication>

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
        database->InfoCaches()->Refresh();
        database->InfoActivity()->Refresh();
        database->DataArea()->Refresh();
        database->LogArea()->Refresh();
        const auto users = database->SQLUsers();
        users->CheckSQLUser(QStringLiteral("DBA"), QStringLiteral("dba"));
        if (users->OpenSQLUsers(QStringLiteral("DBA"), QStringLiteral("dba"))) {
            for (int index = 1; index <= users->Count(); ++index)
                users->Item(index)->Alter();
            users->CloseSQLUsers();
        }
    }
    return 0;
}
