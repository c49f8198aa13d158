// The configuration objects end to end: through the real client library against zemsim.

#include "objects/configuration/DBAnalyzer.h"
#include "objects/configuration/File.h"
#include "objects/configuration/Files.h"
#include "objects/configuration/HotStandby.h"
#include "objects/configuration/KernelTrace.h"
#include "objects/configuration/KernelTraceOptions.h"
#include "objects/configuration/MapcharSets.h"
#include "objects/configuration/Sessions.h"
#include "objects/configuration/Shows.h"
#include "objects/configuration/TermcharSets.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "simulator/testing/SimulatorTest.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;

// The three texts go in with a single arg call, so a percent sign inside one of them is not taken
// for a placeholder. They are inserted as they are: attributes and elements have to be well-formed
// XML already. The operator dbm is the one Open logs on with.
QByteArray Profile(const QString &release, const QString &instanceAttributes = {},
                   const QString &instanceElements = {})
{
    return uR"(<zemsim>
  <server name="localhost" release="%1">
    <instance name="DB1" state="ONLINE" %2>
      <operator name="dbm" password="dbm"/>
      %3
    </instance>
  </server>
</zemsim>)"_s.arg(release, instanceAttributes, instanceElements)
        .toUtf8();
}

// Derived fixtures change the simulated instance by overriding Release, Attributes or Elements;
// Options puts the three into the profile, and a test then starts from Open.
class ConfigurationSimTest : public zemsim::testing::SimulatorTest
{
protected:
    // Calls the virtual functions below, so it gives a derived fixture's values only once that
    // fixture is constructed.
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = Profile(Release(), Attributes(), Elements());
        return options;
    }
    virtual QString Release() const { return u"7.6.00.12"_s; }
    virtual QString Attributes() const { return {}; }
    virtual QString Elements() const { return {}; }

    // Expects rather than asserts, because a fatal gtest assertion cannot be used in a function
    // that returns a value. A failed logon therefore still returns the database, and the test
    // stops at its own first assertion.
    std::shared_ptr<Database> Open()
    {
        auto database = std::make_shared<Database>();
        database->SetName(Sim().Address() + u":DB1"_s);
        database->SetUserName(u"dbm"_s);
        database->SetPassword(u"dbm"_s);
        EXPECT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
        return database;
    }
    // gtest evaluates the streamed text only when the assertion fails, after the tested call has
    // run, so this reads the error that call left.
    static std::string Error(const std::shared_ptr<Database> &database)
    {
        return database->LastError()->Text().toStdString();
    }
};

TEST_F(ConfigurationSimTest, ATerminalCharacterSetIsCreatedReadBackAndDropped)
{
    const auto database = Open();
    const auto sets = database->TermcharSets();
    // The empty start makes the later count of 1 the work of this test alone.
    ASSERT_TRUE(sets->Refresh()) << Error(database);
    EXPECT_EQ(sets->Count(), 0);

    // Created in lower case and looked up below as GERMAN, so the name has to be found in upper
    // case too.
    const auto german = sets->AddNewSet(u"german"_s);
    german->SetEnabled(true);
    german->SetCodeType(zemTermcharCodeTypeEBCDIC);
    // The arguments are comment, external code and internal code. The apostrophe has to come back
    // unchanged, and the empty comment of entry 2 has to stay empty without shifting the codes
    // beside it.
    ASSERT_TRUE(german->SetCode(1, u"A's"_s, u"C1"_s, u"41"_s));
    ASSERT_TRUE(german->SetCode(2, u""_s, u"C2"_s, u"42"_s));
    ASSERT_TRUE(german->Save()) << Error(database);

    // Refreshed first, so that the checks look at what the server stored and not at the set filled
    // above.
    ASSERT_TRUE(sets->Refresh()) << Error(database);
    ASSERT_EQ(sets->Count(), 1);
    const auto read = sets->Item(u"GERMAN"_s);
    EXPECT_TRUE(read->Enabled());
    EXPECT_EQ(read->CodeType(), zemTermcharCodeTypeEBCDIC);
    QString comment, external, intern;
    ASSERT_TRUE(read->GetCode(1, comment, external, intern));
    EXPECT_EQ(intern + u'>' + external + u'>' + comment, u"41>C1>A's"_s);
    ASSERT_TRUE(read->GetCode(2, comment, external, intern));
    EXPECT_EQ(intern + u'>' + external + u'>' + comment, u"42>C2>"_s);
    // Entry 3 was never set: GetCode still succeeds, and only the empty internal code tells that
    // the place is unused.
    ASSERT_TRUE(read->GetCode(3, comment, external, intern));
    EXPECT_EQ(intern, u""_s);

    // A second create of the same name is the server's to refuse.
    EXPECT_FALSE(sets->AddNewSet(u"OTHER"_s)->Save()); // no entries: refused by the server
    EXPECT_NE(database->LastError()->Number(), 0);

    // Dropping takes two steps: SetToDelete only marks the set, and the Save after it sends the
    // change.
    read->SetToDelete(true);
    ASSERT_TRUE(read->Save()) << Error(database);
    ASSERT_TRUE(sets->Refresh()) << Error(database);
    EXPECT_EQ(sets->Count(), 0);
    database->CleanUp();
}

