/*
 * Copies one file from the server to a local destination. ParseArguments fills the Options, and
 * CopyServerFile opens a Session, asks for the first part and then, with the handle from each
 * part, for the next one until a part says END. Each part is written as UTF-8 to a temporary file
 * behind CopyOutput, which takes the destination's name only after the last part. Failures travel
 * back as a text in error together with one of the exit codes.
 */
#include "platform/zemgetf/ZemGetFile.h"

#include "platform/zemgetf/CopyName.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::zemgetf {

namespace {

// The reply of one command: its data after the status line, or the error text.
struct Reply
{
    // Starts as false, so the early returns in Command only have to fill in error.
    bool ok = false;
    QString data;
    QString error;
};

// Owns one server session and runs its commands one after the other. It keeps a reference to the
// table of calls, which has to outlive it.
class Session final
{
public:
    Session(const zemapi::ZemApiTable &api, int timeoutMs)
        : m_api(api)
        , m_timeoutMs(timeoutMs)
    {}
    ~Session()
    {
        if (m_handle != 0)
            m_api.zapiRelease(&m_handle);
    }

    // Without a user it connects through zapiConnectZEM and the password is not used; otherwise
    // both go out as one text, "user,password". On failure error is filled and the session stays
    // closed.
    bool Open(const Options &options, const QString &password, QString &error)
    {
        const std::u16string address = options.server.toStdU16String();
        const std::u16string instance = options.database.toStdU16String();
        const std::u16string root;
        std::array<char16_t, ZAPI_ERRBUF_CHARS> message{};
        int32_t code = 0;
        if (options.user.isEmpty()) {
            code = m_api.zapiConnectZEM(address.c_str(), instance.c_str(), root.c_str(), &m_handle,
                                        message.data());
        } else {
            const std::u16string logon = QString(options.user + u',' + password).toStdU16String();
            code = m_api.zapiConnectZEMUsr(address.c_str(), instance.c_str(), root.c_str(),
                                           logon.c_str(), &m_handle, message.data());
        }
        if (code != ZAPI_OK) {
            // Makes sure that the destructor does not release a session that was never opened.
            m_handle = 0;
            error = QStringLiteral("cannot connect to %1 on %2 (%3): %4")
                        .arg(options.database,
                             options.server.isEmpty() ? QStringLiteral("the local server")
                                                      : options.server)
                        .arg(code)
                        .arg(QString::fromUtf16(message.data()));
            return false;
        }
        int32_t packetSize = 0;
        m_api.zapiPacketstats(m_handle, &packetSize, nullptr, nullptr);
        // A reply should fit in one packet. If the size cannot be had, 16384 characters are a
        // start, and Command enlarges the buffer when a reply needs more.
        m_buffer.resize(size_t(packetSize > 0 ? packetSize : 16384));
        return true;
    }

