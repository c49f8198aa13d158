/*
 * Builds the backup history commands and turns their replies into history entries with media and
 * external ids. Plain lines start an entry, M: lines add media to it and E: lines add ids to those
 * media; a Reading carries the position between them from line to line. For chunked reads the
 * column layouts and their pending flags live in the History, because they must outlast one reply.
 * The chunked read, the whole read and the re-read of one entry each fill a Reading and hand it to
 * ReadLines.
 */
#include "objects/backup/ZEMSRVHistory.h"

#include "objects/backup/Backup.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/HistoryMedia.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "objects/session/ReplyParts_p.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/Version.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

namespace basic = platform::basic;

namespace {

// Each part of the release takes one byte, 0x07020300 being 7.2.03, so a plain >= orders the
// releases.
constexpr qint32 Release72 = 0x07020000;
constexpr qint32 Release7203 = 0x07020300;
constexpr qint32 Release7501 = 0x07050100;

qint32 VersionNumber(Database &database)
{
    return database.Version()->Number();
}

bool WithIds(Database &database)
{
    return VersionNumber(database) >= Release7203;
}

QString MediaOptions(Database &database)
{
    return WithIds(database) ? QStringLiteral(" -m -e") : QStringLiteral(" -m");
}

// A chunked zemHFView read asks for no media, while the whole read in the same mode does. The two
// SAVE modes get entries without media lines, and an unknown mode sends the bare list command.
QString ListOptions(Database &database, qint32 mode, bool chunked)
{
    switch (mode) {
    case zemHFView:
        return chunked ? QString() : MediaOptions(database);
    case zemHFViewExt:
    case zemHFRestore:
        return MediaOptions(database);
    case zemHFBackup:
        return QStringLiteral(" -a SAVE");
    case zemHFRestoreInit:
        return QStringLiteral(" -a SAVE -l DAT");
    default:
        return QString();
    }
}

QString Trimmed(QStringView text)
{
    return basic::Trim(text);
}

qint32 NumberOrZero(QStringView text)
{
    const QString trimmed = Trimmed(text);
    // The check comes first so that a blank or non-numeric column gives 0 and never reaches CLng.
    return basic::IsNumeric(trimmed) ? basic::CLng(QStringView(trimmed)) : 0;
}

// Append keeps the order of the reply; First puts each new entry in front and so reverses it.
enum class Order { Append, First };

// Where the lines of one read go, and the state that runs from line to line.
struct Reading
{
    History *history = nullptr;     // null when one entry is read again
    HistoryItem *fixedEntry = nullptr;
    qint32 mode = zemHFView;
    Order order = Order::Append;
    qint32 *lineCounter = nullptr;
    MediumLineLayout *mediumLayout = nullptr;
    qint32 version = 0;
    bool historyLayoutPending = false;
    bool mediumLayoutPending = false;

