// The page table of the window: which control serves which page number.

#include "wizards/installer/frmMain.h"

#include "controls/pagehost/Framework.h"
#include "wizards/common/ctlWPGConnect.h"
#include "wizards/common/ctlWPGDBState.h"
#include "wizards/installer/InstallerConnect.h"
#include "wizards/installer/InstallerState.h"
#include "wizards/installer/ctlWPGAdvanced.h"
#include "wizards/installer/ctlWPGAuthorization.h"
#include "wizards/installer/ctlWPGConfigType.h"
#include "wizards/installer/ctlWPGDesktop1.h"
#include "wizards/installer/ctlWPGDesktop2.h"
#include "wizards/installer/ctlWPGFinished.h"
#include "wizards/installer/ctlWPGInstallMode.h"
#include "wizards/installer/ctlWPGInstallations.h"
#include "wizards/installer/ctlWPGInstanceType.h"
#include "wizards/installer/ctlWPGMedia.h"
#include "wizards/installer/ctlWPGName.h"
#include "wizards/installer/ctlWPGParamInitMode.h"
#include "wizards/installer/ctlWPGParameters.h"
#include "wizards/installer/ctlWPGParamsFromDB.h"
#include "wizards/installer/ctlWPGReinstall.h"
#include "wizards/installer/ctlWPGSettings.h"
#include "wizards/installer/ctlWPGState.h"
#include "wizards/installer/ctlWPGSummary.h"
#include "wizards/installer/ctlWPGTemplates.h"
#include "wizards/installer/ctlWPGVolumes.h"
#include "wizards/installer/ctlWPGWelcome.h"

namespace zeminstaller {

// Fills the frame's page table: it builds the page controls and registers them with SetPage under
// the numbers 1 to 24. The connect target and the state rule are made first because pages 5 and 12
// are handed raw pointers to them while the window keeps ownership, so both must stay in place as
// long as those pages may use them. The pages kept in pgc fields are the ones other code reaches
// by name; the rest are reached through their number.
void frmMain::CreatePages()
{
    zempagehost::Framework *frame = frwInstallation;
    Wizard *wizard = m_wizard;
    zemassets::Resource *resource = Context().resource;
    m_connectTarget = std::make_unique<InstallerConnect>(wizard);
    m_stateRule = std::make_unique<InstallerState>(wizard, Context().refreshInstanceInfo);

    pgcWelcome = new ctlWPGWelcome(frame, wizard, frame);
    pgcWelcome->SetSettings(Context().settings);
    pgcTemplates = new ctlWPGTemplates(frame, wizard, resource, frame);
    // The folder goes on exactly as the window got it; an empty one is not replaced here.
    pgcTemplates->SetProgramFolder(m_programFolder);
    pgcMedia = new ctlWPGMedia(frame, wizard, resource, frame);
    pgcState = new ctlWPGState(frame, wizard, resource, frame);
    pgcFinished = new ctlWPGFinished(frame, wizard, resource, frame);

    SetPage(1, pgcWelcome);
    SetPage(2, new ctlWPGConfigType(frame, wizard, frame));
    SetPage(3, new ctlWPGDesktop1(frame, wizard, frame));
    SetPage(4, new ctlWPGDesktop2(frame, wizard, frame));
    // Pages 5 and 12 are shared wizard pages that know nothing of the installer; what is special
    // to it comes in through the target and the rule object.
    SetPage(5, new zemwizcommon::ctlWPGConnect(frame, m_connectTarget.get(), frame));
    SetPage(6, pgcTemplates);
    SetPage(7, new ctlWPGName(frame, wizard, frame));
    SetPage(8, new ctlWPGReinstall(frame, wizard, resource, frame));
    SetPage(9, new ctlWPGInstallations(frame, wizard, frame));
    SetPage(10, new ctlWPGAdvanced(frame, wizard, frame));
    SetPage(11, new ctlWPGAuthorization(frame, wizard, frame));
    SetPage(12, new zemwizcommon::ctlWPGDBState(frame, m_stateRule.get(), resource,
                                                Context().notifier, frame));
    SetPage(13, new ctlWPGParamInitMode(frame, wizard, frame));
    SetPage(14, new ctlWPGInstanceType(frame, wizard, frame));
    SetPage(15, new ctlWPGParamsFromDB(frame, wizard, frame));
    // The same control serves 16 and 19, so both numbers show the same widgets and state. Code
    // that must tell the two visits apart has to look at the page number, not at the control.
    SetPage(16, pgcMedia);
    SetPage(17, new ctlWPGParameters(frame, wizard, resource, frame));
    SetPage(18, new ctlWPGVolumes(frame, wizard, resource, frame));
    SetPage(19, pgcMedia);
    SetPage(20, new ctlWPGInstallMode(frame, wizard, frame));
    SetPage(21, new ctlWPGSettings(frame, wizard, resource, frame));
    SetPage(22, new ctlWPGSummary(frame, wizard, resource, frame));
    SetPage(23, pgcState);
    SetPage(24, pgcFinished);
}

} // namespace zeminstaller
