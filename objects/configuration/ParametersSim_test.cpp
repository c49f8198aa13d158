// Kernel parameters end to end: the parameter session, checks, file versions and the history
// through the real client library against zemsim.

#include "objects/configuration/ConfigurationSimTesting_p.h"
#include "objects/configuration/ParamHistory.h"
#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Version.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;

// Describes a server with DB1 online and DB2 offline. The maxUserTasks of 50 is the starting value
// of MAXUSERTASKS that the tests compare with. The two arg calls fill %1 with the release and then
// %2 with the packet size.
QByteArray Profile(const QString &release, int packetSize = 32768)
{
    return uR"(<zemsim>
  <server name="localhost" release="%1" packetSize="%2">
    <instance name="DB1" state="ONLINE" maxUserTasks="50"><operator name="dbm" password="dbm"/></instance>
    <instance name="DB2" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)"_s.arg(release)
        .arg(packetSize)
        .toUtf8();
}

class ParametersSimTest : public testing::SimDatabasesTest
{
protected:
    std::shared_ptr<Database> Open(const QString &instance = u"DB1"_s)
    {
        return Opened(NewDatabase(instance, u"dbm,dbm"_s));
    }
    // The value as a session of its own reads it.
    QString ValueElsewhere(const QString &name)
    {
        // A second Database has its own, empty Parameters, so the value comes from the server and
        // not from the objects the test has just changed.
        const auto other = Open();
        QString value;
        // The error text is returned in place of the value, so the caller's comparison fails and
        // shows the reason.
        if (!other->Parameters()->GetParameter(name, value))
            return u"(failed: "_s + other->LastError()->Text() + u')';
        return value;
    }
};

class ParameterReleaseTest : public ParametersSimTest,
                             public ::testing::WithParamInterface<const char *>
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = Profile(QString::fromLatin1(GetParam()));
        return options;
    }
};

