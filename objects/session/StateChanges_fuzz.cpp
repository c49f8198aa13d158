// Fuzz target for the readers of the replies to state changes and to the commands that set
// an instance up (offline, admin, online, restart, clear, system tables, tutorial,
// configuration, activation, registration, drop): the input's bytes answer every command of
// one of them, the state checks included, as a success or as an error, on a release before
// 7.5 or a newer one; its first byte picks the command and which of the four.

#include "objects/configuration/ConfigurationFuzzing_p.h"
#include "objects/session/Database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

using namespace zemobjects;
using namespace Qt::StringLiterals;

const QDateTime &Until()
{
    static const QDateTime until(QDate(2024, 1, 15), QTime(8, 30, 15));
    return until;
}

using Exchange = void (*)(Database &);
constexpr Exchange Exchanges[] = {
    [](Database &database) { database.OfflineDB(false); },
    [](Database &database) { database.AdminDB(true); },
    [](Database &database) { database.OnlineDB(true, Until()); },
    [](Database &database) { database.RestartDB(false, true, Until()); },
    [](Database &database) { database.Clear(); },
    [](Database &database) {
        QString answer;
        database.LoadSysTab(u"DBA"_s, u"dba"_s, u"domain"_s, &answer);
    },
    [](Database &database) {
        QString answer;
        database.LoadTutorial(&answer);
    },
    [](Database &database) { database.InitConfig(); },
    [](Database &database) { database.Activate(u"DBA"_s, u"dba"_s); },
    [](Database &database) { database.Register(zemKernelFast); },
    [](Database &database) { database.Unregister(zemKernelSlow); },
    [](Database &database) { database.Drop(true); },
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
    static fuzzing::FuzzSession older(*g_fake, u"7.4.03.10", {});
    static fuzzing::FuzzSession newer(*g_fake, u"7.6.00.12", {});
    const fuzzing::ExchangeInput input
        = fuzzing::SplitExchange(data, size, std::size(Exchanges), 4);
    fuzzing::FuzzSession &session = input.variant / 2 == 0 ? older : newer;
    const std::u16string status = input.variant % 2 == 0 ? u"OK\n" : u"ERR\n";
    Exchanges[input.exchange](session.Begin(status + input.text));
    session.End();
    return 0;
}
