/*
 * Cuts the properties of a history entry out of its stored line each time they are asked for.
 * Column picks the raw text through the entry's layout, and the typed getters convert it to dates,
 * numbers or enum values. Columns 4, 5, 8 and 9 change meaning with the backup type, which is
 * itself read from the label in column 2. Refresh sends the entry back to the server to read its
 * media, and the media object points back to this entry.
 */
#include "objects/backup/HistoryItem.h"

#include "objects/backup/History.h"
#include "objects/backup/HistoryDate.h"
#include "objects/backup/HistoryMedia.h"
#include "objects/backup/ZEMSRVHistory.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/SessionErrors_p.h"

#include "platform/basic/Basic.h"


namespace zemobjects {

namespace basic = platform::basic;

namespace {

// Stands in until SetLayout is called: all its starts are 0, so every column reads empty.
const HistoryLineLayout &EmptyLayout()
{
    static const HistoryLineLayout layout;
    return layout;
}

// The date getters return an empty string variant where the entry has no such date, so the
// variant's type decides, not its content.
QString DateOrEmptyText(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QDateTime
               ? HistoryDate::Text(value.toDateTime())
               : QString();
}

QString NumberOrEmptyText(const QVariant &value)
{
    return value.metaType().id() == QMetaType::Int ? QString::number(value.toInt()) : QString();
}

QVariant NumberOrEmpty(const std::optional<qint32> &number)
{
    return number ? QVariant(*number) : QVariant(QString());
}

} // namespace

HistoryItem::HistoryItem() = default;

HistoryItem::~HistoryItem()
{
    // Media a caller still holds must not reach an entry that is gone.
    if (m_media)
        m_media->SetParent(nullptr);
}

zemobjects::Database *HistoryItem::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

// The view points into m_line, so it must not be kept beyond a SetLine or the life of the entry.
QStringView HistoryItem::Column(int column) const
{
    return (m_layout ? *m_layout : EmptyLayout()).Field(m_line, column);
}

QString HistoryItem::Trimmed(int column) const
{
    return basic::Trim(Column(column));
}

// Skips the first four characters of the label, so "LOG_00012" leaves "00012" and gives 12.
qint32 HistoryItem::LabelNum() const
{
    return basic::CLng(basic::Val(Column(2).mid(4)));
}

QDateTime HistoryItem::DBStamp1() const
{
    return HistoryDate::Parse(Column(4));
}

QDateTime HistoryItem::DBStamp2() const
{
    return HistoryDate::Parse(Column(5));
}

// Column 4 holds one stamp with two readings: the first commit for a log backup, the last
// savepoint for other types. The three getters here make sure that just the fitting one returns a
// date.
QVariant HistoryItem::LastSavePoint() const
{
    return BackupType() != zemBackupTypeLog ? QVariant(DBStamp1()) : QVariant(QString());
}

QVariant HistoryItem::FirstCommit() const
{
    return BackupType() == zemBackupTypeLog ? QVariant(DBStamp1()) : QVariant(QString());
}

QVariant HistoryItem::LastCommit() const
{
    return BackupType() == zemBackupTypeLog ? QVariant(DBStamp2()) : QVariant(QString());
}

QDateTime HistoryItem::StartDate() const
{
    return HistoryDate::Parse(Column(6));
}

QDateTime HistoryItem::StopDate() const
{
    return HistoryDate::Parse(Column(7));
}

std::optional<qint32> HistoryItem::PageNumber(int column) const
{
    const QString text = Trimmed(column);
    // Plain digits, as the server writes them, need not go through the general number rules.
    if (const std::optional<qint32> number = basic::PlainDigits(QStringView(text)))
        return number;
    // An empty column ends here too, so callers can tell "no number" from a real 0.
    if (!basic::IsNumeric(text))
        return std::nullopt;
    return basic::CLng(QStringView(text));
}

// Column 8 is the log page of a data or incremental save but the first page of a log backup, so
// LogPageNumber and FromPageNumber never both have a value.
std::optional<qint32> HistoryItem::LogPageNumber() const
{
    return BackupType() != zemBackupTypeLog ? PageNumber(8) : std::nullopt;
}

std::optional<qint32> HistoryItem::FromPageNumber() const
{
    return BackupType() == zemBackupTypeLog ? PageNumber(8) : std::nullopt;
}

std::optional<qint32> HistoryItem::ToPageNumber() const
{
    return BackupType() == zemBackupTypeLog ? PageNumber(9) : std::nullopt;
}

QVariant HistoryItem::LogPage() const
{
    return NumberOrEmpty(LogPageNumber());
}

QVariant HistoryItem::FromPage() const
{
    return NumberOrEmpty(FromPageNumber());
}

QVariant HistoryItem::ToPage() const
{
    return NumberOrEmpty(ToPageNumber());
}

QString HistoryItem::LogRequired() const
{
    return Trimmed(10);
}

QString HistoryItem::MediaName() const
{
    return Trimmed(11);
}

// A missing or unreadable number becomes 0 here, unlike the page getters, which keep the
// difference.
qint32 HistoryItem::SizePages() const
{
    return PageNumber(12).value_or(0);
}

qint32 HistoryItem::Volumes() const
{
    return PageNumber(13).value_or(0);
}

// Code "0" gives "OK"; code "-903" with the text "no space" gives "Error: no space(-903)".
QString HistoryItem::Result() const
{
    const QString code = Trimmed(14);
    if (code == u"0")
        return QStringLiteral("OK");
    return u"Error: " + Trimmed(15) + u'(' + code + u')';
}

qint32 HistoryItem::ReturnCode() const
{
    return basic::CLng(basic::Val(Trimmed(14)));
}

QString HistoryItem::ReturnText() const
{
    return Trimmed(15);
}

// An index outside the listed columns gives a null string and raises no error.
QString HistoryItem::Text(qint32 Index) const
{
    switch (Index) {
    case zemBHCSysKey:
        return SysKey();
    case zemBHCLabel:
        return Label();
    case zemBHCAction:
        return Action();
    case zemBHCLastSavePoint:
        return DateOrEmptyText(LastSavePoint());
    case zemBHCFirstCommit:
        return DateOrEmptyText(FirstCommit());
    case zemBHCLastCommit:
        return DateOrEmptyText(LastCommit());
    case zemBHCStartDate:
        // Works on the column text itself, so the shown hour does not pass through a local
        // QDateTime.
        return HistoryDate::ColumnText(Column(6));
    case zemBHCStopDate:
        return HistoryDate::ColumnText(Column(7));
    case zemBHCLogPage:
        return NumberOrEmptyText(LogPage());
    case zemBHCFromPage:
        return NumberOrEmptyText(FromPage());
    case zemBHCToPage:
        return NumberOrEmptyText(ToPage());
    case zemBHCLogRequired:
        return LogRequired();
    case zemBHCMediaName:
        return MediaName();
    case zemBHCSizePages:
        return QString::number(SizePages());
    case zemBHCVolumes:
        return QString::number(Volumes());
    case zemBHCResult:
        return Result();
    default:
        return QString();
    }
}

// The first four characters decide, without regard to case, so longer words that begin the same
// way match too. A history-lost mark found here can stop History::LastSaveData.
ZEMBackupActionConstants HistoryItem::ActionType() const
{
    const QString action = Column(3).left(4).toString().toUpper();
    if (action == u"SAVE" || action == u"BACK")
        return zemBASave;
    if (action == u"REST")
        return zemBARestore;
    if (action == u"HIST")
        return zemBAHistLost;
    return zemBANone;
}

// A label that starts with neither PAG nor LOG counts as complete, even an empty one. Check
// ActionType as well before taking an entry for a complete save, as History::LastSaveData does.
ZEMBackupTypeConstants HistoryItem::BackupType() const
{
    const QString kind = Column(2).left(3).toString().toUpper();
    if (kind == u"PAG")
        return zemBackupTypeIncremental;
    if (kind == u"LOG")
        return zemBackupTypeLog;
    return zemBackupTypeComplete;
}

std::shared_ptr<zemobjects::HistoryMedia> HistoryItem::HistoryMedia()
{
    if (!m_media) {
        m_media = std::make_shared<zemobjects::HistoryMedia>();
        // The media keeps a raw pointer to this entry, which the destructor clears.
        m_media->SetParent(this);
    }
    return m_media;
}

QString HistoryItem::Key() const
{
    return u'K' + QStringLiteral("%1").arg(m_lineNum, 5, 10, QChar(u'0')) + Column(1) + Column(2);
}

bool HistoryItem::Refresh(bool bMedia, bool bExtIDs)
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    // Key and label go back to the server as cut; a quote or line break there would change
    // the command.
    if (basic::HasCommandBreakers(Column(1)) || basic::HasCommandBreakers(Column(2))) {
        // Nothing has been sent at this point, so the error is set directly instead of being
        // copied from the session.
        database->LastError()->SetLibraryError(
            QStringLiteral("The key or label of the history entry cannot be sent."));
        return false;
    }
    if (ZEMSRVHistory::ReadItemMedia(*database, *this, bMedia, bExtIDs))
        return true;
    detail::CopySessionError(*database);
    return false;
}

} // namespace zemobjects
