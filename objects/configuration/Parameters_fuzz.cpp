// Fuzz target for the readers of server replies of the parameters, the parameter history, the
// operators, the volumes and the log mode: the input's bytes answer every command of one
// exchange, as a success or as an error reply, on a release before 7.2 or a newer one; its
// first byte picks the exchange and which of the four. Seed it with the replies of
// Parameters_test.cpp and ParamHistory_test.cpp.

#include "objects/configuration/ConfigurationFuzzing_p.h"
#include "objects/configuration/LogMode.h"
#include "objects/configuration/ParamHistory.h"
#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"
#include "objects/configuration/Users.h"
#include "objects/configuration/Volumes.h"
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

void ReadParameters(Database &database)
{
    const auto parameters = database.Parameters();
    parameters->OpenParams(zemPGSupport);
    int listed = 0;
    for (const auto &parameter : *parameters) {
        if (++listed > fuzzing::ListedObjects)
            break;
        parameter->Refresh(false, true);
        parameter->ValueSetCount();
        parameter->Save(QStringLiteral("1"));
    }
}

void ReadHistory(Database &database)
{
    const auto history = database.ParamHistory();
    if (!history->OpenParamHistory())
        return;
    QDateTime date;
    QString name, oldValue, newValue;
    ZEMParamHistoryParamActionConstants action = zemParamHistoryParamActionChange;
    ZEMParameterGroupsConstants group = zemPGGeneral;
    QVariant comment;
    for (int row = 0;
         row < 1000 && history->GetRow(date, name, oldValue, newValue, action, group, comment);
         ++row) {
    }
}

using Exchange = void (*)(Database &);
constexpr Exchange Exchanges[] = {
    ReadParameters,
    [](Database &database) { database.Parameters()->CheckParams(); },
    [](Database &database) { database.Parameters()->FileExists(1); },
    ReadHistory,
    [](Database &database) { database.Users()->OpenUsers(); },
    [](Database &database) { database.Volumes()->Refresh(true, true); },
    [](Database &database) { database.LogMode()->Refresh(); },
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
    // Keep the slot counts small: every slot is one more command.
    static const fuzzing::FuzzSession::Replies replies = {
        {u"param_getvalue MAX", u"OK\n3\n"},
        {u"param_getdevsall", u"OK\nMAXDATAVOLUMES 3\nMAXLOGVOLUMES 2\n"}};
    static fuzzing::FuzzSession older(*g_fake, u"7.1.04", replies);
    static fuzzing::FuzzSession newer(*g_fake, u"7.6.00.12", replies);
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
