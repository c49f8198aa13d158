/*
 * Drives the info sections of a database against a scripted server and checks what they parse and
 * which commands they send. The fetching tests queue replies in the order the commands will ask
 * for them, take a section from the database, refresh it and compare its fields with the rows of
 * the reply. Two tests need no server, since they fill an Info by hand and read its columns or
 * lines back. The last test calls the ZEMSRVInfo routines directly. A queued reply goes to the
 * next command, so a changed command order also needs a changed queue.
 */
#include "objects/session/Info.h"

#include "objects/session/Database.h"
#include "objects/session/DatabaseTesting_p.h"
#include "objects/session/Infos.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/ZEMSRVInfo.h"

#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::ScriptedServer;
using Commands = std::vector<std::u16string>;

// With this rule off, the replies that a test queues are the ones that answer "info STATE".
ScriptedServer::Options WithoutInfoState()
{
    ScriptedServer::Options options;
    options.withInfoStateRule = false;
    return options;
}

TEST(InfoTest, RefreshReadsHeadAndDataInsideItsOwnSqlSession)
{
    ScriptedServer server(WithoutInfoState());
    const auto database = server.Open();
    server.fake.QueueReply(u"OK\n"); // sql_connect
    // The parts are the status, the paging line, the description, the header, a ruler line and the
    // rows. The blanks around the header are there to show that Refresh trims them.
    server.fake.QueueReply(u"OK\nEND\nNS\n  Name | Value  \n------------\nA | 1\nB | 2\n");
    const auto info = database->Infos()->Item(zemInfoState);
    ASSERT_TRUE(info->Refresh());
    // No SQL session was open before, so Refresh opens one for the command and releases it
    // afterwards. No reply is queued for the release, and Refresh succeeds all the same.
    EXPECT_EQ(server.Since(), (Commands{u"sql_connect", u"info STATE -d", u"sql_release"}));
    EXPECT_FALSE(info->Continue());
    EXPECT_EQ(info->Description(), u"NS"_s);
    EXPECT_EQ(info->Header(), u"Name | Value"_s);
    EXPECT_EQ(info->Text(), u"A | 1\nB | 2\n"_s);
    EXPECT_FALSE(database->ConnectedSQL());
}

TEST(InfoTest, ColumnsCarryTheirPlaceAndTypeInTheHeader)
{
    Info info;
    info.SetHeader(u"Name | Value | Extra"_s);
    // The description has one letter for each of the first two columns, which get types 1 and 2.
    // The third column has no letter left and gets type 0.
    info.SetDescription(u"NS"_s);
    info.BeginReadColumns();
    qint16 number = 0;
    qint16 position = 0;
    qint16 length = 0;
    ZEMInfoColumnTypeConstants type = zemInfoColTypeUnknown;
    EXPECT_EQ(info.ReadColumn(number, type, position, length), u"Name"_s);
    EXPECT_EQ((std::array<int, 4>{number, type, position, length}),
              (std::array<int, 4>{1, 1, 1, 5}));
    // Positions count from 1 and start right after the bar, blanks included. "Name " fills places
    // 1 to 5, the bar is at 6, and " Value " starts at 7 with 7 characters.
    EXPECT_EQ(info.ReadColumn(number, type, position, length), u"Value"_s);
    EXPECT_EQ((std::array<int, 4>{number, type, position, length}),
              (std::array<int, 4>{2, 2, 7, 7}));
    EXPECT_EQ(info.ReadColumn(number, type, position, length), u"Extra"_s);
    EXPECT_EQ((std::array<int, 4>{number, type, position, length}),
              (std::array<int, 4>{3, 0, 15, 6}));
    EXPECT_TRUE(info.EndOfReadColumns());
    EXPECT_EQ(info.ReadColumn(number, type, position, length), u""_s);
    EXPECT_EQ(number, 3); // untouched behind the end
}

