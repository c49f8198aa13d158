/*
 * Runs a session with the database server through a table of API functions: connect, send a
 * command, poll for the reply, split it into status, error fields and data. OpenSession obtains
 * the handle that Command and WaitForReply use; ParseReply then fills m_error and m_lastData. The
 * wait delivers window events, so callers can come back in while a command runs; m_busy makes
 * OpenSession and Command refuse them. The line helpers walk through a text by 1-based positions,
 * and the Console methods mirror the traffic to an optional trace console.
 */
#include "objects/session/ZEMServer.h"

#include "objects/session/DatabaseLink.h"
#include "objects/session/Result.h"
#include "objects/session/TraceConsole.h"
#include "objects/session/ZEMServerConstants.h"
#include "objects/session/ZEMServer_p.h"
#include "platform/basic/Basic.h"
#include "platform/win/Win.h"
#include "platform/zemapi/ZemApiTable.h"

#include <utility>

namespace zemobjects {

namespace basic = platform::basic;
namespace win = platform::win;
using namespace Qt::StringLiterals;

namespace {

// The answer of zapiReplyAvailable while the reply is outstanding. WaitForReply also hands it back
// to say that a stop took effect.
constexpr qint32 NotYet = -4;
// The reply of a command the server stopped on request.
constexpr qint32 ServerCanceled = -24998;
// How long a stop request waits for the server's answer before the reply is dropped.
constexpr quint32 StopAnswerMs = 10000;
constexpr QStringView LocalPrefix = u"<Local>";

// SQL error texts for replies that carry none.
constexpr std::pair<qint32, QStringView> SqlErrorTexts[] = {
    {-8020, u"Next volume required"},
    {-8003, u"Log and data must be compatible"},
    {-7076, u"No more data to read from tape"},
    {-7075, u"Current SAVE SKIPPED, next is ready to take on this tape"},
    {-3004, u"Invalid host file sequence"},
    {-903, u"Host file I/O error"},
    {-111, u"Incompatible incremental backup"},
};

// Kept per thread, so a default set on one thread does not change the sessions created on another.
thread_local const zemapi::ZemApiTable *t_defaultApi = nullptr;

const zemapi::ZemApiTable *DefaultApi()
{
    return t_defaultApi ? t_defaultApi : &zemapi::RealZemApi();
}

// The pointer leads into the string's own buffer, so it is valid only while that string lives
// unchanged; the callers use it within a single API call.
const char16_t *Text(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.utf16());
}

} // namespace

ZEMServer::ZEMServer()
    : m_api(DefaultApi())
{
    ResetSession();
    ClearError();
}

ZEMServer::~ZEMServer()
{
    // A handle of 0 means no open session, so there is nothing to release.
    if (m_sessionHandle != 0)
        m_api->zapiRelease(&m_sessionHandle);
}

void ZEMServer::SetZemApi(const zemapi::ZemApiTable *api)
{
    // An open handle goes to the new table from then on, so the table has to be chosen before a
    // session is opened.
    m_api = api ? api : DefaultApi();
}

void ZEMServer::SetDefaultZemApi(const zemapi::ZemApiTable *api)
{
    t_defaultApi = api;
}

// Forgets the handle without releasing it; an open session must be released first, as CloseSession
// does.
void ZEMServer::ResetSession()
{
    m_sessionHandle = 0;
    m_connectAddress.clear();
    m_servername.clear();
    m_databaseName.clear();
    m_userName.clear();
    m_password.clear();
    m_instRoot.clear();
}

void ZEMServer::ClearError()
{
    m_error = ErrorFields();
    // Every call of the library writes its message NUL-terminated, so an empty text is enough;
    // blanking the whole buffer would cost each of the several calls of a command 2 KB.
    m_errorBuffer[0] = u'\0';
}

void ZEMServer::TakeLibraryError()
{
    const QStringView buffer(m_errorBuffer.data(), qsizetype(m_errorBuffer.size()));
    const qsizetype nul = buffer.indexOf(QChar(u'\0'));
    // Without a NUL the whole buffer is taken, so the search cannot run past its end.
    m_error.errorText = basic::Trim(nul < 0 ? buffer : buffer.first(nul));
}

