#pragma once

#include "wizards/common/WizardPage.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QTimer;
class QToolBar;

namespace platform::controls {
class ListItem;
class ListView;
} // namespace platform::controls
namespace zemassets {
class Resource;
}
namespace zemlabel {
class Label;
}
namespace zemobjects {
class SQLUser;
class SQLUsers;
} // namespace zemobjects

namespace zemconfigurator {

class WizardData;

// The database users, user groups and users in groups that the logged-on administrator owns
// (page 15): lists them from the list the logon page opened, and creates, changes, copies,
// renames and drops them at once on the SQL session, which Back and Close release. A group
// is opened to list its members. A long list is filled a slice at a time between events, so
// that the window stays live; the commands work on the rows listed so far. The state and the
// resource are not owned.
class ctlWPGSQLUser final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    enum SheetMode { SheetNew, SheetEdit, SheetCopy };
    // How the property sheet is shown: true when the change was applied to entry. itemType
    // is the kind of a new entry (0 user, 1 group, 2 user in the open group); other is the
    // open group (new, edit; null at the top level) or the copied user.
    using SheetOpener = std::function<bool(SheetMode mode,
                                           const std::shared_ptr<zemobjects::SQLUser> &entry,
                                           qint32 itemType,
                                           const std::shared_ptr<zemobjects::SQLUser> &other)>;
    // The drop question of a user or group: true to go on, with the choice in bRestrict.
    using DeleteAsker = std::function<bool(const zemobjects::SQLUser &entry, bool &bRestrict)>;

    // The toolbar's buttons by index.
    enum ButtonIndex {
        btnNewUser = 1,
        btnNewUserGroup = 2,
        btnCloseGroup = 3,
        btnNewUserInGroup = 4,
        btnProperties = 6,
        btnCopy = 7,
        btnDelete = 8,
        btnRename = 9,
    };

    ctlWPGSQLUser(zempagehost::Framework *framework, WizardData *data,
                  zemassets::Resource *resource, QWidget *parent = nullptr);
    ~ctlWPGSQLUser() override;

    // The defaults open frmPPGSQLUser and frmSQLUserDelete; tests put in their own.
    void SetSheetOpener(SheetOpener opener) { m_openSheet = std::move(opener); }
    void SetDeleteAsker(DeleteAsker asker) { m_askDelete = std::move(asker); }

    void ShowPage(bool &Cancel) override;
    void InitPage();
    void BackClick(bool &bCancel) override;
    void CloseClick(bool &bCancel);
    // Whether rows are still being listed, a slice at a time between events, or the columns
    // sized to them.
    bool Filling() const { return RowsPending() || m_sizeNext >= 0; }

    void tbrSQLUser_ButtonClick(int index);
    // The toolbar button of the index (1 to 9); null for the separator and outside.
    QAction *Button(int index) const;
    void NewEntry(qint32 lItemType);
    void EditEntry();
    void CopyEntry();
    void DeleteEntry();
    void StartRename();
    // Renames the selected entry to the name as the label shows it; false when the server
    // refused, with the error shown. label gets the text the row shows from now on.
    bool RenameEntry(const QString &name, QString &label);
    void OpenGroup();
    void CloseGroup();
    // Whether the page handles the key itself before the window does: Escape in the list
    // while a group is open or a name is being edited.
    bool TakesKey(const QObject *receiver, int key) const;
    // The group whose members are listed; null at the top level.
    std::shared_ptr<zemobjects::SQLUser> OpenedGroup() const { return m_openGroup; }
    // The entry behind the row; null when it is gone.
    std::shared_ptr<zemobjects::SQLUser> EntryOf(const platform::controls::ListItem *row) const;
    // The row of the entry's display name; null when it is not listed.
    platform::controls::ListItem *RowOf(const QString &name) const;

    zemlabel::Label *lblInfo = nullptr;
    platform::controls::ListView *lvwSQLUser = nullptr;
    QToolBar *tbrSQLUser = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    zemobjects::SQLUsers &Users() const;
    std::shared_ptr<zemobjects::SQLUser> SelectedEntry() const;
    // Lists the top level (empty group name) or the group's members: the first rows at once,
    // the rest in slices; select is the name of the entry whose row is selected once listed.
    void FillList(const QString &groupName, const QString &select = QString());
    void FillSlice(size_t atLeast);
    // One turn of a long fill: a column sized, or else a slice of rows.
    void FillStep();
    void StopFill();
    bool RowsPending() const { return m_fillNext < m_fillEntries.size(); }
    // What the row with the widest name of the last fill needs of the first column; 0 none.
    int WidestNameWidth() const;
    platform::controls::ListItem &AddListItem(zemobjects::SQLUser &entry);
    void SetListItem(platform::controls::ListItem &row, zemobjects::SQLUser &entry);
    QString RowKey(const QString &name, const platform::controls::ListItem *self) const;
    void AddReturned(const std::shared_ptr<zemobjects::SQLUser> &entry);
    void ShowGroupButtons(bool open);
    void Activate();
    void SetFrameworkButtons();
    void AutoSize();
    void ArrangeControls();
    // The window and the frame disabled with the hourglass while the server works, and back.
    void BeginWork();
    void EndWork();

    WizardData *m_data = nullptr;
    zemassets::Resource *m_resource = nullptr;
    SheetOpener m_openSheet;
    DeleteAsker m_askDelete;
    std::array<QAction *, 10> m_buttons{};
    std::shared_ptr<zemobjects::SQLUser> m_openGroup;
    bool m_hit = false;
    // The entries still to be listed from m_fillNext on, and the one to select when listed.
    std::vector<std::shared_ptr<zemobjects::SQLUser>> m_fillEntries;
    size_t m_fillNext = 0;
    QString m_fillSelect;
    // The column a long fill sizes next to its rows; -1 none.
    int m_sizeNext = -1;
    // The key of the row with the widest name of the last fill and that name's width: the
    // sizing of a column looks at its first rows only.
    QString m_widestKey;
    int m_widestName = -1;
    QTimer *m_fillTimer = nullptr;
};

} // namespace zemconfigurator