    // The entry that M: and E: lines belong to. It is null after a skipped history line, and their
    // lines are then skipped too.
    HistoryItem *current = nullptr;
    std::shared_ptr<Medium> medium;
    // M: and E: lines seen in the current group; the second count is matched against the first to
    // find an id's place.
    qint32 mediumCount = 0;
    qint32 idCount = 0;
};

// Keeps actions that start with HIST or SAVE, and lines of kind PAG or DAT whatever their action
// is. It needs a layout that has been set.
bool IsRestoreLine(const HistoryLineLayout &layout, QStringView line)
{
    const QStringView action = layout.Field(line, 3).left(4);
    const QStringView kind = layout.Field(line, 2).left(3);
    return action == u"HIST" || action == u"SAVE" || kind == u"PAG" || kind == u"DAT";
}

// Adds one M: line to the medium of the current group, which the group's first line creates.
// Further lines of the group become parallel members or replacements of that same medium.
void ParseMediumLine(Reading &reading, QStringView line)
{
    const MediumLineLayout &layout = *reading.mediumLayout;
    const ZEMBackupTypeConstants backupType = reading.current->BackupType();
    const QString name = Trimmed(layout.Field(line, 1));
    const QString device = Trimmed(layout.Field(line, 2)).toUpper();
    const qint32 sizePages = NumberOrZero(layout.Field(line, 4));
    const qint32 blocksize = NumberOrZero(layout.Field(line, 5));
    QString kind = QStringLiteral("S");
    QString location;
    // From 7.2 on a kind column stands before the location. Older servers lack it, so their
    // location is field 6 instead of 7 and the line counts as kind S.
    if (reading.version >= Release72) {
        kind = Trimmed(layout.Field(line, 6)).toUpper();
        location = Trimmed(layout.Field(line, 7));
    } else {
        location = Trimmed(layout.Field(line, 6));
    }
    const QString toolType = reading.version >= Release7501 ? Trimmed(layout.Field(line, 8))
                                                            : QString();
    qint32 fileNumber = 0;
    if (backupType == zemBackupTypeLog) {
        kind = QStringLiteral("S");
        // A log save's location ends in its file number: "/save/log.017" becomes location
        // "/save/log" and number 17. With a tail that is not numeric, as in "/save/log.old", the
        // location stays whole and the number is 0.
        const qsizetype dot = location.lastIndexOf(u'.');
        const QString tail = dot >= 0 ? location.mid(dot + 1) : QString();
        if (dot >= 0 && basic::IsNumeric(tail)) {
            fileNumber = basic::CLng(QStringView(tail));
            location.truncate(dot);
        }
    }
    if (!reading.medium)
        reading.medium = reading.current->HistoryMedia()->Add(name);
    Medium &medium = *reading.medium;
    medium.SetFromHistory(true);
    const ZEMDeviceTypeConstants deviceType = Backup::DeviceTypeConstant(device, true);
    if (kind == u"S" || kind == u"M") {
        qint32 member = 0;
        if (kind == u"M") {
            // The first M line finds no parallel medium and becomes member 0, named P01. Once one
            // member is there, the next line becomes member 1, named P02.
            member = medium.IsParallel() ? medium.ParallelCount() : 0;
            medium.SetSubName(QStringLiteral("P%1").arg(member + 1, 2, 10, QChar(u'0')), member);
        }
        medium.SetLocation(location, member);
        medium.SetDeviceType(deviceType, member);
        medium.SetBackupType(backupType, member);
        medium.SetSizePages(sizePages, member);
        medium.SetBlocksize(blocksize, member);
        medium.SetToolType(toolType, member);
    } else if (kind == u"R") {
        // The count is read once, before the setters, so that location and device type go to the
        // same replacement.
        const qint32 replacement = medium.ReplaceCount();
        medium.SetReplaceLocation(location, replacement);
        medium.SetReplaceDeviceType(deviceType, replacement);
    }
    // Held once for the whole medium, so the last line of the group decides it.
    medium.SetFileNumber(fileNumber);
}

ZEMExtIDStateConstants IdState(QStringView line)
{
    // Four letters in upper case are enough to tell the states apart, so "available" and "AVAI"
    // both match. Other words give zemExtIDStateNone.
    const QString word = line.left(4).toString().toUpper();
    if (word == u"AVAI")
        return zemExtIDStateAvailable;
    if (word == u"UNAV")
        return zemExtIDStateUnavailable;
    if (word == u"UNKN")
        return zemExtIDStateUnknown;
    return zemExtIDStateNone;
}

void ParseExternalIDLine(Medium &medium, QStringView line, qint32 k)
{
    const qsizetype bar = line.indexOf(u'|');
    // The id lies between the first bar and the last character of the line, which is dropped: in
    // "AVAI|abc|" the bar is at 4 and the size is 9, so 3 characters are taken, "abc". A line
    // without a bar has an empty id but still sets its state.
    const QString id = bar < 0 ? QString() : Trimmed(line.mid(bar + 1, line.size() - bar - 2));
    const ZEMExtIDStateConstants state = IdState(line);
    const qint32 members = medium.ParallelCount();
    // Ids come without a name and are matched by their place k, counted from 1: members first,
    // then replacements. With two members and one replacement, k 1 and 2 fill members 0 and 1, and
    // k 3 fills replacement 0.
    if (k <= members) {
        medium.SetExtID(id, k - 1);
        medium.SetExtIDState(state, k - 1);
    } else if (k <= members + medium.ReplaceCount()) {
        medium.SetReplaceExtID(id, k - members - 1);
        medium.SetReplaceExtIDState(state, k - members - 1);
    }
}

void EndMediumGroup(Reading &reading)
{
    reading.medium.reset();
    reading.mediumCount = 0;
    reading.idCount = 0;
}

void ReadHistoryLine(Reading &reading, const QString &line)
{
    // When one entry is read again, its text is replaced in place and no entry is added; current
    // keeps pointing to it for the media lines that follow.
    if (reading.fixedEntry) {
        reading.fixedEntry->SetLine(line);
        EndMediumGroup(reading);
        return;
    }
    History &history = *reading.history;
    // The layout is taken before the restore filter, which needs it, and so that a first line that
    // is filtered out still supplies it.
    if (reading.historyLayoutPending) {
        history.StartLayout(line);
        reading.historyLayoutPending = false;
    }
    EndMediumGroup(reading);
    // Cleared before the filter, so that the media and ids of a skipped line are not added to the
    // entry before it.
    reading.current = nullptr;
    if (reading.mode == zemHFRestore && !IsRestoreLine(*history.Layout(), line))
        return;
    auto entry = std::make_shared<HistoryItem>();
    entry->SetParent(&history);
    entry->SetLayout(history.Layout());
    entry->SetLine(line);
    // Only kept entries are counted, in the order they arrive. With Order::First the entry at the
    // front therefore has the highest number.
    entry->SetLineNum(++*reading.lineCounter);
    if (reading.order == Order::Append)
        history.HistoryItems()->AddItem(entry);
    else
        history.HistoryItems()->AddItemFirst(entry);
    reading.current = entry.get();
}

void ReadLine(Reading &reading, const QString &line)
{
    const QStringView prefix = QStringView(line).left(2);
    const bool mediumLine = prefix == u"M:";
    if (!mediumLine && prefix != u"E:") {
        ReadHistoryLine(reading, line);
        return;
    }
    if (!reading.current)
        return;
    const QStringView rest = QStringView(line).mid(2);
    if (mediumLine) {
        // M: lines in a row form one group. An M: line after an E: line starts the next medium, so
        // two parallel members followed by two ids stay together.
        if (reading.idCount > 0)
            EndMediumGroup(reading);
        if (reading.mediumLayoutPending) {
            reading.mediumLayout->Set(rest);
            reading.mediumLayoutPending = false;
        }
        ParseMediumLine(reading, rest);
        ++reading.mediumCount;
        reading.idCount = 0;
        return;
    }
    ++reading.idCount;
    // Ids beyond the number of M: lines in the group have no place and are ignored.
    if (reading.idCount <= reading.mediumCount && reading.medium)
        ParseExternalIDLine(*reading.medium, rest, reading.idCount);
}

// The data lines of one reply, after its first line.
void ReadLines(Reading &reading, Result &result)
{
    while (!result.EndOfData())
        ReadLine(reading, basic::RTrim(result.GetLineNoTrim()));
}

} // namespace

