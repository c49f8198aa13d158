/*
 * Drives the bad volume view against a simulated server and checks rows, marks, message lines and
 * enabled commands. The fixtures differ only in the volume list they put into the server profile:
 * a normal one, one with a volume that cannot be reintegrated, and one long enough to need several
 * packets. The last test builds host and simulator itself, because it has to start without a
 * Database.
 */
#include "views/diagnosis/ZEMDocBadDevSpaces.h"

#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/diagnosis/CatalogViewTesting_p.h"
#include "views/diagnosis/DiagnosisTestHost.h"
#include "views/diagnosis/DrawText.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;
using platform::controls::ListItem;

// BAD volumes, one in reintegration, and GHOST, which the list shows but the server cannot
// reintegrate; the small packet size pages the list.
const char *const ProfileText = R"(<zemsim>
  <server name="localhost" release="7.6.00.12" packetSize="512">
    <instance name="DEMO" state="ONLINE"
        badVolumes="DAT_0001:BAD,DAT_0002:BAD,LOG_0001:REINTEGRATION%1"%2>
      <operator name="dbm" password="dbm"/>
    </instance>
  </server>
</zemsim>)";

// Profile reads the two members below, so a derived fixture has to fill them in its constructor,
// before the profile is asked for.
class BadVolumeViewTest : public testing::CatalogViewTest<ZEMDocBadDevSpaces>
{
protected:
    QString Profile() const override
    {
        // The arg call with two values fills both places in one pass, so a percent sign inside the
        // first value would not be taken for a place marker.
        return QString::fromLatin1(ProfileText).arg(m_moreVolumes, m_ownList);
    }
    ListItem &Row(int index) { return view.lvwBadDevSpaces()->ListItems().Item(index); }
    int RowCount() { return view.lvwBadDevSpaces()->ListItems().Count(); }
    // Gives each row as name, colon and status, with a star when it is marked, such as
    // DAT_0001:BAD*, so one comparison covers content, order and marks.
    QStringList Statuses()
    {
        QStringList statuses;
        for (int i = 1; i <= RowCount(); ++i)
            statuses << Row(i).Text() + u':' + Row(i).SubItems(1)
                            + (Row(i).Checked() ? u"*"_s : u""_s);
        return statuses;
    }
    QString Info(int line) { return view.drtInfo(line)->Caption(); }
    std::vector<bool> Items()
    {
        using C = ZEMDocBadDevSpaces;
        // The order is Reintegrate, Mark All, Mark None; the expected vectors in the tests follow
        // it.
        return {host.ItemEnabled(C::cmdReintegrate), host.ItemEnabled(C::cmdMarkAll),
                host.ItemEnabled(C::cmdMarkNone)};
    }

    // Continues the badVolumes attribute, so a value has to begin with a comma.
    QString m_moreVolumes;
    // A whole further attribute of the instance, so a value has to begin with a space.
    QString m_ownList;
};

TEST_F(BadVolumeViewTest, ListsMarksTheBadOnesAndReintegratesThem)
{
    EXPECT_EQ(view.lvwBadDevSpaces()->ColumnHeaders().Item(1).Text(), u"Name"_s);
    EXPECT_EQ(view.lvwBadDevSpaces()->ColumnHeaders().Item(2).Text(), u"Status"_s);
    EXPECT_EQ(Statuses(),
              (QStringList{u"DAT_0001:BAD"_s, u"DAT_0002:BAD"_s, u"LOG_0001:REINTEGRATION"_s}));
    EXPECT_EQ(Info(0), u"Mark the bad volumes to be reintegrated."_s);
    // No marks among three rows: only Mark All has something to do.
    EXPECT_EQ(Items(), (std::vector<bool>{false, true, false}));

    // A volume in reintegration cannot be marked.
    host.events.clear();
    Row(3).SetChecked(true);
    EXPECT_FALSE(Row(3).Checked());
    EXPECT_EQ(view.MarkedCount(), 0);
    // One event, not two: the nested unmark reports completion and the outer handler run returns
    // early.
    EXPECT_EQ(host.events, QStringList{u"ActionComplete(False)"_s});

    host.Click(ZEMDocBadDevSpaces::cmdMarkAll);
    EXPECT_EQ(Statuses(),
              (QStringList{u"DAT_0001:BAD*"_s, u"DAT_0002:BAD*"_s, u"LOG_0001:REINTEGRATION"_s}));
    EXPECT_EQ(Info(0), u"To reintegrate bad volumes choose 'Reintegrate'."_s);
    // Still enabled: the row count differs from the marks.
    EXPECT_EQ(Items(), (std::vector<bool>{true, true, true}));

    host.Click(ZEMDocBadDevSpaces::cmdReintegrate);
    EXPECT_EQ(Statuses(), (QStringList{u"DAT_0001:REINTEGRATION"_s, u"DAT_0002:REINTEGRATION"_s,
                                       u"LOG_0001:REINTEGRATION"_s}));
    EXPECT_EQ(Info(0), u"Reintegrating of volumes successfully finished."_s);
    EXPECT_EQ(Info(1), QString());
    // The run took off both marks, so the count is 0 of 3 rows and the commands are back where
    // they started.
    EXPECT_EQ(Items(), (std::vector<bool>{false, true, false}));

    // The server took them: a new read lists them in reintegration.
    EXPECT_TRUE(view.RefreshVolumes());
    EXPECT_EQ(Statuses(), (QStringList{u"DAT_0001:REINTEGRATION"_s, u"DAT_0002:REINTEGRATION"_s,
                                       u"LOG_0001:REINTEGRATION"_s}));
}

