/*
 * Drives the fake as its users do, through the function table, and checks return codes, error
 * texts and recorded calls. Open and Send shorten connecting and requesting; a test then polls
 * with zapiReplyAvailable before it receives. Each test creates its FakeZemApi first, because the
 * table's functions fail while the thread has no current fake, and its end removes the script
 * again.
 */
#include "platform/zemapi/testing/FakeZemApi.h"

#include <gtest/gtest.h>

#include <string>

namespace zemapi::testing {
namespace {

const ZemApiTable &Api()
{
    return FakeZemApi::Table();
}

// EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value. After
// a failed connect the result is 0, which is not an open handle.
int32_t Open(char16_t *errbuf)
{
    int32_t handle = 0;
    EXPECT_EQ(Api().zapiConnectZEMUsr(u"host:7575", u"DEMO", u"", u"dbm,dbm", &handle, errbuf), 0);
    return handle;
}

// The length is passed explicitly, as the fake reads exactly that many characters.
int32_t Send(int32_t handle, const std::u16string &command, char16_t *errbuf)
{
    return Api().zapiCmdRequest(handle, command.data(), static_cast<int32_t>(command.size()), errbuf);
}

TEST(FakeZemApiTest, PlaysQueuedRepliesInOrderAfterTheirNotYetCount)
{
    FakeZemApi fake;
    fake.QueueReply(u"OK\nfirst\n", 2);
    fake.QueueReply(u"ERR\n-24977,ERR_COMMAND:unknown\n");
    char16_t errbuf[ZAPI_ERRBUF_CHARS];
    const int32_t handle = Open(errbuf);
    int32_t packetSize = 0;
    ASSERT_EQ(Api().zapiPacketstats(handle, &packetSize, nullptr, nullptr), 0);
    EXPECT_EQ(packetSize, fake.PacketSize());

    char16_t buffer[64];
    // Each row holds a command, the number of "not yet" polls expected and the reply. The rows
    // follow the order of queueing, since no rule or default is set.
    for (const auto &[command, notYet, reply] :
         {std::tuple{u"db_state", 2, u"OK\nfirst\n"},
          std::tuple{u"bogus x", 0, u"ERR\n-24977,ERR_COMMAND:unknown\n"}}) {
        ASSERT_EQ(Send(handle, command, errbuf), 0);
        for (int i = 0; i < notYet; ++i)
            EXPECT_EQ(Api().zapiReplyAvailable(handle, errbuf), ZAPI_NOT_YET);
        ASSERT_EQ(Api().zapiReplyAvailable(handle, errbuf), 0);
        // Set anew in each round, because receiving overwrites the capacity with the reply's
        // length.
        int32_t length = 64;
        ASSERT_EQ(Api().zapiReplyReceive(handle, buffer, &length, errbuf), 0);
        EXPECT_EQ(std::u16string(buffer, length), reply);
    }
    EXPECT_EQ(fake.Commands(), (std::vector<std::u16string>{u"db_state", u"bogus x"}));
    ASSERT_EQ(fake.Connects().size(), 1u);
    EXPECT_EQ(fake.Connects()[0].logon, u"dbm,dbm");
    EXPECT_TRUE(fake.Connects()[0].withLogon);
}

// A fake used for many runs of the code under test is scripted afresh for each; what one run
// scripted never answers the next, and without recording nothing piles up.
TEST(FakeZemApiTest, ClearedRepliesAnswerNoMoreAndRecordingCanBeLeftOff)
{
    FakeZemApi fake;
    // Scripts every source of an answer, so that one left behind would show: the old failure would
    // make Send fail, and any of the others would make the first poll return 0.
    fake.SetReplyFor(u"db_state", u"OK\nold rule\n");
    fake.QueueReply(u"OK\nold queue\n");
    fake.SetDefaultReply(u"OK\nold default\n");
    fake.FailRequest(-100, u"old failure");
    fake.ClearReplies();
    // Switched off before the first connect, so that the call log stays completely empty.
    fake.SetRecording(false);
    char16_t errbuf[ZAPI_ERRBUF_CHARS];
    const int32_t handle = Open(errbuf);
    ASSERT_EQ(Send(handle, u"db_state", errbuf), 0);
    EXPECT_EQ(Api().zapiReplyAvailable(handle, errbuf), ZAPI_COMMON_ERROR);
    // The text names the command although recording is off, because the fake keeps the current
    // command separately from Commands().
    EXPECT_EQ(std::u16string(errbuf), u"FakeZemApi: no reply scripted for \"db_state\"");

    fake.SetDefaultReply(u"OK\nnew\n");
    ASSERT_EQ(Send(handle, u"db_state", errbuf), 0);
    ASSERT_EQ(Api().zapiReplyAvailable(handle, errbuf), 0);
    char16_t buffer[16];
    int32_t length = 16;
    ASSERT_EQ(Api().zapiReplyReceive(handle, buffer, &length, errbuf), 0);
    EXPECT_EQ(std::u16string(buffer, length), u"OK\nnew\n");
    EXPECT_TRUE(fake.Commands().empty());
    EXPECT_TRUE(fake.CallLog().empty());
}

TEST(FakeZemApiTest, ARuleForSomeCommandsGivesWayToTheNextRuleAfterThem)
{
    FakeZemApi fake;
    // The limited rule must be set first, because "info" also matches "info_next" and would win.
    // Its count goes from 2 to 0 over the first two sends, and the third and fourth fall to the
    // second rule.
    fake.SetReplyFor(u"info_next", u"OK\nCONTINUE\nrow\n", 0, 2);
    fake.SetReplyFor(u"info", u"OK\nEND\n");
    char16_t errbuf[ZAPI_ERRBUF_CHARS];
    const int32_t handle = Open(errbuf);
    char16_t buffer[64];
    for (const char16_t *reply :
         {u"OK\nCONTINUE\nrow\n", u"OK\nCONTINUE\nrow\n", u"OK\nEND\n", u"OK\nEND\n"}) {
        ASSERT_EQ(Send(handle, u"info_next", errbuf), 0);
        ASSERT_EQ(Api().zapiReplyAvailable(handle, errbuf), 0);
        int32_t length = 64;
        ASSERT_EQ(Api().zapiReplyReceive(handle, buffer, &length, errbuf), 0);
        EXPECT_EQ(std::u16string(buffer, length), reply);
    }
}

TEST(FakeZemApiTest, HonoursTheBufferSizeAndKeepsTheReply)
{
    FakeZemApi fake;
    fake.QueueReply(u"OK\n0123456789");
    char16_t errbuf[ZAPI_ERRBUF_CHARS];
    const int32_t handle = Open(errbuf);
    ASSERT_EQ(Send(handle, u"x", errbuf), 0);
    ASSERT_EQ(Api().zapiReplyAvailable(handle, errbuf), 0);
    char16_t buffer[13];
    // The reply has 13 characters, three for "OK\n" and ten digits, so 12 is one short. The failed
    // call sets length to 13, and the second receive uses that without a new request or poll.
    int32_t length = 12;
    EXPECT_EQ(Api().zapiReplyReceive(handle, buffer, &length, errbuf), ZAPI_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, 13);
    ASSERT_EQ(Api().zapiReplyReceive(handle, buffer, &length, errbuf), 0);
    EXPECT_EQ(std::u16string(buffer, length), u"OK\n0123456789");
    EXPECT_EQ(Api().zapiReplyReceive(handle, buffer, &length, errbuf), ZAPI_NO_MORE_DATA);
}

TEST(FakeZemApiTest, ScriptsFailuresAndCountsCancelAndRelease)
{
    FakeZemApi fake;
    // Fails one connect by default, so the Open below succeeds.
    fake.FailConnect(-2, u"wrong password");
    char16_t errbuf[ZAPI_ERRBUF_CHARS];
    int32_t handle = 0;
    EXPECT_EQ(Api().zapiConnectZEM(u"", u"DEMO", u"", &handle, errbuf), -2);
    EXPECT_EQ(std::u16string(errbuf), u"wrong password");
    handle = Open(errbuf);

    // 1000 is far more than the three polls made, so only the cancel can end the wait.
    fake.QueueReply(u"OK\n", 1000);
    // The hook calls back into the same fake while zapiReplyAvailable is running. The third poll
    // thus finds nothing outstanding and returns ZAPI_NO_MORE_DATA instead of ZAPI_NOT_YET.
    fake.OnReplyAvailable([&](int call) {
        if (call == 3)
            Api().zapiCmdCancel(handle);
    });
    ASSERT_EQ(Send(handle, u"backup_start", errbuf), 0);
    EXPECT_EQ(Api().zapiReplyAvailable(handle, errbuf), ZAPI_NOT_YET);
    EXPECT_EQ(Api().zapiReplyAvailable(handle, errbuf), ZAPI_NOT_YET);
    EXPECT_EQ(Api().zapiReplyAvailable(handle, errbuf), ZAPI_NO_MORE_DATA); // canceled inside
    // Left in place, the hook would cancel any later command on its third poll.
    fake.OnReplyAvailable(nullptr);

    // Nothing scripted: a clear failure, not a silent success.
    ASSERT_EQ(Send(handle, u"db_state", errbuf), 0);
    EXPECT_EQ(Api().zapiReplyAvailable(handle, errbuf), ZAPI_COMMON_ERROR);
    EXPECT_NE(std::u16string(errbuf).find(u"db_state"), std::u16string::npos);

    fake.SetReplyFor(u"db_", u"OK\nrule\n");
    // Queued after the rule is set, to show that "db_speed" takes the rule and leaves the queue
    // alone. The failure then goes to "show x", which no rule matches.
    fake.QueueReplyFailure(-8, u"gone");
    ASSERT_EQ(Send(handle, u"db_speed", errbuf), 0);
    EXPECT_EQ(Api().zapiReplyAvailable(handle, errbuf), 0);
    ASSERT_EQ(Send(handle, u"show x", errbuf), 0);
    EXPECT_EQ(Api().zapiReplyAvailable(handle, errbuf), -8);

    fake.FailRequest(-4);
    EXPECT_EQ(Send(handle, u"x", errbuf), -4);
    // errbuf still held "gone" from the poll before, so this shows that a failure without a
    // message clears the old text.
    EXPECT_EQ(std::u16string(errbuf), u"");

    EXPECT_EQ(Api().zapiRelease(&handle), 0);
    EXPECT_EQ(handle, 0);
    // The first release set handle to 0, which is never a valid handle because numbering starts at
    // 1. The failed call still counts, hence a ReleaseCount of 2.
    EXPECT_EQ(Api().zapiRelease(&handle), ZAPI_INVALID_SESSION);
    EXPECT_EQ(Send(handle, u"x", errbuf), ZAPI_INVALID_SESSION);
    EXPECT_EQ(fake.CancelCount(), 1);
    EXPECT_EQ(fake.ReleaseCount(), 2);
    EXPECT_EQ(fake.OpenHandleCount(), 0);
}

TEST(FakeZemApiTest, BuildsUrisAndActsOnTheNewestFakeOfTheThread)
{
    FakeZemApi outer;
    char16_t errbuf[ZAPI_ERRBUF_CHARS];
    {
        FakeZemApi inner;
        inner.SetEncryptionAvailable(0);
        EXPECT_EQ(Api().zapiEncryptionMethodSSLAvailable(errbuf), 0);
        const int32_t length = Api().zapiBuildZEMURIWinAPI(u"srv", u"DB", 0, nullptr, errbuf);
        std::u16string uri(static_cast<size_t>(length), u' ');
        EXPECT_EQ(Api().zapiBuildZEMURIWinAPI(u"srv", u"DB", 1, uri.data(), errbuf), length);
        EXPECT_EQ(uri, u"zems://srv/DB");
        // Only the mode 0 result is changed; the mode 1 result keeps its default of 1. The failed
        // call is recorded too, which makes three URI calls.
        inner.FailBuildUri(-13);
        EXPECT_EQ(Api().zapiBuildZEMURIWinAPI(u"srv", u"DB", 0, nullptr, errbuf), -13);
        EXPECT_EQ(inner.UriCalls().size(), 3u);
    }
    // The destructor of inner has put outer back. The result 0 was scripted on inner alone, so
    // outer answers with its default 1 and has seen no URI calls.
    EXPECT_EQ(FakeZemApi::Current(), &outer);
    EXPECT_EQ(Api().zapiEncryptionMethodSSLAvailable(errbuf), 1);
    EXPECT_TRUE(outer.UriCalls().empty());
}

} // namespace
} // namespace zemapi::testing
