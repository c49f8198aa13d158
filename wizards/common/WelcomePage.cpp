/*
 * Shows a wizard's welcome text with a check box for not showing it again. ShowPage fills both
 * from WelcomeDocument() and the settings, and NextClick writes the choice back, so a tick is
 * stored only when the user goes on.
 */
#include "wizards/common/WelcomePage.h"

#include "controls/pagehost/Framework.h"
#include "platform/controls/RichTextBox.h"
#include "wizards/common/RichTextRtf.h"
#include "wizards/common/clsSettings.h"

#include <QCheckBox>
#include <QResizeEvent>
#include <QStringDecoder>

namespace zemwizcommon {

namespace {
const QString CheckText = QStringLiteral("Do not show this page again.");
constexpr int Gap = 6;

// Without a decoder for this code page Latin-1 is used, which differs only in the bytes 0x80 to
// 0x9F.
QString FromCodePage1252(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1252");
    return decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
}
} // namespace

WelcomePage::WelcomePage(zempagehost::Framework *framework, QWidget *parent)
    : WizardPage(framework, parent)
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    // The page takes the colour of text fields, so the borderless box and the strip below look
    // like one surface.
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
    rtbWelcome = new platform::controls::RichTextBox(this);
    rtbWelcome->setReadOnly(true);
    rtbWelcome->setFrameShape(QFrame::NoFrame);
    chkWelcome = new QCheckBox(CheckText, this);
    setTabOrder(rtbWelcome, chkWelcome);

    connect(rtbWelcome, &platform::controls::RichTextBox::KeyDown, this,
            [this](int &KeyCode, int &Shift) {
                // The text box receives keys while it has the focus, so they are handed on to the
                // framework.
                if (Framework())
                    Framework()->KeyDown(KeyCode, Shift);
            });
}

void WelcomePage::ShowPage(bool &Cancel)
{
    Cancel = false;
    RichTextRtf::SetBoxRtf(*rtbWelcome, FromCodePage1252(WelcomeDocument()));
    // The box says the opposite of the setting; without settings it is unticked.
    chkWelcome->setChecked(m_settings && !m_settings->ShowWelcome());
    SetWelcomeButtons();
    ArrangeControls();
}

void WelcomePage::NextClick(bool &Cancel)
{
    Cancel = false;
    if (m_settings)
        m_settings->SetShowWelcome(!chkWelcome->isChecked());
}

void WelcomePage::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void WelcomePage::ArrangeControls()
{
    const int boxHeight = chkWelcome->sizeHint().height();
    // A page 300 high with a check box of 20 gives the text 268; the check box starts at 274 and
    // leaves 6 below it.
    rtbWelcome->setGeometry(0, 0, width(), qMax(0, height() - boxHeight - 2 * Gap));
    chkWelcome->setGeometry(Gap, rtbWelcome->height() + Gap, qMax(0, width() - 2 * Gap),
                            boxHeight);
}

} // namespace zemwizcommon
