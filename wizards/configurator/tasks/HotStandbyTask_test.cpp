#include "wizards/configurator/tasks/HotStandbyTask.h"

#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/win/MsgBox.h"
#include "views/core/PropertySheet.h"
#include "wizards/configurator/pages/frmPPGStandby.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace zemconfigurator {
namespace {

std::shared_ptr<zemobjects::Database> Instance()
{
    auto database = std::make_shared<zemobjects::Database>();
    database->SetServername(u"dbhost"_s);
    database->SetDatabaseName(u"DB1"_s);
    return database;
}

TEST(HotStandbyTaskTest, TheStartTextSaysWhatTheRunWillDo)
{
    struct Action
    {
        CGWHotStandbyActionConstants action;
        const char16_t *node;
    };
    struct Case
    {
        const char *name;
        CGWHotStandbySettingConstants setting;
        bool enable;
        QString official;
        QString storage;
        std::vector<Action> actions;
        QString expected;
    };
    const QString name = Instance()->Name2();
    const QString list = u"Choose 'Start' to ...<br><br><xm 16><li>"_s;
    const Case cases[] = {
        {"enable with the server's defaults", cgwHotStandbySetting1, true, {}, {}, {},
         u"Choose 'Start' to enable the Hot Standby System for database instance <b>"_s + name
             + u"</b>.<br><br>Virtual Server Name = dbhost (default)<br>Storage DLL = (use "
               "default)<br>"_s},
        {"enable with a name and a library", cgwHotStandbySetting1, true, u"HAVIRT"_s,
         u"hs.so"_s, {},
         u"Choose 'Start' to enable the Hot Standby System for database instance <b>"_s + name
             + u"</b>.<br><br>Virtual Server Name = HAVIRT<br>Storage DLL = hs.so<br>"_s},
        {"disable", cgwHotStandbySetting1, false, u"ignored"_s, {}, {},
         u"Choose 'Start' to disable the Hot Standby System for database instance <b>"_s + name
             + u"</b>."_s},
        {"adds and removes", cgwHotStandbySetting2, false, {}, {},
         {{cgwHotStandbyActionAdd, u"nodeC"}, {cgwHotStandbyActionDelete, u"nodeB"}},
         list + u"... add standby instance on <b>nodeC</b><br>... delete standby instance on "
                "<b>nodeB</b><br>"_s},
        {"no node action", cgwHotStandbySetting2, false, {}, {}, {}, list},
        {"state changes", cgwHotStandbySetting3, false, {}, {},
         {{cgwHotStandbyActionOffline, u"nodeB"}, {cgwHotStandbyActionStandby, u"nodeC"}},
         list + u"... set the standby instance on <b>nodeB</b> to <b>OFFLINE</b> state<br>... "
                "set the standby instance on <b>nodeC</b> to <b>STANDBY</b> state<br>"_s},
        {"an unknown job", CGWHotStandbySettingConstants(7), true, {}, {}, {}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HotStandbyTask task;
        task.SetDatabase(Instance());
        task.Setting = c.setting;
        task.Enable = c.enable;
        task.OfficialNode = c.official;
        task.StorageDLL = c.storage;
        for (const Action &action : c.actions)
            task.AddStandby(action.action, QString::fromUtf16(action.node), {}, {}, {}, 0, false);
        EXPECT_EQ(task.TextStart(), c.expected);
    }
}

TEST(HotStandbyTaskTest, TheActionListKeepsItsOrderAndRefusesIndexesOutsideIt)
{
    HotStandbyTask task;
    task.AddStandby(cgwHotStandbyActionAdd, u"nodeC"_s, u"op"_s, u"pw"_s, u"/opt/zem"_s, 60, true);
    task.AddStandby(cgwHotStandbyActionDelete, u"nodeB"_s, {}, {}, {}, 0, false);
    ASSERT_EQ(task.StandbyCount(), 2);
    qint32 action = -1;
    QString node = u"keep"_s, user, password, path;
    qint32 delay = -1;
    bool saveUser = false;
    for (const qint32 outside : {-1, 2}) {
        EXPECT_FALSE(task.GetStandby(outside, action, node, user, password, path, delay, saveUser));
        EXPECT_EQ(node, u"keep"_s);
        EXPECT_EQ(action, -1);
    }
    ASSERT_TRUE(task.GetStandby(0, action, node, user, password, path, delay, saveUser));
    EXPECT_EQ(action, cgwHotStandbyActionAdd);
    EXPECT_EQ((QStringList{node, user, password, path}),
              (QStringList{u"nodeC"_s, u"op"_s, u"pw"_s, u"/opt/zem"_s}));
    EXPECT_EQ(delay, 60);
    EXPECT_TRUE(saveUser);
    ASSERT_TRUE(task.GetStandby(1, action, node, user, password, path, delay, saveUser));
    EXPECT_EQ(node, u"nodeB"_s);
    task.ClearStandbys();
    EXPECT_EQ(task.StandbyCount(), 0);
}

TEST(HotStandbyTaskTest, AChangeOfAConfiguredStandbyIsNeverReportedAsDone)
{
    platform::win::ScriptedDialogs dialogs;
    HotStandbyTask task;
    task.SetDatabase(Instance());
    task.Setting = cgwHotStandbySetting2;
    task.AddStandby(cgwHotStandbyActionChange, u"nodeB"_s, {}, {}, {}, 90, false);
    task.AddStandby(cgwHotStandbyActionDelete, u"nodeC"_s, {}, {}, {}, 0, false);
    EXPECT_FALSE(task.Run());
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(u"cannot be changed"_s));
    QString subtitle;
    const QString finish = task.TextFinish(subtitle);
    EXPECT_EQ(subtitle, u"An error occurred while changing Hot Standby settings."_s);
    EXPECT_TRUE(finish.startsWith(u"<img 1><xm 12><ym 4><li><b>"_s)) << finish.toStdString();
    EXPECT_TRUE(finish.contains(u"Hot Standby System is disabled."_s));
}

// What the sheet refuses on OK stays on the sheet, with the reason.
TEST(HotStandbyTaskTest, TheStandbySheetRefusesWhatTheCommandCannotCarry)
{
    struct Case
    {
        const char *name;
        QString node, user, password, path, delay;
        QString message; // part of it; empty: accepted
    };
    const Case cases[] = {
        {"a plain entry", u"nodeC"_s, u"dbm"_s, u"secret"_s, u"/opt/zem 76"_s, u"45s"_s, {}},
        {"a blank in the node", u"node C"_s, u"dbm"_s, u"pw"_s, {}, u"0"_s, u"The node"_s},
        {"a comma in the login", u"nodeC"_s, u"db,m"_s, u"pw"_s, {}, u"0"_s, u"comma"_s},
        {"a quote in the path", u"nodeC"_s, u"dbm"_s, u"pw"_s, u"/opt/\"x"_s, u"0"_s,
         u"installation path"_s},
        {"a line break in the password", u"nodeC"_s, u"dbm"_s, u"p\nw"_s, {}, u"0"_s,
         u"password"_s},
        {"a delay above 32 bits", u"nodeC"_s, u"dbm"_s, u"pw"_s, {}, u"2147483648"_s,
         u"2147483647"_s},
        {"the highest delay", u"nodeC"_s, u"dbm"_s, u"pw"_s, {}, u"2147483647"_s, {}},
        {"a delay below 32 bits", u"nodeC"_s, u"dbm"_s, u"pw"_s, {}, u"-2147483649"_s,
         u"2147483647"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform::win::ScriptedDialogs dialogs;
        frmPPGStandby sheet(nullptr);
        sheet.FillFor(false, nullptr, {}, {}, {}, {}, 0, false);
        sheet.txtNode->setText(c.node);
        sheet.txtServerUser->setText(c.user);
        sheet.txtServerPassword->setText(c.password);
        sheet.txtInstallation->setText(c.path);
        sheet.txtDelay->setText(c.delay);
        sheet.show();
        sheet.ButtonOK()->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.Calls().empty());
            EXPECT_FALSE(sheet.Canceled());
            EXPECT_FALSE(sheet.isVisible());
        } else {
            ASSERT_EQ(dialogs.Calls().size(), 1u);
            EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(c.message))
                << dialogs.Calls()[0].prompt.toStdString();
            EXPECT_TRUE(sheet.isVisible());
            EXPECT_TRUE(sheet.Canceled());
        }
        sheet.close();
    }
}

} // namespace
} // namespace zemconfigurator
