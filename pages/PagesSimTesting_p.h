#pragma once

// Test helpers of the instance pages on the simulator: a profile with instances whose
// histories, tables and sessions the pages show.

#include <QString>

namespace zempages::testing {

// <entry> elements of a history of count entries, oldest first: a data save every tenth,
// log saves between incremental ones; entry 5 failed, entry 9 is a history-lost mark. Every
// data save has a medium with an external id, every log save a file medium.
inline QString HistoryEntries(int count)
{
    QString text;
    for (int n = 1; n <= count; ++n) {
        const QString key = QStringLiteral("%1").arg(0x7F0000000000LL + n, 12, 16, QLatin1Char('0')).toUpper();
        const QString stamp = QStringLiteral("2024-%1-%2 %3:%4:00")
                                  .arg(1 + (n / 28) % 12, 2, 10, QLatin1Char('0'))
                                  .arg(1 + n % 28, 2, 10, QLatin1Char('0'))
                                  .arg(n % 24, 2, 10, QLatin1Char('0'))
                                  .arg(n % 60, 2, 10, QLatin1Char('0'));
        if (n == 9) {
            text += QStringLiteral("<entry key=\"%1\" label=\"\" action=\"HISTLOST\" stamp1=\"%2\"/>\n")
                        .arg(key, stamp);
            continue;
        }
        const bool data = n % 10 == 1;
        const bool log = !data && n % 2 == 0;
        const QString label = QStringLiteral("%1_%2").arg(data ? u"DAT" : log ? u"LOG" : u"PAG").arg(n, 9, 10, QLatin1Char('0'));
        QString entry = QStringLiteral("<entry key=\"%1\" label=\"%2\" action=\"SAVE WARM\" stamp1=\"%3\"")
                            .arg(key, label, stamp);
        if (log)
            entry += QStringLiteral(" page=\"%1\" topage=\"%2\" medium=\"LOGS\"").arg(n * 100).arg(n * 100 + 99);
        else
            entry += QStringLiteral(" page=\"%1\" medium=\"%2\" size=\"%3\"")
                         .arg(n * 100)
                         .arg(data ? u"COMPLETE" : u"INCREMENTAL")
                         .arg(data ? 262144 : 2048 * n);
        if (n == 5)
            entry += QStringLiteral(" rc=\"-903\" text=\"Host file I/O error\"");
        entry += u'>';
        if (log)
            entry += QStringLiteral("<medium name=\"LOGS\" location=\"/backup/log.%1\"/>").arg(n, 3, 10, QLatin1Char('0'));
        else if (data)
            entry += QStringLiteral("<medium name=\"COMPLETE\" location=\"/backup/complete\" device=\"VFTPIPE\" tooltype=\"BACK\"/>"
                                    "<extid state=\"AVAILABLE\" id=\"EB%1\"/>")
                         .arg(n);
        else
            entry += QStringLiteral("<medium name=\"INCREMENTAL\" location=\"/backup/incr\"/>");
        text += entry + QStringLiteral("</entry>\n");
    }
    return text;
}

// Instances: OLD (7.2, history read whole, 70 entries), NEW (7.6, history in parts of 10,
// 25 entries), EMPTY (7.2, no history), SHORT (7.2, a history read whole that fails after
// its first part), DB1 (7.6, 70 customers, 3 sessions), NOUSERS (no sessions), ODDUSERS
// (sessions without user name or terminal) and BROKEN (the sessions cannot be read).
inline QByteArray InfoPagesProfile()
{
    const QString operatorElement = QStringLiteral("<operator name=\"dbm\" password=\"dbm\"/>");
    QString text = QStringLiteral("<zemsim><server name=\"localhost\" release=\"7.6.00.12\" packetSize=\"2048\">");
    text += QStringLiteral("<instance name=\"OLD\" state=\"ONLINE\" release=\"7.2.05.10\" historyPerPage=\"10\">%1<history>%2</history></instance>")
                .arg(operatorElement, HistoryEntries(70));
    text += QStringLiteral("<instance name=\"NEW\" state=\"ONLINE\" historyPerPage=\"10\">%1<history>%2</history></instance>")
                .arg(operatorElement, HistoryEntries(25));
    text += QStringLiteral("<instance name=\"EMPTY\" state=\"ONLINE\" release=\"7.2.05.10\">%1</instance>").arg(operatorElement);
    text += QStringLiteral("<instance name=\"SHORT\" state=\"ONLINE\" release=\"7.2.05.10\" historyPerPage=\"10\">%1"
                           "<fault command=\"backup_history_listnext\" error=\"-24920,ERR_BACKUPOP:history read failed\"/>"
                           "<history>%2</history></instance>")
                .arg(operatorElement, HistoryEntries(40));
    text += QStringLiteral("<instance name=\"DB1\" state=\"ONLINE\" customerRows=\"70\">%1</instance>").arg(operatorElement);
    text += QStringLiteral("<instance name=\"NOUSERS\" state=\"ONLINE\" userRows=\"0\">%1</instance>").arg(operatorElement);
    text += QStringLiteral("<instance name=\"ODDUSERS\" state=\"ONLINE\" info.USERS=\""
                           "             | term9         |      21 |       2001 | localhost | 70&#10;"
                           "SHIFTUSER    |               |      22 |       2002 | localhost | 71\">%1</instance>")
                .arg(operatorElement);
    text += QStringLiteral("<instance name=\"BROKEN\" state=\"ONLINE\">%1"
                           "<fault command=\"info\" error=\"-24700,ERR_INFO:cannot read the sessions\"/></instance>")
                .arg(operatorElement);
    text += QStringLiteral("</server></zemsim>");
    return text.toUtf8();
}

} // namespace zempages::testing
