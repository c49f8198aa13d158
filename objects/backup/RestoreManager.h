#pragma once

#include "objects/backup/RestorePlanner.h"

#include <QDateTime>

#include <memory>

namespace zemobjects {

class HistoryItem;

// The earlier restore planner: log saves are matched against the interval from the start
// page to the restart information's first log page, and from 7.4 only the newest
// incremental save stays in the plan. Offered beside RestoreManager2; nothing creates it.
class RestoreManager final : public RestorePlanner
{
public:
    RestoreManager();

    qint32 FirstPage() const { return m_firstPage; }
    qint32 LastPage() const { return m_lastPage; }
    bool UseUntildate() const { return m_useUntilDate; }
    QDateTime UntilDate() const { return m_untilDate; }
    void PrepareForRestoreSelectedSave(const std::shared_ptr<HistoryItem> &oSelected,
                                       bool SavePages = true, bool UseUntildate = false,
                                       const QDateTime &UntilDate = QDateTime());
    void PrepareForRestoreContinue(bool SavePages = true, bool UseUntildate = false,
                                   const QDateTime &UntilDate = QDateTime());
    void RestoreItemSelected(qint32 Index, bool Selected) override;
    // Numbers the selected steps and puts the cursor on the first step, selected or not.
    bool SetStartToRestore(qint32 &lSelectedCount) override;
    void Reset() override;

private:
    void BuildPlan(qint32 reference, qint32 start, qint32 firstPage, qint32 lastPage,
                   bool savePages, bool useUntilDate, const QDateTime &untilDate);
    // LogPage of the last selected incremental step from the end down to position 2.
    std::optional<qint32> LastSelectedIncrementalPage();

    qint32 m_firstPage = 0;
    qint32 m_lastPage = 0;
    bool m_useUntilDate = false;
    QDateTime m_untilDate;
};

} // namespace zemobjects
