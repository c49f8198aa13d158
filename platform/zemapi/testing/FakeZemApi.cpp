/*
 * Plays scripted answers to zemapi calls: the table's functions look up the thread's current fake
 * and hand it the call. A command passes through state shared by three methods: CmdRequest picks
 * the answer and marks it outstanding, ReplyAvailable counts polls until it is ready, and
 * ReplyReceive copies it out and ends the cycle. That state belongs to the fake and not to a
 * handle, so open handles share one outstanding command. The scripting methods change the rules,
 * queue and failure records that these calls read later.
 */
#include "platform/zemapi/testing/FakeZemApi.h"

#include <algorithm>

namespace zemapi::testing {

namespace {

// Null becomes empty text, because a string must not be built from a null pointer. Recorded calls
// therefore cannot tell a null argument from an empty one.
std::u16string FromText(const char16_t *text)
{
    return text ? std::u16string(text) : std::u16string();
}

// Cuts the message so that the terminator still fits; errbuf must hold ZAPI_ERRBUF_CHARS
// characters. An empty message writes just the terminator, which is how a successful call clears
// the text of an earlier failure.
void WriteMessage(char16_t *errbuf, const std::u16string &message)
{
    if (!errbuf)
        return;
    const size_t count = std::min<size_t>(message.size(), ZAPI_ERRBUF_CHARS - 1);
    std::copy_n(message.begin(), count, errbuf);
    errbuf[count] = u'\0';
}

// The size test must come first, since std::equal reads prefix.size() characters of text. An empty
// prefix matches every command.
bool StartsWith(std::u16string_view text, const std::u16string &prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin());
}

} // namespace

// The C entry points of the table; each forwards to the thread's current fake.
struct FakeCalls
{
    // Looked up anew on every call, so one table serves whichever fake is current at that moment.
    static FakeZemApi *Fake() { return FakeZemApi::Current(); }

    static int32_t ConnectZEM(const char16_t *address, const char16_t *instance,
                              const char16_t *instroot, int32_t *handle, char16_t *errbuf)
    {
        FakeZemApi *fake = Fake();
        return fake ? fake->Connect(address, instance, instroot, nullptr, false, handle, errbuf)
                    : ZAPI_COMMON_ERROR;
    }
    // Passes true for withLogon, so the record shows which entry point was used even when logon is
    // null.
    static int32_t ConnectZEMUsr(const char16_t *address, const char16_t *instance,
                                 const char16_t *instroot, const char16_t *logon, int32_t *handle,
                                 char16_t *errbuf)
    {
        FakeZemApi *fake = Fake();
        return fake ? fake->Connect(address, instance, instroot, logon, true, handle, errbuf)
                    : ZAPI_COMMON_ERROR;
    }
    static int32_t BuildUri(const char16_t *server, const char16_t *instance, int32_t mode,
                            char16_t *buffer, char16_t *errbuf)
    {
        FakeZemApi *fake = Fake();
        return fake ? fake->BuildUri(server, instance, mode, buffer, errbuf) : ZAPI_COMMON_ERROR;
    }
    static int32_t EncryptionAvailable(char16_t *errbuf)
    {
        FakeZemApi *fake = Fake();
        return fake ? fake->EncryptionAvailable(errbuf) : ZAPI_COMMON_ERROR;
    }
    static int32_t Packetstats(int32_t handle, int32_t *packetSize, int32_t *reserved1,
                               int32_t *reserved2)
    {
        FakeZemApi *fake = Fake();
        return fake ? fake->Packetstats(handle, packetSize, reserved1, reserved2)
                    : ZAPI_COMMON_ERROR;
    }
    static int32_t CmdRequest(int32_t handle, const char16_t *command, int32_t length,
                              char16_t *errbuf)
    {
        FakeZemApi *fake = Fake();
        return fake ? fake->CmdRequest(handle, command, length, errbuf) : ZAPI_COMMON_ERROR;
    }
    static int32_t ReplyAvailable(int32_t handle, char16_t *errbuf)
    {
        FakeZemApi *fake = Fake();
        return fake ? fake->ReplyAvailable(handle, errbuf) : ZAPI_COMMON_ERROR;
    }
    static int32_t ReplyReceive(int32_t handle, char16_t *buffer, int32_t *length,
                                char16_t *errbuf)
    {
        FakeZemApi *fake = Fake();
        return fake ? fake->ReplyReceive(handle, buffer, length, errbuf) : ZAPI_COMMON_ERROR;
    }
    static int32_t CmdCancel(int32_t handle)
    {
        FakeZemApi *fake = Fake();
        return fake ? fake->CmdCancel(handle) : ZAPI_COMMON_ERROR;
    }
    static int32_t Release(int32_t *handle)
    {
        FakeZemApi *fake = Fake();
        return fake ? fake->Release(handle) : ZAPI_COMMON_ERROR;
    }
};

