#pragma once

// Fuzz helpers of the configuration objects: the input as reply text, and a database whose
// session runs on a fake server that answers with it.

#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/ZEMServer.h"
#include "platform/zemapi/testing/FakeZemApi.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zemobjects::fuzzing {

inline std::u16string ReplyText(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size))
        .toStdU16String();
}

// An input of a target that runs in several variants (release, success or error reply): its
// first byte picks the variant (its value modulo the count; the seeds use '0', '1', ...), the
// rest is the reply text. One variant per input, not all of them: the fuzzer reaches each by
// changing that byte.
struct VariantInput
{
    size_t variant = 0;
    std::u16string text;
};

inline VariantInput SplitVariant(const uint8_t *data, size_t size, size_t variants)
{
    if (size == 0)
        return {};
    return {size_t(data[0]) % variants, ReplyText(data + 1, size - 1)};
}

// An input of a target that drives one of several exchanges with the server, each in several
// variants: its first byte picks both (counted from '0', so the seeds read '0', '1', ...: the
// variant is the count modulo the variants, the exchange the count divided by the variants,
// modulo the exchanges); the rest is the reply text. One exchange per input keeps an input
// cheap and its coverage its own.
struct ExchangeInput
{
    size_t exchange = 0;
    size_t variant = 0;
    std::u16string text;
};

inline ExchangeInput SplitExchange(const uint8_t *data, size_t size, size_t exchanges,
                                   size_t variants)
{
    if (size == 0)
        return {};
    const size_t pick = uint8_t(data[0] - '0');
    return {(pick / variants) % exchanges, pick % variants, ReplyText(data + 1, size - 1)};
}

// Objects a reply lists (files, shows, media, parameters) that an input goes through: every
// one costs commands, and more of the same reach no further code.
constexpr int ListedObjects = 4;

// The commands that ask for the next part of a paged reply.
inline constexpr const char16_t *NextPartCommands[] = {
    u"backup_ext_ids_listnext", u"backup_history_listnext", u"db_fetch", u"file_getnext",
    u"info_next", u"param_gethistorynext", u"show_next", u"sql_fetch",
};
// Parts of the input a paged read gets before its list ends.
constexpr int FuzzedParts = 3;

// A fake server of the release that gives the replies first (in order, by command prefix), then
// defaultReply to every other command; a session opened on it. Cleans up on destruction.
// A paged read gets defaultReply for its first FuzzedParts parts, then the end of the list: an
// input that always continues would otherwise cost every read the library's whole part limit.
struct FuzzInstance
{
    using Replies = std::vector<std::pair<std::u16string, std::u16string>>;

    FuzzInstance(const std::u16string &release, const Replies &replies,
                 const std::u16string &defaultReply)
    {
        ZEMServer::SetDefaultZemApi(&zemapi::testing::FakeZemApi::Table());
        fake.SetReplyFor(u"zem_version", u"OK\nVERSION=" + release + u"\n");
        for (const auto &[command, reply] : replies)
            fake.SetReplyFor(command, reply);
        for (const char16_t *command : NextPartCommands) {
            fake.SetReplyFor(command, defaultReply, 0, FuzzedParts);
            fake.SetReplyFor(command, u"OK\nEND\n");
        }
        fake.SetDefaultReply(defaultReply);
        database = std::make_shared<Database>();
        database->SetName(QStringLiteral("host:DB1"));
        database->OpenSession(false);
    }
    ~FuzzInstance()
    {
        database->CleanUp();
        ZEMServer::SetDefaultZemApi(nullptr);
        // Timers and objects let go with deleteLater go now, not at a later input: what one
        // input allocates it frees, or every input costs the fuzzer a search for leaks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FuzzInstance(const FuzzInstance &) = delete;
    FuzzInstance &operator=(const FuzzInstance &) = delete;

    zemapi::testing::FakeZemApi fake;
    std::shared_ptr<Database> database;
};

// A session on a fake server of one release, opened once with fixed replies and used by every
// input of a target (the sessions of a target share one fake, the thread's current one): opening a session and making its database cost more than most exchanges.
// Begin scripts the fake for one input (the fixed replies first, in order by command prefix,
// then the input's reply to every other command; a paged read gets it for FuzzedParts parts,
// then the end of the list). End puts back what the input changed: the database's children go,
// so the next input makes them afresh; a database whose own fields or session the input
// changed is made and opened anew, so that no input sees what another left behind.
class FuzzSession
{
public:
    using Replies = FuzzInstance::Replies;