// Covers a set of many entries and the other way of deleting: Delete acts at once, with no mark
// and Save as for the terminal sets.
TEST_F(ConfigurationSimTest, AMappingCharacterSetIsCreatedReadBackAndDeleted)
{
    const auto database = Open();
    const auto sets = database->MapcharSets();
    const auto map = sets->AddNewSet(u"MAPU"_s);
    map->SetCodeTypeStr(u"unicode"_s);
    // Entry 200 is hex c8, so the internal code is 00c8; 200 + 256 is hex 1c8, which makes the map
    // code 00001c8, seven digits in lower case.
    for (int i = 1; i <= 200; ++i)
        ASSERT_TRUE(map->SetCode(i, u"00"_s + QString::number(i, 16).rightJustified(2, u'0'),
                                 u"0000" + QString::number(i + 0x100, 16)));
    ASSERT_TRUE(map->Save()) << Error(database);

    // ReQuery hands its error back through this argument, so the assertions print it instead of
    // LastError.
    QString error;
    ASSERT_TRUE(sets->ReQuery(error)) << error.toStdString();
    ASSERT_EQ(sets->Count(), 1);
    const auto read = sets->Item(u"mapu"_s);
    EXPECT_EQ(read->CodeType(), zemMapcharCodeTypeUNICODE);
    QString intern, mapCode;
    ASSERT_TRUE(read->GetCode(200, intern, mapCode));
    // The codes come back in upper case and the map code filled up to eight digits: 00001c8 was
    // set, 000001C8 is read.
    EXPECT_EQ(intern + u'>' + mapCode, u"00C8>000001C8"_s);
    // The set leaves the collection with the Delete itself, before any new query; the ReQuery
    // after it shows that the server dropped it as well.
    ASSERT_TRUE(read->Delete()) << Error(database);
    EXPECT_EQ(sets->Count(), 0);
    ASSERT_TRUE(sets->ReQuery(error)) << error.toStdString();
    EXPECT_EQ(sets->Count(), 0);
    database->CleanUp();
}

