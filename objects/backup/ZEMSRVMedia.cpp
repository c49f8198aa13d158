/*
 * Reads, writes and deletes medium definitions, translating between the server's tab-separated
 * lines and Medium objects. A parallel medium is stored as several definitions named group and
 * member, so reading gathers lines under one Medium and writing or deleting runs once for each
 * member. SplitMediumName takes such names apart, ReadFields fills one member from a line, and
 * PutArguments builds the opposite direction. Texts are checked before the commands that carry
 * them, and a failed command ends the procedure at once without undoing earlier ones.
 */
#include "objects/backup/ZEMSRVMedia.h"

#include "objects/backup/Backup.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/configuration/CommandText_p.h"
#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "objects/session/Version.h"

#include "platform/basic/Basic.h"

namespace zemobjects::ZEMSRVMedia {

namespace basic = platform::basic;

namespace {

constexpr qint32 Release7501 = 0x07050100;
const QString Tab = QStringLiteral("\t");

// Asked both when reading and when writing, so the last field is expected and sent under the same
// condition. A database without a version counts as an older release.
bool ReadsToolType(Database &database)
{
    const auto version = database.Version();
    return version && version->Number() >= Release7501;
}

qint32 Number(const QString &field)
{
    // Val comes first because it reads text that is not a number as 0, which CLng then only has to
    // round.
    return basic::CLng(basic::Val(field));
}

// YYYYMMDDHHMMSS; any other field reads as the zero date.
QDateTime DateTimeField(const QString &field)
{
    const QDateTime zero = basic::FromOleDate(0);
    if (field.size() != 14 || !std::all_of(field.begin(), field.end(),
                                           [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return zero;
    const auto part = [&field](qsizetype start, qsizetype length) {
        return field.mid(start, length).toInt();
    };
    const QDateTime value
        = basic::DateTimeSerial(part(0, 4), part(4, 2), part(6, 2), part(8, 2), part(10, 2),
                                part(12, 2));
    return value.isValid() ? value : zero;
}

// Fields 2 to 13 of a definition line into sub-medium i and the medium (the line rule).
void ReadFields(Database &database, Result &line, Medium &medium, qint32 i)
{
    // GetField1 moves along the line, so the order of these calls is the order of the fields. The
    // caller must have taken the name, field 1, already.
    const QString location = line.GetField1(Tab);
    const QString deviceType = line.GetField1(Tab);
    const QString backupType = line.GetField1(Tab);
    const QString size = line.GetField1(Tab);
    const QString blocksize = line.GetField1(Tab);
    const QString overwrite = line.GetField1(Tab);
    const QString autoLoader = line.GetField1(Tab);
    const QString osCommand = line.GetField1(Tab);
    const QString created = line.GetField1(Tab);
    const QString modified = line.GetField1(Tab);
    const QString oldMark = line.GetField1(Tab);
    const QString toolType = ReadsToolType(database) ? line.GetField1(Tab) : QString();
    medium.SetExists(true, i);
    medium.SetLocation(location, i);
    medium.SetDeviceTypeText(deviceType, i);
    medium.SetBackupTypeText(backupType, i);
    medium.SetSizePages(Number(size), i);
    medium.SetBlocksize(Number(blocksize), i);
    medium.SetOverwriteText(overwrite, i);
    medium.SetAutoLoaderText(autoLoader, i);
    medium.SetOSCommand(osCommand, i);
    medium.SetCreated(DateTimeField(created), i);
    medium.SetModified(DateTimeField(modified), i);
    medium.SetToolType(toolType.toUpper(), i);
    // This and the next value belong to the whole medium, not to member i, so the member read last
    // decides them.
    medium.SetAutoLog(Backup::AutoLogValue(backupType));
    medium.SetOldDefinition(basic::Trim(oldMark).toUpper() == u"OLD");
}

// Escapes nothing; a text must have passed CheckCommandTexts before it comes here.
QString Quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

bool GetMedium(Database &database, Medium &medium)
{
    if (medium.IsParallel()) {
        // The members are rebuilt from the full list, so they are cleared first. If the command
        // fails or no line has this group, the medium stays cleared; in the second case the result
        // is still true.
        medium.Clear();
        Result result;
        if (!database.Command(QStringLiteral("backup_media_getall"), &result))
            return false;
        qint32 next = 0;
        while (!result.EndOfData()) {
            QString group;
            QString member;
            SplitMediumName(result.GetField1(Tab), group, member);
            // Members are numbered in the order of the matching lines, so lines of other groups in
            // between leave no gaps.
            if (group.compare(medium.Name(), Qt::CaseInsensitive) == 0) {
                medium.SetSubName(member, next);
                ReadFields(database, result, medium, next);
                ++next;
            }
            result.NextLine();
        }
        return true;
    }
    if (!detail::CheckCommandTexts(database, {{u"medium name", medium.Name()}}))
        return false;
    Result result;
    if (!database.Command(u"backup_media_get " + Quoted(medium.Name()), &result))
        return false;
    // The name is known already; taking it moves the line on to the location, where ReadFields
    // starts.
    result.GetField1(Tab);
    ReadFields(database, result, medium, 0);
    return true;
}

bool CheckPutTexts(Database &database, Medium &medium)
{
    for (qint32 i = 0; i < medium.ParallelCount(); ++i) {
        // PutMedium does not send incomplete members, so their texts must not make the whole
        // medium fail.
        if (medium.IsParallel() && !medium.Complete(i))
            continue;
        if (!detail::CheckCommandTexts(database, {{u"medium name", medium.FullName(i)},
                                                  {u"location", medium.Location(i)},
                                                  {u"operating-system command",
                                                   medium.OSCommand(i)}}))
            return false;
        if (!medium.IsParallel())
            break;
    }
    return true;
}

bool PutMedium(Database &database, Medium &medium)
{
    // All members are checked before the first is sent, so a bad text in the third does not leave
    // the first two written.
    if (!CheckPutTexts(database, medium))
        return false;
    const QString command = QStringLiteral("backup_media_put ");
    if (!medium.IsParallel())
        return database.Command(command + PutArguments(database, medium, 0));
    for (qint32 i = 0; i < medium.ParallelCount(); ++i) {
        if (medium.Complete(i) && !database.Command(command + PutArguments(database, medium, i)))
            return false;
    }
    return true;
}

bool DeleteMedium(Database &database, Medium &medium)
{
    QStringList names;
    for (qint32 i = 0; i < medium.ParallelCount(); ++i) {
        // Members unknown to the server are left out. If none exists, the list is empty and the
        // result is true without a command.
        if (medium.Exists(i))
            names.append(medium.FullName(i));
        if (!medium.IsParallel())
            break;
    }
    return DeleteNames(database, names);
}

bool DeleteNames(Database &database, const QStringList &fullNames)
{
    for (const QString &name : fullNames) {
        if (!detail::CheckCommandTexts(database, {{u"medium name", name}}))
            return false;
    }
    // A second pass, so that a name that cannot be sent stops the call while no definition has
    // been deleted yet.
    for (const QString &name : fullNames) {
        if (!database.Command(u"backup_media_delete " + Quoted(name)))
            return false;
    }
    return true;
}

bool GetAllMedia(Database &database, Media &media)
{
    Result result;
    if (!database.Command(QStringLiteral("backup_media_getall"), &result))
        return false;
    while (!result.EndOfData()) {
        QString group;
        QString member;
        SplitMediumName(result.GetField1(Tab), group, member);
        // Lines of one group share a Medium. For "G/P01" no parallel G is found, so one is added
        // and member 0 filled; with that member there, "G/P02" finds it and goes to index 1, the
        // current count.
        std::shared_ptr<Medium> medium = media.ItemByName(group, !member.isEmpty());
        qint32 i = 0;
        if (!medium || !medium->IsParallel())
            medium = media.Add(group);
        else
            i = medium->ParallelCount();
        medium->SetSubName(member, i);
        ReadFields(database, result, *medium, i);
        result.NextLine();
    }
    return true;
}

void SplitMediumName(const QString &name, QString &group, QString &member)
{
    // A backslash wins even when a slash stands before it: "a/b\c" gives group "a/b" and member
    // "c". Without either, the name is the group just as it is, untrimmed, and the member is
    // empty.
    qsizetype split = name.indexOf(u'\\');
    if (split < 0)
        split = name.indexOf(u'/');
    if (split < 0) {
        group = name;
        member.clear();
        return;
    }
    group = basic::Trim(name.left(split));
    member = basic::Trim(name.mid(split + 1));
}

QString PutArguments(Database &database, Medium &medium, qint32 i)
{
    // The server tells the arguments apart by position, so their order must stay. Automatic log
    // saving belongs to the medium and takes the place of the backup type for each member.
    QStringList arguments{
        Quoted(medium.FullName(i)),
        Quoted(medium.Location(i)),
        Backup::DeviceTypeText(medium.DeviceType(i)),
        medium.AutoLog() ? Backup::AutoLogText(true) : Backup::BackupTypeText(medium.BackupType(i)),
        QString::number(medium.SizePages(i)),
        QString::number(medium.Blocksize(i)),
        Backup::OverwriteText(medium.Overwrite(i)),
        Backup::AutoLoaderText(medium.AutoLoader(i)),
        Quoted(medium.OSCommand(i)),
    };
    if (ReadsToolType(database))
        arguments.append(medium.ToolType(i));
    return arguments.join(u' ');
}

} // namespace zemobjects::ZEMSRVMedia
