/*
 * Supplies one fixed XML text that describes a simulated server with two instances, ROADS and
 * TOOLS, for a simulator to load. Within an instance the history entries refer to media by name
 * and to backups by label, so the two halves have to be changed together. The walk through the
 * recovery roads opens the instances and looks up several media by these names.
 */
#pragma once

// A simulated server for the recovery roads beyond the last backup: a complete data backup,
// two incremental backups and two log backups in the history and on media (the second log's
// medium is gone, a spare medium holds that log), and a medium of an external backup tool
// with its backup ids; TOOLS holds its complete data backup on two media of a backup tool.

#include <QByteArray>
#include <QString>

namespace zemrecovery::testing {

// Inline because the function is defined in a header that several programs may include. It takes
// no parameters, so every caller gets the same server.
inline QByteArray RecoveryRoadsProfile()
{
    // The raw literal ends at the first closing parenthesis followed by a double quote, so the XML
    // must not contain that pair. In ROADS the logs join up by page: the first runs from 1000, the
    // page of the data backup, to 1300, the second from 1300 to 1500. The second entry names LOG2,
    // which has no medium element, while SPARE carries its label LOG_000000005; that is what makes
    // a restore stop there and a replacement possible. In TOOLS the single entry lists TOOL1 with
    // an unavailable id and DATA1 with one that has no such state.
    return QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="ROADS" state="ADMIN" backupMs="300" restartable="NO" restartFirstLogPage="none" restartUsedLogPage="0">
      <operator name="dbm" password="dbm"/>
      <medium name="DATA1" location="/backup/data1">
        <label file="1" label="DAT_000000001" pages="4000"/>
      </medium>
      <medium name="PAGES1" location="/backup/pages1" type="PAGES">
        <label file="1" label="PAG_000000002" pages="800"/>
      </medium>
      <medium name="PAGES2" location="/backup/pages2" type="PAGES">
        <label file="1" label="PAG_000000003" pages="900"/>
      </medium>
      <medium name="LOG1" location="/backup/log1" type="LOG">
        <label file="1" label="LOG_000000004" pages="600"/>
      </medium>
      <medium name="SPARE" location="/backup/spare" type="LOG">
        <label file="1" label="LOG_000000005" pages="600"/>
      </medium>
      <medium name="TOOL1" location="/backup/tool1" tooltype="BACK">
        <label file="1" label="DAT_000000001" pages="4000"/>
        <extid id="ROADS 20240130100000" label="DAT_000000001" stamp="2024-01-30 10:00:00"/>
        <extid id="ROADS 20240129100000" label="DAT_000000000" stamp="2024-01-29 10:00:00" state="UNAVAILABLE"/>
      </medium>
      <history date="20240201120000">
        <entry key="7F0000000001" label="DAT_000000001" action="SAVE COLD" stamp1="2024-01-30 10:00:00" page="1000" medium="DATA1" size="4000">
          <medium name="DATA1" location="/backup/data1"/>
        </entry>
        <entry key="7F0000000002" label="PAG_000000002" action="SAVE WARM" stamp1="2024-01-30 11:00:00" page="1100" medium="PAGES1" size="800">
          <medium name="PAGES1" location="/backup/pages1"/>
        </entry>
        <entry key="7F0000000003" label="PAG_000000003" action="SAVE WARM" stamp1="2024-01-30 12:00:00" page="1200" medium="PAGES2" size="900">
          <medium name="PAGES2" location="/backup/pages2"/>
        </entry>
        <entry key="7F0000000004" label="LOG_000000004" action="SAVE WARM" stamp1="2024-01-30 13:00:00" page="1000" topage="1300" medium="LOG1" size="600">
          <medium name="LOG1" location="/backup/log1"/>
        </entry>
        <entry key="7F0000000005" label="LOG_000000005" action="SAVE WARM" stamp1="2024-01-30 14:00:00" page="1300" topage="1500" medium="LOG2" size="600">
          <medium name="LOG2" location="/backup/log2"/>
        </entry>
      </history>
    </instance>
    <instance name="TOOLS" state="ADMIN" backupMs="300" restartable="NO" restartFirstLogPage="none" restartUsedLogPage="0">
      <operator name="dbm" password="dbm"/>
      <medium name="DATA1" location="/backup/data1">
        <label file="1" label="DAT_000000001" pages="4000"/>
      </medium>
      <medium name="TOOL1" location="/backup/tool1" tooltype="BACK">
        <label file="1" label="DAT_000000001" pages="4000"/>
      </medium>
      <history date="20240201120000">
        <entry key="7F0000000001" label="DAT_000000001" action="SAVE COLD" stamp1="2024-01-30 10:00:00" page="1000" medium="DATA1" size="4000">
          <medium name="TOOL1" location="/backup/tool1" tooltype="BACK"/>
          <extid id="TOOLS 1" state="UNAVAILABLE"/>
          <medium name="DATA1" location="/backup/data1" tooltype="BACK"/>
          <extid id="TOOLS 2"/>
        </entry>
      </history>
    </instance>
  </server>
</zemsim>)");
}

} // namespace zemrecovery::testing