TEST_P(ParameterReleaseTest, AChangeIsCheckedCommittedSeenElsewhereAndKeptInTheHistory)
{
    const auto database = Open();
    const auto parameters = database->Parameters();
    ASSERT_TRUE(parameters->OpenParams(zemPGGeneral))
        << database->LastError()->Text().toStdString();
    ASSERT_TRUE(parameters->Exists(u"MAXUSERTASKS"_s));
    const auto parameter = parameters->Item(u"MAXUSERTASKS"_s);
    EXPECT_EQ(parameter->Value(), u"50"_s);
    EXPECT_EQ(parameter->ParamType(), u"int4"_s);
    EXPECT_EQ(parameter->Group(), zemPGGeneral);
    EXPECT_EQ(parameter->Max(), u"32767"_s);
    // Save also commits: the other session reads 60 while this one is still open.
    ASSERT_TRUE(parameter->Save(u"60"_s, u"more users for the night"_s))
        << database->LastError()->Text().toStdString();
    EXPECT_EQ(ValueElsewhere(u"MAXUSERTASKS"_s), u"60"_s);

    ASSERT_TRUE(parameter->Refresh(false, true)) << database->LastError()->Text().toStdString();
    ASSERT_EQ(parameter->HistoryCount(), 1);
    EXPECT_EQ(parameter->HistoryValue(0), u"60"_s);
    // Releases below this bound are expected to return an empty comment instead of failing, both
    // here and in the ParamHistory row further down.
    const bool withComments = database->Version()->Number() >= zemVersion76 + 11;
    EXPECT_EQ(parameter->HistoryComment(0),
              withComments ? u"more users for the night"_s : QString());
    EXPECT_LE(qAbs(parameter->HistoryDate(0).secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_TRUE(parameters->CloseParams());

    const auto history = database->ParamHistory();
    ASSERT_TRUE(history->OpenParamHistory());
    QDateTime date;
    QString name, oldValue, newValue;
    // The starting values differ from the expected ones (Change and General), so a GetRow that
    // left them unwritten would be noticed.
    ZEMParamHistoryParamActionConstants action = zemParamHistoryParamActionDelete;
    ZEMParameterGroupsConstants group = zemPGNone;
    QVariant comment;
    ASSERT_TRUE(history->GetRow(date, name, oldValue, newValue, action, group, comment));
    EXPECT_EQ(name, u"MAXUSERTASKS"_s);
    EXPECT_EQ(oldValue, u"50"_s);
    EXPECT_EQ(newValue, u"60"_s);
    EXPECT_EQ(action, zemParamHistoryParamActionChange);
    EXPECT_EQ(group, zemPGGeneral);
    EXPECT_EQ(comment.toString(), withComments ? u"more users for the night"_s : QString());
}

TEST_P(ParameterReleaseTest, ARejectedCheckNamesTheParameterAndChangesNothing)
{
    const auto database = Open();
    const auto parameters = database->Parameters();
    ASSERT_TRUE(parameters->OpenParams());
    const auto cache = parameters->Item(u"CACHE_SIZE"_s);
    // OpenParams without a group reads no parameters, so Item has just added an empty one. The
    // refresh fetches the value that must survive the rejected Save.
    ASSERT_TRUE(cache->Refresh());
    const QString before = cache->Value();
    EXPECT_FALSE(cache->Save(u"60"_s));
    EXPECT_EQ(database->LastError()->Number(), -24973);
    EXPECT_EQ(cache->Status(), zemPSConstraint);
    EXPECT_EQ(cache->BadParam(), u"CACHE_SIZE"_s);
    EXPECT_EQ(cache->UserValue(), u"60"_s);
    EXPECT_EQ(cache->CompValue(), u"100"_s);
    EXPECT_EQ(cache->Value(), before);

    // PutOnly accepts 70000 although the maximum is 32767; the refusal comes with CheckParams,
    // which reports the entered value as UserValue and the limit as CompValue.
    ASSERT_TRUE(parameters->Item(u"MAXUSERTASKS"_s)->PutOnly(u"70000"_s));
    EXPECT_FALSE(parameters->CheckParams());
    EXPECT_EQ(parameters->Status(), zemPSRequest);
    EXPECT_EQ(parameters->BadParam(), u"MAXUSERTASKS"_s);
    EXPECT_EQ(parameters->UserValue(), u"70000"_s);
    EXPECT_EQ(parameters->CompValue(), u"32767"_s);
    // This session did not come from InitParams, so closing it sends the abort without another
    // check, and the other sessions still read the old values.
    EXPECT_TRUE(parameters->CloseParams());
    EXPECT_EQ(ValueElsewhere(u"MAXUSERTASKS"_s), u"50"_s);
    EXPECT_EQ(ValueElsewhere(u"CACHE_SIZE"_s), before);
}

// The first Save creates version 1, which holds the set as it was before the change. Restoring it
// brings MAXCPU back from 4 to 1.
TEST_P(ParameterReleaseTest, AChangeIsUndoneThroughTheStoredFileVersion)
{
    const auto database = Open();
    const auto parameters = database->Parameters();
    EXPECT_FALSE(parameters->FileExists(1));
    ASSERT_TRUE(parameters->OpenParams());
    ASSERT_TRUE(parameters->Item(u"MAXCPU"_s)->Save(u"4"_s));
    EXPECT_TRUE(parameters->FileExists(1));
    EXPECT_EQ(ValueElsewhere(u"MAXCPU"_s), u"4"_s);
    ASSERT_TRUE(parameters->FileRestore(1)) << database->LastError()->Text().toStdString();
    // FileRestore closes the session and empties the list itself, so parameters have to be fetched
    // anew afterwards.
    EXPECT_FALSE(parameters->IsOpen());
    EXPECT_EQ(parameters->Count(), 0);
    EXPECT_EQ(ValueElsewhere(u"MAXCPU"_s), u"1"_s);
    // Nothing in this test has created a version 5, so the restore has to fail.
    EXPECT_FALSE(parameters->FileRestore(5));
}

// The last two releases differ only in their build, 10 and 12, to cover both sides of the
// zemVersion76 + 11 bound for comments.
INSTANTIATE_TEST_SUITE_P(Releases, ParameterReleaseTest,
                         ::testing::Values("7.4.03", "7.5.00.11", "7.6.00.10", "7.6.00.12"));

class SmallPacketTest : public ParametersSimTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        // With 1024 instead of the default 32768, forty history rows do not fit into one packet.
        options.profileXml = Profile(u"7.6.00.12"_s, 1024);
        return options;
    }
};