    FuzzSession(zemapi::testing::FakeZemApi &fake, std::u16string release, Replies replies)
        : m_fake(fake)
        , m_release(std::move(release))
        , m_replies(std::move(replies))
    {
        m_fake.SetRecording(false);
        Open();
    }
    ~FuzzSession()
    {
        if (m_database)
            m_database->CleanUp();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FuzzSession(const FuzzSession &) = delete;
    FuzzSession &operator=(const FuzzSession &) = delete;

    Database &Begin(const std::u16string &defaultReply)
    {
        Script(defaultReply);
        m_database->LastError()->Clear();
        return *m_database;
    }
    void End()
    {
        m_database->CleanUpObjects();
        // Timers and objects let go with deleteLater go now, not at a later input: what one
        // input allocates it frees, or every input costs the fuzzer a search for leaks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (Fields() != m_opened)
            PutBackSubSessions();
        if (Fields() != m_opened) {
            m_database->CleanUp();
            m_database.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Open();
        }
        // The input's replies and error texts go with it too (an input without an exchange
        // scripts none and leaves none).
        m_fake.ClearReplies();
        m_database->LastError()->Clear();
    }

private:
    // What an exchange may change of the database itself.
    struct DatabaseFields
    {
        bool open = false;
        qint32 port = 0;
        QString name, user, password, systemname, computer, runDirectory, sqlUser, sqlPassword;
        int kernel = 0, kernelWanted = 0, instanceType = 0, os = 0;
        qint32 pageSize = 0, node = 0, autorefresh = 0;
        bool encryption = false, sql = false, util = false, service = false, db = false;
        bool operator==(const DatabaseFields &) const = default;
    };

    DatabaseFields Fields()
    {
        Database &d = *m_database;
        const auto session = d.GetZEMServer();
        return {session && session->IsOpen(), d.Port(), d.Servername() + u'/' + d.DatabaseName(),
                d.UserName(), d.Password(), d.Systemname(), d.ComputerName(), d.RunDirectory(),
                d.UsernameSQL(), d.PasswordSQL(), int(d.Kernel()), int(d.KernelWanted()),
                int(d.InstanceType()), int(d.OS()), d.PageSize(), d.HSNodeIndex(),
                d.Autorefresh(), d.Encryption(), d.ConnectedSQL(), d.ConnectedUtil(),
                d.ConnectedService(), d.ConnectedDB()};
    }

    // Sub-sessions the exchange left open go with a release, the SQL user it left with a
    // refused connect: cheaper than a new database, which only the rest needs.
    void PutBackSubSessions()
    {
        Database &d = *m_database;
        m_fake.ClearReplies();
        m_fake.SetDefaultReply(u"OK\n");
        if (d.ConnectedUtil())
            d.UtilRelease();
        if (d.ConnectedDB())
            d.DBRelease();
        if (d.ConnectedService())
            d.ServiceRelease();
        if (d.ConnectedSQL())
            d.SQLRelease();
        if (d.UsernameSQL() != m_opened.sqlUser || d.PasswordSQL() != m_opened.sqlPassword) {
            m_fake.SetDefaultReply(u"ERR\n");
            d.SQLConnect();
        }
    }

    void Script(const std::u16string &defaultReply)
    {
        m_fake.ClearReplies();
        m_fake.SetReplyFor(u"zem_version", u"OK\nVERSION=" + m_release + u"\n");
        for (const auto &[command, reply] : m_replies)
            m_fake.SetReplyFor(command, reply);
        for (const char16_t *command : NextPartCommands) {
            m_fake.SetReplyFor(command, defaultReply, 0, FuzzedParts);
            m_fake.SetReplyFor(command, u"OK\nEND\n");
        }
        m_fake.SetDefaultReply(defaultReply);
    }

    void Open()
    {
        ZEMServer::SetDefaultZemApi(&zemapi::testing::FakeZemApi::Table());
        Script(u"OK\n");
        m_fake.SetReplyFor(u"param_getvalue _PAGE_SIZE", u"OK\n8192\n");
        m_fake.SetReplyFor(u"param_getvalue RUNDIRECTORY", u"OK\n/var/wrk/DB1\n");
        m_fake.SetReplyFor(u"param_getvalue INSTANCE_TYPE", u"OK\nOLTP\n");
        m_database = std::make_shared<Database>();
        m_database->SetName(QStringLiteral("host:DB1"));
        // Without a session every input would fail alike.
        if (!m_database->OpenSession(false))
            std::abort();
        m_database->CleanUpObjects();
        m_opened = Fields();
    }

    zemapi::testing::FakeZemApi &m_fake;
    std::u16string m_release;
    Replies m_replies;
    std::shared_ptr<Database> m_database;
    DatabaseFields m_opened;
};

} // namespace zemobjects::fuzzing
