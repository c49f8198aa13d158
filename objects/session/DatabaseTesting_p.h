#pragma once

// Test helpers of the Database tests: a scripted server on the fake client library that
// answers the commands of opening a session and of a full state refresh, and a look at the
// commands sent since a mark.

#include "objects/session/Database.h"
#include "objects/session/ZEMServer.h"
#include "platform/zemapi/testing/FakeZemApi.h"

#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zemobjects::testing {

inline std::u16string U16(const QString &text)
{
    return text.toStdU16String();
}

// Info lines of the section STATE of an online instance with the given data filling (%).
inline std::u16string InfoStateReply(const std::u16string &dataPercent = u"40")
{
    std::u16string reply = u"OK\nEND\nSS\nName | Value\n------------\n";
    const std::u16string lines[30] = {
        u"Name = DB1",
        u"Node = host",
        u"Version = 7",
        u"Data (Pages) = 1000",
        u"Perm (Pages) = 800",
        u"Temp (Pages) = 200",
        u"Data (%) = " + dataPercent,
        u"Perm (%) = 120",
        u"Temp (%) = abc",
        u"Log (KB) = 8",
        u"Log (Pages) = 300",
        u"Log (%) = 10",
        u"Sessions = 4",
        u"Sessions (%) = 8",
        u"Data Cache (%) = 99",
        u"Converter (%) = 100",
        u"Data Max (KB) = 1",
        u"Log Max (KB) = 1",
        u"Data Max (Pages) = 2500",
        u"Log Max (Pages) = 3000",
        u"Sessions Max = 50",
        u"Database Full = yes",
        u"Connect Possible = YES",
        u"Command Monitoring = On",
        u"Database Monitoring = OFF",
        u"Kernel Trace = ON",
        u"Autosave = ON",
        u"Bad Indexes = 2",
        u"Log Full = NO",
        u"Bad Volumes = 7",
    };
    for (const std::u16string &line : lines)
        reply += line + u"\n";
    return reply;
}

// A fake server of the given release whose instance answers every command of opening a
// session and of a full refresh of an online instance. Commands without a rule take the
// queued replies, then "OK". Becomes the client library of every new session.
class ScriptedServer
{
public:
    struct Options
    {
        std::u16string release = u"7.6.00.12";
        bool withStateRule = true; // answer db_state with ONLINE
        bool withInfoStateRule = true;
        std::u16string hotStandbyNodes; // reply data of hss_getnodes
        std::u16string snapshotReply = u"ERR\n-24988,ERR_SQL:sql\n100,Row not found\n";
        std::u16string analyzerReply = u"OK\nINFO 13 running\n";
        std::u16string autoExtend = u"ON 80";
        std::u16string autoUpdateStatistics = u"ON";
        // Replies by command prefix that win over the built-in ones.
        std::vector<std::pair<std::u16string, std::u16string>> rules;
    };