void ZEMServer::SetReturnCodeText()
{
    // A text from the library takes precedence; the general text for the code fills in only when
    // there is none. The fields that come from a server reply are emptied, as this error did not
    // come from one.
    if (m_error.errorText.isEmpty())
        m_error.errorText = ReturnCodeText(m_error.returnCode);
    m_error.errorValue.clear();
    m_error.errorData.clear();
    m_error.sqlErrorText.clear();
    m_error.sqlErrorNumber = 0;
}

void ZEMServer::RefuseAsBusy()
{
    ConsoleLine(QStringLiteral("Busy"));
    // The refusal is kept apart from m_error, which still belongs to the command that is running.
    ErrorFields refusal;
    refusal.returnCode = LibraryErrorNumber;
    refusal.errorValue = LibraryErrorValue;
    refusal.errorText = QStringLiteral("Busy");
    m_refusal = refusal;
}

bool ZEMServer::OpenSession(const QString &servername, const QString &databaseName,
                            const QString &userName, const QString &password,
                            const QString &instRoot, bool encryption)
{
    const quint32 startTick = win::GetTickCount();
    ConsoleCommand(u"OpenSession "_s + servername + u',' + databaseName + u',' + instRoot + u','
                   + userName + u",*,*");
    if (m_busy) {
        RefuseAsBusy();
        return false;
    }
    // Set after the busy check, so a refused call does not falsify the elapsed time of the running
    // one.
    m_startTick = startTick;
    m_busy = true;
    m_refusal.reset();
    // Has to come before the new values are stored, because closing clears the names and the
    // password.
    if (m_sessionHandle != 0)
        CloseSession();

    // "<local>" in any case leaves an empty name, which stands for the local server; text behind
    // the prefix is kept as the name.
    m_servername = servername.startsWith(LocalPrefix, Qt::CaseInsensitive)
                       ? servername.mid(LocalPrefix.size())
                       : servername;
    m_databaseName = databaseName;
    m_userName = userName;
    m_password = password;
    m_instRoot = instRoot;
    m_encryption = encryption;
    ClearError();
    m_connectAddress.clear();

    if (!m_servername.isEmpty() && m_encryption) {
        char16_t noBuffer[1] = {u'\0'};
        // The first call passes size 0 and returns the length needed; the second one fills a
        // buffer of that length.
        const qint32 length = m_api->zapiBuildZEMURIWinAPI(Text(m_servername), Text(m_databaseName),
                                                           0, noBuffer, m_errorBuffer.data());
        if (length > 0) {
            std::u16string uri(size_t(length), u' ');
            const qint32 written = m_api->zapiBuildZEMURIWinAPI(
                Text(m_servername), Text(m_databaseName), 1, uri.data(), m_errorBuffer.data());
            if (written > 0) {
                // The count is limited to the buffer's length, so a larger answer cannot make the
                // conversion read beyond it.
                m_connectAddress = QString::fromUtf16(uri.data(), std::min(written, length));
                m_error.returnCode = 0;
            } else {
                m_error.returnCode = written;
            }
        } else {
            // An encrypted session never falls back to a plain connect.
            m_error.returnCode = length < 0 ? length : qint32(zemServerReturnCodeCouldNotBuildURI);
        }
        TakeLibraryError();
    }

    bool success = false;
    // Without a URI to build, the code is still the 0 left by ClearError, and the connect goes
    // ahead.
    if (m_error.returnCode != 0) {
        SetReturnCodeText();
    } else {
        m_connectAddress = basic::Trim(m_connectAddress);
        if (m_connectAddress.isEmpty())
            m_connectAddress = m_servername;
        else
            ConsoleLine(u"URI "_s + m_connectAddress);
        // The logon has the form "user,password", or just "user" without a password. With no user
        // name it stays empty, which selects the connect without logon.
        QString logon;
        if (!m_userName.isEmpty())
            logon = m_password.isEmpty() ? m_userName : m_userName + u',' + m_password;
        ClearError();
        qint32 handle = 0;
        if (!logon.isEmpty()) {
            m_error.returnCode = m_api->zapiConnectZEMUsr(Text(m_connectAddress),
                                                          Text(m_databaseName), Text(m_instRoot),
                                                          Text(logon), &handle,
                                                          m_errorBuffer.data());
        } else {
            m_error.returnCode = m_api->zapiConnectZEM(Text(m_connectAddress), Text(m_databaseName),
                                                       Text(m_instRoot), &handle,
                                                       m_errorBuffer.data());
        }
        TakeLibraryError();
        if (m_error.returnCode != 0) {
            SetReturnCodeText();
        } else {
            m_sessionHandle = handle;
            qint32 unused1 = 0;
            qint32 unused2 = 0;
            // The size becomes the length of the receive buffer, so it starts at 0 in case the
            // call leaves it alone, and a negative answer is raised to 0.
            m_packetSize = 0;
            m_api->zapiPacketstats(m_sessionHandle, &m_packetSize, &unused1, &unused2);
            m_packetSize = std::max(m_packetSize, 0);
            success = true;
        }
    }

    m_busy = false;
    m_refusal.reset();
    if (!success) {
        // A failed attempt leaves no names or password behind; m_error is not touched and still
        // tells the caller the reason.
        ResetSession();
        ConsoleLine(u"ERROR "_s + QString::number(m_error.returnCode));
        ConsoleElapsed(QString());
    } else {
        ConsoleSetTitle();
        ConsoleElapsed(QStringLiteral("OK"));
    }
    return success;
}

