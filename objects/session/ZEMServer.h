#pragma once

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace zemapi {
struct ZemApiTable;
}

namespace zemobjects {

class DatabaseLink;
class Result;
class TraceConsole;

// One session with an administration server through zemapi: one command at a time, waited for
// while window messages are processed, its reply classified into data or an error. A call made
// while another runs is refused as busy. Held by std::shared_ptr; it keeps itself alive while a
// command waits. The handle is released by CloseSession and when the object ends.
class ZEMServer final : public std::enable_shared_from_this<ZEMServer>
{
public:
    // The session calls zemapi through the default table of the thread (the real library
    // unless SetDefaultZemApi gave another).
    ZEMServer();
    ~ZEMServer();
    ZEMServer(const ZEMServer &) = delete;
    ZEMServer &operator=(const ZEMServer &) = delete;

    // Not owned; null for server-level and wizard sessions.
    DatabaseLink *Database() const { return m_database; }
    QString Servername() const { return m_servername; }
    QString DatabaseName() const { return m_databaseName; }
    QString InstRoot() const { return m_instRoot; }
    QString UserName() const { return m_userName; }
    QString Password() const { return m_password; }
    // The error fields of the last call; a call refused as busy shows its own error here
    // until the running call ends.
    qint32 ReturnCode() const { return ShownError().returnCode; }
    QString ErrorText() const { return ShownError().errorText; }
    QString ErrorValue() const { return ShownError().errorValue; }
    QString ErrorData() const { return ShownError().errorData; }
    qint32 SQLErrorNumber() const { return ShownError().sqlErrorNumber; }
    QString SQLErrorText() const { return ShownError().sqlErrorText; }
    QString LastCommand() const { return m_lastCommand; }
    QString LastData() const { return m_lastData; }
    bool IsOpen() const { return m_sessionHandle != 0; }
    bool Busy() const { return m_busy; }
    bool Canceled() const { return m_refusal ? false : m_canceled; }
    bool Console() const { return m_consoleObject != nullptr; }
    // True opens one more console window; false changes nothing.
    void SetConsole(bool console);
    // 0: status lines; above 0: the reply text of every command.
    qint32 ConsoleLevel() const { return m_consoleLevel; }
    void SetConsoleLevel(qint32 level) { m_consoleLevel = level; }

    bool OpenSession(const QString &servername = QString(), const QString &databaseName = QString(),
                     const QString &userName = QString(), const QString &password = QString(),
                     const QString &instRoot = QString(), bool encryption = false);
    // Sends the command (wrapped in hss_execute for a node above 0); the reply data goes to
    // result when given.
    bool Command(const QString &command, Result *result = nullptr, qint32 hssNode = 0);
    void CloseSession();
    // Asks the waiting command to stop at the end of its current pass. A reply that comes
    // before the server stopped the command (in that pass, or as the server's answer to the
    // stop) stays the command's outcome; only a command the server stopped fails as canceled.
    void Cancel();
    bool EncryptionAvailable(bool &available);

    // Text routines on any reply text; positions are 1-based and move behind what was read.
    static QString GetLine(const QString &data, qint32 &pos);
    static QString GetField(const QString &line, const QString &seperator, qint32 &pos);
    static QString GetProp(const QString &data, qint32 &pos, QString &value);
    static void GetBlanks(const QString &line, qint32 &pos);

    // Library-internal.
    void SetDatabase(DatabaseLink *database) { m_database = database; }
    void SetZemApi(const zemapi::ZemApiTable *api);
    // The table new sessions of this thread use; null restores the real library.
    static void SetDefaultZemApi(const zemapi::ZemApiTable *api);

private:
    struct ErrorFields
    {
        qint32 returnCode = 0;
        QString errorText;
        QString errorValue;
        QString errorData;
        qint32 sqlErrorNumber = 0;
        QString sqlErrorText;
    };

    const ErrorFields &ShownError() const { return m_refusal ? *m_refusal : m_error; }
    void RefuseAsBusy();
    void ResetSession();
    void ClearError();
    void TakeLibraryError();
    void SetReturnCodeText();
    bool ParseReply(QString &reply);
    void ParseErrorLine(const QString &line);
    // Waits for the reply of the sent command; true when it was received and is a success.
    bool WaitForReply(qint32 &lastAnswer);

    void ConsoleOpen();
    void ConsoleSetTitle();
    void ConsoleLine(const QString &line);
    void ConsoleCommand(const QString &command);
    void ConsoleLastCommand();
    void ConsoleElapsed(const QString &text);
    void ConsoleResult(const QString &text);

    const zemapi::ZemApiTable *m_api = nullptr;
    quint32 m_startTick = 0;
    DatabaseLink *m_database = nullptr;
    QString m_connectAddress;
    QString m_servername;
    QString m_databaseName;
    QString m_userName;
    QString m_password;
    QString m_instRoot;
    bool m_encryption = false;
    QString m_replyBuffer;
    std::vector<char16_t> m_receiveBuffer; // packet size and one; reused by every reply
    qint32 m_sessionHandle = 0;
    std::array<char16_t, 1024> m_errorBuffer{};
    ErrorFields m_error;
    std::optional<ErrorFields> m_refusal; // error of a call refused while another runs
    qint32 m_packetSize = 0;
    QString m_lastCommand;
    QString m_maskedArguments;
    QString m_lastData;
    bool m_cancelRequested = false;
    bool m_canceled = false;
    bool m_busy = false;
    std::shared_ptr<TraceConsole> m_consoleObject;
    int m_consoleNumber = 0;
    qint32 m_consoleLevel = 0;
};

} // namespace zemobjects
