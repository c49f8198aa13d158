/*
 * Asks for the number of the first log file to restore, below a short description of the chosen
 * medium. Text and number are filled in from the wizard state only while InitLogNum is false; the
 * media page clears that flag when the medium changes, so an ordinary return visit keeps what was
 * typed. Next converts the entry, stores it in FirstLogNum and clears InitStart if the number
 * differs.
 */
#include "wizards/recovery/ctlWPGRecoveryLogNum.h"

#include "controls/label/Label.h"
#include "objects/backup/Medium.h"
#include "wizards/recovery/RecoveryLogNumber.h"
#include "wizards/recovery/RecoveryPage_p.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/modResource.h"

#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>

namespace zemrecovery {

namespace {
constexpr int LabelWidth = 120;
constexpr int BoxWidth = 110;
} // namespace

ctlWPGRecoveryLogNum::ctlWPGRecoveryLogNum(zempagehost::Framework *framework, WizardData *data,
                                           QWidget *parent)
    : WizardPage(framework, parent), m_data(data)
{
    lblMedium = new zemlabel::Label(this);
    lblMedium->SetBackStyle(0);
    lblLogNum = new QLabel(QStringLiteral("&Log File Number:"), this);
    updLogNum = new LogNumberBox(this);
    // The buddy is the edit field inside the box, so the label's shortcut puts the cursor straight
    // into the text.
    lblLogNum->setBuddy(updLogNum->txtLogNum);
    connect(updLogNum, &LogNumberBox::Changed, this, &ctlWPGRecoveryLogNum::SetFrameworkButtons);
}

void ctlWPGRecoveryLogNum::InitPage()
{
    const auto &medium = m_data->Medium;
    QString text = modResource::LoadResString(2552) + QStringLiteral("<br><br>");
    if (medium)
        text += QStringLiteral("Medium:<xp 104>") + medium->Name() + QStringLiteral("<br><ym 2>")
                + QStringLiteral("Device/File:<xp 104>") + medium->Location(0)
                + QStringLiteral("<br><ym 2>") + QStringLiteral("Device Type:<xp 104>")
                + medium->DeviceTypeText(0) + QStringLiteral("<br><ym 2>")
                + QStringLiteral("Backup Type:<xp 104>") + medium->BackupTypeText(0)
                + QStringLiteral("<br><ym 2>");
    text += QStringLiteral("<br><img 0> ")
            + modResource::LoadResString(m_data->RecoveryMode == remCheckBackup ? 2563 : 2553);
    lblMedium->SetText(text);
    updLogNum->SetText(QString::number(m_data->FirstLogNum));
    // Set last, so that ShowPage skips this method until another page clears the flag.
    m_data->InitLogNum = true;
    ArrangeControls();
}

void ctlWPGRecoveryLogNum::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(modResource::LoadResString(2550), modResource::LoadResString(2551));
    if (!m_data->InitLogNum)
        InitPage();
    SetFocusTarget(updLogNum->txtLogNum);
    SetFrameworkButtons();
}

void ctlWPGRecoveryLogNum::SetFrameworkButtons()
{
    bool numeric = false;
    // Only tests that the text parses as a 64-bit number; the conversion to the qint32 that is
    // stored happens in NextClick.
    updLogNum->Text().toLongLong(&numeric);
    SetButtons(Enabled, numeric ? Enabled : Disabled, Hidden, Enabled);
}

void ctlWPGRecoveryLogNum::NextClick(bool &Cancel)
{
    Cancel = false;
    const std::optional<qint32> number = LogNumberOf(updLogNum->Text());
    if (!number) {
        ShowNoValidLogNumber();
        Cancel = true;
        return;
    }
    // Compared before FirstLogNum is overwritten: with 5 stored, entering 7 makes the start page
    // fill itself again, while entering 5 leaves it as it was.
    if (*number != m_data->FirstLogNum)
        m_data->InitStart = false;
    m_data->FirstLogNum = *number;
}

void ctlWPGRecoveryLogNum::ArrangeControls()
{
    const int top = RecoveryPage::Place(lblMedium, 0, 0, width(), 120) + RecoveryPage::DoubleGap;
    const int rowHeight = updLogNum->sizeHint().height();
    lblLogNum->setGeometry(0, top, LabelWidth, rowHeight);
    updLogNum->setGeometry(LabelWidth, top, BoxWidth, rowHeight);
}

void ctlWPGRecoveryLogNum::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

} // namespace zemrecovery
