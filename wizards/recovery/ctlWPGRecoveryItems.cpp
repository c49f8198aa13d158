/*
 * Keeps a list of restore steps in line with the restore manager while a restore runs. Fill writes
 * the rows of the selected steps; the later calls work on the manager's active step and find its
 * rows by a tag that holds a kind letter, the step's index and a sub index. Replacing or changing
 * a medium goes to the plan step first, and the row is then written from what the medium reports,
 * not from the arguments. SkipMedium and SetActItemStatus share m_remembered, a pointer to a row
 * in the list, which therefore has to be dropped before the rows are cleared.
 */
#include "wizards/recovery/ctlWPGRecoveryItems.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "common/modListViewUtil.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreItems.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "platform/controls/ListView.h"
#include "wizards/recovery/WizardData.h"

#include <QResizeEvent>

namespace zemrecovery {

namespace {

using namespace zemobjects;

// The order fixes the column numbers below: the label is the row's own text, and the others are
// its sub items 1 to 4.
const QString Columns[] = {QStringLiteral("Label"), QStringLiteral("Medium"),
                           QStringLiteral("Device/File"), QStringLiteral("External Backup ID"),
                           QStringLiteral("State")};
constexpr int MediumColumn = 1;
constexpr int LocationColumn = 2;
constexpr int ExtIDColumn = 3;
constexpr int StateColumn = 4;
// Ten characters, one fewer than ReadRowTag accepts, so the row reads back without a kind and
// neither a change nor a status matches it any more.
const QString DetachedTag = QStringLiteral("0000000000");

QString FileSuffix(qint32 fileNumber)
{
    // Three digits are the least, not the most: 7 gives ".007" and 1234 gives ".1234".
    return QStringLiteral(".%1").arg(fileNumber, 3, 10, QLatin1Char('0'));
}

QString LogLabel(qint32 fileNumber)
{
    // Padded to nine digits, so 12 gives "LOG_000000012".
    return QStringLiteral("LOG_%1").arg(fileNumber, 9, 10, QLatin1Char('0'));
}

// The label text of a new row of the active step by the medium's backup type.
QString RowLabel(Medium &medium, qint32 logNumber, const QString &dataLabel)
{
    switch (medium.BackupType(0)) {
    case zemBackupTypeComplete:
    case zemBackupTypeIncremental:
        return dataLabel;
    case zemBackupTypeLog:
        return LogLabel(logNumber);
    default:
        return QStringLiteral("MEDIUM");
    }
}

} // namespace

ctlWPGRecoveryItems::ctlWPGRecoveryItems(WizardData *data, zemassets::Resource *resource,
                                         QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_resource(resource)
{
    lvwItems = new platform::controls::ListView(this);
    for (const QString &caption : Columns)
        lvwItems->ColumnHeaders().Add(caption);
    lvwItems->SetFullRowSelect(true);
    if (m_resource)
        lvwItems->SetSmallIcons(m_resource->ImageList16());
    SizeColumns();
}

std::shared_ptr<RestoreItem> ctlWPGRecoveryItems::ActiveItem() const
{
    return m_data->Database()->Backup()->RestoreManager()->ActRestoreItem();
}

void ctlWPGRecoveryItems::SizeColumns()
{
    zemcommon::modListViewUtil::AutoSizeColumns(lvwItems, true, false, 0);
}

platform::controls::ListItem &ctlWPGRecoveryItems::AddRow(const QString &text, int icon)
{
    // Icon 0, or a missing resource, gives image 0.
    const int image = icon != 0 && m_resource ? m_resource->Image16ID(icon) : 0;
    return lvwItems->ListItems().Add(QString(), text, image);
}

// Kind is S for a single medium, M for a member of a parallel one and R for a replacement; sub is
// the member's or the replacement's index. Kind M, item 3 and sub 2 give "M0000300002". Both
// numbers have to fit five digits, because ReadRowTag cuts at fixed positions.
void ctlWPGRecoveryItems::SetRowTag(platform::controls::ListItem &row, QChar kind, qint32 item,
                                    qint32 sub)
{
    const QString tag = QString(kind) + QStringLiteral("%1").arg(item, 5, 10, QLatin1Char('0'))
                        + QStringLiteral("%1").arg(sub, 5, 10, QLatin1Char('0'));
    row.SetTag(tag);
}

ctlWPGRecoveryItems::RowTag ctlWPGRecoveryItems::ReadRowTag(const platform::controls::ListItem &row)
{
    const QString tag = row.Tag().toString();
    RowTag read;
    // A row without a full tag yields the defaults, a null kind and item 0, which callers treat as
    // no match.
    if (tag.size() < 11)
        return read;
    read.kind = tag.at(0);
    read.item = tag.mid(1, 5).toInt();
    read.sub = tag.mid(6, 5).toInt();
    return read;
}

qint32 ctlWPGRecoveryItems::Fill()
{
    // Clear removes the row this points to, and a later resize would still use it.
    m_remembered = nullptr;
    lvwItems->ListItems().Clear();
    qint32 rows = 0;
    for (const auto &item : *m_data->Database()->Backup()->RestoreManager()->RestoreItems()) {
        if (item && item->Selected())
            rows += AddItemRows(*item, QString());
    }
    SizeColumns();
    return rows;
}

qint32 ctlWPGRecoveryItems::AddItemRows(RestoreItem &item, QString text)
{
    // A step without a medium gets no rows and adds nothing to the count Fill returns.
    const auto medium = item.Medium();
    if (!medium)
        return 0;
    const QChar kind = medium->IsParallel() ? u'M' : u'S';
    if (item.ItemType() == zemRITHistory) {
        if (const auto entry = item.HistoryItem())
            text = entry->Label();
    } else if (item.ItemType() == zemRITMedium) {
        // A label is read from the medium only where it is a file, and only from its first member.
        if (text.isEmpty() && medium->DeviceType(0) == zemDTFile && medium->ReadLabel(0))
            text = medium->Label()->Label();
        // No label is known yet, so the backup type supplies a placeholder such as "DAT_?", which
        // stays until SetActItemStatus or ChangeMedium writes another text.
        if (text.isEmpty()) {
            switch (medium->BackupType(0)) {
            case zemBackupTypeComplete:
                text = QStringLiteral("DAT_?");
                break;
            case zemBackupTypeIncremental:
                text = QStringLiteral("PAG_?");
                break;
            case zemBackupTypeLog:
                text = QStringLiteral("LOG_?");
                break;
            default:
                text = QStringLiteral("MEDIUM");
                break;
            }
        }
    }
    qint32 rows = 0;
    // The suffix depends on the type and device alone, so file number 0 shows as ".000" here,
    // while the rows written by the methods below leave a 0 out.
    const bool logFile
        = medium->BackupType(0) == zemBackupTypeLog && medium->DeviceType(0) == zemDTFile;
    for (qint32 part = 0; part < medium->ParallelCount(); ++part, ++rows) {
        auto &row = AddRow(text, zemassets::zemResImg16EMPTY);
        row.SetSubItems(MediumColumn, medium->Name());
        row.SetSubItems(LocationColumn, medium->Location(part)
                                            + (logFile ? FileSuffix(medium->FileNumber())
                                                       : QString()));
        row.SetSubItems(ExtIDColumn, medium->ExtID(part));
        SetRowTag(row, kind, item.Index(), part);
    }
    // Replacements the medium already has follow its own rows. Their index goes into the tag, to
    // be compared with ReplaceIndex later.
    for (qint32 replacement = 0; replacement < medium->ReplaceCount(); ++replacement, ++rows) {
        auto &row = AddRow(text, zemassets::zemResImg16EMPTY);
        row.SetSubItems(MediumColumn, medium->Name());
        row.SetSubItems(LocationColumn, medium->ReplaceLocation(replacement));
        if (medium->ReplaceExtIDState(replacement) != zemExtIDStateNone)
            row.SetSubItems(ExtIDColumn, medium->ReplaceExtID(replacement));
        SetRowTag(row, u'R', item.Index(), replacement);
    }
    return rows;
}

bool ctlWPGRecoveryItems::ReplaceMedium(const QString &sNewName, const QString &sLocation,
                                        ZEMDeviceTypeConstants lDeviceType, qint32 lLogNum,
                                        const QString &sExtID,
                                        ZEMExternelIDStateConstants lExtIDState)
{
    const auto item = ActiveItem();
    const auto medium = item ? item->Medium() : nullptr;
    // Without an active medium, or when the step refuses the replacement, the list gets no new
    // row.
    if (!medium
        || !item->Replace(sNewName, sLocation, lDeviceType, lLogNum, sExtID, lExtIDState)) {
        SizeColumns();
        return false;
    }
    // Read after Replace, so that it names the replacement just added.
    const qint32 current = medium->ReplaceIndex();
    auto &row = AddRow(RowLabel(*medium, medium->ReplaceFileNumber(current),
                                medium->Label()->Label()),
                       0);
    row.SetSubItems(MediumColumn, medium->ReplaceName(current));
    const qint32 file = medium->ReplaceFileNumber(current);
    // The suffix is for numbered files without an external backup ID: "/backup/logf" with file 12
    // becomes "/backup/logf.012".
    row.SetSubItems(LocationColumn,
                    medium->ReplaceLocation(current)
                        + (medium->ReplaceExtID(current).isEmpty() && file > 0 ? FileSuffix(file)
                                                                                : QString()));
    row.SetSubItems(ExtIDColumn, medium->ReplaceExtID(current));
    SetRowTag(row, u'R', item->Index(), current);
    row.EnsureVisible();
    SizeColumns();
    return true;
}

bool ctlWPGRecoveryItems::ChangeMedium(const QString &sNewName, const QString &sLocation,
                                       ZEMDeviceTypeConstants lDeviceType, qint32 lLogNum,
                                       const QString &sExtID,
                                       ZEMExternelIDStateConstants lExtIDState)
{
    const auto item = ActiveItem();
    const auto medium = item ? item->Medium() : nullptr;
    if (!medium || !item->Change(sNewName, sLocation, lDeviceType, lLogNum, sExtID, lExtIDState)) {
        SizeColumns();
        return false;
    }
    const qint32 current = medium->ReplaceIndex();
    // A negative index means no replacement is current, and the medium's own values are shown.
    const bool replaced = current >= 0;
    // A step from the history knows its label from the entry; a step for a bare medium takes it
    // from the medium's label. RowLabel uses it for complete and incremental backups only.
    QString dataLabel;
    if (item->ItemType() == zemRITHistory && item->HistoryItem())
        dataLabel = item->HistoryItem()->Label();
    else if (item->ItemType() == zemRITMedium)
        dataLabel = medium->Label()->Label();
    const qint32 file = replaced ? medium->ReplaceFileNumber(current) : medium->FileNumber();
    const QString label = RowLabel(*medium, file, dataLabel);
    for (int index = 1; index <= lvwItems->ListItems().Count(); ++index) {
        auto &row = lvwItems->ListItems().Item(index);
        const RowTag tag = ReadRowTag(row);
        if (tag.item != item->Index())
            continue;
        // With a replacement current only its own row matches; otherwise the step's S or M rows
        // do.
        const bool match = tag.kind == u'R' ? tag.sub == current
                                            : (tag.kind == u'S' || tag.kind == u'M') && !replaced;
        if (!match)
            continue;
        const QString extId = replaced ? medium->ReplaceExtID(current) : medium->ExtID(0);
        row.SetText(label);
        row.SetSubItems(MediumColumn, replaced ? medium->ReplaceName(current) : medium->Name());
        row.SetSubItems(LocationColumn,
                        (replaced ? medium->ReplaceLocation(current) : medium->Location(0))
                            + (extId.isEmpty() && file > 0 ? FileSuffix(file) : QString()));
        row.SetSubItems(ExtIDColumn, extId);
        row.EnsureVisible();
        // One row is rewritten, the first that matches; for a parallel medium that is the first M
        // row, in line with the use of member 0 above.
        break;
    }
    SizeColumns();
    return true;
}

bool ctlWPGRecoveryItems::SkipMedium()
{
    const auto item = ActiveItem();
    const auto medium = item ? item->Medium() : nullptr;
    if (!medium) {
        SizeColumns();
        return true;
    }
    // The row is built from the medium's present file number, so the caller sets the next file
    // before this call.
    auto &row = AddRow(RowLabel(*medium, medium->FileNumber(), medium->Label()->Label()), 0);
    row.SetSubItems(MediumColumn, medium->Name());
    row.SetSubItems(LocationColumn,
                    medium->Location(0)
                        + (medium->FileNumber() > 0 ? FileSuffix(medium->FileNumber()) : QString()));
    row.SetSubItems(ExtIDColumn, medium->ExtID(0));
    // The new row gets the same step index and kind as the old one. Detaching the old row keeps
    // its label and state, and the next status goes to the new row. The old row is known only if
    // SetActItemStatus or an earlier skip remembered it since the last Fill.
    if (m_remembered)
        m_remembered->SetTag(DetachedTag);
    SetRowTag(row, u'S', item->Index(), 0);
    m_remembered = &row;
    row.EnsureVisible();
    SizeColumns();
    return true;
}

// Writes icon and state to the active step's rows. An empty label leaves the row's text alone,
// whereas an empty text clears the state column and status 0 removes the icon.
void ctlWPGRecoveryItems::SetActItemStatus(qint32 lStatus, const QString &sLabel,
                                           const QString &sText)
{
    m_remembered = nullptr;
    int icon = 0;
    switch (lStatus) {
    case 1:
        icon = zemassets::zemResImg16SMALL_ARROW_RIGHT;
        break;
    case 2:
        icon = zemassets::zemResImg16CLOCK;
        break;
    case 3:
        icon = zemassets::zemResImg16SMALL_CHECK;
        break;
    case 4:
        icon = zemassets::zemResImg16WARNING;
        break;
    default:
        break;
    }
    const int image = icon != 0 && m_resource ? m_resource->Image16ID(icon) : 0;
    const auto item = ActiveItem();
    const auto medium = item ? item->Medium() : nullptr;
    if (!medium) {
        SizeColumns();
        return;
    }
    const qint32 current = medium->ReplaceIndex();
    for (int index = 1; index <= lvwItems->ListItems().Count(); ++index) {
        auto &row = lvwItems->ListItems().Item(index);
        const RowTag tag = ReadRowTag(row);
        if (tag.item != item->Index())
            continue;
        // Set for any row of the active step, updated or not, so the step's last row in the list
        // is the one remembered.
        m_remembered = &row;
        // There is no break in this loop: without a replacement all members of a parallel medium
        // take the status together.
        const bool update = tag.kind == u'R' ? tag.sub == current
                                             : (tag.kind == u'S' || tag.kind == u'M')
                                                   && current == -1;
        if (!update)
            continue;
        row.SetSmallIcon(image);
        if (!sLabel.isEmpty())
            row.SetText(sLabel);
        row.SetSubItems(StateColumn, sText);
        // Rows of step 1 do not move the list; from step 2 on, the updated row is scrolled to.
        if (tag.item > 1)
            row.EnsureVisible();
    }
    SizeColumns();
}

void ctlWPGRecoveryItems::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The list takes its new size first, because which rows are visible depends on it.
    lvwItems->setGeometry(rect());
    if (m_remembered)
        m_remembered->EnsureVisible();
}

} // namespace zemrecovery
