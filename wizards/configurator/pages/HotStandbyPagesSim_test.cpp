// The hot standby choice page and enable page against the simulator, each page on its own as
// the window shows it: what each offers for a plain instance, a master with standbys, a master
// alone and a standby instance, and what Next stores in the task.

#include "wizards/configurator/pages/ctlWPGHotStandby1.h"
#include "wizards/configurator/pages/ctlWPGHotStandbySettings.h"

#include "assets/Resource.h"
#include "controls/label/Label.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "simulator/testing/SimulatorTest.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace zemconfigurator {
namespace {

class HotStandbyPagesSimTest : public zemsim::testing::SimulatorTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="PLAIN" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="CLUSTER" state="ONLINE"><operator name="dbm" password="dbm"/>
      <hotstandby official="HSVIRT" current="127.0.0.1" storageDll="hs.so">
        <node number="1" name="127.0.0.1" state="ONLINE"/>
        <node number="2" name="nodeB" delay="30" state="STANDBY"/>
      </hotstandby>
    </instance>
    <instance name="ALONE" state="ONLINE"><operator name="dbm" password="dbm"/>
      <hotstandby official="HSONE" current="127.0.0.1">
        <node number="1" name="127.0.0.1" state="ONLINE"/>
      </hotstandby>
    </instance>
    <instance name="SPARE" state="STANDBY"><operator name="dbm" password="dbm"/>
      <hotstandby official="HSVIRT" current="nodeA">
        <node number="1" name="nodeA" state="ONLINE"/>
        <node number="2" name="127.0.0.1" state="STANDBY"/>
      </hotstandby>
    </instance>
  </server>
</zemsim>)");
        return options;
    }

    void TearDown() override
    {
        data.Database()->CleanUp();
        zemsim::testing::SimulatorTest::TearDown();
    }

    void Open(const QString &instance)
    {
        const auto database = data.Database();
        database->SetServername(Sim().Address());
        database->SetDatabaseName(instance);
        database->SetUserName(u"dbm"_s);
        database->SetPassword(u"dbm"_s);
        ASSERT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
        ASSERT_TRUE(database->HotStandby()->Refresh())
            << database->LastError()->Text().toStdString();
    }
    std::vector<bool> Offered(const ctlWPGHotStandbySettings &page)
    {
        return {page.Offered(0), page.Offered(1), page.Offered(2)};
    }

    zemassets::Resource resource;
    WizardData data;
};

