// Sorting the list by a column's texts: at once for a short list, in slices between events for
// a long one.

#include "platform/controls/ListView.h"
#include "platform/controls/ListView_p.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace platform::controls {

// Keeps the rows in the order of one column's texts. The setters store the sort state and, while
// sorting is on, call ApplySort, which drops a sort still under way and makes a new SortJob.
// StepSort takes that job through its phases, in one call for a short list or from a zero-interval
// timer for a long one, and the rows stay where they are until the last phase. Between slices
// m_sortJob holds the whole state of the sort, and a changed m_rowsGeneration makes the next slice
// start over.
void ListView::SetSorted(bool sorted)
{
    m_sorted = sorted;
    if (m_sorted) {
        ApplySort();
    } else {
        CancelSort();
        ShowSortIndicator();
    }
}

void ListView::SetSortKey(int subItemIndex)
{
    // A negative index counts as 0. One beyond the columns is kept as it is, and ApplySort then
    // leaves the rows alone.
    m_sortKey = qMax(0, subItemIndex);
    if (m_sorted)
        ApplySort();
}

void ListView::SetSortOrder(int order)
{
    // Any value but lvwDescending counts as ascending.
    m_sortOrder = order == lvwDescending ? lvwDescending : lvwAscending;
    if (m_sorted)
        ApplySort();
}

// Stores all three values before the one ApplySort, so the rows are not sorted again for each of
// them.
void ListView::SetSort(int subItemIndex, int order)
{
    m_sortKey = qMax(0, subItemIndex);
    m_sortOrder = order == lvwDescending ? lvwDescending : lvwAscending;
    m_sorted = true;
    ApplySort();
}

namespace {

// Rows a sort orders at once; longer lists sort between events.
constexpr int SortAtOnceRows = 20000;
// Length of the first sorted runs and also the number of rows handled between two looks at the
// clock, so it bounds how far a slice can overrun SortSliceMs.
constexpr size_t SortRunRows = 4096;
constexpr qint64 SortSliceMs = 12;

} // namespace

// With fewer than two rows or a key beyond the columns it returns without a job and SortDone is
// not emitted. 20000 rows are in order when the call returns, 20001 are left to the timer.
void ListView::ApplySort()
{
    ShowSortIndicator();
    // Ending the earlier job also takes back its wait cursor, so override cursors do not pile up.
    CancelSort();
    if (m_sortKey >= columnCount() || topLevelItemCount() < 2)
        return;
    m_sortJob = std::make_unique<SortJob>();
    SortJob &job = *m_sortJob;
    job.generation = m_rowsGeneration;
    job.descending = m_sortOrder == lvwDescending;
    if (topLevelItemCount() <= SortAtOnceRows) {
        StepSort(-1);
        return;
    }
    job.waitCursor = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    job.timer.setSingleShot(true);
    job.timer.setInterval(0);
    connect(&job.timer, &QTimer::timeout, this, [this] { StepSort(SortSliceMs); });
    job.timer.start();
}

void ListView::FinishSort()
{
    if (m_sortJob)
        StepSort(-1);
}

void ListView::CancelSort()
{
    if (!m_sortJob)
        return;
    // Read before the reset frees the job. The job's timer goes with it, so no further slice
    // comes.
    const bool waitCursor = m_sortJob->waitCursor;
    m_sortJob.reset();
    if (waitCursor)
        QGuiApplication::restoreOverrideCursor();
}

