/*
 * Checks the folder and drag rules, the drag cursor pictures and the step that brings a server's
 * registered entries in line with a report. The first tests pass literal keys and values to
 * functions and compare the results, mostly without shared state. The ServerReportTest cases share
 * a fixture: Register fills the server's collection, ApplyServerReport changes it and Names reads
 * it back, so entries must be registered before the report is applied.
 */
#include "client/mainwindow/FolderRules.h"

#include "client/mainwindow/CmdObject.h"
#include "client/mainwindow/DragCursors.h"
#include "client/mainwindow/ServerSyncRules.h"
#include "settings/Database.h"
#include "settings/Databases.h"
#include "settings/Server.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

namespace zemclient {
namespace {

using namespace FolderRules;

// HSSRV01:DB1 begins with HSS yet is type 6, so HSS must match as a whole key and not as a prefix.
// An instance key and an empty key both give 0.
TEST(FolderRulesTest, TreeKeysGiveTheirNodeAndItemTypes)
{
    const struct
    {
        const char *key;
        qint32 type;
    } nodes[] = {{"/*", 1},     {"/*/A/B", 2}, {"SER", 3},      {"SRVDBHOST01", 4},
                 {"HSS", 5},    {"HSDB1", 6},  {"HSSRV01:DB1", 6}, {"ALL", 7},
                 {"DBx:DB1", 0}, {"", 0}};
    for (const auto &c : nodes) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(CmdObject::GetNodeType(c.key), c.type);
    }
    // Item types are numbered apart from node types: an SRV key is 4 as a node but 3 as an item,
    // so the two results must not be mixed.
    EXPECT_EQ(CmdObject::GetItemType("DBhost:DB1"), 1);
    EXPECT_EQ(CmdObject::GetItemType("SRVHOST"), 3);
}

TEST(FolderRulesTest, NewFolderNamesCountFromTwo)
{
    QSet<QString> taken;
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        const QString name = NewFolderName([&taken](const QString &n) { return taken.contains(n); });
        // The name must be taken before the next round, or each call would return "New Folder"
        // again.
        taken.insert(name);
        names << name;
    }
    EXPECT_EQ(names, (QStringList{"New Folder", "New Folder (2)", "New Folder (3)"}));
}

TEST(FolderRulesTest, MessagesReadAsTheUserSeesThem)
{
    EXPECT_EQ(EmptyNameMessage(), "You must type a folder name!");
    EXPECT_EQ(FolderExistsMessage("B"), "Folder 'B' already exists!");
    EXPECT_EQ(InstanceInFolderMessage("host:DB1"),
              "This folder already contains the instance 'host:DB1'.");
    // The two spaces before 'A' belong to the compared text.
    EXPECT_EQ(FolderInFolderMessage("A"), "This folder already contains a folder with the name  'A'.");
    EXPECT_EQ(DeleteQuestion("A"), "Are you sure you want to remove the folder 'A' and all its contents?");
}

TEST(FolderRulesTest, FolderDragOverRefusesItselfItsParentAndItsOwnSubfolders)
{
    const struct
    {
        const char *target;
        bool control;
        qint32 effect;
    } cases[] = {
        {"/*/AB", false, effectMove},  {"/*/AB", true, effectCopy}, {"/*/A/B", false, effectNone},
        {"/*/A", false, effectNone},   {"/*", false, effectNone},   {"SER", false, effectNone},
        {"", false, effectNone},       {"/*/B/C", true, effectCopy},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        const qint32 effect = FolderDragEffect("/*/A", "/*", c.target, c.control);
        EXPECT_EQ(effect, c.effect);
        EXPECT_EQ(DragCursor(dragFolder, effect),
                  effect == effectNone ? 107 : effect == effectCopy ? 105 : 106);
    }
}

TEST(FolderRulesTest, InstanceDragCopiesFromListsThatAreNoFolder)
{
    EXPECT_EQ(InstanceDragEffect("/*/A", false, false), effectMove);
    EXPECT_EQ(InstanceDragEffect("/*/A", true, false), effectCopy);
    // With copyOnly set the effect is a copy even though Control is not held.
    EXPECT_EQ(InstanceDragEffect("/*", false, true), effectCopy);
    EXPECT_EQ(InstanceDragEffect("ALL", false, false), effectNone);
    EXPECT_EQ(DragCursor(dragInstance, effectCopy), 102);
    EXPECT_EQ(DragCursor(dragInstance, effectMove), 103);
    EXPECT_EQ(DragCursor(dragInstance, effectNone), 104);
    // The low bits equal effectMove, but the effect is compared as a whole value, so the extra
    // high bit leads to the prohibition sign.
    EXPECT_EQ(DragCursor(dragInstance, 0x80000002), 101);
    EXPECT_EQ(DragCursor(dragNone, effectMove), 101);
}

TEST(FolderRulesTest, CursorsAreDistinctPicturesWithTheirHotSpots)
{
    QSet<QByteArray> pictures;
    for (qint32 id = 101; id <= 107; ++id) {
        const QImage image = DragCursorPixmap(id).toImage();
        ASSERT_EQ(image.size(), QSize(32, 32));
        // The set drops equal byte strings, so seven entries at the end prove that no two cursors
        // share a picture.
        pictures.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()),
                                   int(image.sizeInBytes())));
    }
    EXPECT_EQ(pictures.size(), 7);
    EXPECT_EQ(DragCursorHotSpot(102), QPoint(6, 8));
    EXPECT_EQ(DragCursorHotSpot(106), QPoint(6, 7));
    EXPECT_EQ(DragCursorHotSpot(101), QPoint(0, 0));
}

