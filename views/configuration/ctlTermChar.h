#pragma once

#include "views/configuration/CharSetGrid.h"

namespace zemobjects {
class TermcharSet;
}

namespace zemviews {

// Edits the 128 entries of a terminal character set: internal code, external code and
// comment, one row per entry. Lives on the termchar property page; never talks to the server.
class ctlTermChar final : public CharSetGrid
{
    Q_OBJECT

public:
    explicit ctlTermChar(QWidget *parent = nullptr);

    // Loads every entry of the set (never null) into its row.
    void Grid_Setup(const zemobjects::TermcharSet &set);
    // Writes every data row, an open editor's text included, into the set.
    void Grid_PutTermchars(zemobjects::TermcharSet &set);

    platform::controls::FlexGrid *grdTermchars() const { return Grid(); }

private:
    int MaxLength(int col) const override;
};

} // namespace zemviews