TEST(InfoTest, LinesEndAtLineFeedsAndNulCharacters)
{
    Info info;
    // The carriage return stays part of its line. The NUL ends the text of the second line, and
    // the "o" behind it is dropped up to the next line feed.
    info.SetText(u"one\r\ntw"_s + QChar(0) + u"o\nlast"_s);
    info.BeginReadLines();
    EXPECT_EQ(info.ReadLine(), u"one\r"_s);
    EXPECT_EQ(info.ReadLine(), u"tw"_s);
    EXPECT_FALSE(info.EndOfReadLines());
    EXPECT_EQ(info.ReadLine(), u"last"_s);
    EXPECT_TRUE(info.EndOfReadLines());
    // Reading behind the last line gives an empty text, so a caller must ask EndOfReadLines to
    // tell this from an empty line.
    EXPECT_EQ(info.ReadLine(), u""_s);
}

TEST(InfoTest, PagingLineIsOptional)
{
    // The first reply announces more and so leads to a second command. The second has no paging
    // line, so its first line after OK must be kept as the description. The third ends at once,
    // which counts as a success with empty fields.
    const std::tuple<std::u16string, bool, QString> cases[] = {
        {u"OK\nCONTINUE\nNS\nh\n-\nx\n", true, u"NS"_s},
        {u"OK\nNS\nh\n-\nx\n", false, u"NS"_s},
        {u"OK\nEND\n", false, u""_s},
    };
    for (const auto &[reply, more, description] : cases) {
        SCOPED_TRACE(std::string(reply.begin(), reply.end()));
        ScriptedServer server(WithoutInfoState());
        const auto database = server.Open();
        ASSERT_TRUE(database->SQLConnect()); // the queue then holds only the section's replies
        server.fake.QueueReply(reply);
        // Used only by the reply that says CONTINUE; in the other two cases it stays in the queue,
        // as a refresh that took it would fail.
        server.fake.QueueReply(u"ERR\n-24996,ERR_PARAM:nothing more\n"); // info_next
        const auto info = database->Infos()->Item(zemInfoState);
        const bool ok = info->Refresh();
        EXPECT_EQ(ok, !more); // a part it cannot fetch fails the refresh
        if (ok) {
            EXPECT_EQ(info->Description(), description);
        }
    }
}

TEST(InfoTest, LongSectionIsReadToItsEnd)
{
    ScriptedServer server(WithoutInfoState());
    const auto database = server.Open();
    ASSERT_TRUE(database->SQLConnect());
    // The record of commands starts anew here, so the sql_connect above is not in the list
    // compared below.
    server.Mark();
    server.fake.QueueReply(u"OK\nCONTINUE\nNS\nName | Value\n---\na = 1\nb = 2\n");
    // Continuation pages repeat the header, not the description.
    server.fake.QueueReply(u"OK\nCONTINUE\nName | Value\n---\nc = 3");
    // The part before this one ends without a line feed. The joined text must still hold "c = 3"
    // and "d = 4" on lines of their own.
    server.fake.QueueReply(u"OK\nEND\nName | Value\n---\nd = 4\n");
    const auto info = database->Infos()->Item(zemInfoUsers);
    ASSERT_TRUE(info->Refresh()) << database->LastError()->Text().toStdString();
    // Two parts say CONTINUE, so there are two info_next commands, and END stops the reading.
    EXPECT_EQ(server.Since(), (Commands{u"info USERS -d", u"info_next", u"info_next"}));
    EXPECT_EQ(info->Text(), u"a = 1\nb = 2\nc = 3\nd = 4\n"_s);
    EXPECT_FALSE(info->Continue());
    EXPECT_TRUE(database->ConnectedSQL()); // an open SQL session stays open
}

TEST(InfoTest, FailedRefreshKeepsTheLastSectionAndTheCommandsError)
{
    ScriptedServer server(WithoutInfoState());
    const auto database = server.Open();
    const auto info = database->Infos()->Item(zemInfoCaches);
    server.fake.QueueReply(u"OK\n");                     // sql_connect
    server.fake.QueueReply(u"OK\nEND\nS\nh\n-\nkept\n"); // info CACHES -d
    server.fake.QueueReply(u"OK\n");                     // sql_release
    ASSERT_TRUE(info->Refresh());
    // In the second refresh the connect works, but both the info command and the release after it
    // fail. The error of the info command, -24951, must survive the later -4.
    server.fake.QueueReply(u"OK\n");
    server.fake.QueueReply(u"ERR\n-24951,ERR_DBSTATE:not online\n");
    server.fake.QueueReply(u"ERR\n-4,ERR_X:release failed too\n");
    EXPECT_FALSE(info->Refresh());
    // The old text is replaced only by a section that was read successfully.
    EXPECT_EQ(info->Text(), u"kept\n"_s);
    EXPECT_EQ(database->LastError()->Number(), -24951);
}