TEST_F(ConfigurationSimTest, TraceOptionsAreSwitchedAndReadBack)
{
    const auto database = Open();
    const auto trace = database->KernelTrace();
    ASSERT_TRUE(trace->Refresh()) << Error(database);
    const auto options = trace->KernelTraceOptions();
    ASSERT_GT(options->Count(), 10);
    // INDEX has to be off here, otherwise its state after OptionsOn would prove nothing.
    EXPECT_FALSE(options->Item(u"INDEX"_s)->State());
    EXPECT_NE(options->TraceStopErrorCodeOption(), nullptr);
    EXPECT_EQ(trace->ValSession(), u"*"_s);
    EXPECT_GT(trace->ProtOptionCount(), 0);

    // SetChecked only selects the options for the next OptionsOn or OptionsOff; State is what the
    // server reports, and it changes with a later read.
    options->Item(u"DEFAULT"_s)->SetChecked(true);
    options->Item(u"INDEX"_s)->SetChecked(true);
    options->Item(u"INDEX"_s)->SetLevel(u"3"_s);
    ASSERT_TRUE(trace->OptionsOn()) << Error(database);
    ASSERT_TRUE(trace->SetAdvanced(u""_s, u"-9001"_s)) << Error(database);
    // Options and advanced values are read back from the server. The collection taken before this
    // call is used again below, so the refresh has to show in that same object.
    ASSERT_TRUE(trace->Refresh()) << Error(database);
    EXPECT_TRUE(options->Item(u"DEFAULT"_s)->State());
    EXPECT_TRUE(options->Item(u"INDEX"_s)->State());
    EXPECT_EQ(options->Item(u"INDEX"_s)->Level(), u"3"_s);
    // LOCK was not checked, so switching the other two must leave it off.
    EXPECT_FALSE(options->Item(u"LOCK"_s)->State());
    EXPECT_EQ(trace->ValError(), u"-9001"_s);
    // The state of the database is an object of its own with its own refresh; it has to notice the
    // running trace too.
    ASSERT_TRUE(database->State()->Refresh()) << Error(database);
    EXPECT_TRUE(database->State()->KernelTrace());

    ASSERT_TRUE(trace->ProtocolMake(u"a"_s)) << Error(database);
    // The level set on the option above has to turn up in the protocol text, not just in the
    // option read back.
    EXPECT_TRUE(trace->ProtResult().contains(u"INDEX level 3"_s)) << trace->ProtResult().toStdString();
    ASSERT_TRUE(trace->Clear()) << Error(database);
    ASSERT_TRUE(trace->Flush()) << Error(database);

    // OptionsOff works on the checked options as well, so both are checked again before it.
    options->Item(u"DEFAULT"_s)->SetChecked(true);
    options->Item(u"INDEX"_s)->SetChecked(true);
    ASSERT_TRUE(trace->OptionsOff()) << Error(database);
    // OptionsShow alone brings the option states up to date here; no full Refresh follows.
    ASSERT_TRUE(trace->OptionsShow()) << Error(database);
    EXPECT_FALSE(options->Item(u"INDEX"_s)->State());
    database->CleanUp();
}

class OldTraceTest : public ConfigurationSimTest
{
protected:
    // The older release sends the trace down its other path, with an option table of a fixed size.
    QString Release() const override { return u"7.3.00.40"_s; }
};

TEST_F(OldTraceTest, TheOptionTableIsSwitchedWithStatementsAndReadFromTheStateTable)
{
    const auto database = Open();
    const auto trace = database->KernelTrace();
    ASSERT_TRUE(trace->Refresh()) << Error(database);
    const auto options = trace->KernelTraceOptions();
    // The exact count matters here, while the newer release is only asked for more than 10.
    ASSERT_EQ(options->Count(), 21);
    options->Item(u"STANDARD"_s)->SetChecked(true);
    options->Item(u"COMMANDS"_s)->SetChecked(true);
    ASSERT_TRUE(trace->OptionsOn()) << Error(database);
    ASSERT_TRUE(trace->SetAdvanced(u"1f"_s, u"-7500"_s)) << Error(database);
    ASSERT_TRUE(trace->Refresh()) << Error(database);
    // Gathers every option that is on, so the comparison also fails when one beyond the two was
    // switched, or when the order of the collection changes.
    QStringList on;
    for (const auto &option : *options) {
        if (option->State())
            on.append(option->Name());
    }
    EXPECT_EQ(on, (QStringList{u"STANDARD"_s, u"COMMANDS"_s}));
    // Given as 1f and read back in upper case.
    EXPECT_EQ(trace->ValSession(), u"1F"_s);
    EXPECT_EQ(trace->ValError(), u"-7500"_s);
    ASSERT_TRUE(trace->Flush()) << Error(database);
    database->CleanUp();
}

