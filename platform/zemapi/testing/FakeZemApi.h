#pragma once

// Scripted stand-in for zemapi, for unit tests of code that calls it through a ZemApiTable.
//
//     zemapi::testing::FakeZemApi fake;              // becomes this thread's current fake
//     fake.QueueReply(u"OK\nSTATE\nONLINE\n", 3);    // answered after three "not yet" (-4)
//     fake.QueueReply(u"ERR\n-24977,ERR_COMMAND:unknown command\n");
//     session.SetZemApi(&fake.Table());              // however the code under test takes it
//     ... run the code ...
//     EXPECT_EQ(fake.Commands(), (std::vector<std::u16string>{u"db_state", u"foo"}));
//
// What the fake does:
// - Connect: succeeds with handles 1, 2, 3 ... unless FailConnect was scripted; every call is
//   recorded in Connects(). zapiPacketstats gives PacketSize() for an open handle.
// - Commands: zapiCmdRequest on an open handle records the text (exactly `length`
//   characters) in Commands() and picks its answer: the first rule of SetReplyFor whose
//   prefix starts the command, else the next queued answer, else the default reply
//   (SetDefaultReply); with none of them zapiReplyAvailable fails with -100.
// - zapiReplyAvailable answers -4 as often as the answer's notYet count says, then 0 (or the
//   scripted failure code). The hook of OnReplyAvailable runs inside every call first, so a
//   test can e.g. cancel the waiting command "from the user interface".
// - zapiReplyReceive honours the caller's buffer: a reply longer than *length gives -5, sets
//   *length to the length needed and keeps the reply; otherwise it copies the reply and sets
//   *length. Without a ready reply: -7.
// - zapiCmdCancel and zapiRelease are counted; a cancel drops the outstanding answer, a
//   release sets the handle to 0 and closes it. Unknown or released handles give -6.
// - Error messages are empty (so callers fall back to their fixed texts) unless a message
//   is scripted. Every call is appended to CallLog() by its function name, and every command
//   to Commands(), unless recording is off (SetRecording; for fuzzing, where nobody reads them).
// - ClearReplies drops everything scripted for the commands; a fake can then be scripted
//   afresh for the next run of the code under test.
// - The table's functions act on the thread's current fake (thread_local): the newest
//   living FakeZemApi of the thread; the destructor restores the previous one. Without a
//   current fake they return -100. A fake is not thread-safe; use it on one thread.
// Link the static library zemapi_fake.

#include "platform/zemapi/ZemApiTable.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zemapi::testing {

class FakeZemApi final
{
public:
    struct ConnectCall
    {
        std::u16string address;
        std::u16string instance;
        std::u16string instroot;
        std::u16string logon;
        bool withLogon = false; // zapiConnectZEMUsr rather than zapiConnectZEM
    };
    struct UriCall
    {
        std::u16string server;
        std::u16string instance;
        int32_t mode = 0;
    };

    FakeZemApi();
    ~FakeZemApi();
    FakeZemApi(const FakeZemApi &) = delete;
    FakeZemApi &operator=(const FakeZemApi &) = delete;

    // The function table to hand to the code under test; it acts on Current().
    static const ZemApiTable &Table();
    static FakeZemApi *Current();

    // Scripting. notYet = number of -4 answers of zapiReplyAvailable before the answer.
    void QueueReply(std::u16string reply, int notYet = 0);
    // zapiReplyAvailable fails with code (and message) after notYet "-4" answers.
    void QueueReplyFailure(int32_t code, std::u16string message = {}, int notYet = 0);
    // zapiReplyReceive (rather than zapiReplyAvailable) fails with code.
    void QueueReceiveFailure(int32_t code, std::u16string message = {});
    // The next `times` calls of zapiCmdRequest fail with code.
    void FailRequest(int32_t code, std::u16string message = {}, int times = 1);
    // Every command that starts with prefix gets this reply (checked before the queue, rules
    // in the order they were set); with times > 0 only the next `times` such commands do.
    void SetReplyFor(std::u16string prefix, std::u16string reply, int notYet = 0, int times = -1);
    // Reply for commands that find neither a rule nor a queued answer; nullopt = fail (-100).
    void SetDefaultReply(std::optional<std::u16string> reply, int notYet = 0);
    // Drops the rules, the queued answers, the default reply and a scripted request failure.
    void ClearReplies();
    // Recording of CallLog() and Commands(); on by default.
    void SetRecording(bool recording) { m_recording = recording; }
    // The next `times` connects fail with code and message.
    void FailConnect(int32_t code, std::u16string message = {}, int times = 1);
    void SetPacketSize(int32_t packetSize) { m_packetSize = packetSize; }
    int32_t PacketSize() const { return m_packetSize; }
    // zapiBuildZEMURIWinAPI: the URI it gives (default "zems://<server>/<instance>"), or a
    // failure code for mode 0 or mode 1 (values <= 0; 1 = no failure).
    void SetUri(std::u16string uri) { m_uri = std::move(uri); }
    void FailBuildUri(int32_t mode0Result, int32_t mode1Result = 1, std::u16string message = {});
    // Result of zapiEncryptionMethodSSLAvailable (default 1) and its message.
    void SetEncryptionAvailable(int32_t result, std::u16string message = {});
    // Runs at the start of every zapiReplyAvailable with the 1-based number of the call for
    // the current command.
    void OnReplyAvailable(std::function<void(int call)> hook) { m_onReplyAvailable = std::move(hook); }