class BadVolumeFailureTest : public BadVolumeViewTest
{
protected:
    BadVolumeFailureTest()
    {
        // The character reference stands for a line break between the two rows, since XML would
        // turn a raw one in an attribute into a space. The bar separates name and status.
        m_ownList
            = uR"( info.BADDEVSPACES="DAT_0001            | BAD&#10;GHOST               | BAD")"_s;
    }
};

TEST_F(BadVolumeFailureTest, AFailedVolumeStopsTheRunAndKeepsItsMark)
{
    host.Click(ZEMDocBadDevSpaces::cmdMarkAll);
    ASSERT_EQ(view.MarkedCount(), 2);
    // Has to exist before the click, so that a message box opened by the run would be recorded.
    platform::win::ScriptedDialogs dialogs;
    host.Click(ZEMDocBadDevSpaces::cmdReintegrate);
    // The volumes run in list order: the first was done and lost its mark before GHOST failed.
    EXPECT_EQ(Statuses(), (QStringList{u"DAT_0001:REINTEGRATION"_s, u"GHOST:BAD*"_s}));
    EXPECT_EQ(Info(0), u"Error while reintegrating volumes."_s);
    EXPECT_TRUE(Info(1).startsWith(u"-24"_s)) << Info(1).toStdString();
    EXPECT_TRUE(Info(1).contains(u"GHOST"_s)) << Info(1).toStdString();
    EXPECT_TRUE(dialogs.Calls().empty()); // no message box
    // The next mark change rewrites the message line.
    Row(2).SetChecked(false);
    // Unmarking GHOST takes the count from 1 to 0, which selects the text for an unmarked list.
    EXPECT_EQ(Info(0), u"Mark the bad volumes to be reintegrated."_s);
    EXPECT_EQ(Info(1), QString());
}

class BadVolumeChunkTest : public BadVolumeViewTest
{
protected:
    BadVolumeChunkTest()
    {
        // Adds 22 volumes, 3 to 24, to the three of the profile, which makes 25 rows. The number
        // is padded to four digits, so 3 becomes DAT_0003.
        for (int i = 3; i <= 24; ++i)
            m_moreVolumes += u",DAT_%1:BAD"_s.arg(i, 4, 10, QChar(u'0'));
    }
};

TEST_F(BadVolumeChunkTest, AListInSeveralChunksIsOneList)
{
    // Asserted, as the next checks read row 25.
    ASSERT_EQ(RowCount(), 25);
    EXPECT_EQ(Row(25).Text(), u"DAT_0024"_s);
    EXPECT_EQ(Row(25).SubItems(1), u"BAD"_s);
    EXPECT_EQ(view.lvwBadDevSpaces()->ColumnHeaders().Count(), 2);
}

TEST(BadVolumeViewOwnTest, NoDatabaseNoVolumesAndAFailedRead)
{
    testing::DiagnosisTestHost host;
    ZEMDocBadDevSpaces view;
    host.Place(view);
    EXPECT_FALSE(view.RefreshVolumes());
    // Without a Database the refresh returns before it sets the busy state, so the host hears
    // nothing.
    EXPECT_TRUE(host.events.isEmpty());

    zemsim::testing::SimulatorProcess sim;
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    ASSERT_TRUE(host.Connect(sim.Address())) << host.error.toStdString();
    host.Bind(view);
    EXPECT_EQ(view.lvwBadDevSpaces()->ListItems().Count(), 0);
    EXPECT_EQ(view.drtInfo(0)->Caption(),
              u"No volumes with status 'BAD' or 'REINTEGRATION' found."_s);
    // Key 1 is the separator and is left out. With 0 rows and 0 marks even Mark All is disabled.
    for (qint32 key : {0, 2, 3})
        EXPECT_FALSE(host.ItemEnabled(key)) << key;

    // A read that fails says so instead of reporting no bad volumes.
    ASSERT_TRUE(sim.InjectFault(u"command=info error=\"-24988,ERR_SQL:no catalog\""_s));
    platform::win::ScriptedDialogs dialogs;
    // True although the read fails: the result only tells whether there was a Database to ask.
    EXPECT_TRUE(view.RefreshVolumes());
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.startsWith(u"-24988 "_s));
    // The view leaves the host and cleans up while the Database still exists, and the Database
    // goes before the simulator stops.
    host.Leave(view);
    view.CleanUp();
    host.database->CleanUp();
    host.database.reset();
    EXPECT_TRUE(sim.Stop());
}

} // namespace
} // namespace zemviews
