/*
 * Checks the focus context without a window: key classification from tables, an empty and then a
 * filled context, and the session lookup of a standby entry. Tree nodes are plain items on the
 * stack, which is enough because the context only points at them and does not own them.
 */
#include "client/mainwindow/CmdObject.h"

#include "settings/Configuration.h"
#include "settings/Database.h"

#include <gtest/gtest.h>

#include <QTreeWidgetItem>

namespace zemclient {
namespace {

TEST(CmdObjectTest, ClassifiesNodeAndItemKeysByPrefixInOrder)
{
    // Exact keys stand beside longer ones with the same start, such as HSS and HSSALES, so a
    // change in the order of the key tests shows up.
    const std::pair<const char16_t *, qint32> nodes[] = {
        {u"/*", 1},       {u"/*/Production", 2}, {u"SER", 3}, {u"HSS", 5},       {u"ALL", 7},
        {u"SRVDBHOST", 4}, {u"HSSALES", 6},      {u"HS", 6},  {u"", 0},          {u"srvx", 0},
        {u"DBX", 0}};
    for (const auto &[key, type] : nodes) {
        // Names the key in the failure message, since one expectation serves the whole table.
        SCOPED_TRACE(QString::fromUtf16(key).toStdString());
        EXPECT_EQ(CmdObject::GetNodeType(QString::fromUtf16(key)), type);
    }
    const std::pair<const char16_t *, qint32> items[] = {
        {u"DBdbhost:PROD", 1}, {u"HSSYS", 2}, {u"SRVHOST", 3}, {u"db", 0}, {u"", 0}};
    for (const auto &[key, type] : items) {
        SCOPED_TRACE(QString::fromUtf16(key).toStdString());
        EXPECT_EQ(CmdObject::GetItemType(QString::fromUtf16(key)), type);
    }
}

TEST(CmdObjectTest, EmptyContextAndServersRootListType)
{
    CmdObject context;
    EXPECT_EQ(context.NodeName(), QString());
    EXPECT_EQ(context.ItemKey(), QString());
    EXPECT_EQ(context.NodeType(), 0);
    EXPECT_EQ(context.LibDB(), nullptr);
    QTreeWidgetItem servers(QStringList{QStringLiteral("Servers")});
    // The key in the user data, not the text, decides the type: SER is type 3, the one type with
    // list type 1.
    servers.setData(0, Qt::UserRole, QStringLiteral("SER"));
    context.SetNode(&servers);
    EXPECT_EQ(context.NodeListType(), 1);
    EXPECT_EQ(context.NodeName(), QStringLiteral("Servers"));
    QTreeWidgetItem server(QStringList{QStringLiteral("dbhost")});
    server.setData(0, Qt::UserRole, QStringLiteral("SRVDBHOST"));
    context.SetNode(&server);
    EXPECT_EQ(context.NodeListType(), 0);
    context.SetFocusType(2);
    // The debugging aid reads every property and changes none.
    EXPECT_EQ(context.DBG(), QStringLiteral("FocusType=2 Node=\"dbhost\" NodeKey=\"SRVDBHOST\" "
                                            "NodeType=4 NodeListType=0 Item=\"\" ItemKey=\"\" "
                                            "ItemType=0 XmlDB=\"\" LibDB=none"));
    EXPECT_EQ(context.Node(), &server);
    EXPECT_EQ(context.FocusType(), 2);
    context.Clear();
    // Clear drops the node pointer; the item itself stays alive on the stack.
    EXPECT_EQ(context.Node(), nullptr);
    EXPECT_EQ(context.FocusType(), 0);
}

TEST(CmdObjectTest, StandbyEntryHasNoSessionWhileItsOfficialIsNotConnected)
{
    auto configuration = std::make_shared<zemsettings::Configuration>();
    auto official = configuration->AddDatabase(QStringLiteral("dbhost:SALES"));
    auto standby = configuration->AddDatabase(QStringLiteral("dbhost2:SALES"));
    ASSERT_TRUE(official && standby);
    standby->SetHSSOfficial(QStringLiteral("dbhost:SALES"));
    // The official and node type 3 together send the lookup through the configuration, where
    // dbhost:SALES exists but has no session, so it ends in nullptr.
    standby->SetHSSNodeType(3);
    CmdObject context;
    context.SetConfiguration(configuration);
    context.SetXmlDB(standby);
    EXPECT_EQ(context.LibDB(), nullptr);
}

} // namespace
} // namespace zemclient
