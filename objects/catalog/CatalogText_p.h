#pragma once

// Statement and command texts of the catalog objects, built without a server. Names and
// filter texts from outside are quoted so that they cannot change what a statement does.

#include <QString>

#include <vector>

namespace zemobjects {

class Version;

namespace CatalogText {

// The numbers of a server release that the gates compare.
struct Release
{
    qint32 number = 0;         // Version::Number
    qint32 numberRevision = 0; // without the patch
    qint32 patch = 0;          // the patch as a number
};
Release ReleaseOf(Version &version);
constexpr qint32 ReleaseNumber(int major, int minor, int revision = 0, int patch = 0)
{
    return major << 24 | minor << 16 | revision << 8 | patch;
}

// A wildcard filter of a catalog list: "*" matches any text.
struct Filter
{
    QString title;
    QString value;
    bool equals = false; // compared with "=" instead of LIKE
};
// The condition of "info <word> -w": each filter that is not empty or "*" adds its title and
// pattern; the condition starts with a blank, or is empty when no filter counts.
QString InfoCondition(const std::vector<Filter> &filters);
// "Schema Name" from 7.6, "Owner" before.
QString SchemaTitle(qint32 versionNumber);
// INDEXES, or UNUSEDIDX, DISABLEDIDX, BADIDX (the first switch set wins).
QString IndexListWord(bool unused, bool disabled, bool bad);

// SELECT * FROM [<owner>.]<name>[ <where>]: owner and name as identifiers, the condition as
// the user wrote it.
QString SelectStatement(const QString &owner, const QString &name, const QString &where);
// "a"."b"."c" of the names given, each a quoted identifier.
QString QuotedPath(const std::vector<QString> &names);
QString RecreateIndexCommand(const QString &schema, const QString &table, const QString &index);
QString AlterIndexStatement(const QString &schema, const QString &table, const QString &index,
                            bool enable);
QString DropIndexStatement(const QString &schema, const QString &table, const QString &index);
// The second form, tried when the first one is refused.
QString DropIndexPathStatement(const QString &schema, const QString &table, const QString &index);
QString UpdStatCommand(const QString &spec);

// The system views and their columns.
QString SysInfoSchemaCondition(qint32 versionNumber);
QString SysInfoListStatement(qint32 versionNumber);
QString SysInfoColumnsStatement(qint32 versionNumber, const QString &view);
QString SysInfoDataStatement(const QString &view);

// Consistency checks.
bool ExtendedPossible(const Release &release);
QString CheckWord(const Release &release);
QString OnlineCheckStatement(const Release &release, bool extended, bool exceptIndex);
QString AdminCheckStatement(const Release &release, bool extended);
QString TableCheckStatement(const Release &release, const QString &tableName, bool extended,
                            bool withLongCheck, bool catalog);

} // namespace CatalogText
} // namespace zemobjects
