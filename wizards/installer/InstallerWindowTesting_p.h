#pragma once

// The installation wizard's window as a user starts it, against a local simulated server.

#include "simulator/testing/SimulatorTest.h"
#include "views/core/modScripting.h"
#include "wizards/common/WizardWindowTesting_p.h"
#include "wizards/installer/Application.h"
#include "wizards/installer/frmMain.h"
#include "wizards/installer/WizardTesting_p.h"
#include "wizards/installer/modMain.h"

#include <QDir>
#include <QTemporaryDir>

namespace zeminstaller::testing {

class InstallerWindowTest
    : public zemwizcommon::testing::WizardWindowTest<LocalServerTest, Application>
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QStringLiteral(R"(<?xml version="1.0"?>
<zemsim>
  <server name="localhost" release="7.6.00.10" os="UNIX" sysname="Linux"
          instroot="/opt/zem/7.6.00" indepDataPath="%1" packetSize="32768">
    <instance name="TAKEN" type="OLTP" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)")
                                 .arg(IndepPath())
                                 .toUtf8();
        return options;
    }

    // Starts the wizard with a command line; standard input gives nothing.
    void Start(const QString &commandLine = QString(), bool showWelcome = true)
    {
        StartIn(ProgramFolder(), commandLine, std::nullopt, showWelcome);
    }
};

} // namespace zeminstaller::testing