TEST(FolderRulesTest, RenamingRewritesOnlyKeysUnderTheFolder)
{
    EXPECT_EQ(RewriteKey("/*/A", "/*/A", "/*/C"), "/*/C");
    EXPECT_EQ(RewriteKey("/*/A/B/D", "/*/A", "/*/C"), "/*/C/B/D");
    // The old prefix must end at a slash or at the end of the key, otherwise renaming A would also
    // rename its sibling AB.
    EXPECT_EQ(RewriteKey("/*/AB", "/*/A", "/*/C"), "/*/AB");
}

// A registered server with entries and the report to bring it in line with.
class ServerReportTest : public ::testing::Test
{
protected:
    // The fixed logon lets a test tell a kept entry from one the report added, whose logon is
    // empty.
    std::shared_ptr<zemsettings::Database> Register(const QString &server, const QString &name,
                                                    const QString &version = "7.5.00.01")
    {
        auto entry = m_server.Databases()->Add(server, name, "dbm", "stored");
        entry->SetVersion(version);
        return entry;
    }
    // The number holds the major version in its top byte and the minor in the next, so the default
    // means 7.6. Port 0 leaves the port out of the key: port 7210 gives host:7210:NAME, port 0
    // gives host:NAME.
    static ReportedInstance Report(const QString &host, const QString &name,
                                   qint32 number = (7 << 24) | (6 << 16), qint32 port = 0)
    {
        const QString server = port ? host + ":" + QString::number(port) : host;
        return ReportedInstance{server + ":" + name, host, port, name, number,
                                QStringLiteral("7.6.00.12"), "/opt/zem/" + name};
    }
    QStringList Names()
    {
        QStringList names;
        // Items are numbered from 1.
        for (qint32 i = 1; i <= m_server.Databases()->Count(); ++i)
            names << m_server.Databases()->Item(i)->Name();
        return names;
    }

    zemsettings::Server m_server;
};

// The report's host:DB1 matches without regard to case. HOST:DB1 comes first and survives under
// its own spelling, taking version and path from the report but keeping its logon.
TEST_F(ServerReportTest, UnreportedGoCaseTwinsKeepTheFirstAndLogonsStay)
{
    Register("host", "DB1");
    Register("HOST", "DB1");
    Register("host", "GONE");
    ASSERT_EQ(Names(), (QStringList{"HOST:DB1", "host:DB1", "host:GONE"}));
    ApplyServerReport(m_server, {Report("host", "DB1")});
    ASSERT_EQ(Names(), QStringList{"HOST:DB1"});
    auto kept = m_server.Databases()->Item(1);
    EXPECT_EQ(kept->Version(), "7.6.00.12");
    EXPECT_EQ(kept->Path(), "/opt/zem/DB1");
    EXPECT_EQ(kept->Username(), "dbm");
    EXPECT_EQ(kept->Password(), "stored");
}

// The surplus twin is the last one registered, which a removal loop ending one item early would
// leave behind.
TEST_F(ServerReportTest, TheLastTwinIsRemovedToo)
{
    Register("host", "A");
    Register("host", "DB1");
    Register("host", "db1");
    ApplyServerReport(m_server, {Report("host", "A"), Report("host", "DB1")});
    EXPECT_EQ(Names(), (QStringList{"host:A", "host:DB1"}));
}

// Unregistered instances are added from (7 << 24) | (1 << 16) on, so PORTED, exactly at the limit,
// comes in and ANCIENT does not. OLD is below the limit but already registered: it stays, and its
// version text is not replaced by the report's.
TEST_F(ServerReportTest, NewOnesFromSevenOneOnAreAddedWithAnEmptyLogon)
{
    Register("host", "OLD", "7.0.00.01");
    ApplyServerReport(m_server, {Report("host", "OLD", (7 << 24) | 0x10), Report("host", "NEW"),
                                 Report("host", "ANCIENT", 7 << 24), Report("host", "PORTED", (7 << 24) | (1 << 16), 7210),
                                 Report("host", "ZERO", (7 << 24) | (2 << 16), 0)});
    EXPECT_EQ(Names(), (QStringList{"host:7210:PORTED", "host:NEW", "host:OLD", "host:ZERO"}));
    auto added = m_server.Databases()->ItemByName("host:NEW");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Username(), "");
    EXPECT_EQ(added->Password(), "");
    EXPECT_EQ(m_server.Databases()->ItemByName("host:OLD")->Version(), "7.0.00.01");
}

// An empty report is not read as every instance being gone, unlike a filled report that merely
// lacks an entry.
TEST_F(ServerReportTest, AnEmptyReportRemovesNothing)
{
    Register("host", "DB1");
    Register("host", "DB2");
    ApplyServerReport(m_server, {});
    EXPECT_EQ(Names(), (QStringList{"host:DB1", "host:DB2"}));
}

} // namespace
} // namespace zemclient
