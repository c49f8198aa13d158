// Fuzz target for the readers of server replies in the Database objects: the same bytes answer
// every command of opening a session and of full state refreshes (state word, info sections,
// hot standby nodes, SQL rows, analyzer state), as a success or as an error reply (the first
// byte of the input picks which).

#include "objects/configuration/ConfigurationFuzzing_p.h"
#include "objects/session/Database.h"
#include "objects/session/Info.h"
#include "objects/session/Infos.h"
#include "objects/session/State.h"
#include "objects/session/ZEMServer.h"
#include "platform/zemapi/testing/FakeZemApi.h"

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
    const std::u16string &text = input.text;
    {
        zemapi::testing::FakeZemApi fake;
        ZEMServer::SetDefaultZemApi(&zemapi::testing::FakeZemApi::Table());
        fake.SetReplyFor(u"zem_version", u"OK\nVERSION=7.6.00.12\n");
        fake.SetDefaultReply(status + text);
        auto database = std::make_shared<Database>();
        database->SetName(QStringLiteral("host:DB1"));
        database->OpenSession(true);
        database->State()->Refresh(true);
        database->State()->Refresh(false);
        const auto info = database->Infos()->Item(zemInfoState);
        qint16 number = 0, position = 0, length = 0;
        ZEMInfoColumnTypeConstants type = zemInfoColTypeUnknown;
        info->BeginReadColumns();
        while (!info->EndOfReadColumns())
            info->ReadColumn(number, type, position, length);
        database->EnumerateDatabases();
        database->CleanUp();
        ZEMServer::SetDefaultZemApi(nullptr);
    }
    return 0;
}
