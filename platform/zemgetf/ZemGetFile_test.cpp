/*
 * Checks the argument parsing and the copy itself without a server: FakeZemApi hands out prepared
 * replies and records the connects and commands it gets. A copy test prepares the replies first,
 * in the order the copy will ask for them, then runs CopyServerFile and compares the exit code,
 * the message, the local files and the recorded commands. The destination lies in a temporary
 * directory of the fixture, so what a failed copy leaves behind can be listed exactly.
 */
#include "platform/zemgetf/ZemGetFile.h"

#include "platform/zemapi/testing/FakeZemApi.h"
#include "platform/zemgetf/CopyName.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace platform::zemgetf {
namespace {

using namespace Qt::StringLiterals;
using zemapi::testing::FakeZemApi;
using Commands = std::vector<std::u16string>;

// Builds a reply in the form the copy expects of a file part. The 7 is the handle: the tests look
// for it again in "file_getnext KNLDIAG 7" and "file_close 7". more is CONTINUE or END, and data
// follows the header lines unchanged, line breaks included.
std::u16string Part(const char16_t *more, const std::u16string &data)
{
    return u"OK\n7\n" + std::u16string(more) + u"\n                 100                  10\n" + data;
}

// A file that cannot be opened gives a text of its own, so a comparison tells a missing file from
// an empty one.
QString ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : u"(missing)"_s;
}

TEST(ZemGetFileTest, ArgumentsTakeTheUserAloneAndNeedDatabaseFileAndDestination)
{
    Options options;
    QString error;
    ASSERT_TRUE(ParseArguments({u"-q"_s, u"-n"_s, u"host:7210"_s, u"-d"_s, u"DB1"_s, u"-u"_s,
                                u"dbm"_s, u"-k"_s, u"DIAG#/a b"_s, u"-f"_s, u"/tmp/x y"_s},
                               options, error))
        << error.toStdString();
    EXPECT_TRUE(options.quiet);
    EXPECT_EQ(options.server, u"host:7210"_s);
    EXPECT_EQ(options.fileName, u"DIAG#/a b"_s);
    EXPECT_EQ(options.destination, u"/tmp/x y"_s);

    // In turn: a comma in the user, no database, "-f" without its value, and an unknown option.
    // The first one also explains the check for "secret": the refusal must not repeat what was
    // typed after the comma.
    const QStringList bad[] = {
        {u"-d"_s, u"DB1"_s, u"-u"_s, u"dbm,secret"_s, u"-k"_s, u"F"_s, u"-f"_s, u"out"_s},
        {u"-u"_s, u"dbm"_s, u"-k"_s, u"F"_s, u"-f"_s, u"out"_s},
        {u"-d"_s, u"DB1"_s, u"-k"_s, u"F"_s, u"-f"_s},
        {u"-d"_s, u"DB1"_s, u"-x"_s, u"-k"_s, u"F"_s, u"-f"_s, u"out"_s},
    };
    for (const QStringList &arguments : bad) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        EXPECT_FALSE(ParseArguments(arguments, options, error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.contains(u"secret"_s));
    }
}

// GoogleTest builds a new fixture for each test, so replies, recorded commands and files do not
// carry over from one test to the next.
class CopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        options.server = u"host:7210"_s;
        options.database = u"DB1"_s;
        options.user = u"dbm"_s;
        options.fileName = u"KNLDIAG"_s;
        options.destination = directory.filePath(u"knldiag.txt"_s);
    }

    FakeZemApi fake;
    QTemporaryDir directory;
    Options options;
};

TEST_F(CopyTest, EveryPartIsWrittenInTurnWithThePasswordInTheLogon)
{
    fake.SetPacketSize(40); // the parts are longer than that: the buffer grows
    // The first break falls inside a line: "second " ends one part and "half" begins the next. A
    // line break added between parts, or a trimmed space, would show in the destination.
    fake.QueueReply(Part(u"CONTINUE", u"first line\nsecond "));
    fake.QueueReply(Part(u"CONTINUE", u"half\n"), 2);
    fake.QueueReply(Part(u"END", u"last line, ünïcode\n"));
    QString error;
    ASSERT_EQ(CopyServerFile(FakeZemApi::Table(), options, u"pw,with comma"_s, error), ExitOk)
        << error.toStdString();
    EXPECT_EQ(ReadAll(options.destination), u"first line\nsecond half\nlast line, ünïcode\n"_s);
    ASSERT_EQ(fake.Connects().size(), 1u);
    EXPECT_EQ(fake.Connects()[0].address, u"host:7210");
    EXPECT_EQ(fake.Connects()[0].instance, u"DB1");
    // User and password travel as one text joined by a comma. The password may hold commas itself,
    // because the first comma ends the user; that is why ParseArguments refuses a user with a
    // comma.
    EXPECT_EQ(fake.Connects()[0].logon, u"dbm,pw,with comma");
    EXPECT_EQ(fake.Commands(), (Commands{u"file_getfirst KNLDIAG", u"file_getnext KNLDIAG 7",
                                         u"file_getnext KNLDIAG 7"}));
    EXPECT_EQ(fake.ReleaseCount(), 1);
}

