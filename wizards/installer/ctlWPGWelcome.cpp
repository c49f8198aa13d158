#include "wizards/installer/ctlWPGWelcome.h"

#include "controls/pagehost/Framework.h"
#include "platform/controls/RichTextBox.h"
#include "platform/win/SysColors.h"
#include "wizards/common/RichTextRtf.h"
#include "wizards/common/clsSettings.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/modResource.h"

#include <QCheckBox>
#include <QResizeEvent>
#include <QStringDecoder>

namespace zeminstaller {

namespace {
const QString CheckText = QStringLiteral("Do not show this page again.");
const QString ResourceType = QStringLiteral("CUSTOM");
constexpr int CreateTextId = 1000;
constexpr int InitializeTextId = 1001;
constexpr int Gap = 6;

QString FromCodePage1252(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}
} // namespace

ctlWPGWelcome::ctlWPGWelcome(zempagehost::Framework *framework, Wizard *wizard, QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
    rtbWelcome = new platform::controls::RichTextBox(this);
    rtbWelcome->setReadOnly(true);
    rtbWelcome->setFrameShape(QFrame::NoFrame);
    chkWelcome = new QCheckBox(CheckText, this);
    setTabOrder(rtbWelcome, chkWelcome);

    connect(rtbWelcome, &platform::controls::RichTextBox::KeyDown, this,
            &ctlWPGWelcome::rtbWelcome_KeyDown);
}

void ctlWPGWelcome::ShowPage(bool &Cancel)
{
    Cancel = false;
    const int id = m_wizard && m_wizard->InstallType() == installTypeInitialize ? InitializeTextId
                                                                                 : CreateTextId;
    zemwizcommon::RichTextRtf::SetBoxRtf(
        *rtbWelcome, FromCodePage1252(modResource::LoadResData(id, ResourceType)));
    chkWelcome->setChecked(m_settings && !m_settings->ShowWelcome());
    if (Framework()) {
        Framework()->SetButtonBackState(1);
        Framework()->SetButtonNextState(2);
        Framework()->SetButtonCancelState(2);
    }
    ArrangeControls();
}

void ctlWPGWelcome::NextClick(bool &Cancel)
{
    Cancel = false;
    if (m_settings)
        m_settings->SetShowWelcome(!chkWelcome->isChecked());
}

void ctlWPGWelcome::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGWelcome::ArrangeControls()
{
    const int boxHeight = chkWelcome->sizeHint().height();
    rtbWelcome->setGeometry(0, 0, width(), qMax(0, height() - boxHeight - 2 * Gap));
    chkWelcome->setGeometry(Gap, rtbWelcome->height() + Gap, qMax(0, width() - 2 * Gap),
                            boxHeight);
}

void ctlWPGWelcome::rtbWelcome_KeyDown(int &KeyCode, int &Shift)
{
    if (Framework())
        Framework()->KeyDown(KeyCode, Shift);
}

} // namespace zeminstaller