// Returns a reference so that the constructor and destructor can assign the slot. It starts null
// in each thread.
FakeZemApi *&FakeZemApi::CurrentSlot()
{
    thread_local FakeZemApi *current = nullptr;
    return current;
}

// The initializer reads the slot before the body overwrites it, so nested fakes form a stack
// linked through m_previous.
FakeZemApi::FakeZemApi()
    : m_previous(CurrentSlot())
{
    CurrentSlot() = this;
}

FakeZemApi::~FakeZemApi()
{
    // A fake that is not current leaves the slot alone. Destroy fakes in reverse order of
    // creation, as scopes do, because m_previous does not own its target.
    if (CurrentSlot() == this)
        CurrentSlot() = m_previous;
}

FakeZemApi *FakeZemApi::Current()
{
    return CurrentSlot();
}

const ZemApiTable &FakeZemApi::Table()
{
    // Filled by position, so the order must match the members of ZemApiTable. The two optional
    // members at its end are left out and keep their null defaults.
    static const ZemApiTable table = {
        &FakeCalls::ConnectZEM,  &FakeCalls::ConnectZEMUsr,  &FakeCalls::BuildUri,
        &FakeCalls::EncryptionAvailable, &FakeCalls::Packetstats, &FakeCalls::CmdRequest,
        &FakeCalls::ReplyAvailable, &FakeCalls::ReplyReceive, &FakeCalls::CmdCancel,
        &FakeCalls::Release,
    };
    return table;
}

void FakeZemApi::QueueReply(std::u16string reply, int notYet)
{
    // The braces fill Answer by position: reply, notYet, availableFailure, receiveFailure,
    // message. Zero in both failure fields means success.
    m_queue.push_back(std::make_shared<const Answer>(Answer{std::move(reply), notYet, 0, 0, {}}));
}

void FakeZemApi::QueueReplyFailure(int32_t code, std::u16string message, int notYet)
{
    m_queue.push_back(std::make_shared<const Answer>(Answer{{}, notYet, code, 0, std::move(message)}));
}

void FakeZemApi::QueueReceiveFailure(int32_t code, std::u16string message)
{
    // With notYet and availableFailure at 0, the first poll reports a ready reply and the code
    // appears only on receiving.
    m_queue.push_back(std::make_shared<const Answer>(Answer{{}, 0, 0, code, std::move(message)}));
}

void FakeZemApi::FailRequest(int32_t code, std::u16string message, int times)
{
    // Replaces an earlier scripted failure, including its remaining count.
    m_requestFailure = Failure{code, std::move(message), times};
}

void FakeZemApi::SetReplyFor(std::u16string prefix, std::u16string reply, int notYet, int times)
{
    // A count of 0 or less is stored as -1, because 0 in a stored rule means used up and
    // CmdRequest skips it.
    m_rules.push_back(Rule{std::move(prefix),
                           std::make_shared<const Answer>(Answer{std::move(reply), notYet, 0, 0, {}}),
                           times > 0 ? times : -1});
}

void FakeZemApi::SetDefaultReply(std::optional<std::u16string> reply, int notYet)
{
    if (reply)
        m_defaultAnswer = std::make_shared<const Answer>(Answer{std::move(*reply), notYet, 0, 0, {}});
    else
        m_defaultAnswer.reset();
}

// A command already sent keeps its answer, since m_current holds its own reference. Connect, URI
// and encryption scripts, the hook and the recorded calls stay as well.
void FakeZemApi::ClearReplies()
{
    m_rules.clear();
    m_queue.clear();
    m_defaultAnswer.reset();
    m_requestFailure = Failure();
}

void FakeZemApi::FailConnect(int32_t code, std::u16string message, int times)
{
    m_connectFailure = Failure{code, std::move(message), times};
}

void FakeZemApi::FailBuildUri(int32_t mode0Result, int32_t mode1Result, std::u16string message)
{
    m_uriMode0Result = mode0Result;
    m_uriMode1Result = mode1Result;
    m_uriMessage = std::move(message);
}

void FakeZemApi::SetEncryptionAvailable(int32_t result, std::u16string message)
{
    m_encryptionResult = result;
    m_encryptionMessage = std::move(message);
}

// Turning recording off stops this log and the command list; the counters, Connects() and
// UriCalls() carry on.
void FakeZemApi::Record(const char *call)
{
    if (m_recording)
        m_callLog.emplace_back(call);
}

bool FakeZemApi::IsOpen(int32_t handle) const
{
    return std::find(m_openHandles.begin(), m_openHandles.end(), handle) != m_openHandles.end();
}

