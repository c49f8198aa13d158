/*
 * Supplies the wizard's welcome text as an RTF document and the button state of its first page;
 * the base class asks for both through overridden methods.
 */
#include "wizards/configurator/pages/ctlWPGWelcome.h"

namespace zemconfigurator {

namespace {
constexpr char Welcome[]
    = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
      "{\\f1\\froman\\fcharset2 Symbol;}}"
      "{\\*\\generator Zemwork;}\\pard\\f0\\fs24\\b Welcome to the Configuration Wizard.\\b0\\par"
      "\\par\\fs16 This Configuration Wizard helps you to configure database instances. With "
      "this wizard you can:\\par\\par"
      "\\pard\\tx284 \\u8226?\\tab Configure log settings.\\par"
      "\\u8226?\\tab Configure Database User.\\par"
      "\\u8226?\\tab Configure Zemwork User.\\par"
      "\\u8226?\\tab Configure the Hot Standby System.\\par\\par"
      "\\pard To continue, choose 'Next'.\\par}";
} // namespace

ctlWPGWelcome::ctlWPGWelcome(zempagehost::Framework *framework, zemwizcommon::clsSettings *settings,
                             QWidget *parent)
    : WelcomePage(framework, parent)
{
    SetSettings(settings);
}

QByteArray ctlWPGWelcome::WelcomeRtf()
{
    return QByteArray(Welcome);
}

void ctlWPGWelcome::SetWelcomeButtons()
{
    // Back is disabled but still visible, as no page comes before this one.
    SetButtons(Disabled, Enabled, Hidden, Enabled, Hidden);
}

} // namespace zemconfigurator