    explicit ScriptedServer(const Options &options)
    {
        ZEMServer::SetDefaultZemApi(&zemapi::testing::FakeZemApi::Table());
        for (const auto &[prefix, reply] : options.rules)
            fake.SetReplyFor(prefix, reply);
        fake.SetReplyFor(u"zem_version", u"OK\nVERSION=" + options.release
                                             + u"\nOS=UNIX\nSYSNAME=Linux\nINSTROOT=/opt/zem\n"
                                               u"INSTANCE=OLTP\nUNICODE=NO\n");
        fake.SetReplyFor(u"param_getvalue _PAGE_SIZE", u"OK\n8192\n");
        fake.SetReplyFor(u"param_getvalue RUNDIRECTORY", u"OK\n/var/wrk/DB1\n");
        fake.SetReplyFor(u"param_getvalue INSTANCE_TYPE", u"OK\noltp\n");
        fake.SetReplyFor(u"param_getvalue __PARAM_CHANGED___", u"OK\n0\n");
        fake.SetReplyFor(u"param_getvalue LOG_", u"OK\nNO\n");
        fake.SetReplyFor(u"param_getvalue DATA_CACHE", u"OK\n1250\n");
        fake.SetReplyFor(u"param_startsession", u"OK\n");
        fake.SetReplyFor(u"param_abortsession", u"OK\n");
        fake.SetReplyFor(u"hss_getnodes", u"OK\n" + options.hotStandbyNodes);
        if (options.withStateRule)
            fake.SetReplyFor(u"db_state", u"OK\nSTATE\nONLINE\nLOG FULL=NO\nDATA FULL=NO\n");
        fake.SetReplyFor(u"db_speed", u"OK\nSPEED\nSLOW\n");
        if (options.withInfoStateRule)
            fake.SetReplyFor(u"info STATE -d", InfoStateReply());
        fake.SetReplyFor(u"info LOG -d", u"OK\nEND\nSS\nName | Value\n---\nLog Mode = SINGLE\n");
        fake.SetReplyFor(u"info BADDEVSPACES -d",
                         u"OK\nEND\nSS\nName | Status\n---\nDAT_1 | BAD\nDAT_2 |  BAD  \n"
                         u"DAT_3 | bad\nDAT_4 | REINTEGRATION\n");
        fake.SetReplyFor(u"sql_execute SELECT \"DATE\"", u"OK\nEND\n'20070315';'00134502'\n");
        fake.SetReplyFor(u"sql_execute SELECT NUMERIC_VALUE", u"OK\nEND\n80000\n");
        fake.SetReplyFor(u"sql_execute SELECT VALUE FROM SYSDD.SERVER_DB_STATE",
                         u"OK\nEND\n'COUNTING'\n");
        fake.SetReplyFor(u"sql_execute SELECT DESCRIPTION,VALUE",
                         u"OK\nEND\n'LOG_SEGMENT_SIZE';'1000'\n'MAXUSERTASKS';'100'\n");
        fake.SetReplyFor(u"sql_execute SELECT PARAMETERNAME,VALUE",
                         u"OK\nEND\n'LOG_SEGMENT_SIZE';'1000'\n'MAXUSERTASKS';'100'\n");
        fake.SetReplyFor(u"sql_execute SELECT VALUE FROM SYSDD.INTERNAL_STATE",
                         u"OK\nEND\n'HISTORY LOST'\n");
        fake.SetReplyFor(u"sql_execute SELECT DEVICESTATE", u"OK\nEND\n'HISTORYLOST'\n");
        fake.SetReplyFor(u"dban_state", options.analyzerReply);
        fake.SetReplyFor(u"db_execute SELECT ID", options.snapshotReply);
        fake.SetReplyFor(u"sql_execute SELECT ID", options.snapshotReply);
        fake.SetReplyFor(u"auto_extend show", u"OK\n" + options.autoExtend + u"\n");
        fake.SetReplyFor(u"auto_update_statistics show",
                         u"OK\n" + options.autoUpdateStatistics + u"\n");
        fake.SetDefaultReply(u"OK\n");
    }
    ScriptedServer() : ScriptedServer(Options{}) {}
    ~ScriptedServer() { ZEMServer::SetDefaultZemApi(nullptr); }

    // The commands sent from now on, through Since().
    void Mark() { m_mark = fake.Commands().size(); }
    std::vector<std::u16string> Since() const
    {
        const auto &all = fake.Commands();
        return std::vector<std::u16string>(all.begin() + std::ptrdiff_t(m_mark), all.end());
    }

    // A database named host:DB1 with its session open (without a state refresh).
    std::shared_ptr<Database> Open()
    {
        auto database = std::make_shared<Database>();
        database->SetName(QStringLiteral("host:DB1"));
        database->SetUserName(QStringLiteral("dbm,dbm"));
        opened = database->OpenSession(false);
        Mark();
        return database;
    }

    zemapi::testing::FakeZemApi fake;
    bool opened = false;

private:
    size_t m_mark = 0;
};

} // namespace zemobjects::testing