// Needs a job in m_sortJob. A negative budget means no time limit; otherwise the timer is started
// again once the time is spent, and the next call goes on from the job's phase and positions.
void ListView::StepSort(qint64 budgetMs)
{
    SortJob &job = *m_sortJob;
    QElapsedTimer clock;
    clock.start();
    const auto spent = [&] { return budgetMs >= 0 && clock.elapsed() >= budgetMs; };
    // Rows added, removed or moved since the start: the rows of now are sorted afresh.
    if (job.generation != m_rowsGeneration || job.entries.empty()) {
        job.generation = m_rowsGeneration;
        job.entries.clear();
        job.merged.clear();
        job.entries.reserve(m_model->rows.size());
        for (ListItem *item : m_model->rows)
            job.entries.push_back({QString(), item});
        job.phase = SortJob::Keys;
        job.next = 0;
    }
    const size_t count = job.entries.size();
    const bool descending = job.descending;
    const auto before = [descending](const SortJob::Entry &a, const SortJob::Entry &b) {
        // Strict in both directions, so equal texts keep their places in descending order too.
        return descending ? b.text < a.text : a.text < b.text;
    };
    while (job.phase != SortJob::Apply) {
        if (spent()) {
            job.timer.start();
            return;
        }
        switch (job.phase) {
        case SortJob::Keys:
            for (size_t end = std::min(count, job.next + SortRunRows); job.next < end; ++job.next) {
                SortJob::Entry &entry = job.entries[job.next];
                entry.text = entry.item->SortText(m_sortKey);
            }
            if (job.next == count) {
                job.phase = SortJob::Runs;
                job.next = 0;
            }
            break;
        case SortJob::Runs: {
            const size_t end = std::min(count, job.next + SortRunRows);
            std::stable_sort(job.entries.begin() + qsizetype(job.next),
                             job.entries.begin() + qsizetype(end), before);
            job.next = end;
            if (job.next == count) {
                job.phase = SortJob::Merge;
                job.next = job.left = job.out = 0;
                job.right = std::min(count, SortRunRows);
                job.width = SortRunRows;
                job.merged.resize(count);
            }
            break;
        }
        case SortJob::Merge: {
            // One run now holds every row. For 10000 rows the runs are 4096, 4096 and 1808 long,
            // and the width goes 4096, 8192, 16384 and ends here.
            if (job.width >= count) {
                job.merged = {};
                job.phase = SortJob::Release;
                job.next = 0;
                break;
            }
            // Two neighbouring runs into one, the earlier one first among equals, a slice of
            // rows at a time.
            const size_t middle = std::min(count, job.next + job.width);
            const size_t end = std::min(count, job.next + 2 * job.width);
            for (size_t room = SortRunRows; room > 0 && job.out < end; --room) {
                // The right row goes first only if it is strictly before the left one. A last run
                // without a neighbour starts with right equal to end and is moved over unchanged.
                const bool right = job.right < end
                                   && (job.left == middle || before(job.entries[job.right], job.entries[job.left]));
                job.merged[job.out++] = std::move(job.entries[right ? job.right++ : job.left++]);
            }
            if (job.out == end) {
                job.next = end;
                if (job.next == count) {
                    job.entries.swap(job.merged);
                    job.width *= 2;
                    job.next = 0;
                }
                job.left = job.out = job.next;
                job.right = std::min(count, job.next + job.width);
            }
            break;
        }
        case SortJob::Release:
            // The texts go in slices too, so that putting the rows in order frees nothing.
            for (size_t end = std::min(count, job.next + SortRunRows); job.next < end; ++job.next)
                job.entries[job.next].text = QString();
            if (job.next == count) {
                // The rows move in an event of their own.
                job.phase = SortJob::Apply;
                if (budgetMs >= 0) {
                    job.timer.start();
                    return;
                }
            }
            break;
        case SortJob::Apply:
            break;
        }
    }
    // The rows in their new order at once: the current item, the selection and every other
    // index kept by the views go with their rows.
    std::vector<ListItem *> order;
    order.reserve(count);
    for (const SortJob::Entry &entry : job.entries)
        order.push_back(entry.item);
    m_model->Reorder(std::move(order));
    // This destroys the job that the local reference names, so nothing below may use it. Slots of
    // SortDone find no sort running.
    CancelSort();
    m_rowsGeneration++;
    emit SortDone();
}

void ListView::ShowSortIndicator()
{
    const bool shown = m_sorted && m_sortKey < columnCount();
    header()->setSortIndicatorShown(shown);
    if (shown)
        header()->setSortIndicator(m_sortKey, m_sortOrder == lvwDescending ? Qt::DescendingOrder
                                                                           : Qt::AscendingOrder);
}

} // namespace platform::controls