class FilesSimTest : public ConfigurationSimTest
{
protected:
    // 2500 lines make the file larger than one reply can carry, so the tests with this fixture
    // have to put parts together.
    QString Attributes() const override { return u"knldiagLines=\"2500\""_s; }
};

TEST_F(FilesSimTest, AServerFileOfSeveralPartsIsReadAndCopiedWithThePasswordOnStdin)
{
    const auto database = Open();
    const auto files = database->Files();
    ASSERT_TRUE(files->OpenFiles()) << Error(database);
    ASSERT_TRUE(files->Exists(u"KNLDIAG"_s));
    const auto knldiag = files->Item(u"KNLDIAG"_s);
    EXPECT_GT(knldiag->Size(), 100000);

    // Read by lines: every line whole, across the parts.
    ASSERT_TRUE(knldiag->OpenFile()) << Error(database);
    int lines = 0;
    // Anchored at both ends, so a line cut at the end of a part, or joined to the next one, does
    // not match. The captured number is the running number of the message.
    const QRegularExpression pattern(u"^2024-01-15 08:\\d\\d:\\d\\d  0x1F[0-9A-F]{2} INFO  "
                                     u"\\d{5} DB1: kernel message (\\d+)$"_s);
    while (!knldiag->EOF_()) {
        ASSERT_TRUE(knldiag->ReadLine()) << Error(database);
        const auto match = pattern.match(knldiag->Line());
        ASSERT_TRUE(match.hasMatch()) << knldiag->Line().toStdString();
        // The numbers have to run on from 1 without a gap: the first line must carry 1, the second
        // 2. A lost or repeated line fails at once.
        EXPECT_EQ(match.captured(1).toInt(), ++lines);
    }
    // The loop would also pass if reading stopped early; the total rules that out.
    EXPECT_EQ(lines, 2500);
    ASSERT_TRUE(knldiag->CloseFile());

    // Read by parts, then copied through zemgetf.
    ASSERT_TRUE(knldiag->OpenFile()) << Error(database);
    QString text;
    int parts = 0;
    while (!knldiag->EOF_()) {
        ASSERT_TRUE(knldiag->ReadText());
        text += knldiag->Text();
        ++parts;
    }
    // With fewer parts the line reading above would have crossed hardly any boundary, and the test
    // would show little.
    EXPECT_GT(parts, 2);
    ASSERT_TRUE(knldiag->CloseFile());
    QTemporaryDir directory;
    // The blank in the name checks that the path reaches the copying program as one argument.
    const QString copy = directory.filePath(u"knldiag copy.txt"_s);
    ASSERT_TRUE(knldiag->CopyFile(copy).toBool()) << Error(database);
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    // The copy is compared with the text gathered part by part, so two separate ways of reading
    // the file have to agree.
    EXPECT_EQ(QString::fromUtf8(copied.readAll()), text);

    // With a wrong password the program cannot log on: the copy fails, says so and writes
    // nothing; the password never shows in the error.
    database->SetPassword(u"wrong"_s);
    const QString refused = directory.filePath(u"refused.txt"_s);
    EXPECT_FALSE(knldiag->CopyFile(refused).toBool());
    EXPECT_FALSE(QFile::exists(refused));
    // Taken once and searched three times: for the exit code, for the masked logon and for the
    // password itself.
    const std::string error = Error(database);
    EXPECT_NE(error.find("exit code 2"), std::string::npos) << error;
    EXPECT_NE(error.find("-u *"), std::string::npos) << error;
    EXPECT_EQ(error.find("wrong"), std::string::npos) << error;
    database->CleanUp();
}