bool ZEMServer::Command(const QString &command, Result *result, qint32 hssNode)
{
    const quint32 startTick = win::GetTickCount();
    // For node 2 the command "x" is sent as "hss_execute 2 x"; a node below 1 sends it unchanged.
    const QString text = hssNode >= 1
                             ? u"hss_execute "_s + QString::number(hssNode) + u' ' + command
                             : command;
    const qsizetype blank = text.indexOf(u' ');
    const QString word = blank < 0 ? text : text.left(blank);
    // The console and the error texts get this masked form, while the full text goes only to the
    // server.
    const QString masked = detail::MaskArguments(word, blank < 0 ? QStringView()
                                                                 : QStringView(text).sliced(blank + 1));
    if (m_busy) {
        // The running command keeps its word, its arguments and its error fields.
        ConsoleLine(word + u' ' + masked);
        RefuseAsBusy();
        return false;
    }
    m_startTick = startTick;
    m_lastCommand = word;
    m_maskedArguments = masked;
    ConsoleLastCommand();

    // An event handler run during the wait may drop the last outside reference to this session.
    // The local copy keeps the object alive until Command returns; it is empty when no shared_ptr
    // owns the object.
    const std::shared_ptr<ZEMServer> keepAlive = weak_from_this().lock();
    m_busy = true;
    m_refusal.reset();
    // Cleared at the start, so a Cancel made before this command does not stop it.
    m_cancelRequested = false;
    m_canceled = false;
    // Emptied before sending, so that a failed request hands out no data of the previous command.
    m_replyBuffer.clear();
    m_lastData.clear();
    ClearError();

    bool success = false;
    m_error.returnCode = m_api->zapiCmdRequest(m_sessionHandle, Text(text), qint32(text.size()),
                                               m_errorBuffer.data());
    TakeLibraryError();
    if (m_error.returnCode != 0) {
        SetReturnCodeText();
    } else {
        qint32 lastAnswer = 0;
        success = WaitForReply(lastAnswer);
        // A reply that came before the stop took effect is the command's own outcome: a
        // command that had ended is never reported as canceled.
        if (m_cancelRequested && lastAnswer == NotYet) {
            m_canceled = true;
            m_error.returnCode = zemServerReturnCodeCanceled;
            SetReturnCodeText();
            success = false;
        }
    }

    // Filled on failure too, so the caller does not go on reading an older reply.
    if (result)
        result->SetData(m_replyBuffer);
    m_busy = false;
    // A refusal noted while this command ran ends with it; from here the command's own error
    // counts again.
    m_refusal.reset();
    if (m_canceled) {
        ConsoleElapsed(QStringLiteral("CANCELED"));
    } else if (m_consoleLevel > 0) {
        ConsoleResult(m_replyBuffer);
    } else if (success) {
        ConsoleElapsed(QStringLiteral("OK"));
    } else {
        ConsoleLine(u"ERROR "_s + QString::number(m_error.returnCode) + u' ' + m_error.errorText);
        ConsoleElapsed(QString());
    }
    return success;
}

