/*
 * Holds the column layout of the history list and decides which history entries it lists, without
 * needing a window. The layout is two parallel arrays over the display positions, one with column
 * numbers and one with visibility; captions are looked up by column number, not by position.
 * Callers count positions and columns from 1 while the arrays start at 0, hence the "- 1" in the
 * accessors. The shown captions are derived from the shown columns, so both keep the same order.
 * The entry filter and the search for the first listed position keep no state between calls.
 */
#include "views/backup/HistoryRules.h"

#include "objects/backup/BackupConstants.h"
#include "platform/com/AutomationError.h"

namespace zemviews {

namespace {
// Indexed by column number less 1, so column 2 is "Label". Reordering these texts would put wrong
// headings over the columns.
const QString Captions[HistoryColumnSet::Count] = {
    QStringLiteral("SysKey"),        QStringLiteral("Label"),
    QStringLiteral("Action"),        QStringLiteral("Last Savepoint"),
    QStringLiteral("First Commit"),  QStringLiteral("Last Commit"),
    QStringLiteral("Beginning"),     QStringLiteral("End"),
    QStringLiteral("Next Log Page"), QStringLiteral("From Page"),
    QStringLiteral("To Page"),       QStringLiteral("Log Required"),
    QStringLiteral("Media Name"),    QStringLiteral("Size (Pages)"),
    QStringLiteral("Volumes"),       QStringLiteral("Result")};

// Indexed by position less 1: position 1 shows column 2 (Label), position 5 column 16 (Result) and
// position 16 column 1 (SysKey). Each column number occurs exactly once.
constexpr qint32 DefaultOrder[HistoryColumnSet::Count] = {2,  3,  7,  8,  16, 13, 12, 14,
                                                          15, 9, 10, 11, 4,  5,  6,  1};
// Goes by position like DefaultOrder, so both must be changed together. Hidden are position 4
// (End) and positions 13 to 16 (Last Savepoint, First Commit, Last Commit, SysKey).
constexpr bool DefaultVisible[HistoryColumnSet::Count] = {
    true, true, true, false, true, true, true, true, true, true, true, true, false, false, false,
    false};
} // namespace

void HistoryColumnSet::CheckPosition(int position)
{
    if (position < 1 || position > Count)
        throw platform::com::AutomationError::SubscriptOutOfRange();
}

qint32 HistoryColumnSet::Order(int position) const
{
    CheckPosition(position);
    return m_order[position - 1];
}

void HistoryColumnSet::SetOrder(int position, qint32 column)
{
    CheckPosition(position);
    // Only the position is checked. A column number outside 1 to 16 is stored as given and has an
    // empty caption.
    m_order[position - 1] = column;
}

bool HistoryColumnSet::Visible(int position) const
{
    CheckPosition(position);
    return m_visible[position - 1];
}

void HistoryColumnSet::SetVisible(int position, bool visible)
{
    CheckPosition(position);
    m_visible[position - 1] = visible;
}

void HistoryColumnSet::SetDefaults()
{
    for (int index = 0; index < Count; ++index) {
        m_order[index] = DefaultOrder[index];
        m_visible[index] = DefaultVisible[index];
    }
}

void HistoryColumnSet::Clear()
{
    m_order.fill(0);
    m_visible.fill(false);
}

QString HistoryColumnSet::Caption(qint32 column)
{
    return column >= 1 && column <= Count ? Captions[column - 1] : QString();
}

bool HistoryColumnSet::IsFigure(qint32 column)
{
    switch (column) {
    case zemobjects::zemBHCLogPage:
    case zemobjects::zemBHCFromPage:
    case zemobjects::zemBHCToPage:
    case zemobjects::zemBHCSizePages:
    case zemobjects::zemBHCVolumes:
        return true;
    default:
        return false;
    }
}

QList<qint32> HistoryColumnSet::ShownColumns() const
{
    QList<qint32> columns;
    for (int index = 0; index < Count; ++index) {
        if (m_visible[index])
            columns.append(m_order[index]);
    }
    return columns;
}

QStringList HistoryColumnSet::ShownCaptions() const
{
    QStringList captions;
    for (const qint32 column : ShownColumns())
        captions.append(Caption(column));
    return captions;
}

bool HistoryColumnSet::ApplyChecks(const QList<bool> &checks)
{
    bool changed = false;
    for (int index = 0; index < Count && index < checks.size(); ++index) {
        if (checks.at(index) != m_visible[index]) {
            m_visible[index] = checks.at(index);
            changed = true;
        }
    }
    // Set after the comparison on purpose: unchecking position 1 still returns true, though the
    // position ends up shown as before.
    m_visible[0] = true;
    return changed;
}

bool HistoryFilter::Passes(qint32 itemActionType, qint32 itemBackupType, qint32 itemReturnCode,
                           const QDateTime &stamp) const
{
    using namespace zemobjects;
    // A filter value other than 0, 1 or 2 matches no entry at all.
    const bool action = actionType == 0 || (actionType == 1 && itemActionType == zemBASave)
                        || (actionType == 2 && itemActionType == zemBARestore);
    const bool backup = backupType == 0
                        || (backupType == 1 && itemBackupType == zemBackupTypeComplete);
    const bool result = returnCode == 0 || (returnCode == 1 && itemReturnCode == 0);
    // The limit itself still passes; a stamp one second later does not.
    const bool date = !useUntilDate || !stamp.isValid() || stamp <= untilDate;
    return action && backup && result && date;
}

int FirstListedPosition(const QList<qint32> &actionTypes, bool useHistLost)
{
    if (!useHistLost)
        return 1;
    // Searches from the end to find the last mark. For {1, 3, 1, 3, 2}, where 3 is the mark, it
    // stops at position 4 and returns 5. A mark on the last entry gives a position one past the
    // end, so nothing is left to list.
    for (qsizetype position = actionTypes.size(); position >= 1; --position) {
        if (actionTypes.at(position - 1) == zemobjects::zemBAHistLost)
            return int(position + 1);
    }
    return 1;
}

} // namespace zemviews