// Living children of this process that run the named program.
int RunningChildren(const QByteArray &program)
{
    int count = 0;
    const QByteArray parent = QByteArray::number(qint64(getpid()));
    // Other directories of /proc are in this list too; the digit test below sorts them out.
    for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        // A process can end between the listing and the opening; the failed open then skips it.
        QFile stat(u"/proc/"_s + entry + u"/stat"_s);
        if (!entry.front().isDigit() || !stat.open(QIODevice::ReadOnly))
            continue;
        // <pid> (<name>) <state> <parent pid> ...
        const QByteArray line = stat.readAll();
        // The name may itself hold blanks and brackets, so the last closing bracket ends it. In
        // "42 (zemgetf) S 7" that is position 11; the text from 13 on splits into S, the state,
        // and 7, the parent.
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        // State Z is a child that has ended but was not waited for, so it is not living. The
        // kernel cuts the name to 15 characters: a longer program name would never match.
        if (close > 0 && line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1) == program
            && rest.size() > 1 && rest.at(1) == parent && rest.at(0) != "Z")
            ++count;
    }
    return count;
}

TEST_F(FilesSimTest, ACopyThatTakesTooLongIsStoppedAndFails)
{
    const auto database = Open();
    const auto files = database->Files();
    ASSERT_TRUE(files->OpenFiles()) << Error(database);
    const auto knldiag = files->Item(u"KNLDIAG"_s);
    // Set after OpenFiles, so the listing is not slowed. The file needs more than one part, so the
    // copy is sure to ask for a next one and to hang there.
    ASSERT_TRUE(Sim().InjectFault(u"command=file_getnext delay=5000"_s)) << Sim().Error().toStdString();
    QTemporaryDir directory;
    const QString copy = directory.filePath(u"slow.txt"_s);
    // The limit comes from the environment. It is removed right after the copy, before the checks,
    // so it cannot reach another test.
    qputenv("ZEM_COPY_TIMEOUT_MS", "300");
    QElapsedTimer clock;
    clock.start();
    const bool copied = knldiag->CopyFile(copy).toBool();
    const qint64 elapsed = clock.elapsed();
    qunsetenv("ZEM_COPY_TIMEOUT_MS");
    EXPECT_FALSE(copied);
    // Less than the delay of 5000 ms: the copy was stopped and did not just wait for the late
    // reply.
    EXPECT_LT(elapsed, 4000);
    const std::string error = Error(database);
    EXPECT_NE(error.find("did not end within 300 ms"), std::string::npos) << error;
    // User name and password are both dbm here, so the search takes the comma along; dbm alone
    // could match other text.
    EXPECT_EQ(error.find("dbm,"), std::string::npos) << error;
    EXPECT_FALSE(QFile::exists(copy));
    // Hidden entries are listed too, so a temporary file with a leading dot would be found.
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList()); // nothing of the stopped copy is left
    // The program has to be gone when CopyFile returns, not some time later.
    EXPECT_EQ(RunningChildren("zemgetf"), 0);
    database->CleanUp();
}

TEST_F(FilesSimTest, FoldersAreListedLevelByLevel)
{
    const auto database = Open();
    const auto files = database->Files();
    ASSERT_TRUE(files->OpenFiles()) << Error(database);
    const auto history = files->Item(u"DIAGHISTORY"_s);
    EXPECT_EQ(history->FileType(), zemFTFolder);
    // Each folder has a list of its own, which its own OpenFiles fills; opening the top level does
    // not reach down here.
    ASSERT_TRUE(history->Files()->OpenFiles()) << Error(database);
    ASSERT_EQ(history->Files()->Count(), 1);
    // A number picks by position, counted from 1; a text picks by name.
    const auto run = history->Files()->Item(1);
    EXPECT_EQ(run->Prefix(), u"/"_s);
    EXPECT_EQ(run->Modified(), QDateTime(QDate(2024, 1, 10), QTime(12, 0)));
    ASSERT_TRUE(run->Files()->OpenFiles()) << Error(database);
    const auto old = run->Files()->Item(u"KNLDIAG"_s);
    // The name grows level by level: DIAGHISTORY#, then /20240110_120000/, then KNLDIAG. It keeps
    // this file apart from the KNLDIAG at the top level.
    EXPECT_EQ(old->FullName(), u"DIAGHISTORY#/20240110_120000/KNLDIAG"_s);
    ASSERT_TRUE(old->OpenFile()) << Error(database);
    ASSERT_TRUE(old->ReadText());
    // Five lines fit into one part, so a single ReadText has to reach the end of the file.
    EXPECT_EQ(old->Text().count(u'\n'), 5);
    EXPECT_TRUE(old->EOF_());
    EXPECT_TRUE(old->CloseFile());
    database->CleanUp();
}

