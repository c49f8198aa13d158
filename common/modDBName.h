#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Joins and splits instance names ("server:instance", the server being "host" or "host:port")
// and the keys of list and tree entries. Pure functions: colons are found by exact comparison
// and nothing is trimmed or changes case.
namespace zemcommon::modDBName {

// Splits at the last ":". Without a colon the whole text goes right when rightWhenNoColon is
// true, else left.
void SplitLastColon(const QString &text, QString &left, QString &right, bool rightWhenNoColon);
// A name without a colon is all instance, with an empty server part.
void SplitDBName(const QString &name, QString &serverPart, QString &instance);
// "host:port" when the text behind the last colon is empty or all digits and fits a signed
// 32-bit port (empty gives 0); otherwise the whole text is the host and port keeps its value.
void SplitServerName(const QString &serverPart, QString &host, qint32 &port);
// As SplitServerName from port 0; the port text is empty unless the port is above 0.
void SplitServerNameText(const QString &serverPart, QString &host, QString &portText);
// Host and port keep the values passed in when the name has no server part.
void SplitDBNameWithPort(const QString &name, QString &host, qint32 &port, QString &instance);
// The port of an all-digits text (empty gives 0); nothing for any other character or for a
// value beyond a signed 32-bit integer.
std::optional<qint32> PortOfDigits(QStringView text);

QString MakeServerName(const QString &host, const QString &portText);
// A port of 0 or less is not written.
QString MakeServerNameByPort(const QString &host, qint32 port);
QString MakeDBName(const QString &host, const QString &portText, const QString &instance);
QString MakeDBNameByPort(const QString &host, qint32 port, const QString &instance);

// True when the text is a number under the user's regional settings; false for "".
bool IsNumericText(const QString &text);
// True when the server text begins with "/H/" in either case (a route string).
bool IsRouteName(const QString &serverText);

// "DB" followed by the unchanged instance name.
QString DatabaseItemKey(const QString &instanceName);
// The key without its first two characters ("DB", "HS").
QString KeyToName(const QString &key);
// The key without its first three characters ("SRV").
QString ServerKeyToName(const QString &key);

} // namespace zemcommon::modDBName