TEST_F(SmallPacketTest, TheWholeHistoryIsReadInParts)
{
    const auto database = Open();
    const auto parameter = database->Parameters()->Item(u"KERNELTRACESIZE"_s);
    // PutDirect needs no OpenParams here. Value and comment carry the same number, so each row can
    // be checked by itself: value 7 belongs to "step 7".
    for (int value = 1; value <= 40; ++value)
        ASSERT_TRUE(parameter->PutDirect(QString::number(value), u"step %1"_s.arg(value)))
            << database->LastError()->Text().toStdString();

    const auto history = database->ParamHistory();
    ASSERT_TRUE(history->OpenParamHistory());
    std::vector<QString> values;
    // Starts at 1 because OpenParamHistory already delivers the first part. A final count above 2
    // therefore proves at least two ReadMore calls.
    int parts = 1;
    while (!history->EndOfRows()) {
        QDateTime date;
        QString name, oldValue, newValue;
        ZEMParamHistoryParamActionConstants action = zemParamHistoryParamActionDelete;
        ZEMParameterGroupsConstants group = zemPGGeneral;
        QVariant comment;
        // GetRow returns false at the end of the current part; whether the history itself has
        // ended is answered by EndOfRows.
        while (history->GetRow(date, name, oldValue, newValue, action, group, comment)) {
            values.push_back(newValue);
            EXPECT_EQ(comment.toString(), u"step "_s + newValue);
            EXPECT_EQ(group, zemPGSupport);
        }
        ASSERT_TRUE(history->ReadMore());
        ++parts;
    }
    EXPECT_GT(parts, 2);
    // Exactly 40 values, running from 1 to 40, show that no row is lost or read twice where two
    // parts meet, and that the oldest comes first.
    ASSERT_EQ(values.size(), 40u);
    EXPECT_EQ(values.front(), u"1"_s);
    EXPECT_EQ(values.back(), u"40"_s);
    EXPECT_EQ(history->Rows(), 40);
}

class NewFileTest : public ParametersSimTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = Profile(u"7.6.00.12"_s);
        return options;
    }
};

TEST_F(NewFileTest, ANewAndACopiedFileAreCheckedAndWritten)
{
    const auto database = Open(u"DB2"_s);
    const auto parameters = database->Parameters();
    ASSERT_TRUE(parameters->InitParams(zemInstanceTypeArchive, zemPGGeneral))
        << database->LastError()->Text().toStdString();
    // InitParams has read the general group, so the value is already held and needs no Refresh. It
    // is the type text that InitParams passed to InitFile.
    EXPECT_EQ(parameters->Item(u"INSTANCE_TYPE"_s)->Value(), u"ARCHIVE"_s);
    ASSERT_TRUE(parameters->Item(u"MAXUSERTASKS"_s)->PutOnly(u"20"_s));
    // Commits the new set and marks it as checked, so the CloseParams below does not check it a
    // second time.
    ASSERT_TRUE(parameters->CheckParams()) << database->LastError()->Text().toStdString();
    // The space in the path is deliberate input: the name must reach the server as one piece.
    ASSERT_TRUE(parameters->AddVolume(1, u"DATA"_s, u"/data/DB2/d 1"_s, u"F"_s, u"4000"_s));
    ASSERT_TRUE(parameters->CloseParams());
    QString value;
    // The session is closed by now, so 20 comes from the written file and shows that the commit
    // took effect.
    ASSERT_TRUE(parameters->GetParameter(u"MAXUSERTASKS"_s, value));
    EXPECT_EQ(value, u"20"_s);

    // PutDirect stores 30 without the constraint check that makes Save refuse 60 against 100,
    // which leaves DB1 with a set that cannot pass CheckParams.
    ASSERT_TRUE(Open(u"DB1"_s)->Parameters()->Item(u"CACHE_SIZE"_s)->PutDirect(u"30"_s));
    // The copy takes the rejected value along: the check fails and says why.
    EXPECT_FALSE(parameters->CopyParams(u"DB1"_s));
    EXPECT_EQ(parameters->BadParam(), u"CACHE_SIZE"_s);
    // CopyParams returns at the failed check with its session still open, so the caller has to end
    // it.
    EXPECT_TRUE(parameters->CloseParams());
}

} // namespace
} // namespace zemobjects