bool ZEMSRVHistory::OpenHistory(Database &database, qint32 mode)
{
    // The -e option goes out only in these two modes, and only to servers that know it.
    const bool ids = (mode == zemHFViewExt || mode == zemHFRestore) && WithIds(database);
    return database.Command(ids ? QStringLiteral("backup_history_open -e")
                                : QStringLiteral("backup_history_open"));
}

bool ZEMSRVHistory::ReadHistoryChunk(Database &database, qint32 mode, History &history,
                                     bool firstCall, bool &paging, qint32 &lineCounter)
{
    paging = false;
    QString command = QStringLiteral("backup_history_listnext");
    if (firstCall) {
        command = u"backup_history_list" + ListOptions(database, mode, true);
        if (history.InvertedPossible())
            command += QStringLiteral(" -I");
        lineCounter = 0;
        // Both layouts are awaited again with each new list, since a layout left from an earlier
        // read may not fit its lines.
        history.ChunkLayouts() = {true, true};
    }
    Result result;
    if (!database.Command(command, &result)) {
        detail::CopySessionError(database);
        return false;
    }
    paging = result.GetContinue();
    if (paging && result.EndOfData()) {
        paging = false;
        return detail::MayReadNextPart(database, 1, false);
    }
    Reading reading;
    reading.history = &history;
    reading.mode = mode;
    // With -I the server already sends the newest entry first. Without it the lines come oldest
    // first and each is put in front, so the History ends up in the same order either way, across
    // chunks too.
    reading.order = history.InvertedPossible() ? Order::Append : Order::First;
    reading.lineCounter = &lineCounter;
    reading.mediumLayout = &history.MediumLayout();
    reading.version = VersionNumber(database);
    // A layout whose first line did not come in the first reply is taken from a later one.
    reading.historyLayoutPending = history.ChunkLayouts().history;
    reading.mediumLayoutPending = history.ChunkLayouts().medium;
    ReadLines(reading, result);
    // Saved for the next call, because the Reading ends with this one.
    history.ChunkLayouts() = {reading.historyLayoutPending, reading.mediumLayoutPending};
    return true;
}

