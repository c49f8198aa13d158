#pragma once

#include <QWidget>

namespace zemgrid {

// The drop-down button of the combo columns: a small focusable surface that shows the combo
// arrow; its keys and presses are handled by the grid.
class ComboButton final : public QWidget
{
public:
    explicit ComboButton(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace zemgrid
