// The recovery wizard's state page against the simulator: its bars read the figures the main
// window's list shows for the same instance, a full one among them.

#include "wizards/recovery/RecoveryWindowTesting_p.h"

#include "controls/status/Filling.h"
#include "views/core/ZEMDocState.h"
#include "wizards/common/ctlWPGDBState.h"

using namespace Qt::StringLiterals;

namespace zemrecovery {
namespace {

using namespace zempagehost;

// Sessions 22 of 40 everywhere; data 9,400 of 38,400 pages where it is not full.
QByteArray StateProfile()
{
    const QString instance = uR"(
    <instance name="%1" pageSize="8192" type="OLTP" state="ONLINE" dataPages="9400"
              permDataPages="9000" usedPermPages="9000" usedTempPages="400" dataMaxPages="38400"
              dataAreaPages="38400" logPages="%2" logMaxPages="3000" logAreaPages="3000"
              usedLogPages="%2" logFull="%3" sessions="22" maxUserTasks="40">
      <operator name="dbm" password="dbm"/>
    </instance>)"_s;
    return (u"<zemsim>\n  <server name=\"localhost\" release=\"7.6.00.12\">"_s
            + instance.arg(u"ERP76"_s, u"900"_s, u"NO"_s)
            + instance.arg(u"FULL76"_s, u"3000"_s, u"YES"_s)
            + u"\n  </server>\n  <server name=\"erpwin\" release=\"7.4.03.32\" os=\"WIN32\">"_s
            + instance.arg(u"FULL74"_s, u"3000"_s, u"YES"_s)
            + u"\n  </server>\n</zemsim>"_s)
        .toUtf8();
}

class RecoveryStatePageSimTest : public testing::RecoveryWindowTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = StateProfile();
        return options;
    }
};

TEST_F(RecoveryStatePageSimTest, TheBarsShowTheFiguresOfTheList)
{
    // -1: the bar shows no value, as the list's empty cell.
    const struct
    {
        int server;
        const char *instance;
        qint32 data, log, sessions;
        QString logInfo;
    } cases[] = {
        {0, "ERP76", 24, 30, 55, u"Total: "_s},
        // A full server before 7.6 still answers its figures: only the log reads full.
        {1, "FULL74", 24, 100, 55, u"Log Area Full"_s},
        // From 7.6 a full instance answers no figures.
        {0, "FULL76", -1, 100, -1, u"Log Area Full"_s},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.instance);
        if (app) {
            Form()->close();
            app.reset();
        }
        Start(QStringLiteral("-n %1 -d %2 -u dbm")
                  .arg(Sim().Address(test.server), QString::fromLatin1(test.instance)));
        ASSERT_EQ(Shown(), 3);
        const zemstatus::Filling *bars = Form()->pgcDBState->docDBState->FillingDisplay();
        EXPECT_EQ(bars->DataPercent(), test.data);
        EXPECT_EQ(bars->LogPercent(), test.log);
        EXPECT_EQ(bars->SessionsPercent(), test.sessions);
        EXPECT_TRUE(bars->LogInfo().startsWith(test.logInfo)) << bars->LogInfo().toStdString();
        if (test.data >= 0) {
            EXPECT_TRUE(bars->DataInfo().startsWith(u"Total: "_s)) << bars->DataInfo().toStdString();
            EXPECT_EQ(bars->SessionsInfo().toStdString(), "Used: 22 Free: 18");
        } else {
            EXPECT_EQ(bars->DataInfo().toStdString(), "");
            EXPECT_EQ(bars->SessionsInfo().toStdString(), "");
        }
    }
}

} // namespace
} // namespace zemrecovery
