#include "wizards/backup/ctlWPGWelcome.h"

#include "platform/controls/RichTextBox.h"
#include "wizards/backup/BackupPage_p.h"
#include "wizards/backup/modResource.h"
#include "wizards/common/RichTextRtf.h"
#include "wizards/common/clsSettings.h"

#include <QCheckBox>
#include <QResizeEvent>
#include <QStringDecoder>

namespace zembackup {

namespace {
const QString CheckText = QStringLiteral("Do not show this page again.");
const QString ResourceType = QStringLiteral("CUSTOM");
constexpr int WelcomeId = 1000;
constexpr int Gap = 6;

QString FromCodePage1252(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1252");
    return decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
}
} // namespace

ctlWPGWelcome::ctlWPGWelcome(zempagehost::Framework *framework,
                             zemwizcommon::clsSettings *settings, QWidget *parent)
    : WizardPage(framework, parent)
    , m_settings(settings)
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
    rtbWelcome = BackupPage::NewTextBox(this);
    rtbWelcome->setFrameShape(QFrame::NoFrame);
    chkWelcome = new QCheckBox(CheckText, this);
    setTabOrder(rtbWelcome, chkWelcome);
}

void ctlWPGWelcome::ShowPage(bool &Cancel)
{
    Cancel = false;
    zemwizcommon::RichTextRtf::SetBoxRtf(
        *rtbWelcome, FromCodePage1252(modResource::LoadResData(WelcomeId, ResourceType)));
    chkWelcome->setChecked(m_settings && !m_settings->ShowWelcome());
    BackupPage::SetButtons(Framework(), 1, 2, 0, 2, 0);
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

} // namespace zembackup
