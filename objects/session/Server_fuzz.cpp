// Fuzz target for the readers of server-level replies: server information, installations,
// instances, operating-system logons, creating and dropping instances. The same bytes answer
// every command, as a success, as an error, or also as the version reply (the first byte of
// the input picks which of the three).

#include "objects/configuration/ConfigurationFuzzing_p.h"
#include "objects/session/EnumDatabase.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/EnumInstallation.h"
#include "objects/session/EnumInstallations.h"
#include "objects/session/Server.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMServer.h"
#include "platform/zemapi/testing/FakeZemApi.h"

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

// Calls the methods in an order that reaches many reply readers with one input. The return values
// of the commands are mostly ignored, since a failed command is an expected outcome here.
void UseServer(zemobjects::Server &server)
{
    using namespace Qt::StringLiterals;
    server.SetName(u"host:7210"_s);
    server.OpenSession();
    server.GetInfos();
    (void)server.OSString();
    (void)server.InstRoot();
    if (server.EnumerateInstallations()) {
        for (const auto &installation : *server.EnumInstallations())
            (void)installation->Version();
    }
    if (server.EnumerateDatabases()) {
        for (const auto &database : *server.EnumDatabases()) {
            (void)database->Name();
            (void)database->Version();
        }
    }
    // From here on the calls close an open session themselves and open their own, so the session
    // opened at the top serves just the calls before.
    server.CheckSystemLogon(u"root"_s, u"secret"_s);
    server.DatabaseCreate(u"DB2"_s, u"dbm"_s, u"dbm"_s, u"root"_s, u"secret"_s, u"/opt/zem"_s,
                          true, true);
    server.DatabaseDrop(u"DB2"_s, u"dbm"_s, u"dbm"_s, false, true);
    server.CloseSession();
    server.CleanUp();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Static, so that the application object outlives the single inputs.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zemobjects;
    // One way to answer: the status line put before the input, and whether the version command
    // gets a well-formed reply instead of the input.
    struct Pass
    {
        const char16_t *status;
        bool fixedVersion;
    };
    static constexpr Pass Passes[] = {{u"OK\n", true}, {u"ERR\n", true}, {u"OK\n", false}};
    const fuzzing::VariantInput input = fuzzing::SplitVariant(data, size, std::size(Passes));
    const std::u16string &text = input.text;
    {
        const Pass &pass = Passes[input.variant];
        // Declared before the server and so destroyed after it, which keeps the fake in place for
        // as long as the server exists.
        zemapi::testing::FakeZemApi fake;
        ZEMServer::SetDefaultZemApi(&zemapi::testing::FakeZemApi::Table());
        // Without the fixed reply the version command falls through to the default one, so the
        // input bytes reach the version reader as well.
        if (pass.fixedVersion)
            fake.SetReplyFor(u"zem_version", u"OK\nVERSION=7.6.00.12\nOS=UNIX\nINSTROOT=/opt/zem\n");
        fake.SetDefaultReply(pass.status + text);
        auto server = std::make_shared<Server>();
        UseServer(*server);
        // The default is shared by all sessions and must not outlast this fake. UseServer has
        // closed its session by now.
        ZEMServer::SetDefaultZemApi(nullptr);
    }
    return 0;
}