// Polls until the reply is there or a stop takes effect. For about the first 100 ms it polls
// without sleeping, which keeps short commands fast; then it sleeps 1 ms, 2 ms and so on up to 100
// ms between polls. lastAnswer returns the last polling code, by which Command tells a stop from a
// normal end.
bool ZEMServer::WaitForReply(qint32 &lastAnswer)
{
    const quint32 waitStart = win::GetTickCount();
    quint32 sleepLength = 1;
    bool sleeping = false;
    bool success = false;
    std::optional<quint32> stopSent; // tick of the stop request that keeps the reply coming
    for (;;) {
        if (sleeping) {
            // The wait goes on delivering the window's events, so timers (the backup
            // progress among them) are not held back by the longer sleeps.
            // A reply that arrives during the sleep ends it.
            const int wakeFd = m_api->zapiReplyWaitHandle
                                   ? m_api->zapiReplyWaitHandle(m_sessionHandle)
                                   : -1;
            win::SleepProcessingEvents(sleepLength, wakeFd);
            if (sleepLength < 100)
                ++sleepLength;
        }
        // Handlers run here may call Cancel, whose flag is read further down, or Command, which is
        // refused as busy.
        win::DoEvents();

        ClearError();
        m_error.returnCode = m_api->zapiReplyAvailable(m_sessionHandle, m_errorBuffer.data());
        lastAnswer = m_error.returnCode;
        bool done = true;
        if (m_error.returnCode == NotYet) {
            // "Not yet" carries no text: the buffer is not read on these frequent passes.
            done = false;
        } else if (TakeLibraryError(); m_error.returnCode != 0) {
            SetReturnCodeText();
        } else {
            // One receive buffer of the packet size for the session's life; the reply itself
            // takes only what it needs.
            const qint32 capacity = m_packetSize;
            // One character more than the packet size, so there is room for a closing NUL.
            if (m_receiveBuffer.size() != size_t(capacity) + 1)
                m_receiveBuffer.assign(size_t(capacity) + 1, u'\0');
            qint32 length = capacity;
            ClearError();
            m_error.returnCode = m_api->zapiReplyReceive(m_sessionHandle, m_receiveBuffer.data(),
                                                         &length, m_errorBuffer.data());
            TakeLibraryError();
            if (m_error.returnCode == 0) {
                QString buffer = QString::fromUtf16(m_receiveBuffer.data(),
                                                    std::clamp(length, 0, capacity));
                // ParseReply shortens the text in place, so the reply is stored only afterwards.
                success = ParseReply(buffer);
                m_replyBuffer = std::move(buffer);
            } else {
                SetReturnCodeText();
            }
        }
        if (done) {
            // Checked only after a stop request was sent; without one this code is an ordinary
            // error of the command.
            if (stopSent && m_error.returnCode == ServerCanceled) {
                // The server stopped the command: nothing of its reply is kept.
                ClearError();
                m_replyBuffer.clear();
                m_lastData.clear();
                // Tells Command that the stop took effect, although the last poll did find a
                // reply.
                lastAnswer = NotYet;
                return false;
            }
            return success;
        }
        // The gentle stop is an optional table entry and is requested once. If it is absent or
        // fails, stopSent stays empty and the next condition drops the command in the same pass.
        if (m_cancelRequested && !stopSent && m_api->zapiCmdCancelKeepReply
            && m_api->zapiCmdCancelKeepReply(m_sessionHandle) == 0)
            stopSent = win::GetTickCount();
        // The unsigned difference stays right when the tick counter wraps. lastAnswer is still
        // NotYet here, so Command reports the command as canceled.
        if (m_cancelRequested && (!stopSent || win::GetTickCount() - *stopSent > StopAnswerMs)) {
            m_api->zapiCmdCancel(m_sessionHandle);
            return success;
        }
        if (!sleeping && win::GetTickCount() - waitStart > 100)
            sleeping = true;
    }
}

