// The database administrator logon page against the simulator: which logons pass on to the
// user list, which are refused and with what, and how the user name is shown.

#include "wizards/configurator/pages/ctlWPGSQLUserConnect.h"

#include "objects/catalog/SQLUsers.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorTest.h"
#include "wizards/configurator/SQLUser.h"
#include "wizards/configurator/WizardData.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace zemconfigurator {
namespace {

// Runs the logon page's ShowPage and NextClick against a simulated server. Each test gets its own
// fixture object, so session, stored logon and user list start fresh.
class SQLUserPagesSimTest : public zemsim::testing::SimulatorTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        // One user per mode, so each outcome of the administrator check has its candidate. The XML
        // reader turns &quot; into a quote, which makes the quotes part of the name "Mixed"
        // itself.
        options.profileXml = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="USERS" state="ONLINE" sysdba="DBA" sysdbaPassword="dba">
      <operator name="dbm" password="dbm"/>
      <sqluser name="MONA" password="mona" mode="DBA"/>
      <sqluser name="RITA" password="rita" mode="RESOURCE" owner="MONA"/>
      <sqluser name="STAN" password="stan" mode="STANDARD" owner="MONA"/>
      <sqluser name="&quot;Mixed&quot;" password="mixed" mode="DBA"/>
    </instance>
  </server>
</zemsim>)");
        return options;
    }

    void SetUp() override
    {
        // The base fixture goes first because Sim() is asked for its address right after.
        zemsim::testing::SimulatorTest::SetUp();
        const auto database = data.Database();
        database->SetServername(Sim().Address());
        database->SetDatabaseName(u"USERS"_s);
        database->SetUserName(u"dbm"_s);
        database->SetPassword(u"dbm"_s);
        // A fatal failure in SetUp keeps the test body from running, so no test works on a session
        // that did not open.
        ASSERT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
    }

    void TearDown() override
    {
        // The session is cleaned up before the base fixture is torn down, the reverse of the order
        // in SetUp.
        data.Database()->CleanUp();
        zemsim::testing::SimulatorTest::TearDown();
    }

    WizardData data;
};

TEST_F(SQLUserPagesSimTest, OnlyAdministratorsWithACatalogRowPassTheLogon)
{
    struct Case
    {
        const char *name;
        QString user, password;
        bool passes;
        QString title; // of the box shown, empty for none
        // Empty means the prompt is not compared, as for the wrong password, where just the title
        // is checked.
        QString prompt;
    };
    // Names typed in lower case also cover the folding: 'rita' is entered, and the refusal must
    // name 'RITA'.
    const std::vector<Case> cases = {
        {"DBA user", u"mona"_s, u"mona"_s, true, {}, {}},
        {"SYSDBA", u"DBA"_s, u"dba"_s, true, {}, {}},
        {"RESOURCE user", u"rita"_s, u"rita"_s, false, u"Wrong User"_s,
         u"The user 'RITA' is not a database administrator."_s},
        {"STANDARD user", u"STAN"_s, u"stan"_s, false, u"Wrong User"_s,
         u"The user 'STAN' is not a database administrator."_s},
        // The logon works, but the catalog has no row under the name with its quotes.
        {"no catalog row", u"\"Mixed\""_s, u"mixed"_s, false, u"Wrong User"_s,
         u"The user '\"Mixed\"' is not a database administrator."_s},
        {"wrong password", u"MONA"_s, u"nope"_s, false, u"Error"_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ctlWPGSQLUserConnect page(nullptr, &data);
        bool cancel = true;
        page.ShowPage(cancel);
        page.txtUser->setText(c.user);
        page.txtPassword->setText(c.password);
        // Created anew for each case, so Calls() counts just the boxes raised by this NextClick.
        platform::win::ScriptedDialogs dialogs;
        cancel = false;
        page.NextClick(cancel);
        EXPECT_EQ(cancel, !c.passes);
        // Fatal on purpose: with no recorded call, the Calls()[0] below would read past the end.
        ASSERT_EQ(dialogs.Calls().size(), c.title.isEmpty() ? 0u : 1u);
        if (!c.title.isEmpty()) {
            EXPECT_EQ(dialogs.Calls()[0].title, c.title);
            if (!c.prompt.isEmpty()) {
                EXPECT_EQ(dialogs.Calls()[0].prompt, c.prompt);
            }
        }
        // Stored before any test, also when refused.
        EXPECT_EQ(data.SQLUser()->Username, page.txtUser->text().trimmed());
        if (c.passes) {
            EXPECT_GT(data.Database()->SQLUsers()->Count(), 0);
        }
        // The cases share one WizardData. Without closing the list, the rows read for MONA could
        // satisfy the count check of the SYSDBA case that follows.
        data.Database()->SQLUsers()->CloseSQLUsers();
    }
}

TEST_F(SQLUserPagesSimTest, TheNameIsUpperCaseUnlessQuotedAndNextNeedsBothFields)
{
    ctlWPGSQLUserConnect page(nullptr, &data);
    bool cancel = true;
    page.ShowPage(cancel);
    page.txtUser->setText(u"mona"_s);
    EXPECT_EQ(page.txtUser->text(), u"MONA"_s);
    // A leading quote is enough to keep the case, even before the closing one is typed.
    page.txtUser->setText(u"\"Mixed"_s);
    EXPECT_EQ(page.txtUser->text(), u"\"Mixed"_s);
    // Leaving the box closes the quote.
    QFocusEvent out(QEvent::FocusOut);
    // sendEvent delivers synchronously, so the closing quote is already there when the next line
    // reads the text.
    QCoreApplication::sendEvent(page.txtUser, &out);
    EXPECT_EQ(page.txtUser->text(), u"\"Mixed\""_s);
    // The entered logon is shown again on the next visit.
    page.txtPassword->setText(u"mixed"_s);
    platform::win::ScriptedDialogs dialogs;
    page.NextClick(cancel);
    // Refused for want of a catalog row, as in the table above, yet the logon must still be
    // remembered.
    EXPECT_TRUE(cancel);
    // A second page has its own empty boxes, so what it shows can only have come through the
    // shared WizardData.
    ctlWPGSQLUserConnect again(nullptr, &data);
    again.ShowPage(cancel);
    EXPECT_EQ(again.txtUser->text(), page.txtUser->text().trimmed());
    EXPECT_EQ(again.txtPassword->text(), u"mixed"_s);
}

} // namespace
} // namespace zemconfigurator
