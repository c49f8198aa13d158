/*
 * Creates the pages' labels and stacks controls: both Place overloads return the bottom edge, from
 * which the caller works out the next top.
 */
#include "wizards/maintenance/MaintenancePage_p.h"

#include "controls/label/Label.h"

#include <QWidget>

namespace zemmaintenance::MaintenancePage {

zemlabel::Label *NewLabel(QWidget *parent)
{
    auto *label = new zemlabel::Label(parent);
    label->SetAppearance(zemlabel::aprFlat);
    label->SetAutoHeight(true);
    return label;
}

int Place(zemlabel::Label *label, int left, int top, int width)
{
    label->setGeometry(left, top, qMax(0, width), label->height());
    // Must come between setting the width and reading the height, which follows the wrapped text.
    label->Refresh();
    return label->y() + label->height();
}

int Place(QWidget *control, int left, int top, int width)
{
    control->setGeometry(left, top, qMax(0, width), control->sizeHint().height());
    return control->y() + control->height();
}

} // namespace zemmaintenance::MaintenancePage
