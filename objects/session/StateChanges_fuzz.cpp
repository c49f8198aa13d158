// Fuzz target for the readers of the replies to state changes and to the commands that set
// an instance up (offline, admin, online, restart, clear, system tables, tutorial,
// configuration, activation, registration, drop): the same bytes answer every command, the
// state checks included, as a success or as an error, on a release before 7.5 or a newer one
// (the first byte of the input picks which of the four).

#include "objects/configuration/ConfigurationFuzzing_p.h"
#include "objects/session/Database.h"

#include <QCoreApplication>
#include <QDateTime>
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
    using namespace Qt::StringLiterals;
    const fuzzing::VariantInput input = fuzzing::SplitVariant(data, size, 4);
    const std::u16string release = input.variant / 2 == 0 ? u"7.4.03.10" : u"7.6.00.12";
    const std::u16string status = input.variant % 2 == 0 ? u"OK\n" : u"ERR\n";
    const QDateTime until(QDate(2024, 1, 15), QTime(8, 30, 15));
    {
        const fuzzing::FuzzInstance instance(release, {}, status + input.text);
        Database &database = *instance.database;
        QString answer;
        database.OfflineDB(false);
        database.AdminDB(true);
        database.OnlineDB(true, until);
        database.RestartDB(false, true, until);
        database.Clear();
        database.LoadSysTab(u"DBA"_s, u"dba"_s, u"domain"_s, &answer);
        database.LoadTutorial(&answer);
        database.InitConfig();
        database.Activate(u"DBA"_s, u"dba"_s);
        database.Register(zemKernelFast);
        database.Unregister(zemKernelSlow);
        database.Drop(true);
    }
    return 0;
}