TEST_F(CopyTest, AFailureKeepsTheOldDestinationAndClosesTheFile)
{
    {
        QFile old(options.destination);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    // Three replies for three commands: file_getfirst gets a part, file_getnext the error, and the
    // file_close that must follow gets the OK.
    fake.QueueReply(Part(u"CONTINUE", u"first part\n"));
    fake.QueueReply(u"ERR\n-24994,ERR_FILE:read error\n");
    fake.QueueReply(u"OK\n");
    QString error;
    EXPECT_EQ(CopyServerFile(FakeZemApi::Table(), options, u"pw"_s, error), ExitServer);
    EXPECT_TRUE(error.contains(u"read error"_s)) << error.toStdString();
    EXPECT_EQ(ReadAll(options.destination), u"old content"_s);
    EXPECT_EQ(fake.Commands().back(), u"file_close 7");

    // A reply that is no file part, and a refused connect.
    FakeZemApi other;
    other.QueueReply(u"OK\nnot a part\n");
    EXPECT_EQ(CopyServerFile(FakeZemApi::Table(), options, u"pw"_s, error), ExitServer);
    // One command only: the reply gave no handle, so there is no file to continue or to close.
    EXPECT_EQ(other.Commands().size(), 1u);
    other.FailConnect(-2, u"wrong username password combination");
    EXPECT_EQ(CopyServerFile(FakeZemApi::Table(), options, u"pw"_s, error), ExitConnect);
    EXPECT_TRUE(error.contains(u"wrong username"_s));
    EXPECT_FALSE(error.contains(u"pw"_s));
    EXPECT_EQ(ReadAll(options.destination), u"old content"_s);
}

TEST_F(CopyTest, TheCopyGoesThroughItsOwnNewFileAndLeavesNothingElse)
{
    // A link planted at the temporary name is not written through.
    const QString victim = directory.filePath(u"victim.txt"_s);
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    // The copy runs in this process, so the process id gives the same temporary name the copy will
    // use.
    const QString temporary
        = TemporaryCopyName(options.destination, QCoreApplication::applicationPid());
    ASSERT_TRUE(QFile::link(victim, temporary));
    fake.QueueReply(Part(u"END", u"copied\n"));
    QString error;
    ASSERT_EQ(CopyServerFile(FakeZemApi::Table(), options, u"pw"_s, error), ExitOk)
        << error.toStdString();
    EXPECT_EQ(ReadAll(options.destination), u"copied\n"_s);
    EXPECT_EQ(ReadAll(victim), u"keep"_s);
    // The exact listing shows that the link is gone as well as that no temporary file remains.
    // QDir::System is there so that a broken link would be listed too.
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              (QStringList{u"knldiag.txt"_s, u"victim.txt"_s}));

    // A failed copy removes its file as well.
    fake.QueueReply(Part(u"CONTINUE", u"part\n"));
    fake.QueueReply(u"ERR\n-24994,ERR_FILE:read error\n");
    fake.QueueReply(u"OK\n");
    EXPECT_EQ(CopyServerFile(FakeZemApi::Table(), options, u"pw"_s, error), ExitServer);
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              (QStringList{u"knldiag.txt"_s, u"victim.txt"_s}));
}

TEST_F(CopyTest, AServerThatNeverEndsTheFileIsFollowedOnlySoFar)
{
    // With this default every file_getnext is answered by another CONTINUE, so only the limit can
    // end the copy. file_close needs its own reply, as a file part is no answer to it.
    fake.SetDefaultReply(Part(u"CONTINUE", u"more\n"));
    fake.SetReplyFor(u"file_close", u"OK\n");
    QString error;
    EXPECT_EQ(CopyServerFile(FakeZemApi::Table(), options, u"pw"_s, error, 300000, 40), ExitServer);
    EXPECT_TRUE(error.contains(u"more than 40 parts"_s)) << error.toStdString();
    // The limit of 40 allows file_getfirst and 39 file_getnext; the close makes 41.
    ASSERT_EQ(fake.Commands().size(), 41u);
    EXPECT_EQ(fake.Commands().back(), u"file_close 7");
    EXPECT_FALSE(QFile::exists(options.destination));
}

TEST_F(CopyTest, AnUnwritableDestinationSendsNothing)
{
    options.destination = directory.filePath(u"missing/folder/file.txt"_s);
    QString error;
    // The local file has to be opened before file_getfirst is sent, so a bad path leaves no file
    // open on the server.
    EXPECT_EQ(CopyServerFile(FakeZemApi::Table(), options, u"pw"_s, error), ExitWrite);
    EXPECT_TRUE(fake.Commands().empty());
}

} // namespace
} // namespace platform::zemgetf