    // Sends the command, polls for the reply, fetches it and separates the status line from the
    // data. Failures of the calls and ERR replies of the server both end up in error, with ok left
    // false.
    Reply Command(const QString &command)
    {
        Reply reply;
        std::array<char16_t, ZAPI_ERRBUF_CHARS> message{};
        const std::u16string text = command.toStdU16String();
        int32_t code = m_api.zapiCmdRequest(m_handle, text.c_str(), int32_t(text.size()),
                                            message.data());
        const QDeadlineTimer deadline(m_timeoutMs);
        // A failed request skips the loop, and any poll result but ZAPI_NOT_YET leaves it, so one
        // check below serves the request, the poll and the receive.
        while (code == ZAPI_OK
               && (code = m_api.zapiReplyAvailable(m_handle, message.data())) == ZAPI_NOT_YET) {
            // ZAPI_NOT_YET is no failure; the condition needs ZAPI_OK to poll again.
            code = ZAPI_OK;
            if (deadline.hasExpired()) {
                // Gives the command up on the session too, so that its late reply is not left
                // waiting when file_close is sent next.
                m_api.zapiCmdCancel(m_handle);
                reply.error = QStringLiteral("no reply to \"%1\" in time").arg(command);
                return reply;
            }
            QThread::msleep(2);
        }
        int32_t length = int32_t(m_buffer.size());
        if (code == ZAPI_OK) {
            code = m_api.zapiReplyReceive(m_handle, m_buffer.data(), &length, message.data());
            // The refused call keeps the reply and puts the needed size in length, so a second
            // call with a larger buffer gets it whole. The buffer stays at that size for later
            // replies.
            if (code == ZAPI_BUFFER_TOO_SMALL && length > 0) {
                m_buffer.resize(size_t(length));
                code = m_api.zapiReplyReceive(m_handle, m_buffer.data(), &length, message.data());
            }
        }
        if (code != ZAPI_OK) {
            reply.error = QStringLiteral("\"%1\" failed (%2): %3")
                              .arg(command)
                              .arg(code)
                              .arg(QString::fromUtf16(message.data()));
            return reply;
        }
        // The length is needed because the buffer may still hold the end of a longer, earlier
        // reply.
        const QString whole = QString::fromUtf16(m_buffer.data(), length);
        const qsizetype lineFeed = whole.indexOf(u'\n');
        const QString status = (lineFeed < 0 ? whole : whole.left(lineFeed)).trimmed();
        const QString rest = lineFeed < 0 ? QString() : whole.mid(lineFeed + 1);
        // The line below the status holds the reason: "ERR", then "-24988,ERR_SQL:sql error",
        // gives the latter as the error, and further lines are dropped.
        if (status.startsWith(u"ERR")) {
            reply.error = QStringLiteral("\"%1\" failed: %2")
                              .arg(command, rest.section(u'\n', 0, 0).trimmed());
            return reply;
        }
        reply.ok = true;
        // A reply without a status line is all data, so its first line must not be cut off.
        reply.data = status.startsWith(u"OK") ? rest : whole;
        return reply;
    }

private:
    const zemapi::ZemApiTable &m_api;
    int m_timeoutMs = 0;
    int32_t m_handle = 0;
    std::vector<char16_t> m_buffer;
};

// One part of a paged file reply: handle, paging word, sizes, then the data.
struct Part
{
    qint64 handle = 0;
    bool more = false;
    QString data;
};

// Takes three lines off the front and leaves the rest untouched as data. "7", "END", "3" and then
// "abc" give handle 7, no further part and "abc". The line with the sizes only has to be there. A
// missing line, a handle that is no number or another paging word gives nullopt.
std::optional<Part> ReadPart(const QString &replyData)
{
    Part part;
    qsizetype position = 0;
    const auto nextLine = [&]() -> std::optional<QString> {
        const qsizetype lineFeed = replyData.indexOf(u'\n', position);
        // A header line counts only with its line feed, so a reply cut short in the header is no
        // part.
        if (lineFeed < 0)
            return std::nullopt;
        QString line = replyData.mid(position, lineFeed - position);
        position = lineFeed + 1;
        return line.trimmed();
    };
    const auto handle = nextLine();
    const auto paging = nextLine();
    const auto sizes = nextLine();
    // Stays false when the handle line is missing.
    bool numeric = false;
    part.handle = handle ? handle->toLongLong(&numeric) : 0;
    if (!handle || !numeric || !paging || !sizes
        || (*paging != u"CONTINUE" && *paging != u"END"))
        return std::nullopt;
    part.more = *paging == u"CONTINUE";
    part.data = replyData.mid(position);
    return part;
}

} // namespace

QString UsageText()
{
    return QStringLiteral(
        "usage: zemgetf [-q] [-n <server>[:<port>]] -d <database> -u <user> -k <file> -f "
        "<destination>\n"
        "The password of the user is read as one line from standard input.");
}

// Starts from fresh Options, so nothing of an earlier call remains; after a failure they may be
// half filled. When an argument is repeated, the last value wins.
bool ParseArguments(const QStringList &arguments, Options &options, QString &error)
{
    options = Options{};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"-q") {
            options.quiet = true;
            continue;
        }
        QString *target = argument == u"-n"   ? &options.server
                          : argument == u"-d" ? &options.database
                          : argument == u"-u" ? &options.user
                          : argument == u"-k" ? &options.fileName
                          : argument == u"-f" ? &options.destination
                                              : nullptr;
        if (!target) {
            error = QStringLiteral("unknown argument \"%1\"").arg(argument);
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "-k -q" asks for a file
        // named "-q".
        if (i + 1 >= arguments.size()) {
            error = QStringLiteral("%1 needs a value").arg(argument);
            return false;
        }
        *target = arguments.at(++i);
    }
    // Session::Open joins user and password with a comma, so a comma in the user would move the
    // border between them.
    if (options.user.contains(u',')) {
        error = QStringLiteral("-u takes the user alone; the password is read from standard input");
        return false;
    }
    // The user may be missing, in which case the session is opened without a logon.
    if (options.database.isEmpty() || options.fileName.isEmpty() || options.destination.isEmpty()) {
        error = QStringLiteral("-d, -k and -f are needed");
        return false;
    }
    return true;
}

