/*
 * Lets the user pick desktop, custom or saved template and starts the configuration from that
 * choice. The index of the radio button is the engine's configuration type, so the button, its
 * description and the type share one order. NextClick stores the type before InitInstallation,
 * which acts on it; on failure the page stays, and for the desktop type the reason is added below
 * the first option. ArrangeControls stacks the options again whenever a text or the width may have
 * changed.
 */
#include "wizards/installer/ctlWPGConfigType.h"

#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/LastError.h"
#include "objects/session/Server.h"
#include "platform/win/Twips.h"
#include "views/core/modZEMError.h"
#include "wizards/installer/Wizard.h"

#include <QRadioButton>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Configuration Type");
const QString SubtitleText = QStringLiteral("Select database configuration.");
// The position is the configuration type: 0 desktop, 1 custom, 2 saved template.
const QString OptionTexts[3] = {QStringLiteral("&Desktop PC / Laptop"), QStringLiteral("&Custom"),
                                QStringLiteral("&My Templates")};
const QString InfoTexts[3] = {
    QStringLiteral("Typical installation for a single user environment. ")
        + QStringLiteral("Can be used during development of simple database applications, ")
        + QStringLiteral("for the Quenz tutorial or testing purposes."),
    QStringLiteral("Customizable installation. ")
        + QStringLiteral("Default values for memory usage, cpu usage and other parameters are "
                         "provided and can be adapted. ")
        + QStringLiteral("Any number of data volumes on multiple hard disks can be specified."),
    QStringLiteral("Customizable installation. ")
        + QStringLiteral("You choose one of the templates you have saved earlier."),
};
// Label markup with one gap, %1, for the server's error text.
const QString NoLocalServerText
    = QStringLiteral("<br><ym 6><b>The ZEM server of this computer cannot be read: %1</b><br>"
                     "A desktop installation creates the instance on this computer; start its "
                     "ZEM server, or choose a custom installation for another server.");
constexpr int LabelLeft = 300;  // twips
constexpr int OptionGap = 180;  // twips
constexpr qint32 LineSpace = 30;
} // namespace

ctlWPGConfigType::ctlWPGConfigType(zempagehost::Framework *framework, Wizard *wizard,
                                   QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
{
    for (int index = 0; index < 3; ++index) {
        optType[index] = new QRadioButton(OptionTexts[index], this);
        lblInfo[index] = new zemlabel::Label(this);
        lblInfo[index]->SetAppearance(zemlabel::aprFlat);
        lblInfo[index]->SetLineSpace(LineSpace);
        lblInfo[index]->SetAutoHeight(true);
    }
    // Radio buttons with the same parent exclude each other, so one is checked from the start and
    // NextClick finds a choice.
    optType[0]->setChecked(true);
}

void ctlWPGConfigType::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    if (!m_wizard->InitConfigType())
        InitPage();
    ArrangeControls();
    SetFocusTarget(nullptr);
    SetFrameworkButtons();
}

void ctlWPGConfigType::InitPage()
{
    const qint32 type = m_wizard->ConfigType();
    // A type outside 0 to 2 selects the desktop option instead of reading past the array.
    optType[type >= 0 && type <= 2 ? type : 0]->setChecked(true);
    for (int index = 0; index < 3; ++index)
        lblInfo[index]->SetText(InfoTexts[index]);
    m_wizard->SetInitConfigType(true);
}

void ctlWPGConfigType::NextClick(bool &Cancel)
{
    Cancel = false;
    for (int index = 0; index < 3; ++index) {
        if (optType[index]->isChecked()) {
            m_wizard->SetConfigType(index);
            break;
        }
    }
    // Takes away the reason left by an earlier failed attempt before trying again.
    lblInfo[0]->SetText(InfoTexts[0]);
    if (!m_wizard->InitInstallation()) {
        Cancel = true;
        // The desktop road reports nothing itself: say here why it cannot go on.
        if (m_wizard->ConfigType() == configTypeDesktop) {
            const auto error = m_wizard->Server()->LastError();
            // Without an error object the reason stays empty and the sentence is shown without
            // detail.
            QString reason = error ? zemviews::modZEMError::LastErrorText(*error) : QString();
            // The label reads < as the start of a tag, so one inside the error text is written as
            // <lt> to be shown literally.
            reason.replace(u'<', QStringLiteral("<lt>"));
            // Only the added part goes through arg, and it always starts from the plain
            // description, so repeated failures do not pile up.
            lblInfo[0]->SetText(InfoTexts[0] + NoLocalServerText.arg(reason));
        }
        // The longer text pushes the options below it down.
        ArrangeControls();
    }
}

void ctlWPGConfigType::SetFrameworkButtons()
{
    SetButtons(2, 2, 0, 2);
    if (Framework())
        Framework()->SetButtonCloseState(0);
}

void ctlWPGConfigType::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

// Works from top to bottom, since each option starts where the description above it ends.
void ctlWPGConfigType::ArrangeControls()
{
    const int left = platform::win::TwipsToPixelsX(LabelLeft);
    const int gap = platform::win::TwipsToPixelsY(OptionGap);
    int top = 0;
    for (int index = 0; index < 3; ++index) {
        QRadioButton *option = optType[index];
        option->setGeometry(0, top, width(), option->sizeHint().height());
        zemlabel::Label *label = lblInfo[index];
        // The width is what remains right of the indent, and qMax keeps it from going negative on
        // a very narrow page.
        label->setGeometry(left, option->y() + option->height(), qMax(0, width() - left),
                           label->height());
        // Must come before the height is read: the labels size themselves to their text, and the
        // new width can change the line breaks.
        label->Refresh();
        top = label->y() + label->height() + gap;
    }
}

} // namespace zeminstaller
