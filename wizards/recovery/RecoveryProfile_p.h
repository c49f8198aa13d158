#pragma once

// A simulated server whose instances lost their data, for the tests and the render program of
// the recovery wizard: a complete data backup and three log backups in the history and on
// media.

#include <QByteArray>
#include <QString>

namespace zemrecovery::testing {

// The instance LOST (ADMIN, not restartable, its log lost), the same for a slow restore (SLOW),
// one that is ONLINE (LIVE), one to initialize (FRESH) and one whose log still holds pages
// (KEPT).
inline QByteArray RecoveryProfile(int restoreMs = 1300)
{
    QString instance = QStringLiteral(R"(
    <instance name="%1" state="%2" backupMs="%3" restartable="NO" restartFirstLogPage="%4" restartUsedLogPage="%5">
      <operator name="dbm" password="dbm"/>
      <medium name="DATA1" location="/backup/data1">
        <label file="1" label="DAT_000000001" pages="4000"/>
      </medium>
      <medium name="LOG1" location="/backup/log1" type="LOG">
        <label file="1" label="LOG_000000002" pages="600"/>
      </medium>
      <medium name="LOG2" location="/backup/log2" type="LOG">
        <label file="1" label="LOG_000000003" pages="600"/>
      </medium>
      <medium name="LOG3" location="/backup/log3" type="LOG">
        <label file="1" label="LOG_000000004" pages="600"/>
      </medium>
      <history date="20240201120000">
        <entry key="7F0000000001" label="DAT_000000001" action="SAVE COLD" stamp1="2024-01-30 10:00:00" page="1000" medium="DATA1" size="4000">
          <medium name="DATA1" location="/backup/data1"/>
        </entry>
        <entry key="7F0000000002" label="LOG_000000002" action="SAVE WARM" stamp1="2024-01-30 12:00:00" page="1000" topage="1200" medium="LOG1" size="600">
          <medium name="LOG1" location="/backup/log1"/>
        </entry>
        <entry key="7F0000000003" label="LOG_000000003" action="SAVE WARM" stamp1="2024-01-30 14:00:00" page="1200" topage="1400" medium="LOG2" size="600">
          <medium name="LOG2" location="/backup/log2"/>
        </entry>
        <entry key="7F0000000004" label="LOG_000000004" action="SAVE WARM" stamp1="2024-01-30 16:00:00" page="1400" topage="1600" medium="LOG3" size="600">
          <medium name="LOG3" location="/backup/log3"/>
        </entry>
      </history>
    </instance>)");
    const QString ms = QString::number(restoreMs);
    const QString lost = QStringLiteral("none");
    const QString empty = QStringLiteral("0");
    return (QStringLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">)")
            + instance.arg(QStringLiteral("LOST"), QStringLiteral("ADMIN"), ms, lost, empty)
            + instance.arg(QStringLiteral("SLOW"), QStringLiteral("ADMIN"), QStringLiteral("20000"),
                           lost, empty)
            + instance.arg(QStringLiteral("LIVE"), QStringLiteral("ONLINE"), ms, lost, empty)
            + instance.arg(QStringLiteral("FRESH"), QStringLiteral("ADMIN"), ms, lost, empty)
            + instance.arg(QStringLiteral("KEPT"), QStringLiteral("ADMIN"), ms,
                           QStringLiteral("1000"), QStringLiteral("1500"))
            + QStringLiteral(R"(
  </server>
</zemsim>)"))
        .toUtf8();
}

} // namespace zemrecovery::testing