bool ZEMSRVHistory::ReadHistory(Database &database, qint32 mode, History &history)
{
    qint32 lineCounter = 0;
    Reading reading;
    reading.history = &history;
    reading.mode = mode;
    reading.lineCounter = &lineCounter;
    reading.mediumLayout = &history.MediumLayout();
    reading.version = VersionNumber(database);
    reading.historyLayoutPending = true;
    reading.mediumLayoutPending = true;
    // No -I is sent here, even if the server could invert the list, and Reading's default order
    // appends; that gives oldest first.
    QString command = u"backup_history_list" + ListOptions(database, mode, false);
    for (int parts = 1;; ++parts) {
        Result result;
        if (!database.Command(command, &result)) {
            detail::CopySessionError(database);
            return false;
        }
        const bool more = result.GetContinue();
        const bool hadRows = !result.EndOfData();
        ReadLines(reading, result);
        if (!more)
            return true;
        if (!detail::MayReadNextPart(database, parts, hadRows))
            return false;
        // Set only after the first reply, so each later round continues the list instead of
        // starting it again.
        command = QStringLiteral("backup_history_listnext");
    }
}

bool ZEMSRVHistory::ReadItemMedia(Database &database, HistoryItem &entry, bool media, bool ids)
{
    QString command = QStringLiteral("backup_history_list");
    if (media)
        command += QStringLiteral(" -m");
    // Releases before 7.2.03 refuse the list with -e; they keep no external ids anyway.
    if (ids && WithIds(database))
        command += QStringLiteral(" -e");
    command += u" -k " + entry.SysKey() + u" -l " + entry.Label();
    Result result;
    if (!database.Command(command, &result))
        return false;
    // Emptied only after the command has succeeded, so a failed read leaves the entry's media as
    // they were.
    entry.HistoryMedia()->Clear();
    result.SkipLine();
    // A copy, since the first M: line of this reply sets the layout anew and must not change the
    // one the History keeps for its other entries.
    MediumLineLayout mediumLayout = entry.Parent() ? entry.Parent()->MediumLayout()
                                                   : MediumLineLayout();
    Reading reading;
    reading.fixedEntry = &entry;
    // Set beforehand, so that media lines find their entry without waiting for a history line.
    reading.current = &entry;
    reading.mediumLayout = &mediumLayout;
    reading.version = VersionNumber(database);
    reading.mediumLayoutPending = true;
    ReadLines(reading, result);
    return true;
}

bool ZEMSRVHistory::CloseHistory(Database &database)
{
    return database.Command(QStringLiteral("backup_history_close"));
}

bool ZEMSRVHistory::GetHistoryDate(Database &database, QDateTime &date)
{
    Result result;
    if (!database.Command(QStringLiteral("backup_history_date"), &result))
        return false;
    const QString text = result.GetLine();
    // Positions count from 1, as in basic::Mid: year at 1, month at 5, day at 7, then hour, minute
    // and second.
    const auto part = [&text](qsizetype start, qsizetype length) {
        return int(basic::Val(basic::Mid(text, start, length)));
    };
    date = basic::DateTimeSerial(part(1, 4), part(5, 2), part(7, 2), part(9, 2), part(11, 2),
                                 part(13, 2));
    // A reply that gives no valid date yields the zero date and still counts as success.
    if (!date.isValid())
        date = basic::FromOleDate(0);
    return true;
}

} // namespace zemobjects