// Reads the status line and fills the error fields. After "OK" the reply is cut down to its data;
// after "ERR" it keeps all its lines, and the part behind the error line goes to errorData.
bool ZEMServer::ParseReply(QString &reply)
{
    ClearError();
    qint32 pos = 1;
    const QString status = basic::Trim(GetLine(reply, pos));
    if (status.startsWith(u"OK")) {
        m_error.returnCode = 0;
        // pos is 1-based and already behind the status line, hence the minus 1.
        reply = reply.mid(pos - 1);
    } else if (status.startsWith(u"ERR")) {
        ParseErrorLine(basic::Trim(GetLine(reply, pos)));
        // This error may be followed by a second error line; when there is one, it replaces the
        // first completely.
        if (m_error.returnCode == zemServerErrorHOTSTANDBY) {
            const QString second = basic::Trim(GetLine(reply, pos));
            if (!second.isEmpty()) {
                ClearError();
                ParseErrorLine(second);
            }
        }
        // Shows which command failed: "no version" from the command "version" becomes "no version
        // [version ]".
        m_error.errorText += u" ["_s + m_lastCommand + u' ' + m_maskedArguments + u']';
        // Taken before the next GetLine moves pos, so the data include the line that is read as
        // extra.
        m_error.errorData = reply.mid(pos - 1);
        const QString extra = basic::Trim(GetLine(reply, pos));
        if (!extra.isEmpty())
            m_error.errorText += u"; "_s + extra;
        if (m_error.returnCode == zemServerErrorSQL) {
            // The extra line of an SQL error has the form "number,text": "-8020,abc" gives the
            // number -8020 and the text "abc". Without a number in front, the whole line is the
            // text.
            const qsizetype comma = extra.indexOf(u',');
            if (comma >= 1) {
                m_error.sqlErrorNumber = basic::CLng(basic::Val(QStringView(extra).first(comma)));
                m_error.sqlErrorText = basic::Trim(QStringView(extra).sliced(comma + 1));
            } else {
                m_error.sqlErrorText = extra;
            }
            if (m_error.sqlErrorText.toUpper() == u"MESSAGE NOT AVAILABLE"
                || basic::Trim(m_error.sqlErrorText).isEmpty()) {
                // A number that is not in the table leaves the text as it came.
                for (const auto &[code, text] : SqlErrorTexts) {
                    if (code == m_error.sqlErrorNumber)
                        m_error.sqlErrorText = text.toString();
                }
            }
        } else if (m_database && m_error.returnCode == zemServerErrorDATAAREAFULL) {
            m_database->SetDatabaseFull();
        } else if (m_database && m_error.returnCode == zemServerErrorLOGAREAFULL) {
            m_database->SetLogFull();
        }
    }
    m_lastData = reply;
    return m_error.returnCode == 0;
}

