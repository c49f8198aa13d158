/*
 * Ends the wizard's path after a canceled restore: the page takes over the shared item list, says
 * by recovery mode and type what was canceled, and resets the session's backup state. All of this
 * happens in ShowPage, after which only the closing button is offered. ShowPage and resizeEvent
 * share one layout routine that puts the two labels around the list.
 */
#include "wizards/recovery/ctlWPGRecoveryCanceled.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "controls/label/Label.h"
#include "objects/backup/Backup.h"
#include "objects/session/Database.h"
#include "wizards/recovery/RecoveryPage_p.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/ctlWPGRecoveryItems.h"
#include "wizards/recovery/modMain.h"
#include "wizards/recovery/modResource.h"

#include <QResizeEvent>

namespace zemrecovery {

namespace {
const QString Key = QStringLiteral("CANCELED");
constexpr int LabelHeight = 30;
} // namespace

ctlWPGRecoveryCanceled::ctlWPGRecoveryCanceled(zempagehost::Framework *framework,
                                               WizardData *data, ItemsHost *items,
                                               zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
    , m_items(items)
{
    lblCanceled = new zemlabel::Label(this);
    lblCanceled->SetBackStyle(0);
    if (resource)
        lblCanceled->AddImage(resource->Image16(zemassets::zemResImg16STOP));
    lblInfo = new zemlabel::Label(this);
    lblInfo->SetBackStyle(0);
}

void ctlWPGRecoveryCanceled::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(modMain::ModeString(*m_data, 3300), modMain::ModeString(*m_data, 3301));
    // ArrangeControls passes this same key to the layout, so the two uses must stay equal for the
    // page to place the list it took here.
    m_items->Take(this, Key);
    lblCanceled->SetText(modResource::LoadResStringArg(
        m_data->RecoveryMode == remCheckBackup ? 3312 : 3302,
        modMain::GetRecoveryTypeText(m_data->RecoveryType)));
    lblInfo->SetText(modMain::ModeString(*m_data, 1101));
    ArrangeControls();
    // Runs as the page opens, not when it is closed, so the backup state is already reset while
    // the user still reads the list.
    const auto backup = m_data->Database()->Backup();
    backup->BackupReset();
    backup->CleanUp();
    SetButtons(0, 0, 0, 0, 2);
}

void ctlWPGRecoveryCanceled::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGRecoveryCanceled::ArrangeControls()
{
    RecoveryPage::PlaceAroundItems(this, *m_items, Key, lblCanceled, LabelHeight, lblInfo,
                                   LabelHeight);
}

} // namespace zemrecovery
