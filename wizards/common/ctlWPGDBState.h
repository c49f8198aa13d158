#pragma once

// The operational-state page every wizard shares: the state view with its commands in a
// toolbar, and below it whether the state is the one the next step needs. A wizard gives it a
// DBStateRule (usually a RequiredStateRule), calls Init at load and CleanUp at unload, and
// hands in the page it was entered from with SetEnteredFrom before it shows the page. While the
// view works, StateViewBusy() is true and the window refuses Cancel and closing.

#include "wizards/common/WizardPage.h"

#include <QString>

#include <memory>

namespace platform::ipc {
class InstanceNotifier;
}
namespace zemassets {
class Resource;
}
namespace zemcommands {
class CommandList;
class ToolBar;
} // namespace zemcommands
namespace zemlabel {
class Label;
}
namespace zemobjects {
class Database;
}
namespace zemviews {
class ZEMDocState;
}

namespace zemwizcommon {

// The wizard's own part of the state page: header, information text and Next rule, the
// instance it shows and what happens when its state changed. The wizard keeps it alive as long
// as the page.
class PageCommandBar;

class DBStateRule
{
public:
    virtual ~DBStateRule() = default;
    virtual QString HeaderTitle() const = 0;
    virtual QString HeaderSubtitle() const = 0;
    virtual std::shared_ptr<zemobjects::Database> Database() = 0;
    // Label mark-up: picture 1 warning, picture 2 information.
    virtual QString InfoText() = 0;
    virtual bool NextEnabled() = 0;
    // The window's instance picture and text.
    virtual void RefreshInstanceInfo() {}
};

// Shows the operational state of the connected instance with the state view's commands in a
// toolbar, and below it whether the state is the one the next step needs.
class ctlWPGDBState final : public WizardPage
{
    Q_OBJECT

public:
    // The resource and the notifier are not owned; a null notifier announces nothing.
    ctlWPGDBState(zempagehost::Framework *framework, DBStateRule *rule,
                  zemassets::Resource *resource, platform::ipc::InstanceNotifier *notifier,
                  QWidget *parent = nullptr);
    ~ctlWPGDBState() override;

    void Init() override;
    void ShowPage(bool &Cancel) override;
    bool InitPage();
    void NextClick(bool &Cancel) override;
    void CleanUp() override;

    zemviews::ZEMDocState *docDBState = nullptr;
    zemlabel::Label *lblInfo = nullptr;
    zemcommands::ToolBar *tbrDBState = nullptr;
    zemcommands::CommandList *Commands() const;

    // The page the window showed before this one and the page that follows it, handed in
    // when the window shows the page; Back and Next lead there.
    void SetEnteredFrom(qint32 previousPage, qint32 nextPage = 0)
    {
        m_previousPage = previousPage;
        m_nextPage = nextPage;
    }
    qint32 PreviousPage() const { return m_previousPage; }
    qint32 NextPage() const { return m_nextPage; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetFrameworkButtons();
    void ArrangeControls();
    void docDBState_ActionBegin();
    void docDBState_ActionComplete();
    void docDBState_Change();

    DBStateRule *m_rule = nullptr;
    zemassets::Resource *m_resource = nullptr;
    platform::ipc::InstanceNotifier *m_notifier = nullptr;
    std::unique_ptr<PageCommandBar> m_bar;
    qint32 m_previousPage = 0;
    qint32 m_nextPage = 0;
};

} // namespace zemwizcommon