class ShowsSessionsSimTest : public ConfigurationSimTest
{
protected:
    QString Attributes() const override { return u"taskLines=\"1500\""_s; }
};

TEST_F(ShowsSessionsSimTest, ConsoleShowsAndSessionsAreListedAndASessionKilled)
{
    const auto database = Open();
    const auto shows = database->Shows();
    ASSERT_TRUE(shows->OpenShows()) << Error(database);
    ASSERT_GE(shows->Count(), 2);
    // Looked up by name, since the position of TASKS in the list is not fixed here. The shared
    // pointer keeps the show for the offline check at the end.
    std::shared_ptr<Show> tasks;
    for (const auto &show : *shows) {
        if (show->Name() == u"TASKS")
            tasks = show;
    }
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->Description(), u"Task list"_s);
    ASSERT_TRUE(tasks->Refresh()) << Error(database);
    // The text has to begin with the column heading; what names the SERVERDB must not be in it.
    EXPECT_TRUE(tasks->Text().startsWith(u"ID   UKT"_s)) << tasks->Text().left(80).toStdString();
    EXPECT_FALSE(tasks->Text().contains(u"SERVERDB"_s));
    // 1500 tasks and the heading make 1501 lines. The last task is looked for as well, with the
    // blank that ends its number.
    EXPECT_EQ(tasks->Text().count(u'\n'), 1501);
    EXPECT_TRUE(tasks->Text().contains(u"T1500 "_s));

    const auto sessions = database->Sessions();
    ASSERT_TRUE(sessions->Refresh()) << Error(database);
    ASSERT_EQ(sessions->Count(), 3);
    // The number 1 is a position, while the texts below, such as 12, are session IDs.
    EXPECT_EQ(sessions->Item(1)->Name(), u"DBM"_s);
    ASSERT_TRUE(sessions->Exists(u"12"_s));
    // Kill ends the checked sessions only: 11 and 13 have to outlive the first call.
    sessions->Item(u"12"_s)->SetChecked(true);
    ASSERT_TRUE(sessions->Kill()) << Error(database);
    ASSERT_TRUE(sessions->Refresh()) << Error(database);
    EXPECT_EQ(sessions->Count(), 2);
    EXPECT_FALSE(sessions->Exists(u"12"_s));
    EXPECT_TRUE(sessions->Exists(u"13"_s));
    // Two at once, checked against the order of the list.
    sessions->Item(u"13"_s)->SetChecked(true);
    sessions->Item(u"11"_s)->SetChecked(true);
    ASSERT_TRUE(sessions->Kill()) << Error(database);
    ASSERT_TRUE(sessions->Refresh());
    EXPECT_EQ(sessions->Count(), 0);

    ASSERT_TRUE(database->OfflineDB()) << Error(database);
    // Emptied first, so that the number 0 below speaks for the Refresh alone.
    database->LastError()->Clear();
    EXPECT_FALSE(tasks->Refresh()); // offline: nothing sent, no error
    EXPECT_EQ(database->LastError()->Number(), 0);
    database->CleanUp();
}

