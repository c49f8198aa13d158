#pragma once

#include "wizards/common/WizardPage.h"
#include "wizards/configurator/pages/frmPPGUser.h"

#include <functional>
#include <memory>

class QAction;
class QToolBar;

namespace platform::controls {
class ListItem;
class ListView;
} // namespace platform::controls
namespace platform::ipc {
class InstanceNotifier;
}
namespace zemassets {
class Resource;
}
namespace zemobjects {
class User;
}

namespace zemconfigurator {

class WizardData;

// The operators of the administration server (page 16): lists them as the server reports them
// each time the page is shown, and creates, changes, copies and deletes them at once through
// the operator property sheet or the delete command. The state, the resource and the notifier
// are not owned.
class ctlWPGZEMUser final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    // How the property sheet is shown: true when it saved, with the created or saved operator
    // in user. The default opens frmPPGUser; tests put in their own.
    using SheetOpener
        = std::function<bool(frmPPGUser::Mode mode, std::shared_ptr<zemobjects::User> &user)>;

    ctlWPGZEMUser(zempagehost::Framework *framework, WizardData *data,
                  zemassets::Resource *resource, platform::ipc::InstanceNotifier *notifier,
                  QWidget *parent = nullptr);
    ~ctlWPGZEMUser() override;

    void SetSheetOpener(SheetOpener opener) { m_openSheet = std::move(opener); }

    void ShowPage(bool &Cancel) override;
    bool InitPage();
    void BackClick(bool &Cancel) override { Cancel = false; }
    // The toolbar's buttons by key: "NEWUSER", "PROPERTIES", "COPY", "DELETE".
    void tbrZEMUser_ButtonClick(const QString &key);
    void NewOperator();
    void EditOperator();
    void CopyOperator();
    void DeleteOperator();
    // The toolbar's button of the key.
    QAction *Button(const QString &key) const;

    platform::controls::ListView *lvwZEMUser = nullptr;
    QToolBar *tbrZEMUser = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::shared_ptr<zemobjects::User> SelectedOperator() const;
    platform::controls::ListItem &AddListItem(zemobjects::User &user);
    void SetListItem(platform::controls::ListItem &row, zemobjects::User &user);
    void FillList();
    void AddReturned(bool saved, const std::shared_ptr<zemobjects::User> &user);
    void SetFrameworkButtons();
    void AutoSize();
    void ArrangeControls();

    WizardData *m_data = nullptr;
    zemassets::Resource *m_resource = nullptr;
    SheetOpener m_openSheet;
    bool m_mouseOnRow = false;
};

} // namespace zemconfigurator
