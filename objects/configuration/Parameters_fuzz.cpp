// Fuzz target for the readers of server replies of the parameters, the parameter history, the
// operators, the volumes and the log mode: the same bytes answer every command, as a success
// or as an error reply, on a release before 7.2 or a newer one (the first byte of the input
// picks which of the four). Seed it with the replies of Parameters_test.cpp and
// ParamHistory_test.cpp.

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

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zemobjects;
    const fuzzing::VariantInput input = fuzzing::SplitVariant(data, size, 4);
    const std::u16string release = input.variant / 2 == 0 ? u"7.1.04" : u"7.6.00.12";
    const std::u16string status = input.variant % 2 == 0 ? u"OK\n" : u"ERR\n";
    const std::u16string &text = input.text;
    {
        // Keep the slot counts small: every slot is one more command.
        const fuzzing::FuzzInstance instance(
            release,
            {{u"param_getvalue MAX", u"OK\n3\n"},
             {u"param_getdevsall", u"OK\nMAXDATAVOLUMES 3\nMAXLOGVOLUMES 2\n"}},
            status + text);
        const std::shared_ptr<Database> &database = instance.database;
        database->State()->StateValues()->SetValue(zemDBStateOnline);
        const auto parameters = database->Parameters();
        parameters->OpenParams(zemPGSupport);
        int listed = 0;
        for (const auto &parameter : *parameters) {
            if (++listed > fuzzing::ListedObjects)
                break;
            parameter->Refresh(false, true);
            parameter->ValueSetCount();
            parameter->Save(QStringLiteral("1"));
        }
        parameters->CheckParams();
        parameters->FileExists(1);
        const auto history = database->ParamHistory();
        if (history->OpenParamHistory()) {
            QDateTime date;
            QString name, oldValue, newValue;
            ZEMParamHistoryParamActionConstants action = zemParamHistoryParamActionChange;
            ZEMParameterGroupsConstants group = zemPGGeneral;
            QVariant comment;
            for (int row = 0;
                 row < 1000
                 && history->GetRow(date, name, oldValue, newValue, action, group, comment);
                 ++row) {
            }
        }
        database->Users()->OpenUsers();
        database->Volumes()->Refresh(true, true);
        database->LogMode()->Refresh();
    }
    return 0;
}
