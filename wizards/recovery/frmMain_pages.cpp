// The page table of the window: which control serves which page number.

#include "wizards/recovery/frmMain.h"

#include "controls/pagehost/Framework.h"
#include "wizards/common/DatabaseConnect.h"
#include "wizards/common/ctlWPGConnect.h"
#include "wizards/common/ctlWPGDBState.h"
#include "wizards/recovery/RecoveryDBState.h"
#include "wizards/recovery/RecoveryMediumCheck.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/ctlWPGRecoveryCanceled.h"
#include "wizards/recovery/ctlWPGRecoveryContinue.h"
#include "wizards/recovery/ctlWPGRecoveryError.h"
#include "wizards/recovery/ctlWPGRecoveryExternal.h"
#include "wizards/recovery/ctlWPGRecoveryHistory.h"
#include "wizards/recovery/ctlWPGRecoveryItems.h"
#include "wizards/recovery/ctlWPGRecoveryLogNum.h"
#include "wizards/recovery/ctlWPGRecoveryMedia.h"
#include "wizards/recovery/ctlWPGRecoveryReady.h"
#include "wizards/recovery/ctlWPGRecoveryReplace.h"
#include "wizards/recovery/ctlWPGRecoverySelect.h"
#include "wizards/recovery/ctlWPGRecoveryStart.h"
#include "wizards/recovery/ctlWPGRecoveryState.h"
#include "wizards/recovery/ctlWPGRecoveryType.h"
#include "wizards/recovery/ctlWPGExternalIDs.h"
#include "wizards/recovery/ctlWPGWelcome.h"
#include "wizards/recovery/frmExternalIDs.h"
#include "wizards/recovery/frmCheckMedium.h"

namespace zemrecovery {

// Builds the pages and enters each under the number by which the router and the base window know
// it. The order matters: helpers and callbacks come first, since the pages take plain pointers to
// them. The numbers must agree with the bits of BuiltPages, so a new page needs its bit there and
// room in modRouter::PageCount, and moving the connect page means changing ConnectPage too.
void frmMain::CreatePages()
{
    zempagehost::Framework *frame = Frame();
    WizardData *data = m_data;
    const zemwizcommon::WizardContext &context = Context();
    // The function asks the wizard data for its database on each call, so the connect page does
    // not hold on to one that has since been replaced.
    m_connect = std::make_unique<zemwizcommon::DatabaseConnect>([data] { return data->Database(); });
    // Owned by the window, like m_connect, because the page gets only a plain pointer through
    // get().
    m_stateRule = std::make_unique<RecoveryDBState>(data, [this] { RefreshInstanceInfo(); });

    // A new dialog is made for each question. When it hides its options, or the user cancels, the
    // fields of choice keep the values the caller gave them.
    MediumCheck = [this, resource = context.resource](const MediumDifference &difference,
                                                      MediumChoice &choice) {
        frmCheckMedium dialog(resource, this);
        return dialog.CheckMedium(difference, choice.create, choice.change, choice.nothing);
    };
    // MediumCheck is read when a question arises and not copied here, so another function assigned
    // to the member later takes effect. The callback uses this window and must not be called after
    // the window is gone.
    data->SetCheckMediumDialog([this, data](const MediumDifference &difference) {
        return SettleMediumDifference(*data, difference, MediumCheck);
    });

    pgcRecoveryItems = new ctlWPGRecoveryItems(data, context.resource, this);
    pgcRecoveryItems->hide();
    // The one list is shared by the pages that receive &m_items. It is set before they are built,
    // so none of them can meet an empty host in its constructor.
    m_items.list = pgcRecoveryItems;

    pgcDBState = new zemwizcommon::ctlWPGDBState(frame, m_stateRule.get(), context.resource,
                                                 context.notifier, frame);
    pgcRecoveryType = new ctlWPGRecoveryType(frame, data, frame);
    // Each type value serves as a bit position: a type with the value 2 sets bit 2, which is 4.
    // The mask replaces the default of the page.
    pgcRecoveryType->SetOfferedTypes((1u << retLast) | (1u << retSelect) | (1u << retMedium)
                                     | (1u << retContinue));
    pgcRecoveryStart = new ctlWPGRecoveryStart(frame, data, &m_items, frame);
    pgcRecoveryState = new ctlWPGRecoveryState(frame, data, &m_items, frame);
    pgcRecoveryContinue = new ctlWPGRecoveryContinue(frame, data, &m_items, frame);
    // This page, like the error and replace pages below, gets the callback that refreshes the
    // footer and announces the instance to other listeners.
    pgcRecoveryContinue->SetAfterCancel([this] { AfterRestoreCancel(); });
    pgcRecoveryReady = new ctlWPGRecoveryReady(frame, data, &m_items, context.notifier, frame);
    pgcRecoveryError = new ctlWPGRecoveryError(frame, data, &m_items, context.resource, frame);
    pgcRecoveryError->SetAfterCancel([this] { AfterRestoreCancel(); });
    pgcRecoveryCanceled
        = new ctlWPGRecoveryCanceled(frame, data, &m_items, context.resource, frame);

    // The welcome and connect pages have no member of their own and are reached only by their page
    // number.
    SetPage(1, new ctlWPGWelcome(frame, data, context.settings, frame));
    SetPage(2, new zemwizcommon::ctlWPGConnect(frame, m_connect.get(), frame));
    SetPage(3, pgcDBState);
    SetPage(4, pgcRecoveryType);
    pgcRecoveryHistory = new ctlWPGRecoveryHistory(frame, data, context.resource, frame);
    SetPage(5, pgcRecoveryHistory);
    pgcRecoverySelect = new ctlWPGRecoverySelect(frame, data, frame);
    SetPage(6, pgcRecoverySelect);
    pgcRecoveryExternal = new ctlWPGRecoveryExternal(frame, data, frame);
    SetPage(7, pgcRecoveryExternal);
    pgcRecoveryMedia = new ctlWPGRecoveryMedia(frame, data, context.resource, frame);
    SetPage(8, pgcRecoveryMedia);
    pgcRecoveryExternalIDs = new ctlWPGExternalIDs(frame, data, context.resource, frame);
    SetPage(9, pgcRecoveryExternalIDs);
    pgcRecoveryLogNum = new ctlWPGRecoveryLogNum(frame, data, frame);
    SetPage(10, pgcRecoveryLogNum);
    // Built further up together with the shared list; only its place in the table is set here.
    SetPage(11, pgcRecoveryStart);
    SetPage(12, pgcRecoveryState);
    SetPage(13, pgcRecoveryContinue);
    pgcRecoveryReplace = new ctlWPGRecoveryReplace(frame, data, &m_items, context.resource, frame);
    pgcRecoveryReplace->SetAfterCancel([this] { AfterRestoreCancel(); });
    // The resource pointer is copied into the function, so the function does not depend on the
    // local context reference after this method returns. The position changes only when the user
    // confirms with OK.
    pgcRecoveryReplace->SetExternalIDDialog(
        [this, resource = context.resource](const std::shared_ptr<zemobjects::Database> &database,
                                            const std::shared_ptr<zemobjects::Medium> &medium,
                                            qint32 &position) {
            frmExternalIDs dialog(resource, this);
            return dialog.SelectExternalIDs(database, medium, position);
        });
    SetPage(14, pgcRecoveryReplace);
    SetPage(15, pgcRecoveryReady);
    SetPage(16, pgcRecoveryError);
    SetPage(17, pgcRecoveryCanceled);
}

} // namespace zemrecovery