// Splits "code,value:text": "-24977,ERR_COMMAND:unknown command" gives the code -24977, the value
// "ERR_COMMAND" and the text "unknown command". A line without a code before a comma becomes the
// text of a common error.
void ZEMServer::ParseErrorLine(const QString &line)
{
    const qsizetype comma = line.indexOf(u',');
    if (comma <= 0) {
        m_error.returnCode = zemServerReturnCodeCommonError;
        m_error.errorText = line;
        return;
    }
    m_error.returnCode = basic::CLng(basic::Val(QStringView(line).first(comma)));
    // An error reply is never a success, whatever its code says.
    if (m_error.returnCode == 0)
        m_error.returnCode = zemServerReturnCodeCommonError;
    // Searched from behind the comma; later colons stay part of the text.
    const qsizetype colon = line.indexOf(u':', comma + 1);
    if (colon >= 0) {
        m_error.errorValue = basic::Trim(QStringView(line).sliced(comma + 1, colon - comma - 1));
        m_error.errorText = basic::Trim(QStringView(line).sliced(colon + 1));
    } else {
        m_error.errorText = basic::Trim(QStringView(line).sliced(comma + 1));
    }
}

void ZEMServer::CloseSession()
{
    ConsoleLine(QStringLiteral("CloseSession"));
    m_api->zapiRelease(&m_sessionHandle);
    // Sets the handle to 0, so the destructor does not release it a second time.
    ResetSession();
}

// Only leaves a request and returns at once. The running WaitForReply picks it up after its next
// poll, and that wait decides whether the command counts as canceled.
void ZEMServer::Cancel()
{
    m_cancelRequested = true;
    m_canceled = false;
}

// The return value says whether the question could be answered, and available holds the answer.
// The library returns 0 for no, a positive number for yes and a negative one for an error.
bool ZEMServer::EncryptionAvailable(bool &available)
{
    ConsoleCommand(QStringLiteral("EncryptionAvailable()"));
    available = false;
    std::array<char16_t, 1024> buffer;
    buffer.fill(u' ');
    const qint32 answer = m_api->zapiEncryptionMethodSSLAvailable(buffer.data());
    if (answer == 0) {
        ConsoleLine(QStringLiteral("Encryption not available."));
        return true;
    }
    if (answer > 0) {
        ConsoleLine(QStringLiteral("Encryption available."));
        available = true;
        return true;
    }
    ClearError();
    // Copied over so that TakeLibraryError can cut and trim the message like that of other calls.
    m_errorBuffer = buffer;
    TakeLibraryError();
    m_error.returnCode = answer;
    SetReturnCodeText();
    ConsoleLine(u"ERROR "_s + QString::number(answer));
    return false;
}

// Returns the line at the 1-based pos and moves pos to the start of the next one. In "OK\r\nabc"
// the call at 1 gives "OK" and sets pos to 5, the "a". At the end pos becomes the size plus 1, and
// further calls return an empty string.
QString ZEMServer::GetLine(const QString &data, qint32 &pos)
{
    if (pos < 1)
        pos = 1;
    if (pos > data.size())
        return QString();
    const qsizetype from = pos - 1;
    const qsizetype lineFeed = data.indexOf(u'\n', from);
    QString line;
    if (lineFeed >= 0) {
        qsizetype end = lineFeed;
        if (end > from && data.at(end - 1) == u'\r')
            --end;
        line = data.mid(from, end - from);
        pos = qint32(lineFeed + 2);
    } else {
        line = data.mid(from);
        pos = qint32(data.size() + 1);
    }
    // Cuts the line at a NUL; pos has already moved past the whole line, so reading goes on with
    // the next one.
    const qsizetype nul = line.indexOf(QChar(u'\0'));
    if (nul >= 0)
        line.truncate(nul);
    return line;
}

// Works like GetLine, but within a line: with "," the text "a,b" gives "a" and pos 3, then "b" and
// pos 4. An empty separator returns the rest of the line.
QString ZEMServer::GetField(const QString &line, const QString &seperator, qint32 &pos)
{
    if (pos < 1)
        pos = 1;
    if (pos > line.size())
        return QString();
    const qsizetype from = pos - 1;
    const qsizetype found = seperator.isEmpty() ? -1 : line.indexOf(seperator, from);
    if (found < 0) {
        pos = qint32(line.size() + 1);
        return line.mid(from);
    }
    pos = qint32(found + 2);
    return line.mid(from, found - from);
}

