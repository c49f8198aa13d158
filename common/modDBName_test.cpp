/*
 * Checks the splitting and joining of instance names, then the key and text helpers. Several
 * functions leave an output alone in some cases, so tests fill the outputs with marker values
 * beforehand and compare them afterwards. One test splits names and joins them again to show that
 * the two directions agree.
 */
#include "common/modDBName.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace zemcommon {
namespace {

using namespace modDBName;

// Differs from the ports in the cases, so finding it afterwards means that the port was not
// written.
constexpr qint32 Untouched = 4711;
const QString UntouchedHost = QStringLiteral("untouched");

TEST(modDBNameTest, SplitsNamesIntoHostPortAndInstance)
{
    // Host and port go through two steps. For "h:1:2:DB1" the server part is "h:1:2", and its last
    // colon gives host "h:1" and port 2. "host:DB1:" ends in a colon, so its instance is empty and
    // DB1, not being digits, stays in the host. Where the server part is empty, both markers
    // survive.
    const struct
    {
        const char16_t *name;
        const char16_t *serverPart;
        const char16_t *host;
        qint32 port;
        const char16_t *instance;
    } cases[] = {
        {u"host:7210:DB1", u"host:7210", u"host", 7210, u"DB1"},
        {u"host:DB1", u"host", u"host", 0, u"DB1"},
        {u"DB1", u"", u"untouched", Untouched, u"DB1"},
        {u"host:abc:DB1", u"host:abc", u"host:abc", Untouched, u"DB1"},
        {u"host::DB1", u"host:", u"host", 0, u"DB1"},
        {u"host:007:DB1", u"host:007", u"host", 7, u"DB1"},
        {u"<Local>:DB1", u"<Local>", u"<Local>", 0, u"DB1"},
        {u"host:DB1:", u"host:DB1", u"host:DB1", Untouched, u""},
        {u":", u"", u"untouched", Untouched, u""},
        {u"", u"", u"untouched", Untouched, u""},
        {u"h:1:2:DB1", u"h:1:2", u"h:1", 2, u"DB1"},
        {u"host:-1:DB1", u"host:-1", u"host:-1", Untouched, u"DB1"},
        // A port beyond 32 bits is no port: the whole server part is the host.
        {u"host:2147483647:DB1", u"host:2147483647", u"host", 2147483647, u"DB1"},
        {u"host:2147483648:DB1", u"host:2147483648", u"host:2147483648", Untouched, u"DB1"},
        {u"host:99999999999999999999:DB1", u"host:99999999999999999999",
         u"host:99999999999999999999", Untouched, u"DB1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        const QString name = QString::fromUtf16(c.name);
        QString serverPart;
        QString instance;
        SplitDBName(name, serverPart, instance);
        EXPECT_EQ(serverPart, QString::fromUtf16(c.serverPart));
        EXPECT_EQ(instance, QString::fromUtf16(c.instance));

        QString host = UntouchedHost;
        qint32 port = Untouched;
        // Cleared so that the check below proves the second function sets the instance itself.
        instance.clear();
        SplitDBNameWithPort(name, host, port, instance);
        EXPECT_EQ(host, QString::fromUtf16(c.host));
        EXPECT_EQ(port, c.port);
        EXPECT_EQ(instance, QString::fromUtf16(c.instance));
    }
}

TEST(modDBNameTest, SplitLastColonPutsATextWithoutColonOnTheChosenSide)
{
    // Both sides start filled, which shows that the side without text is really emptied.
    QString left = UntouchedHost;
    QString right = UntouchedHost;
    SplitLastColon(QStringLiteral("abc"), left, right, true);
    EXPECT_EQ(left, u"");
    EXPECT_EQ(right, u"abc");
    SplitLastColon(QStringLiteral("abc"), left, right, false);
    EXPECT_EQ(left, u"abc");
    EXPECT_EQ(right, u"");
    // With a colon present the flag has no effect, and the cut is made at the last one.
    SplitLastColon(QStringLiteral("a:b:c"), left, right, false);
    EXPECT_EQ(left, u"a:b");
    EXPECT_EQ(right, u"c");
}

TEST(modDBNameTest, PortTextIsEmptyUnlessThePortIsAboveZero)
{
    // The port passes through a number, so "007" comes back as "7" and "0" as nothing. 4294967296
    // is 2 to the power 32 and would turn into 0 if it were cut to 32 bits; instead the whole text
    // stays the host.
    const struct
    {
        const char16_t *serverPart;
        const char16_t *host;
        const char16_t *portText;
    } cases[] = {
        {u"host:0", u"host", u""},    {u"host:7210", u"host", u"7210"},
        {u"host:007", u"host", u"7"}, {u"host", u"host", u""},
        {u"host:", u"host", u""},     {u"host:x1", u"host:x1", u""},
        {u"host:4294967296", u"host:4294967296", u""},
    };
    for (const auto &[serverPart, expectedHost, expectedPort] : cases) {
        SCOPED_TRACE(QString::fromUtf16(serverPart).toStdString());
        QString host;
        // Unlike the port number of SplitServerName, the port text is written in every case, so
        // the marker must disappear.
        QString portText = UntouchedHost;
        SplitServerNameText(QString::fromUtf16(serverPart), host, portText);
        EXPECT_EQ(host, QString::fromUtf16(expectedHost));
        EXPECT_EQ(portText, QString::fromUtf16(expectedPort));
    }
}

TEST(modDBNameTest, JoinsHostPortAndInstance)
{
    EXPECT_EQ(MakeDBNameByPort(QString(), 0, QStringLiteral("DB1")), u"DB1");
    EXPECT_EQ(MakeDBNameByPort(QStringLiteral("host"), -1, QStringLiteral("DB1")), u"host:DB1");
    // An empty host does not suppress the port, and the leading colon keeps the port from being
    // read as the host.
    EXPECT_EQ(MakeDBNameByPort(QString(), 7210, QStringLiteral("DB1")), u":7210:DB1");
    EXPECT_EQ(MakeDBNameByPort(QStringLiteral("host"), 7210, QStringLiteral("DB1")),
              u"host:7210:DB1");
    EXPECT_EQ(MakeServerName(QStringLiteral("host"), QString()), u"host");
    EXPECT_EQ(MakeServerName(QString(), QString()), u"");
    EXPECT_EQ(MakeServerName(QString(), QStringLiteral("7210")), u":7210");
    EXPECT_EQ(MakeDBName(QStringLiteral("host"), QStringLiteral("7210"), QStringLiteral("DB1")),
              u"host:7210:DB1");
    EXPECT_EQ(MakeDBName(QString(), QString(), QStringLiteral("DB1")), u"DB1");
    EXPECT_EQ(MakeServerNameByPort(QStringLiteral("host"), 0), u"host");
}

TEST(modDBNameTest, SplitThenJoinGivesTheNameBack)
{
    // These names have no leading zeros, port 0 or empty parts between colons, which joining would
    // not reproduce: "host:007:DB1" would come back as "host:7:DB1".
    for (const char *text : {"host:7210:DB1", "host:DB1", "<Local>:DB1", "/H/a/H/b:DB1", "DB1"}) {
        SCOPED_TRACE(text);
        const QString name = QString::fromLatin1(text);
        QString host;
        // Must start at 0, because "DB1" leaves it untouched and joining would otherwise add a
        // port.
        qint32 port = 0;
        QString instance;
        SplitDBNameWithPort(name, host, port, instance);
        EXPECT_EQ(MakeDBNameByPort(host, port, instance), name);
    }
}

TEST(modDBNameTest, RouteNamesKeysAndNumericTexts)
{
    // The prefix counts in either case but has to be complete and at the very start.
    EXPECT_TRUE(IsRouteName(QStringLiteral("/h/abc")));
    EXPECT_TRUE(IsRouteName(QStringLiteral("/H/")));
    EXPECT_FALSE(IsRouteName(QStringLiteral("/H")));
    EXPECT_FALSE(IsRouteName(QStringLiteral("x/H/")));
    EXPECT_FALSE(IsRouteName(QString()));

    EXPECT_EQ(DatabaseItemKey(QStringLiteral("host:DB1")), u"DBhost:DB1");
    EXPECT_EQ(KeyToName(QStringLiteral("DBhost:DB1")), u"host:DB1");
    // KeyToName cuts two characters without looking at them, so it serves the prefix HS as well as
    // DB.
    EXPECT_EQ(KeyToName(QStringLiteral("HSDB1")), u"DB1");
    EXPECT_EQ(ServerKeyToName(QStringLiteral("SRVHOST")), u"HOST");
    // Keys shorter than the prefix give an empty text.
    EXPECT_EQ(KeyToName(QStringLiteral("D")), u"");
    EXPECT_EQ(ServerKeyToName(QStringLiteral("SR")), u"");

    // Holds the current default locale. The EXPECT checks below do not leave the test on failure,
    // so the last line still restores it.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_FALSE(IsNumericText(QString()));
    EXPECT_TRUE(IsNumericText(QStringLiteral("7210")));
    EXPECT_TRUE(IsNumericText(QStringLiteral("-1.5e3")));
    EXPECT_FALSE(IsNumericText(QStringLiteral("72a")));
    QLocale::setDefault(previous);
}

} // namespace
} // namespace zemcommon