int32_t FakeZemApi::Connect(const char16_t *address, const char16_t *instance,
                            const char16_t *instroot, const char16_t *logon, bool withLogon,
                            int32_t *handle, char16_t *errbuf)
{
    Record(withLogon ? "zapiConnectZEMUsr" : "zapiConnectZEM");
    m_connects.push_back(ConnectCall{FromText(address), FromText(instance), FromText(instroot),
                                     FromText(logon), withLogon});
    // The call is already recorded here, so failed connects show up in Connects() too. A scripted
    // failure leaves *handle untouched.
    if (m_connectFailure.times > 0) {
        --m_connectFailure.times;
        WriteMessage(errbuf, m_connectFailure.message);
        return m_connectFailure.code;
    }
    if (!handle)
        return ZAPI_COMMON_ERROR;
    *handle = m_nextHandle++;
    // Numbers are not reused after a release, so a stale handle stays invalid.
    m_openHandles.push_back(*handle);
    WriteMessage(errbuf, {});
    return ZAPI_OK;
}

int32_t FakeZemApi::BuildUri(const char16_t *server, const char16_t *instance, int32_t mode,
                             char16_t *buffer, char16_t *errbuf)
{
    Record("zapiBuildZEMURIWinAPI");
    m_uriCalls.push_back(UriCall{FromText(server), FromText(instance), mode});
    // Every mode other than 0 takes the mode 1 result, but only mode 1 writes to the buffer.
    const int32_t failure = mode == 0 ? m_uriMode0Result : m_uriMode1Result;
    if (failure <= 0) {
        WriteMessage(errbuf, m_uriMessage);
        return failure;
    }
    const std::u16string uri =
        m_uri.empty() ? u"zems://" + FromText(server) + u"/" + FromText(instance) : m_uri;
    // Both modes return the length, so a caller can measure with mode 0 first. The call receives
    // no buffer size; the caller must provide room for that many characters, and no terminator is
    // added.
    if (mode == 1) {
        if (!buffer)
            return ZAPI_COMMON_ERROR;
        std::copy(uri.begin(), uri.end(), buffer);
    }
    WriteMessage(errbuf, {});
    return static_cast<int32_t>(uri.size());
}

int32_t FakeZemApi::EncryptionAvailable(char16_t *errbuf)
{
    Record("zapiEncryptionMethodSSLAvailable");
    // The scripted message is written whatever the result is, success included.
    WriteMessage(errbuf, m_encryptionMessage);
    return m_encryptionResult;
}

int32_t FakeZemApi::Packetstats(int32_t handle, int32_t *packetSize, int32_t *reserved1,
                                int32_t *reserved2)
{
    Record("zapiPacketstats");
    if (!IsOpen(handle))
        return ZAPI_INVALID_SESSION;
    if (packetSize)
        *packetSize = m_packetSize;
    // Counts recorded commands, so it stands still while recording is off. reserved2 counts
    // receive calls, failed ones included.
    if (reserved1)
        *reserved1 = static_cast<int32_t>(m_commands.size());
    if (reserved2)
        *reserved2 = m_receiveCount;
    return ZAPI_OK;
}

int32_t FakeZemApi::CmdRequest(int32_t handle, const char16_t *command, int32_t length,
                               char16_t *errbuf)
{
    Record("zapiCmdRequest");
    if (!IsOpen(handle)) {
        WriteMessage(errbuf, {});
        return ZAPI_INVALID_SESSION;
    }
    // A null command or a length of 0 or less is taken as an empty command; a negative length cast
    // to size_t would become huge.
    const std::u16string_view text = command && length > 0
                                         ? std::u16string_view(command, static_cast<size_t>(length))
                                         : std::u16string_view();
    if (m_recording)
        m_commands.emplace_back(text);
    // Returns before any answer is picked, so a refused request uses up neither a rule nor a
    // queued answer, though it is recorded in Commands().
    if (m_requestFailure.times > 0) {
        --m_requestFailure.times;
        WriteMessage(errbuf, m_requestFailure.message);
        return m_requestFailure.code;
    }
    // A new request discards an unfinished predecessor and restarts the poll count, so notYet is
    // counted per command.
    m_outstanding = true;
    m_replyReady = false;
    m_currentCalls = 0;
    m_currentCommand.assign(text);
    m_current.reset();
    // Rules are tried in the order they were set. One with no uses left is skipped, which lets a
    // later matching rule take over.
    const auto rule = std::find_if(m_rules.begin(), m_rules.end(), [&text](const Rule &r) {
        return r.times != 0 && StartsWith(text, r.prefix);
    });
    if (rule != m_rules.end()) {
        m_current = rule->answer;
        if (rule->times > 0)
            --rule->times;
    } else if (!m_queue.empty()) {
        m_current = std::move(m_queue.front());
        m_queue.pop_front();
    } else if (m_defaultAnswer) {
        m_current = m_defaultAnswer;
    }
    // The request succeeds even if no answer was found; m_current is then null and the first poll
    // reports it.
    WriteMessage(errbuf, {});
    return ZAPI_OK;
}