TEST_F(HotStandbyPagesSimTest, TheChoicePageOffersOnlyWhatTheConfigurationAllows)
{
    struct Case
    {
        QString instance;
        std::vector<bool> offered;
        QString nodesText;
        QString statesText;
    };
    const QString off = u"The Hot Standby System is not enabled. "_s;
    const std::vector<Case> cases = {
        {u"PLAIN"_s,
         {true, false, false},
         off + u"To add or remove standby instances enable the Hot Standby System."_s,
         off + u"To start or stop standby instances enable the Hot Standby System."_s},
        {u"CLUSTER"_s, {true, true, true}, u"Add / remove ... "_s, u"Start / stop ... "_s},
        {u"ALONE"_s,
         {true, true, false},
         u"Add / remove ... "_s,
         u"There are no available standby instances."_s},
    };
    for (const Case &c : cases) {
        Open(c.instance);
        ctlWPGHotStandbySettings page(nullptr, &data);
        bool cancel = true;
        page.ShowPage(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(Offered(page), c.offered) << c.instance.toStdString();
        EXPECT_EQ(page.lblInfo[0]->Text(), u"Enable / disable ... "_s);
        EXPECT_EQ(page.lblInfo[1]->Text(), c.nodesText) << c.instance.toStdString();
        EXPECT_EQ(page.lblInfo[2]->Text(), c.statesText) << c.instance.toStdString();
        data.Database()->CleanUp();
    }
}

TEST_F(HotStandbyPagesSimTest, TheChoiceKeepsItsSelectionAndNextStoresIt)
{
    Open(u"CLUSTER"_s);
    ctlWPGHotStandbySettings page(nullptr, &data);
    bool cancel = false;
    page.ShowPage(cancel);
    page.optHotStandbySetting[2]->click();
    page.NextClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(data.HotStandby()->Setting, cgwHotStandbySetting3);

    // The standbys are gone: the option is no longer offered but stays selected.
    data.Database()->CleanUp();
    Open(u"ALONE"_s);
    page.ShowPage(cancel);
    EXPECT_FALSE(page.Offered(2));
    EXPECT_TRUE(page.optHotStandbySetting[2]->isChecked());
    page.NextClick(cancel);
    EXPECT_EQ(data.HotStandby()->Setting, cgwHotStandbySetting3);
}

TEST_F(HotStandbyPagesSimTest, EnablingNeedsTheBoxAndMayLeaveBothFieldsEmpty)
{
    Open(u"PLAIN"_s);
    ctlWPGHotStandby1 page(nullptr, &data, &resource);
    bool cancel = true;
    page.ShowPage(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(data.HotStandby()->Init1);
    EXPECT_FALSE(page.chkHotStandby->isChecked());
    EXPECT_FALSE(page.txtOfficialNode->isEnabled());
    EXPECT_FALSE(page.lblRegister->isHidden());
    EXPECT_TRUE(page.lblRegister->Text().contains(u"virtual server name was added"_s));
    EXPECT_FALSE(page.NextAllowed());

    page.chkHotStandby->click();
    EXPECT_TRUE(page.txtOfficialNode->isEnabled());
    EXPECT_TRUE(page.NextAllowed());
    page.NextClick(cancel);
    EXPECT_TRUE(data.HotStandby()->Enable);
    EXPECT_TRUE(data.HotStandby()->OfficialNode.isEmpty());
    EXPECT_TRUE(data.HotStandby()->StorageDLL.isEmpty());
    page.chkHotStandby->click();
    EXPECT_FALSE(page.NextAllowed());
}

TEST_F(HotStandbyPagesSimTest, AnEnabledSystemNeedsARealChangeBeforeNext)
{
    Open(u"CLUSTER"_s);
    ctlWPGHotStandby1 page(nullptr, &data, &resource);
    bool cancel = false;
    page.ShowPage(cancel);
    EXPECT_TRUE(page.chkHotStandby->isChecked());
    EXPECT_EQ(page.txtOfficialNode->text(), u"HSVIRT"_s);
    EXPECT_EQ(page.txtStorageDLL->text(), u"hs.so"_s);
    EXPECT_TRUE(page.lblRegister->isHidden());
    EXPECT_FALSE(page.NextAllowed());

    page.txtOfficialNode->setText(u"  hsvirt "_s); // case and blanks only
    EXPECT_FALSE(page.NextAllowed());
    page.txtOfficialNode->setText(u" HSNEW "_s);
    EXPECT_TRUE(page.NextAllowed());
    page.NextClick(cancel);
    EXPECT_TRUE(data.HotStandby()->Enable);
    EXPECT_EQ(data.HotStandby()->OfficialNode, u"HSNEW"_s);
    EXPECT_EQ(data.HotStandby()->StorageDLL, u"hs.so"_s);

    page.chkHotStandby->click();
    EXPECT_TRUE(page.NextAllowed());
    page.NextClick(cancel);
    EXPECT_FALSE(data.HotStandby()->Enable);
    EXPECT_TRUE(data.HotStandby()->OfficialNode.isEmpty());
    EXPECT_TRUE(data.HotStandby()->StorageDLL.isEmpty());

    // Shown again: the entries are kept until the finish page's Back clears the fill flag.
    page.ShowPage(cancel);
    EXPECT_FALSE(page.chkHotStandby->isChecked());
    data.ClearFillFlags();
    page.ShowPage(cancel);
    EXPECT_TRUE(page.chkHotStandby->isChecked());
}

TEST_F(HotStandbyPagesSimTest, AStandbyInstanceCannotEnableOrDisableAnything)
{
    Open(u"SPARE"_s);
    ASSERT_EQ(data.Database()->HotStandby()->NodeType(0), zemobjects::zemHSNTStandby);
    ctlWPGHotStandby1 page(nullptr, &data, &resource);
    bool cancel = false;
    page.ShowPage(cancel);
    EXPECT_TRUE(page.lblInfo->Text().contains(u"is a standby instance in a Hot Standby System "
                                              "with the virtual server name 'HSVIRT'"_s))
        << page.lblInfo->Text().toStdString();
    EXPECT_FALSE(page.chkHotStandby->isEnabled());
    EXPECT_FALSE(page.txtOfficialNode->isEnabled());
    EXPECT_FALSE(page.NextAllowed());
    page.chkHotStandby->click(); // locked: nothing changes
    EXPECT_FALSE(page.NextAllowed());
}

} // namespace
} // namespace zemconfigurator
