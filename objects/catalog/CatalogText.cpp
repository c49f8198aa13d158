/*
 * Builds the SQL statements and server commands that the catalog objects send, from names, filters
 * and the numbers of a release. Small gates such as NewTableCheckSyntax and ExtendedPossible
 * decide which words a release understands, and the statement builders ask them instead of
 * comparing numbers on their own. Nothing is kept between calls, so the same arguments give the
 * same text.
 */
#include "objects/catalog/CatalogText_p.h"

#include "objects/session/Version.h"
#include "platform/basic/Basic.h"

namespace zemobjects::CatalogText {

namespace basic = platform::basic;

namespace {
// ReleaseNumber puts each part in its own byte, so 7.4.3 is 0x07040300 and a plain integer
// comparison orders releases.
constexpr qint32 Release73 = ReleaseNumber(7, 3);
constexpr qint32 Release742 = ReleaseNumber(7, 4, 2);
constexpr qint32 Release743 = ReleaseNumber(7, 4, 3);
constexpr qint32 Release75 = ReleaseNumber(7, 5);
constexpr qint32 Release751 = ReleaseNumber(7, 5, 1);
constexpr qint32 Release76 = ReleaseNumber(7, 6);
constexpr qint32 Release7602 = ReleaseNumber(7, 6, 0, 2);

QString Identifier(const QString &name)
{
    return basic::SqlQuotedIdentifier(name);
}

bool NewTableCheckSyntax(const Release &release)
{
    const qint32 number = release.number;
    if (number >= Release751)
        return true;
    if (number >= Release75)
        return release.patch >= 16;
    if (number >= Release743)
        return release.patch >= 35;
    return number >= Release73 && release.patch >= 51;
}
} // namespace

// The patch is also kept as a number of its own, because the gates compare it within a release
// line.
Release ReleaseOf(Version &version)
{
    return {version.Number(), version.NumberRevision(),
            qint32(basic::Val(version.Patch().toString()))};
}

// Titles are quoted as identifiers and patterns as string literals. The filters Owner "SYS*",
// Table Name "*" and Index Name "A*" give: "Owner" LIKE 'SYS%' AND "Index Name" LIKE 'A%', with a
// blank in front. The second filter matches everything and is skipped.
QString InfoCondition(const std::vector<Filter> &filters)
{
    QString condition;
    for (const Filter &filter : filters) {
        if (filter.value.isEmpty())
            continue;
        QString pattern = filter.value;
        pattern.replace(u'*', u'%');
        if (pattern == u"%")
            continue;
        condition += u' ' + Identifier(filter.title);
        // No AND follows an equals condition, so such a filter has to be the last one that counts.
        if (filter.equals)
            condition += u" = " + basic::SqlStringLiteral(pattern);
        else
            condition += u" LIKE " + basic::SqlStringLiteral(pattern) + u" AND";
    }
    // Each LIKE leaves " AND" behind it for a next filter; after the last one these four
    // characters must go.
    if (condition.endsWith(u"AND"))
        condition.chop(4);
    return condition;
}

QString SchemaTitle(qint32 versionNumber)
{
    return versionNumber >= Release76 ? QStringLiteral("Schema Name") : QStringLiteral("Owner");
}

QString IndexListWord(bool unused, bool disabled, bool bad)
{
    if (unused)
        return QStringLiteral("UNUSEDIDX");
    if (disabled)
        return QStringLiteral("DISABLEDIDX");
    if (bad)
        return QStringLiteral("BADIDX");
    return QStringLiteral("INDEXES");
}

QString SelectStatement(const QString &owner, const QString &name, const QString &where)
{
    QString statement = QStringLiteral("SELECT * FROM ");
    if (!owner.isEmpty())
        statement += Identifier(owner) + u'.';
    statement += Identifier(name);
    if (!where.isEmpty())
        statement += u' ' + where;
    return statement;
}

QString QuotedPath(const std::vector<QString> &names)
{
    QString path;
    for (const QString &name : names) {
        if (!path.isEmpty())
            path += u'.';
        path += Identifier(name);
    }
    return path;
}

// The path is added when all three names are given; if one is empty the bare command goes out,
// which names no index.
QString RecreateIndexCommand(const QString &schema, const QString &table, const QString &index)
{
    QString command = QStringLiteral("sql_recreateindex");
    if (!schema.isEmpty() && !table.isEmpty() && !index.isEmpty())
        command += u' ' + QuotedPath({schema, table, index});
    return command;
}

QString AlterIndexStatement(const QString &schema, const QString &table, const QString &index,
                            bool enable)
{
    return QStringLiteral("ALTER INDEX ") + Identifier(index) + QStringLiteral(" ON ")
           + QuotedPath({schema, table})
           + (enable ? QStringLiteral(" ENABLE") : QStringLiteral(" DISABLE"));
}

QString DropIndexStatement(const QString &schema, const QString &table, const QString &index)
{
    return QStringLiteral("DROP INDEX ") + Identifier(index) + QStringLiteral(" ON ")
           + QuotedPath({schema, table});
}

QString DropIndexPathStatement(const QString &schema, const QString &table, const QString &index)
{
    return QStringLiteral("DROP INDEX ") + QuotedPath({schema, table, index});
}

// spec can hold more than a name, such as a sample size after the table, so quoting it here would
// turn it all into one identifier.
QString UpdStatCommand(const QString &spec)
{
    QString command = QStringLiteral("sql_updatestat");
    if (!spec.isEmpty())
        command += u' ' + spec;
    return command;
}

QString SysInfoSchemaCondition(qint32 versionNumber)
{
    if (versionNumber < Release76)
        return QStringLiteral("OWNER='SYSINFO' AND TYPE='SYSTEM'");
    if (versionNumber < Release7602)
        return QStringLiteral("SCHEMA='SYSINFO'");
    return QStringLiteral("SCHEMANAME='SYSINFO'");
}

QString SysInfoListStatement(qint32 versionNumber)
{
    return QStringLiteral("SELECT TABLENAME,C_COMMENT FROM SYSDD.TABLES WHERE ")
           + SysInfoSchemaCondition(versionNumber);
}

QString SysInfoColumnsStatement(qint32 versionNumber, const QString &view)
{
    QString statement = QStringLiteral("SELECT COLUMNNAME,DATATYPE,C_COMMENT FROM SYSDD.COLUMNS ");
    const QString viewLiteral = basic::SqlStringLiteral(view);
    if (versionNumber < Release76) {
        statement += u"WHERE OWNER='SYSINFO' AND TABLENAME=" + viewLiteral + u" AND TYPE='SYSTEM' ";
    } else {
        statement += u"WHERE " + SysInfoSchemaCondition(versionNumber) + u" AND TABLENAME="
                     + viewLiteral + u' ';
    }
    // Column number order lets the descriptions line up with the fields of SELECT *.
    return statement + u"ORDER BY COLUMNNO";
}

QString SysInfoDataStatement(const QString &view)
{
    return QStringLiteral("SELECT * FROM SYSINFO.") + view;
}

// Works like NewTableCheckSyntax with other limits: 7.4.3 needs patch 32, and 7.4.2 falls to the
// 7.3 gate and needs patch 47.
bool ExtendedPossible(const Release &release)
{
    const qint32 number = release.number;
    if (number >= Release76)
        return true;
    if (number >= Release75)
        return release.patch >= 8;
    if (number >= Release743)
        return release.patch >= 32;
    if (number >= Release73)
        return release.patch >= 47;
    return false;
}

// Compares the number without the patch, so every patch of 7.4.2 still gets VERIFY.
QString CheckWord(const Release &release)
{
    return release.numberRevision <= Release742 ? QStringLiteral("VERIFY")
                                                : QStringLiteral("CHECK DATA");
}

QString OnlineCheckStatement(const Release &release, bool extended, bool exceptIndex)
{
    QString statement = CheckWord(release);
    if (extended && ExtendedPossible(release))
        statement += QStringLiteral(" EXTENDED");
    if (exceptIndex)
        statement += QStringLiteral(" EXCEPT INDEX");
    return statement;
}

QString AdminCheckStatement(const Release &release, bool extended)
{
    QString statement = CheckWord(release);
    if (extended && ExtendedPossible(release))
        statement += QStringLiteral(" EXTENDED");
    if (release.number > Release742)
        statement += QStringLiteral(" WITH UPDATE");
    return statement;
}

QString TableCheckStatement(const Release &release, const QString &tableName, bool extended,
                            bool withLongCheck, bool catalog)
{
    QString statement = QStringLiteral("CHECK TABLE ") + tableName;
    if (catalog)
        return statement + QStringLiteral(" CATALOG");
    if (release.number < Release73)
        return statement;
    if (NewTableCheckSyntax(release)) {
        if (extended)
            statement += QStringLiteral(" EXTENDED");
        if (withLongCheck)
            statement += QStringLiteral(" WITH LONG CHECK");
    } else {
        if (withLongCheck)
            statement += QStringLiteral(" WITH SHARE LOCK");
        if (extended)
            statement += QStringLiteral(" EXTENDED");
    }
    return statement;
}

} // namespace zemobjects::CatalogText
