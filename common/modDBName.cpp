/*
 * Takes names of the form host:port:instance apart and puts them together again. Splitting works
 * from the right: the last colon cuts off the instance, then the last colon of the remainder cuts
 * off the port if digits follow it. The Make functions go the other way and leave out empty parts
 * together with their colon. The key functions add or strip prefixes of fixed length.
 */
#include "common/modDBName.h"

#include "platform/basic/Basic.h"

#include <limits>
#include <optional>

namespace zemcommon::modDBName {

namespace {

constexpr QChar Colon = u':';

} // namespace

std::optional<qint32> PortOfDigits(QStringView text)
{
    qint64 value = 0;
    for (const QChar c : text) {
        // Compares with ASCII digits, so a sign, a blank or a digit of another script is refused.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Checking after each digit keeps the 64-bit value from overflowing, however long the text
        // is.
        if (value > std::numeric_limits<qint32>::max())
            return std::nullopt;
    }
    return qint32(value);
}

void SplitLastColon(const QString &text, QString &left, QString &right, bool rightWhenNoColon)
{
    const qsizetype colon = text.lastIndexOf(Colon);
    if (colon >= 0) {
        // text must not be the same object as left, because it is read again after left is
        // assigned.
        left = text.left(colon);
        right = text.mid(colon + 1);
    } else if (rightWhenNoColon) {
        left.clear();
        right = text;
    } else {
        left = text;
        right.clear();
    }
}

void SplitDBName(const QString &name, QString &serverPart, QString &instance)
{
    SplitLastColon(name, serverPart, instance, true);
}

void SplitServerName(const QString &serverPart, QString &host, qint32 &port)
{
    QString left;
    QString right;
    SplitLastColon(serverPart, left, right, false);
    // An empty right side counts as port 0, so "host" and "host:" both give host and 0, while
    // "host:abc" takes the other branch.
    if (const std::optional<qint32> value = PortOfDigits(right)) {
        host = left;
        port = *value;
    } else {
        host = serverPart;
    }
}

void SplitServerNameText(const QString &serverPart, QString &host, QString &portText)
{
    qint32 port = 0;
    SplitServerName(serverPart, host, port);
    portText = port > 0 ? QString::number(port) : QString();
}

void SplitDBNameWithPort(const QString &name, QString &host, qint32 &port, QString &instance)
{
    QString serverPart;
    SplitDBName(name, serverPart, instance);
    // Without this check "DB1" would set host to empty and port to 0 instead of leaving the
    // caller's values.
    if (!serverPart.isEmpty())
        SplitServerName(serverPart, host, port);
}

QString MakeServerName(const QString &host, const QString &portText)
{
    return portText.isEmpty() ? host : host + Colon + portText;
}

QString MakeServerNameByPort(const QString &host, qint32 port)
{
    return port <= 0 ? host : host + Colon + QString::number(port);
}

QString MakeDBName(const QString &host, const QString &portText, const QString &instance)
{
    const QString server = MakeServerName(host, portText);
    // Tests the joined server part and not the host, so an empty host with port 7210 still gives
    // ":7210:DB1".
    return server.isEmpty() ? instance : server + Colon + instance;
}

QString MakeDBNameByPort(const QString &host, qint32 port, const QString &instance)
{
    const QString server = MakeServerNameByPort(host, port);
    return server.isEmpty() ? instance : server + Colon + instance;
}

bool IsNumericText(const QString &text)
{
    return !text.isEmpty() && platform::basic::IsNumeric(QStringView(text));
}

bool IsRouteName(const QString &serverText)
{
    return serverText.left(3).toUpper() == u"/H/";
}

QString DatabaseItemKey(const QString &instanceName)
{
    return QStringLiteral("DB") + instanceName;
}

QString KeyToName(const QString &key)
{
    // A key shorter than its prefix gives an empty name.
    return key.mid(2);
}

QString ServerKeyToName(const QString &key)
{
    return key.mid(3);
}

} // namespace zemcommon::modDBName
