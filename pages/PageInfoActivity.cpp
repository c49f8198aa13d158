/*
 * Fills the page of activity counters from the database's InfoActivity object, which is refreshed
 * first. Fill describes each table as a list of Line entries and hands it to one local function,
 * together with the accessor that turns a counter index into a value. That function clones the
 * table's first body row for each entry and writes labels and formatted values into the clone.
 * Rows are only appended, so running Fill twice on the same document would double them.
 */
#include "pages/PageInfoActivity.h"

#include "objects/catalog/InfoActivity.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Version.h"
#include "pages/Browser.h"
#include "platform/com/AutomationError.h"
#include "views/core/modZEMError.h"

PAGE_PROPERTY(PageInfoActivity, zemWebBrowserPageInfoActivity)

namespace zempages {

namespace {

using namespace zemobjects;
using platform::html::HtmlElement;

// Compared as a plain integer with the version number; a version equal to it already gets the
// newer lock table.
constexpr qint32 Release73 = 117637120;
// Must stay outside the range of the counter indices, since an index equal to it would be taken
// for a missing right half.
constexpr int None = -1;

const QString Indent = QStringLiteral("    ");

// One line: label and counter index of the left and the right half (None leaves the cells).
struct Line
{
    QString left;
    int leftValue;
    // The defaults let an entry stop after its left half, as the Qualified Rows entry does with
    // just two values.
    QString right = {};
    int rightValue = None;
};

} // namespace

QString PageInfoActivity::FormatCounter(const platform::html::HtmlLocale &locale, double value)
{
    // Only exactly -1 counts as not reported; a counter of 0 is a real figure and is still
    // printed.
    if (value == -1)
        return QString();
    return locale.Number(value, 0, true);
}

void PageInfoActivity::Command(qint32 lCommand)
{
    if (lCommand == cmdRefresh)
        Refresh();
    else if (lCommand == cmdClose)
        Close();
}

void PageInfoActivity::Fill()
{
    if (!m_database)
        throw platform::com::AutomationError(platform::com::ErrObjectNotSet, QStringLiteral("Object variable not set"));
    const auto activity = m_database->InfoActivity();
    // A failed refresh ends here, before the first table is touched, so no counters appear beside
    // the error.
    if (!activity->Refresh()) {
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), QStringLiteral("Error"));
        return;
    }
    platform::html::HtmlDocument *document = m_document;
    const platform::html::HtmlLocale &locale = document->Locale();

    // The accessor is a generic argument because the tables read different counter families.
    // Indices are plain int here, so pairing one with the wrong accessor compiles and shows a
    // wrong figure; the zemIALV prefix in particular serves both LockValue and LogValue.
    auto fill = [&](const QString &tableId, const std::vector<Line> &lines, auto value) {
        HtmlElement table = document->Item(tableId);
        std::vector<HtmlElement> bodies = table.TBodies();
        // Stays null when the table has no body or its first body has no row; calling front() on
        // an empty list would be undefined, hence the two tests in this order.
        const HtmlElement model = bodies.empty() ? HtmlElement() : bodies.front().Rows().empty()
                                                                       ? HtmlElement()
                                                                       : bodies.front().Rows().front();
        if (model.IsNull())
            throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                                 QStringLiteral("Object variable not set (%1)").arg(tableId));
        for (const Line &line : lines) {
            HtmlElement row = bodies.front().AppendChild(model.CloneNode(true));
            // The clone would otherwise repeat the model row's id. Clearing the display as well
            // lets it show even where the model row is hidden.
            row.SetId(QString());
            row.SetStyleDisplay(QString());
            SetInnerText(row.Cell(0), line.left);
            SetInnerText(row.Cell(1), FormatCounter(locale, value(line.leftValue)));
            // Without a right half, cells 2 and 3 keep whatever the model row holds.
            if (line.rightValue != None) {
                SetInnerText(row.Cell(2), line.right);
                SetInnerText(row.Cell(3), FormatCounter(locale, value(line.rightValue)));
            }
        }
    };
    auto command = [&activity](int index) { return activity->CommandValue(index); };

    // An indented label details the nearest unindented one above it in the same half: Rows Read
    // and Rows Changed on the left belong to Updates, Rows Read and Rows Deleted on the right to
    // Deletes.
    fill(QStringLiteral("tabCommands"),
         {{QStringLiteral("SQL Commands"), zemIACVSQL, QStringLiteral("Creates"), zemIACVCreates},
          {QStringLiteral("Prepares"), zemIACVPrepares, QStringLiteral("Alters"), zemIACVAlters},
          {QStringLiteral("Executes"), zemIACVExecutes, QStringLiteral("Drops"), zemIACVDrops},
          {QStringLiteral("Rollbacks"), zemIACVRollbacks, QStringLiteral("DB Procedure Calls (External)"),
           zemIACVDBProcCallsExt},
          {QStringLiteral("Commits"), zemIACVCommits, QStringLiteral("DB Procedure Calls (Internal)"),
           zemIACVDBProcCallsInt},
          {QStringLiteral("Updates"), zemIACVUpdates, QStringLiteral("Deletes"), zemIACVDeletes},
          {Indent + QStringLiteral("Rows Read"), zemIACVUpdatesRowsRead, Indent + QStringLiteral("Rows Read"),
           zemIACVDeletesRowsRead},
          {Indent + QStringLiteral("Rows Changed"), zemIACVUpdatesRowsChanged, Indent + QStringLiteral("Rows Deleted"),
           zemIACVDeletesRowsDeleted},
          {QStringLiteral("Selects and Fetches"), zemIACVSelects, QStringLiteral("Inserts"), zemIACVInserts},
          {Indent + QStringLiteral("Rows Read"), zemIACVSelectsRowsRead, Indent + QStringLiteral("Rows Added"),
           zemIACVInsertsRowsAdded},
          {Indent + QStringLiteral("Qualified Rows"), zemIACVSelectsRowsQualified}},
         command);
    fill(QStringLiteral("tabIO"),
         {{QStringLiteral("Physical Reads"), zemIAIVPhysicalReads, QStringLiteral("Logical Reads"),
           zemIAIVLogicalReads},
          {QStringLiteral("Physical Writes"), zemIAIVPysicalWrites, QStringLiteral("Logical Writes"),
           zemIAIVLogicalWrites}},
         [&activity](int index) { return activity->IOValue(index); });
    auto lock = [&activity](int index) { return activity->LockValue(index); };
    // Both layouts append to the same table, so just one may run. Version number 117637119 takes
    // the first branch, 117637120 the second, which adds available entries, lock owner and lock
    // requestor.
    if (m_database->Version()->Number() < Release73) {
        fill(QStringLiteral("tabLock"),
             {{QStringLiteral("Maximum Entries Set"), zemIALVMaximumSet, QStringLiteral("Average Entries Set"),
               zemIALVAverageSet},
              {QStringLiteral("Row Locks"), zemIALVRowLocks, QStringLiteral("Table Locks"), zemIALVTableLocks},
              {QStringLiteral("Collisions"), zemIALVCollisions, QStringLiteral("Escalations"), zemIALVEscalations}},
             lock);
    } else {
        fill(QStringLiteral("tabLock"),
             {{QStringLiteral("Available Entries"), zemIALVAvailableEntries, QStringLiteral("Row Locks"),
               zemIALVRowLocks},
              {Indent + QStringLiteral("Maximum Set"), zemIALVMaximumSet, QStringLiteral("Table Locks"),
               zemIALVTableLocks},
              {Indent + QStringLiteral("Average Set"), zemIALVAverageSet},
              {QStringLiteral("Lock Owner"), zemIALVLockOwner, QStringLiteral("Collisions"), zemIALVCollisions},
              {QStringLiteral("Lock Requestor"), zemIALVLockRequestor, QStringLiteral("Escalations"),
               zemIALVEscalations}},
             lock);
    }
    fill(QStringLiteral("tabLog"),
         {{QStringLiteral("Log Pages Written"), zemIALVPagesWritten, QStringLiteral("Group Commits"),
           zemIALVGroupCommits},
          {QStringLiteral("Wait for Log Writer"), zemIALVWaitForWriter, QStringLiteral("Log I/O Queue Overflow"),
           zemIALVIOQueueOverflows}},
         [&activity](int index) { return activity->LogValue(index); });
    fill(QStringLiteral("tabScanSort"),
         {{QStringLiteral("Table Scans"), zemIACVTableScans, QStringLiteral("Cache Sorts"), zemIACVCacheSorts},
          {QStringLiteral("Index Scans"), zemIACVIndexScans, QStringLiteral("Row Sorts"), zemIACVRowSorts}},
         command);
}

} // namespace zempages
