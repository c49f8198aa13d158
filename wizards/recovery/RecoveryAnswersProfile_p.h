#pragma once

// The simulator profile of the recovery wizard's tests of the server's answers and of their
// render program.

#include <QByteArray>

namespace zemrecovery::testing {

// Two complete data backups saved to DATA1, the second over the first, and two log backups
// after the second; LOG2 belongs to a backup tool with the id of its log. LOGF holds logs in
// numbered files.
inline QByteArray TwiceProfile()
{
    return QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="TWICE" state="ADMIN" backupMs="300" restartable="NO" restartFirstLogPage="none" restartUsedLogPage="0">
      <operator name="dbm" password="dbm"/>
      <medium name="DATA1" location="/backup/data1">
        <label file="1" label="DAT_000000002" pages="4000"/>
      </medium>
      <medium name="LOG1" location="/backup/log1" type="LOG">
        <label file="1" label="LOG_000000003" pages="600"/>
      </medium>
      <medium name="LOG2" location="/backup/log2" type="LOG" tooltype="BACK">
        <label file="1" label="LOG_000000004" pages="600"/>
        <extid id="TWICE LOG 4" label="LOG_000000004" stamp="2024-01-31 14:00:00"/>
      </medium>
      <medium name="LOGF" location="/backup/logf" type="LOG">
        <label file="1" label="LOG_000000003" pages="600"/>
      </medium>
      <medium name="SPARE" location="/backup/spare" type="LOG">
        <label file="1" label="LOG_000000004" pages="600"/>
      </medium>
      <history date="20240201120000">
        <entry key="7F0000000001" label="DAT_000000001" action="SAVE COLD" stamp1="2024-01-30 10:00:00" page="900" medium="DATA1" size="4000">
          <medium name="DATA1" location="/backup/data1"/>
        </entry>
        <entry key="7F0000000002" label="DAT_000000002" action="SAVE COLD" stamp1="2024-01-31 10:00:00" page="1000" medium="DATA1" size="4000">
          <medium name="DATA1" location="/backup/data1"/>
        </entry>
        <entry key="7F0000000003" label="LOG_000000003" action="SAVE WARM" stamp1="2024-01-31 12:00:00" page="1000" topage="1200" medium="LOG1" size="600">
          <medium name="LOG1" location="/backup/log1"/>
        </entry>
        <entry key="7F0000000004" label="LOG_000000004" action="SAVE WARM" stamp1="2024-01-31 14:00:00" page="1200" topage="1400" medium="LOG2" size="600">
          <medium name="LOG2" location="/backup/log2"/>
        </entry>
      </history>
    </instance>
  </server>
</zemsim>)");
}

} // namespace zemrecovery::testing