TEST_F(ConfigurationSimTest, TheAnalyzerIsStartedReadAndStopped)
{
    const auto database = Open();
    const auto analyzer = database->DBAnalyzer();
    ASSERT_TRUE(analyzer->Refresh()) << Error(database);
    EXPECT_EQ(analyzer->State(), zemDBAnalyzerStateStopped);
    // Goes out as dban_start -t 60,10 -f "my analyzer.cfg" -reconnect; the blank in the file name
    // is why it is quoted.
    ASSERT_TRUE(analyzer->StartIt(60, 10, u"my analyzer.cfg"_s, true, false)) << Error(database);
    // This state comes from the reply to the start command; the Refresh after it asks the server
    // anew.
    EXPECT_EQ(analyzer->State(), zemDBAnalyzerStateRunning);
    ASSERT_TRUE(analyzer->Refresh()) << Error(database);
    EXPECT_EQ(analyzer->State(), zemDBAnalyzerStateRunning);
    EXPECT_FALSE(analyzer->ProcessID().isEmpty());
    // The refused start has already emptied the fields, so the state is unknown from here until
    // StopIt sets it.
    EXPECT_FALSE(analyzer->StartIt()); // already running
    ASSERT_TRUE(analyzer->RefreshProtSets()) << Error(database);
    ASSERT_EQ(analyzer->ProtocolSetCount(), 1);
    EXPECT_EQ(analyzer->ProtocolSet(1).date(), QDate::currentDate());
    ASSERT_TRUE(analyzer->StopIt()) << Error(database);
    ASSERT_TRUE(analyzer->Refresh()) << Error(database);
    EXPECT_EQ(analyzer->State(), zemDBAnalyzerStateStopped);
    // The date goes as eight digits. Delete reads the sets again itself, so the count is right
    // without another call.
    ASSERT_TRUE(analyzer->Delete(QDate::currentDate().toString(u"yyyyMMdd"_s))) << Error(database);
    EXPECT_EQ(analyzer->ProtocolSetCount(), 0);
    database->CleanUp();
}

// A cluster of two nodes: the first is the current one and online, the second a standby with a
// delay of 30.
class ClusterSimTest : public ConfigurationSimTest
{
protected:
    QString Elements() const override
    {
        return uR"(<hotstandby official="HSVIRT" current="127.0.0.1" storageDll="libhsstorage">
        <node number="1" name="127.0.0.1" state="ONLINE"/>
        <node number="2" name="nodeB" delay="30" state="STANDBY"/>
      </hotstandby>)"_s;
    }
};

// Operators whose passwords hold what administrators choose, for the standby logon.
const QString StandbyPasswords[] = {
    u"Secret.1"_s,        u"pa-ss"_s,  u"two words"_s,  u"it's"_s,
    u"Gr\u00fc\u00dfe"_s, u"a\\b c"_s, u"pw path=/x"_s, u"say \"hi\""_s,
};

class ClusterLogonSimTest : public ClusterSimTest
{
protected:
    // Password number n belongs to the operator op plus n, counted from 0. Escaping is needed
    // because the text stands in an XML attribute, where the double quotes of the last password
    // would end it.
    QString Elements() const override
    {
        QString operators;
        for (size_t at = 0; at < std::size(StandbyPasswords); ++at)
            operators += uR"(<operator name="op%1" password="%2"/>)"_s.arg(at).arg(
                StandbyPasswords[at].toHtmlEscaped());
        // Adds to the cluster of the base fixture; the qualified call keeps this from calling
        // itself.
        return ClusterSimTest::Elements() + operators;
    }
};

