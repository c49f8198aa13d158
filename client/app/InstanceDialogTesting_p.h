/*
 * Gives the tests of the instance dialogs a common base: a simulator started with a fixed set of
 * instances, and message boxes that are recorded instead of shown. A test works on a dialog, then
 * checks the effect on the instance through Run, which uses a session apart from the dialog's own,
 * and the boxes raised meanwhile through Titles.
 */
#pragma once

// The instance dialog tests: a simulator with instances of several releases, sessions on them
// and scripted message boxes.

#include "client/app/AppTesting_p.h"
#include "platform/win/MsgBox.h"
#include "views/core/ViewTesting_p.h"

#include <QString>

namespace zemclient::testing {

inline const QByteArray DialogProfile = R"(<zemsim>
  <server name="localhost" release="7.6.00.12" instroot="/opt/zem/7.6.00">
    <instance name="DEMO" state="ONLINE"><operator name="dbm" password="dbm"/>
      <medium name="DATA" location="/var/opt/zem/backup/data">
        <label file="1" label="DAT_000000001" pages="25000"/>
      </medium>
      <medium name="LOGS" location="/var/opt/zem/backup/log" type="AUTO"/>
      <medium name="LOGS2" location="/var/opt/zem/backup/log2" type="AUTO"/>
      <history date="20240131120000">
        <entry key="7F0000000001" label="DAT_000000001" action="SAVE WARM" stamp1="2024-01-29 22:00:00" stop="2024-01-29 22:14:00" page="1000" medium="DATA" size="25000">
          <medium name="DATA" location="/var/opt/zem/backup/data"/>
        </entry>
      </history>
    </instance>
    <instance name="FRESH" state="ONLINE"><operator name="dbm" password="dbm"/>
      <medium name="LOGS" location="/var/opt/zem/backup/log" type="AUTO"/>
    </instance>
    <instance name="OLD75" release="7.5.00.18" instroot="/opt/zem/7.5.00" state="ADMIN"><operator name="dbm" password="dbm"/></instance>
    <instance name="OLD74" release="7.4.02.10" instroot="/opt/zem/7.4.02" state="ONLINE" kernels="FAST"><operator name="dbm" password="dbm"/></instance>
    <instance name="OLD71" release="7.1.04.10" instroot="/opt/zem/7.1.04" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)";

class DialogSimTest : public zemviews::testing::SimViewTest
{
protected:
    // Hands the profile to the base fixture, so the instances above are the ones each test finds.
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = DialogProfile;
        return options;
    }
    // The data lines of one command's reply on a session of its own as dbm, trimmed; "" when
    // it failed.
    QString Run(const QString &command, const QString &instance)
    {
        const QString reply
            = Sim().RunCommand(command, instance, QStringLiteral("dbm,dbm")).value_or(QString());
        // A call that gives no reply has become an empty text above and ends here too, so a caller
        // cannot tell it from a refused command or from a reply without data.
        if (!reply.startsWith(QStringLiteral("OK")))
            return QString();
        // Drops the status line: "OK\nA\nB\n" becomes "A\nB".
        return reply.section(u'\n', 1).trimmed();
    }
    // The titles stand in the order in which the boxes were raised, so a test can compare the
    // whole sequence at once.
    std::vector<QString> Titles() const
    {
        std::vector<QString> titles;
        for (const auto &call : boxes.Calls())
            titles.push_back(call.title);
        return titles;
    }

    // A member and not a local of the tests, so that boxes are caught during the whole test body.
    platform::win::ScriptedDialogs boxes;
};

} // namespace zemclient::testing
