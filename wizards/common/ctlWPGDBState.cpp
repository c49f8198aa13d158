/*
 * Puts the state view of a database above an information label and lets the wizard's DBStateRule
 * supply the header, the text and the Next rule. ShowPage binds the view to the rule's database
 * and to the command bar; CleanUp detaches the command list again. While the view runs an action,
 * its begin and complete signals lock and unlock the view and the window. Its change signal
 * refreshes the label and announces the instance by name.
 */
#include "wizards/common/ctlWPGDBState.h"

#include "assets/Resource.h"
#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "platform/ipc/InstanceNotifier.h"
#include "views/core/ZEMDocState.h"
#include "wizards/common/PageCommandBar.h"
#include "wizards/common/modDefaultConfig.h"

#include <QFont>
#include <QResizeEvent>

namespace zemwizcommon {

namespace {
constexpr qint32 LineSpace = 30;
constexpr int ViewHeight = 150; // pixels: the state and the three fillings

QPixmap MessagePicture(zemassets::Resource *resource, int id)
{
    return resource ? resource->Message22(id).value<QPixmap>() : QPixmap();
}
} // namespace

ctlWPGDBState::ctlWPGDBState(zempagehost::Framework *framework, DBStateRule *rule,
                             zemassets::Resource *resource,
                             platform::ipc::InstanceNotifier *notifier, QWidget *parent)
    : WizardPage(framework, parent)
    , m_rule(rule)
    , m_resource(resource)
    , m_notifier(notifier)
{
    docDBState = new zemviews::ZEMDocState(this);
    docDBState->resize(docDBState->width(), ViewHeight);
    lblInfo = new zemlabel::Label(this);
    lblInfo->SetAppearance(zemlabel::aprFlat);
    lblInfo->SetFont(QFont(font().family(), 8));
    lblInfo->SetLineSpace(LineSpace);
    lblInfo->SetAutoHeight(true);
    m_bar = std::make_unique<PageCommandBar>(this, m_resource);
    tbrDBState = m_bar->ToolBar();

    // The order of these two calls gives the picture numbers that the InfoText mark-up uses: 1
    // warning, 2 information.
    lblInfo->AddImage(MessagePicture(m_resource, zemassets::zemResMsgImgWarning));
    lblInfo->AddImage(MessagePicture(m_resource, zemassets::zemResMsgImgInfo));

    connect(docDBState, &zemviews::ZEMDocState::ActionBegin, this,
            &ctlWPGDBState::docDBState_ActionBegin);
    connect(docDBState, &zemviews::ZEMDocState::ActionComplete, this,
            &ctlWPGDBState::docDBState_ActionComplete);
    connect(docDBState, &zemviews::ZEMDocState::Change, this, &ctlWPGDBState::docDBState_Change);
}

// Defined here because the header only forward-declares PageCommandBar, and unique_ptr needs the
// complete type to delete it.
ctlWPGDBState::~ctlWPGDBState() = default;

zemcommands::CommandList *ctlWPGDBState::Commands() const
{
    return m_bar->Commands();
}

void ctlWPGDBState::Init()
{
    if (m_resource)
        docDBState->SetResource(m_resource);
    docDBState->Init();
    docDBState->SetPreferredUnit(qint16(modDefaultConfig::GetPreferredUnit()));
}

void ctlWPGDBState::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework() && m_rule) {
        Framework()->SetHeaderTitle(m_rule->HeaderTitle());
        Framework()->SetHeaderSubtitle(m_rule->HeaderSubtitle());
    }
    if (!InitPage()) {
        Cancel = true;
        return;
    }
    ArrangeControls();
    SetFocusTarget(nullptr);
    SetFrameworkButtons();
}

bool ctlWPGDBState::InitPage()
{
    docDBState->SetDatabase(m_rule ? m_rule->Database() : nullptr);
    m_bar->Bind(docDBState);
    docDBState->Show();
    lblInfo->SetText(m_rule ? m_rule->InfoText() : QString());
    return true;
}

void ctlWPGDBState::NextClick(bool &Cancel)
{
    Cancel = false;
}

void ctlWPGDBState::CleanUp()
{
    // The view gives up its command list before the bar, which hands out its own list through
    // Commands(), cleans up.
    docDBState->SetCommandList(nullptr);
    docDBState->CleanUp();
    m_bar->CleanUp();
}

void ctlWPGDBState::SetFrameworkButtons()
{
    // Without a rule Next gets 1, the same value as when the rule forbids the next step.
    SetButtons(2, m_rule && m_rule->NextEnabled() ? 2 : 1, 0, 2);
}

void ctlWPGDBState::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGDBState::ArrangeControls()
{
    // Only the width follows the page; the view keeps its height, so at 150 pixels the label
    // begins at y = 150.
    docDBState->setGeometry(0, 0, width(), docDBState->height());
    // The label's height follows its text.
    lblInfo->setGeometry(0, docDBState->y() + docDBState->height(), width(), lblInfo->height());
    lblInfo->Refresh();
    m_bar->Place(*this);
}

void ctlWPGDBState::docDBState_ActionBegin()
{
    // Set before anything is disabled and cleared last in docDBState_ActionComplete, so the busy
    // state covers the whole time the controls are locked.
    SetStateViewBusy(true);
    if (Framework())
        Framework()->SetEnabled(false);
    docDBState->SetEnabled(false);
}

void ctlWPGDBState::docDBState_ActionComplete()
{
    // The action may have changed the state, so the rule is asked about Next again before the
    // window is enabled.
    SetFrameworkButtons();
    docDBState->SetEnabled(true);
    if (Framework())
        Framework()->SetEnabled(true);
    SetStateViewBusy(false);
}

void ctlWPGDBState::docDBState_Change()
{
    if (m_rule) {
        m_rule->RefreshInstanceInfo();
        lblInfo->SetText(m_rule->InfoText());
    }
    // Announced only when there is both a notifier and a database; the local shared pointer keeps
    // the instance alive through the call.
    const std::shared_ptr<zemobjects::Database> database = m_rule ? m_rule->Database() : nullptr;
    if (m_notifier && database)
        m_notifier->AnnounceRefresh(database->Name());
}

} // namespace zemwizcommon
