#pragma once

#include "wizards/common/WizardPage.h"

#include <memory>

namespace platform::controls {
class FlexGrid;
}
namespace zemlabel {
class Label;
}
namespace zemobjects {
class Medium;
}
class QToolBar;

namespace zemrecovery {

class WizardData;

// Every step of the plan with the medium it is restored from; a step whose backup is on
// several media (each with its external backup id) offers them as a group to choose one
// from. Next takes the choices into the plan. The state is not owned.
class ctlWPGRecoveryExternal final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGRecoveryExternal(zempagehost::Framework *framework, WizardData *data,
                           QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;

    // A group head opens or closes; a medium row becomes the chosen one of its group.
    void ExpandRow(int row, bool expand);
    void ExpandAll(bool expand);
    void ChooseMediumRow(int row);
    // Widens the last column to the right edge of the page.
    void FitLastColumn();
    // The row's kind: 0 a single step, 1 a group head, 2 a medium of a group.
    int RowKind(int row) const;

    zemlabel::Label *lblInfo = nullptr;
    QToolBar *tbrExternal = nullptr;
    platform::controls::FlexGrid *grdExternal = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FillGrid();
    int AddRow(int kind, const QString &label, const zemobjects::Medium *medium, qint32 index,
               int head, bool chosen);
    void SetPicture(int row, int col, int picture);
    void SetKey(int row, int position, QChar value);
    void ToggleRow(int row, int col);
    void ArrangeControls();

    WizardData *m_data = nullptr;
};

} // namespace zemrecovery
