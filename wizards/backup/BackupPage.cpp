/*
 * Builds the controls that several backup pages share and fills them from the wizard's data. The
 * wording and the figures come from modMain, so the pages that use these helpers show them alike.
 */
#include "wizards/backup/BackupPage_p.h"

#include "controls/pagehost/Framework.h"
#include "controls/status/ProgressBar.h"
#include "objects/session/Database.h"
#include "platform/controls/RichTextBox.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/modMain.h"
#include "wizards/common/clsRichText.h"

#include <QLabel>

namespace zembackup::BackupPage {

platform::controls::RichTextBox *NewTextBox(zemwizcommon::WizardPage *page)
{
    auto *box = new platform::controls::RichTextBox(page);
    box->setReadOnly(true);
    // Key and shift go on by reference, so a change the frame makes reaches the box. Without a
    // frame the key is left as it is.
    QObject::connect(box, &platform::controls::RichTextBox::KeyDown, page,
                     [page](int &KeyCode, int &Shift) {
                         if (page->Framework())
                             page->Framework()->KeyDown(KeyCode, Shift);
                     });
    return box;
}

void ShowSummary(platform::controls::RichTextBox *box, WizardData &data)
{
    zemwizcommon::clsRichText builder;
    builder.SetControl(box);
    modMain::AddBackupSummary(builder, data);
    builder.Refresh();
}

void ShowTransferred(zemstatus::ProgressBar *bar, QLabel *label, WizardData &data,
                     qint32 percent, qint32 transferredPages)
{
    // Clamped before the narrowing to qint16: 70000 shows as 100 instead of wrapping to 4464.
    bar->SetPercent(qint16(qBound(0, percent, 100)));
    label->setText(modMain::TransferredText(data.Database()->PageSize(), transferredPages));
}

QLabel *NewBoldLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace zembackup::BackupPage