namespace {

// Written under the process's temporary name and renamed over the destination at the end; an
// unfinished copy is removed, so the destination keeps what it held.
class CopyOutput
{
public:
    explicit CopyOutput(const QString &destination)
        : m_destination(destination),
          m_file(TemporaryCopyName(destination, QCoreApplication::applicationPid()))
    {
    }
    // Covers each way out of CopyServerFile that has not renamed the file. After an explicit
    // Cancel this one finds nothing left to remove.
    ~CopyOutput()
    {
        if (!m_committed)
            Cancel();
    }
    // Never through a file or link that is there already (a left-over of an earlier process
    // of the same number is removed; one of another user's stays and fails the copy).
    bool Open()
    {
        QFile::remove(m_file.fileName());
        return m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    qint64 Write(const QByteArray &bytes) { return m_file.write(bytes); }
    // A failed rename happens outside QFile, which knows nothing of it, so its reason is kept in
    // m_error and goes first.
    QString ErrorString() const { return m_error.isEmpty() ? m_file.errorString() : m_error; }
    bool Commit()
    {
        // QFile buffers what is written, so a full disk may show only here; it has to be noticed
        // before the rename replaces the old destination.
        if (!m_file.flush()) {
            Cancel();
            return false;
        }
        m_file.close();
        // std::rename replaces an existing destination in one step on POSIX systems, whereas
        // QFile::rename refuses when the target exists.
        if (std::rename(QFile::encodeName(m_file.fileName()).constData(),
                        QFile::encodeName(m_destination).constData())
            != 0) {
            // errno is read before Cancel, whose own file calls may change it.
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            Cancel();
            return false;
        }
        m_committed = true;
        return true;
    }
    void Cancel()
    {
        m_file.close();
        QFile::remove(m_file.fileName());
    }

private:
    QString m_destination;
    QFile m_file;
    QString m_error;
    bool m_committed = false;
};

} // namespace

// Returns ExitOk only after the rename; every other way out fills error and leaves the destination
// as it was.
int CopyServerFile(const zemapi::ZemApiTable &api, const Options &options, const QString &password,
                   QString &error, int timeoutMs, int maxParts)
{
    Session session(api, timeoutMs);
    if (!session.Open(options, password, error))
        return ExitConnect;
    CopyOutput output(options.destination);
    // Tried before the first request, so that an unwritable destination fails before the server
    // has opened the file.
    if (!output.Open()) {
        error = QStringLiteral("cannot write \"%1\": %2").arg(options.destination, output.ErrorString());
        return ExitWrite;
    }

    Reply reply = session.Command(QStringLiteral("file_getfirst ") + options.fileName);
    std::optional<Part> part;
    // parts counts the part in hand. With maxParts at 3, a file that ends with its third part is
    // still copied, and one whose third part says CONTINUE is given up.
    for (int parts = 1;; ++parts) {
        // part still holds the previous part here, so its handle can be closed below when a later
        // request fails. If the very first one fails, there is nothing to close.
        if (!reply.ok) {
            error = reply.error;
            break;
        }
        part = ReadPart(reply.data);
        if (!part) {
            error = QStringLiteral("the server's reply for \"%1\" is not a file part")
                        .arg(options.fileName);
            break;
        }
        if (output.Write(part->data.toUtf8()) < 0) {
            error = QStringLiteral("cannot write \"%1\": %2")
                        .arg(options.destination, output.ErrorString());
            break;
        }
        if (!part->more) {
            if (!output.Commit()) {
                error = QStringLiteral("cannot write \"%1\": %2")
                            .arg(options.destination, output.ErrorString());
                return ExitWrite;
            }
            return ExitOk;
        }
        if (parts >= maxParts) {
            error = QStringLiteral("\"%1\" has more than %2 parts; the copy was given up")
                        .arg(options.fileName)
                        .arg(maxParts);
            break;
        }
        // The handle comes from the part just written and tells the server which open file to go
        // on with.
        reply = session.Command(QStringLiteral("file_getnext ") + options.fileName + u' '
                                + QString::number(part->handle));
    }
    // Left before its end: the server would keep the file open.
    if (part && part->more)
        session.Command(QStringLiteral("file_close ") + QString::number(part->handle));
    output.Cancel();
    // The kind of failure is read from the start of the text, so the messages for local write
    // errors must keep beginning with "cannot write"; with other words they would be returned as
    // ExitServer.
    return error.startsWith(u"cannot write") ? ExitWrite : ExitServer;
}

} // namespace platform::zemgetf
