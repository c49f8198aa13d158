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

void frmMain::CreatePages()
{
    zempagehost::Framework *frame = frwInstallation;
    Wizard *wizard = m_context.wizard;
    zemassets::Resource *resource = m_context.resource;
    m_connectTarget = std::make_unique<InstallerConnect>(wizard);
    m_stateRule = std::make_unique<InstallerState>(wizard, m_context.refreshInstanceInfo);

    pgcWelcome = new ctlWPGWelcome(frame, wizard, frame);
    pgcWelcome->SetSettings(m_context.settings);
    pgcTemplates = new ctlWPGTemplates(frame, wizard, resource, frame);
    pgcTemplates->SetProgramFolder(m_context.programFolder);
    pgcMedia = new ctlWPGMedia(frame, wizard, resource, frame);
    pgcState = new ctlWPGState(frame, wizard, resource, frame);
    pgcFinished = new ctlWPGFinished(frame, wizard, resource, frame);

    m_pages[1] = pgcWelcome;
    m_pages[2] = new ctlWPGConfigType(frame, wizard, frame);
    m_pages[3] = new ctlWPGDesktop1(frame, wizard, frame);
    m_pages[4] = new ctlWPGDesktop2(frame, wizard, frame);
    m_pages[5] = new zemwizcommon::ctlWPGConnect(frame, m_connectTarget.get(), frame);
    m_pages[6] = pgcTemplates;
    m_pages[7] = new ctlWPGName(frame, wizard, frame);
    m_pages[8] = new ctlWPGReinstall(frame, wizard, resource, frame);
    m_pages[9] = new ctlWPGInstallations(frame, wizard, frame);
    m_pages[10] = new ctlWPGAdvanced(frame, wizard, frame);
    m_pages[11] = new ctlWPGAuthorization(frame, wizard, frame);
    m_pages[12] = new zemwizcommon::ctlWPGDBState(frame, m_stateRule.get(), resource,
                                                  m_context.notifier, frame);
    m_pages[13] = new ctlWPGParamInitMode(frame, wizard, frame);
    m_pages[14] = new ctlWPGInstanceType(frame, wizard, frame);
    m_pages[15] = new ctlWPGParamsFromDB(frame, wizard, frame);
    m_pages[16] = pgcMedia;
    m_pages[17] = new ctlWPGParameters(frame, wizard, resource, frame);
    m_pages[18] = new ctlWPGVolumes(frame, wizard, resource, frame);
    m_pages[19] = pgcMedia;
    m_pages[20] = new ctlWPGInstallMode(frame, wizard, frame);
    m_pages[21] = new ctlWPGSettings(frame, wizard, resource, frame);
    m_pages[22] = new ctlWPGSummary(frame, wizard, resource, frame);
    m_pages[23] = pgcState;
    m_pages[24] = pgcFinished;
}

} // namespace zeminstaller
