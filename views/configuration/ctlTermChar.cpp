/*
 * Shows a terminal character set in an editable grid, one row per code, and writes the rows back
 * into a set on request.
 */
#include "views/configuration/ctlTermChar.h"

#include "objects/configuration/TermcharSet.h"
#include "platform/controls/FlexGrid.h"

namespace zemviews {

namespace {

const QString CaptionIntern = QStringLiteral("Intern");
const QString CaptionExtern = QStringLiteral("Extern");
const QString CaptionComment = QStringLiteral("Comment");

constexpr int CaptionWidthExtra = 150; // twips
// Longest text for intern, extern and comment, in column order.
constexpr int Limits[] = {2, 2, 8};

} // namespace

ctlTermChar::ctlTermChar(QWidget *parent)
    : CharSetGrid(CaptionWidthExtra, parent)
{
    setObjectName(QStringLiteral("ctlTermChar"));
    Grid()->setObjectName(QStringLiteral("grdTermchars"));
}

int ctlTermChar::MaxLength(int col) const
{
    return col >= 0 && col < 3 ? Limits[col] : 0;
}

void ctlTermChar::Grid_Setup(const zemobjects::TermcharSet &set)
{
    BeginRows(CaptionIntern, CaptionExtern, CaptionComment);
    const int count = set.MaxCode();
    for (int index = 1; index <= count; ++index) {
        QString comment, external, intern;
        // GetCode returns the comment first and the internal code last, the reverse of the
        // columns.
        set.GetCode(index, comment, external, intern);
        AppendRow(intern, external, comment);
    }
    EndRows();
}

void ctlTermChar::Grid_PutTermchars(zemobjects::TermcharSet &set)
{
    FlushEditor();
    // Comes after the flush, which puts an open cell's text in the grid. Row 0 holds the captions,
    // so row 1 is code 1.
    set.Clear();
    for (int row = 1; row < Grid()->Rows(); ++row)
        set.SetCode(row, Grid()->TextMatrix(row, 2), Grid()->TextMatrix(row, 1),
                    Grid()->TextMatrix(row, 0));
}

} // namespace zemviews