TEST(InfoTest, SectionsComeInTypeOrderAndLetGoOnCleanUp)
{
    Database database;
    const auto infos = database.Infos();
    ASSERT_EQ(infos->Count(), 13);
    int position = 0;
    for (const auto &info : *infos) {
        ++position;
        EXPECT_EQ(info->Index(), position);
        EXPECT_EQ(int(info->InfoType()), position);
        EXPECT_EQ(info->Database(), &database);
    }
    EXPECT_EQ(Info::SectionName(zemInfoOMSClasscontainers), u"CLSCON"_s);
    // The last type is 13, so 14 is the first value behind the range.
    EXPECT_THROW(infos->Item(ZEMInfoTypeConstants(14)), platform::com::AutomationError);
    // This shared pointer keeps the section alive after the collection is emptied. CleanUp must
    // therefore cut its link to the database, and a later Refresh can only fail.
    const auto first = infos->Item(zemInfoState);
    infos->CleanUp();
    EXPECT_EQ(infos->Count(), 0);
    EXPECT_EQ(first->Parent(), nullptr);
    EXPECT_FALSE(first->Refresh());
}

TEST(InfoTest, ServerInfoRoutinesBuildTheRequestAndSplitThePages)
{
    ScriptedServer server;
    const auto database = server.Open();
    QString header;
    QString text;
    bool more = false;
    // The command carries no "-d" here, so the reply has no description and the header follows the
    // paging line directly.
    server.fake.QueueReply(u"OK\nCONTINUE\n  NAME    | TYPE\n----\nT1 | TABLE\n");
    ASSERT_TRUE(ZEMSRVInfo::InfoFirst(database.get(), u"INDEXES"_s, u""_s, header, text, more));
    EXPECT_EQ(header, u"  NAME    | TYPE"_s); // not trimmed
    EXPECT_EQ(text, u"T1 | TABLE\n"_s);
    EXPECT_TRUE(more);
    // A last part without a header or rows must empty the caller's header and text, not leave
    // those of the part before.
    server.fake.QueueReply(u"OK\nEND\n");
    ASSERT_TRUE(ZEMSRVInfo::InfoNext(database.get(), header, text, more));
    EXPECT_EQ(header, u""_s);
    EXPECT_EQ(text, u""_s);
    EXPECT_FALSE(more);
    // Only the request matters here: a condition that is not empty is added behind "-w".
    ASSERT_TRUE(
        ZEMSRVInfo::InfoFirst(database.get(), u"TABLES"_s, u"OWNER='X'"_s, header, text, more));
    EXPECT_EQ(server.Since(),
              (Commands{u"info INDEXES", u"info_next", u"info TABLES -w OWNER='X'"}));

    Result empty;
    empty.SetData(u""_s);
    // The old value shows that splitting an empty reply overwrites the header.
    header = u"x"_s;
    ZEMSRVInfo::SplitInfoReply(database.get(), empty, header, text, more);
    EXPECT_EQ(header, u""_s);
    EXPECT_FALSE(more);

    server.fake.QueueReply(u"ERR\n-24996,ERR_PARAM:no section\n");
    // Cleared first, so that the 0 below proves that the failed call itself recorded nothing.
    database->LastError()->Clear();
    EXPECT_FALSE(ZEMSRVInfo::InfoFirst(database.get(), u"NONE"_s, u""_s, header, text, more));
    EXPECT_EQ(database->LastError()->Number(), 0); // the caller copies the error
}

} // namespace
} // namespace zemobjects