int32_t FakeZemApi::ReplyAvailable(int32_t handle, char16_t *errbuf)
{
    Record("zapiReplyAvailable");
    ++m_replyAvailableCount;
    ++m_currentCalls;
    // Runs before any state is checked, so a cancel or release made in the hook already decides
    // the result of this same call.
    if (m_onReplyAvailable)
        m_onReplyAvailable(m_currentCalls);
    if (!IsOpen(handle)) {
        WriteMessage(errbuf, {});
        return ZAPI_INVALID_SESSION;
    }
    if (m_replyReady) {
        WriteMessage(errbuf, {});
        return ZAPI_OK;
    }
    if (!m_outstanding) {
        WriteMessage(errbuf, {});
        return ZAPI_NO_MORE_DATA;
    }
    // Clearing m_outstanding makes this error appear once; a further poll gives ZAPI_NO_MORE_DATA.
    if (!m_current) {
        m_outstanding = false;
        WriteMessage(errbuf, u"FakeZemApi: no reply scripted for \"" + m_currentCommand + u"\"");
        return ZAPI_COMMON_ERROR;
    }
    // m_currentCalls already includes this call: with notYet 2, calls 1 and 2 stop here and call 3
    // goes on.
    if (m_currentCalls <= m_current->notYet) {
        WriteMessage(errbuf, {});
        return ZAPI_NOT_YET;
    }
    if (m_current->availableFailure != 0) {
        m_outstanding = false;
        WriteMessage(errbuf, m_current->message);
        return m_current->availableFailure;
    }
    m_replyReady = true;
    WriteMessage(errbuf, {});
    return ZAPI_OK;
}

int32_t FakeZemApi::ReplyReceive(int32_t handle, char16_t *buffer, int32_t *length,
                                 char16_t *errbuf)
{
    Record("zapiReplyReceive");
    ++m_receiveCount;
    if (!IsOpen(handle)) {
        WriteMessage(errbuf, {});
        return ZAPI_INVALID_SESSION;
    }
    if (!m_replyReady || !m_current || !length) {
        WriteMessage(errbuf, {});
        return ZAPI_NO_MORE_DATA;
    }
    // A scripted receive failure uses up the reply, so a retry finds nothing.
    if (m_current->receiveFailure != 0) {
        m_replyReady = m_outstanding = false;
        WriteMessage(errbuf, m_current->message);
        return m_current->receiveFailure;
    }
    const std::u16string &reply = m_current->reply;
    // On entry *length is the capacity in characters, and a negative one counts as 0. A null
    // buffer asks for the length only. The flags stay as they are, so the caller can repeat the
    // call with a larger buffer.
    if (!buffer || reply.size() > static_cast<size_t>(std::max<int32_t>(*length, 0))) {
        *length = static_cast<int32_t>(reply.size());
        WriteMessage(errbuf, {});
        return ZAPI_BUFFER_TOO_SMALL;
    }
    std::copy(reply.begin(), reply.end(), buffer);
    *length = static_cast<int32_t>(reply.size());
    // m_current stays set, but with m_replyReady false a second receive gives ZAPI_NO_MORE_DATA.
    m_replyReady = m_outstanding = false;
    WriteMessage(errbuf, {});
    return ZAPI_OK;
}

int32_t FakeZemApi::CmdCancel(int32_t handle)
{
    Record("zapiCmdCancel");
    ++m_cancelCount;
    if (!IsOpen(handle))
        return ZAPI_INVALID_SESSION;
    // Only the current answer is dropped; it does not return to the queue, and the next command
    // takes the next queued one.
    m_outstanding = m_replyReady = false;
    m_current.reset();
    return ZAPI_OK;
}

int32_t FakeZemApi::Release(int32_t *handle)
{
    Record("zapiRelease");
    ++m_releaseCount;
    if (!handle || !IsOpen(*handle))
        return ZAPI_INVALID_SESSION;
    // IsOpen has found the handle, so std::find cannot return end(), which erase would not accept.
    m_openHandles.erase(std::find(m_openHandles.begin(), m_openHandles.end(), *handle));
    *handle = 0;
    m_outstanding = m_replyReady = false;
    m_current.reset();
    return ZAPI_OK;
}

} // namespace zemapi::testing
