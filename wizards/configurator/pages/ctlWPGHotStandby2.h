#pragma once

#include "wizards/common/WizardPage.h"

#include <functional>

class QAction;
class QToolBar;

namespace platform::controls {
class ListItem;
class ListView;
} // namespace platform::controls
namespace zemassets {
class Resource;
}

namespace zemconfigurator {

class WizardData;
struct StandbyValues;

// Adding, changing and removing standby instances (page 12): the standbys as last read, rows
// added here, marked for a change of their properties or for removal. Nothing is sent here:
// Next writes the marked rows into the task's action list. The state and the resource are not
// owned.
class ctlWPGHotStandby2 final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    // How the property sheet is shown: edit false adds, true edits; true and values written
    // back on OK. The default opens frmPPGStandby; tests put in their own.
    using SheetOpener = std::function<bool(bool edit, StandbyValues &values)>;

    ctlWPGHotStandby2(zempagehost::Framework *framework, WizardData *data,
                      zemassets::Resource *resource, QWidget *parent = nullptr);
    ~ctlWPGHotStandby2() override;

    void SetSheetOpener(SheetOpener opener) { m_openSheet = std::move(opener); }

    void ShowPage(bool &Cancel) override;
    bool InitPage();
    void NextClick(bool &Cancel) override;
    // The toolbar's buttons by key: "ADD", "PROPERTIES", "DELETE".
    void tbrHotStandby_ButtonClick(const QString &key);
    void AddStandbyRow();
    void EditStandbyRow();
    void DeleteStandbyRow();
    bool ActionAny() const;
    // The row's action (CGWHotStandbyActionConstants).
    static qint32 RowAction(const platform::controls::ListItem &row);

    platform::controls::ListView *lvwHotStandby = nullptr;
    QToolBar *tbrHotStandby = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int StateIcon(qint32 node) const;
    void SetRow(platform::controls::ListItem &row, qint32 action, qint32 node, bool saveUser,
                const QString &password);
    void SetFrameworkButtons();
    void AutoSize();
    void ArrangeControls();

    WizardData *m_data = nullptr;
    zemassets::Resource *m_resource = nullptr;
    SheetOpener m_openSheet;
    bool m_mouseOnRow = false;
};

} // namespace zemconfigurator
