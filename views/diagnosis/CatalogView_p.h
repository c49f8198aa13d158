#pragma once

// What the index, optimizer statistics, kernel trace and bad volume views share.

#include "objects/session/Database.h"
#include "objects/session/ReplyParts.h"
#include "views/core/modGlobal.h"
#include "views/diagnosis/DiagnosisView.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace platform::controls {
class ListItem;
class ListView;
} // namespace platform::controls
namespace zemcommands {
class CommandList;
}
namespace zemobjects {
class Database;
}

namespace zemviews {

class DrawText;

namespace CatalogViewParts {

// A separator row of a command table.
ViewCommand Separator();

// Window colour behind a field that takes input, button face behind one that does not.
void SetFieldBackground(QLineEdit *field, bool editable);

// Shows or hides the items of the keys in order, then announces the change. Without a list or
// its items nothing happens; at a key the list lacks it stops, unannounced.
void SetCommandsVisible(zemcommands::CommandList *commandList,
                        const std::vector<std::pair<qint32, bool>> &visibility);

// The schema, table and name pattern fields with their labels; children of the view.
struct PatternForm
{
    // The schema caption for the server: "&Owner" before release 7.6.
    void LabelSchema(zemobjects::Database &database) const;
    // "*" in each field.
    void Clear() const;

    QLabel *schemaLabel = nullptr;
    QLineEdit *schema = nullptr;
    QLineEdit *table = nullptr;
    QLineEdit *name = nullptr; // the third pattern: index or column
};
// The three rows "label field" in the grid's first two columns, each field "*".
PatternForm AddPatternForm(QGridLayout *grid, QWidget *parent, const QString &nameCaption);

} // namespace CatalogViewParts

// A diagnosis view that shows the server's result tables in lists and talks to the user in
// two lines of the information panel. Its lists share one set of column positions.
class CatalogView : public DiagnosisView
{
    Q_OBJECT

public:
    DrawText *drtInfo(int index) const { return m_info[index]; }

protected:
    explicit CatalogView(QWidget *parent);

    // From Init: empties the column positions; the first time also splits the panels and adds
    // the two lines, and returns true.
    bool InitPanels(QWidget *mainControl, const QString &mainKey);
    void SetInfo(const QString &line1, const QString &line2 = QString());
    // The failed line over the last error's text, or the done line alone.
    void ShowOutcome(bool failed, const QString &failedLine, const QString &doneLine);
    // The last error in a box titled "Error".
    void ShowError() const;

    // Fills the list with a result table: header and rows, then each further part nextPart
    // gives until it returns false.
    void FillList(platform::controls::ListView *list, const QString &header, const QString &rows,
                  const std::function<bool(QString &rows)> &nextPart);
    // Empties the list and fills it with a read the caller has opened: a part per fetch while
    // the source has more, up to what a list shows of one read. A failed fetch is shown and
    // ends the read.
    template <typename Source>
    void FillPages(platform::controls::ListView *list, Source &source, bool (Source::*fetch)())
    {
        ClearList(list);
        int parts = 1;
        bool hadRows = !source.Result().isEmpty();
        FillList(list, source.Header(), source.Result(), [&](QString &rows) {
            if (!source.Continue())
                return false;
            if (!zemobjects::MayReadNextPart(*Database(), parts, hadRows, zemobjects::MaxShownParts)
                || !(source.*fetch)()) {
                ShowError();
                return false;
            }
            ++parts;
            rows = source.Result();
            hadRows = !rows.isEmpty();
            return true;
        });
    }
    static void ClearList(platform::controls::ListView *list);
    // Marks or unmarks every row; the number marked after.
    static qint32 MarkRows(platform::controls::ListView *list, bool bMark);
    // Runs action on the marked rows in order; false at the first that fails, which ends it.
    static bool ForEachMarked(platform::controls::ListView *list,
                              const std::function<bool(platform::controls::ListItem &)> &action);

private:
    DrawText *m_info[2] = {nullptr, nullptr}; // children of the information panel
    modGlobal::ColumnTable m_start;
    modGlobal::ColumnTable m_width;
    qint16 m_columnCount = 0;
};

} // namespace zemviews
