// Fuzz target for the readers of server replies in the figure objects and the SQL user list:
// the input's bytes answer every statement of one exchange, as a success or as an error reply;
// its first byte picks the exchange and which of the two.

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
#include <iterator>

namespace {

using namespace zemobjects;

void ReadUsers(Database &database)
{
    const auto users = database.SQLUsers();
    users->CheckSQLUser(QStringLiteral("DBA"), QStringLiteral("dba"));
    if (users->OpenSQLUsers(QStringLiteral("DBA"), QStringLiteral("dba"))) {
        for (int index = 1; index <= users->Count(); ++index)
            users->Item(index)->Alter();
        users->CloseSQLUsers();
    }
}

using Exchange = void (*)(Database &);
constexpr Exchange Exchanges[] = {
    [](Database &database) { database.InfoCaches()->Refresh(); },
    [](Database &database) { database.InfoActivity()->Refresh(); },
    [](Database &database) { database.DataArea()->Refresh(); },
    [](Database &database) { database.LogArea()->Refresh(); },
    ReadUsers,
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
    // Keep the slot counts small: every volume slot is one more command.
    static fuzzing::FuzzSession session(
        *g_fake, u"7.6.00.12",
        {{u"db_state", u"OK\nSTATE\nONLINE\n"},
         {u"param_getvalue MAX", u"OK\n3\n"},
         {u"param_getdevsall", u"OK\nMAXDATAVOLUMES 3\nMAXLOGVOLUMES 2\n"}});
    const fuzzing::ExchangeInput input
        = fuzzing::SplitExchange(data, size, std::size(Exchanges), 2);
    const std::u16string status = input.variant == 0 ? u"OK\n" : u"ERR\n";
    Database &database = session.Begin(status + input.text);
    // The figures of an online instance, with the instance's state read first as the views do.
    database.State()->Refresh(false);
    Exchanges[input.exchange](database);
    session.End();
    return 0;
}