// Reads one line as name and value, both trimmed: " OS = UNIX " gives "OS" and "UNIX". A line
// without "=" is all name with an empty value, and an empty line gives an empty name.
QString ZEMServer::GetProp(const QString &data, qint32 &pos, QString &value)
{
    value.clear();
    const QString line = basic::Trim(GetLine(data, pos));
    if (line.isEmpty())
        return QString();
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return line;
    // A second "=" ends the value: "A=b=c" gives "b".
    const qsizetype next = line.indexOf(u'=', equals + 1);
    value = basic::Trim(QStringView(line).sliced(equals + 1, (next < 0 ? line.size() : next) - equals - 1));
    return basic::Trim(QStringView(line).first(equals));
}

void ZEMServer::GetBlanks(const QString &line, qint32 &pos)
{
    if (pos < 1 || pos > line.size())
        return;
    // Stops on the last character even if that is a blank, so pos stays a valid position in the
    // line.
    while (line.at(pos - 1) == u' ' && pos < line.size())
        ++pos;
}

void ZEMServer::SetConsole(bool console)
{
    // False does nothing: an open console stays open.
    if (console)
        ConsoleOpen();
}

void ZEMServer::ConsoleOpen()
{
    // The console object is kept, so opening again uses the same one.
    if (!m_consoleObject)
        m_consoleObject = CreateTraceConsole();
    if (!m_consoleObject)
        return;
    // Exceptions end here, as in the methods below, so trouble with the trace does not break the
    // session.
    try {
        m_consoleNumber = m_consoleObject->OpenConsole();
    } catch (...) {
        return;
    }
    ConsoleSetTitle();
}

void ZEMServer::ConsoleSetTitle()
{
    if (!m_consoleObject)
        return;
    const QString server = m_servername.isEmpty() ? LocalPrefix.toString() : m_servername;
    // The handle is shown in hexadecimal, a handle of 255 on "host" and "DB1" as "host:DB1 (FF)".
    // The unsigned cast avoids a minus sign.
    const QString title = server + u':' + m_databaseName + u" ("_s
                          + QString::number(quint32(m_sessionHandle), 16).toUpper() + u')';
    // The file name uses "LOCAL" because the angle brackets of the prefix are not allowed in
    // Windows file names.
    const QString fileName = m_servername.isEmpty() ? QString(u"LOCAL_"_s + m_databaseName)
                                                    : QString(m_servername + u'_' + m_databaseName);
    try {
        m_consoleObject->SetTitle(m_consoleNumber, title);
        m_consoleObject->SetFilename(m_consoleNumber, fileName);
    } catch (...) {
    }
}

void ZEMServer::ConsoleLine(const QString &line)
{
    if (!m_consoleObject)
        return;
    try {
        m_consoleObject->AddLine(m_consoleNumber, line);
    } catch (...) {
    }
}

// Splits off the first word as Command does, so the arguments pass through the same masking before
// they are shown.
void ZEMServer::ConsoleCommand(const QString &command)
{
    if (!m_consoleObject)
        return;
    const qsizetype blank = command.indexOf(u' ');
    const QString word = blank < 0 ? command : command.left(blank);
    ConsoleLine(word + u' '
                + detail::MaskArguments(word, blank < 0 ? QStringView()
                                                        : QStringView(command).sliced(blank + 1)));
}

void ZEMServer::ConsoleLastCommand()
{
    ConsoleLine(m_lastCommand + u' ' + m_maskedArguments);
}

void ZEMServer::ConsoleElapsed(const QString &text)
{
    if (!m_consoleObject)
        return;
    // Measured from m_startTick of the last accepted call; the unsigned difference also holds
    // across a wrap of the counter.
    const quint32 elapsed = win::GetTickCount() - m_startTick;
    ConsoleLine(text + u" ["_s + QString::number(elapsed) + u"ms]");
}

void ZEMServer::ConsoleResult(const QString &text)
{
    if (!m_consoleObject)
        return;
    try {
        m_consoleObject->AddResult(m_consoleNumber, text);
    } catch (...) {
    }
}

} // namespace zemobjects