    // Observations.
    const std::vector<std::u16string> &Commands() const { return m_commands; }
    const std::vector<ConnectCall> &Connects() const { return m_connects; }
    const std::vector<UriCall> &UriCalls() const { return m_uriCalls; }
    const std::vector<std::string> &CallLog() const { return m_callLog; }
    int CancelCount() const { return m_cancelCount; }
    int ReleaseCount() const { return m_releaseCount; }
    int ReplyAvailableCount() const { return m_replyAvailableCount; }
    int ReceiveCount() const { return m_receiveCount; }
    int OpenHandleCount() const { return static_cast<int>(m_openHandles.size()); }
    bool HasPendingAnswers() const { return !m_queue.empty(); }

private:
    struct Answer
    {
        std::u16string reply;
        int notYet = 0;
        int32_t availableFailure = 0; // zapiReplyAvailable fails with it
        int32_t receiveFailure = 0;   // zapiReplyReceive fails with it
        std::u16string message;
    };
    struct Failure
    {
        int32_t code = 0;
        std::u16string message;
        int times = 0;
    };
    // Answers are shared, not copied, by the command they answer.
    using SharedAnswer = std::shared_ptr<const Answer>;
    struct Rule
    {
        std::u16string prefix;
        SharedAnswer answer;
        int times = -1; // uses left; -1 without end
    };

    friend struct FakeCalls;

    static FakeZemApi *&CurrentSlot();
    void Record(const char *call);
    int32_t Connect(const char16_t *address, const char16_t *instance, const char16_t *instroot,
                    const char16_t *logon, bool withLogon, int32_t *handle, char16_t *errbuf);
    int32_t BuildUri(const char16_t *server, const char16_t *instance, int32_t mode,
                     char16_t *buffer, char16_t *errbuf);
    int32_t EncryptionAvailable(char16_t *errbuf);
    int32_t Packetstats(int32_t handle, int32_t *packetSize, int32_t *reserved1,
                        int32_t *reserved2);
    int32_t CmdRequest(int32_t handle, const char16_t *command, int32_t length, char16_t *errbuf);
    int32_t ReplyAvailable(int32_t handle, char16_t *errbuf);
    int32_t ReplyReceive(int32_t handle, char16_t *buffer, int32_t *length, char16_t *errbuf);
    int32_t CmdCancel(int32_t handle);
    int32_t Release(int32_t *handle);
    bool IsOpen(int32_t handle) const;

    FakeZemApi *m_previous = nullptr;
    int32_t m_packetSize = 16384;
    int32_t m_nextHandle = 1;
    std::vector<int32_t> m_openHandles;
    std::deque<SharedAnswer> m_queue;
    std::vector<Rule> m_rules;
    SharedAnswer m_defaultAnswer;
    Failure m_connectFailure;
    Failure m_requestFailure;
    std::u16string m_uri;
    int32_t m_uriMode0Result = 1;
    int32_t m_uriMode1Result = 1;
    std::u16string m_uriMessage;
    int32_t m_encryptionResult = 1;
    std::u16string m_encryptionMessage;
    std::function<void(int)> m_onReplyAvailable;

    bool m_outstanding = false;      // a command waits for its answer
    SharedAnswer m_current; // its answer; null when nothing was scripted
    std::u16string m_currentCommand;
    int m_currentCalls = 0;
    bool m_replyReady = false;

    std::vector<std::u16string> m_commands;
    std::vector<ConnectCall> m_connects;
    std::vector<UriCall> m_uriCalls;
    std::vector<std::string> m_callLog;
    int m_cancelCount = 0;
    int m_releaseCount = 0;
    int m_replyAvailableCount = 0;
    int m_receiveCount = 0;
    bool m_recording = true;
};

} // namespace zemapi::testing
