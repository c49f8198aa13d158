#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace zemviews {

// The 16 columns of the history view: the column number shown at each display position (1 to
// 16), whether the position is shown, and the captions of the column numbers. A position
// outside 1 to 16 raises the subscript-out-of-range AutomationError.
class HistoryColumnSet final
{
public:
    static constexpr int Count = 16;

    HistoryColumnSet() { SetDefaults(); }

    qint32 Order(int position) const;
    void SetOrder(int position, qint32 column);
    bool Visible(int position) const;
    void SetVisible(int position, bool visible);
    // Label, Action, Beginning, End (hidden), Result, ... SysKey last (hidden).
    void SetDefaults();
    // Every position to column 0, hidden.
    void Clear();
    // The caption of a column number; empty outside 1 to 16.
    static QString Caption(qint32 column);
    // Whether the column holds figures (pages, sizes, counts), shown right-aligned.
    static bool IsFigure(qint32 column);
    // Column numbers of the shown positions in display order.
    QList<qint32> ShownColumns() const;
    QStringList ShownCaptions() const;
    // Takes the check marks of the column chooser (position order); position 1 stays shown.
    // True when a mark differed from the visibility.
    bool ApplyChecks(const QList<bool> &checks);

private:
    static void CheckPosition(int position);

    std::array<qint32, Count> m_order{};
    std::array<bool, Count> m_visible{};
};

// The filters of the history view (HistoryFilter...Constants values).
struct HistoryFilter
{
    qint32 actionType = 0; // 0 all, 1 saves, 2 restores
    qint32 backupType = 0; // 0 all, 1 complete data
    qint32 returnCode = 0; // 0 all, 1 successful
    bool useUntilDate = false;
    QDateTime untilDate;

    // Action and backup type as HistoryItem gives them; a stamp that is no date always passes
    // the date test.
    bool Passes(qint32 itemActionType, qint32 itemBackupType, qint32 itemReturnCode,
                const QDateTime &stamp) const;
};

// The first position (from 1) to list: after the last history-lost mark when asked to, else 1.
int FirstListedPosition(const QList<qint32> &actionTypes, bool useHistLost);

} // namespace zemviews