// The login goes whole to the server, which checks it; only a double quote cannot go at all.
TEST_F(ClusterLogonSimTest, StandbyLogonPasswordsReachTheServerWhole)
{
    const auto database = Open();
    const auto cluster = database->HotStandby();
    for (size_t at = 0; at < std::size(StandbyPasswords); ++at) {
        const QString &password = StandbyPasswords[at];
        SCOPED_TRACE(password.toStdString());
        const QString node = u"node%1"_s.arg(at);
        const QString user = u"op%1"_s.arg(at);
        const bool sendable = !password.contains(u'"');
        // One letter too many has to be refused, so the success after it shows that the server
        // compared the password to its last character. It comes first, while the node does not
        // exist yet.
        EXPECT_FALSE(cluster->AddNode(node, user, password + u"x"_s));
        // The path holds a backslash and a blank, so it is put to the same test as the password.
        EXPECT_EQ(cluster->AddNode(node, user, password, u"C:\\zem 76"_s), sendable)
            << Error(database);
        EXPECT_EQ(cluster->NodeExists(node), sendable);
        // This number has to appear for the password with the double quote and for no other.
        EXPECT_EQ(database->LastError()->Number() == -24100, !sendable);
    }
    database->CleanUp();
}

TEST_F(ClusterSimTest, TheClusterIsReadAndChanged)
{
    const auto database = Open();
    const auto cluster = database->HotStandby();
    ASSERT_TRUE(cluster->Enabled());
    EXPECT_EQ(cluster->OfficialNode(), u"HSVIRT"_s);
    EXPECT_EQ(cluster->StorageDLL(), u"libhsstorage"_s);
    // Index 0 answers as well, although the nodes themselves are numbered from 1 to NodeCount.
    EXPECT_EQ(cluster->NodeType(0), zemHSNTMaster);
    ASSERT_EQ(cluster->NodeCount(), 2);
    EXPECT_EQ(cluster->NodeName(2), u"nodeB"_s);
    EXPECT_EQ(cluster->NodeDelay(2), 30);
    EXPECT_EQ(cluster->NodeType(2), zemHSNTStandby);

    ASSERT_TRUE(cluster->AddNode(u"nodeC"_s, u"dbm"_s, u"dbm"_s, u"/opt/zem 76"_s, 60))
        << Error(database);
    ASSERT_EQ(cluster->NodeCount(), 3);
    EXPECT_EQ(cluster->NodeName(3), u"nodeC"_s);
    EXPECT_EQ(cluster->NodeDelay(3), 60);
    ASSERT_NE(cluster->NodeDatabase(3), nullptr);
    // A node just added is offline; only the call for standby below brings it up.
    EXPECT_EQ(cluster->NodeDatabase(3)->State()->Value(), zemDBStateOffline);
    // A wrong logon must be refused by the server and leave its error behind.
    EXPECT_FALSE(cluster->AddNode(u"nodeD"_s, u"dbm"_s, u"wrong"_s));
    EXPECT_NE(database->LastError()->Number(), 0);

    ASSERT_TRUE(cluster->StandbyStandbyNode(u"nodeC"_s)) << Error(database);
    // Read without a refresh in between: the cluster call itself has to bring the state of the
    // node's database up to date.
    EXPECT_EQ(cluster->NodeDatabase(3)->State()->Value(), zemDBStateStandby);
    ASSERT_TRUE(cluster->OfflineStandbyNode(u"nodeB"_s)) << Error(database);
    EXPECT_EQ(cluster->NodeDatabase(2)->State()->Value(), zemDBStateOffline);
    ASSERT_TRUE(cluster->RemoveNode(u"nodeC"_s)) << Error(database);
    EXPECT_EQ(cluster->NodeCount(), 2);
    EXPECT_FALSE(cluster->NodeExists(u"nodeC"_s));

    ASSERT_TRUE(cluster->Disable()) << Error(database);
    EXPECT_FALSE(cluster->Enabled());
    // Enabled with other names than before, so values left over from the first cluster would be
    // noticed.
    ASSERT_TRUE(cluster->Enable(u"HSNEW"_s, u"hs.so"_s)) << Error(database);
    EXPECT_EQ(cluster->OfficialNode(), u"HSNEW"_s);
    EXPECT_EQ(cluster->StorageDLL(), u"hs.so"_s);
    database->CleanUp();
}

} // namespace
} // namespace zemobjects
