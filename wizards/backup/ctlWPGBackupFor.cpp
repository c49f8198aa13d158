/*
 * Asks for the purpose of the backup with two radio buttons and hands the answer to the shared
 * WizardData. Clicks only change m_chosen; the shared state is written in NextClick, so leaving
 * the page another way stores nothing from here.
 */
#include "wizards/backup/ctlWPGBackupFor.h"

#include "wizards/backup/BackupPage_p.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/modMain.h"
#include "wizards/backup/modResource.h"

#include <QLabel>
#include <QRadioButton>
#include <QResizeEvent>

namespace zembackup {

namespace {
const QString ForText = QStringLiteral("Select whether backup is performed for:");
constexpr int Left = 8;
constexpr int RowHeight = 24;
} // namespace

ctlWPGBackupFor::ctlWPGBackupFor(zempagehost::Framework *framework, WizardData *data,
                                 QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
{
    lblFor = new QLabel(ForText, this);
    optFor[0] = new QRadioButton(modResource::LoadResString(2402), this);
    optFor[1] = new QRadioButton(modResource::LoadResString(2403), this);
    optFor[0]->setChecked(true);
    setTabOrder(optFor[0], optFor[1]);
    // The index is captured by value, so each button keeps its own number. The clicked signal
    // comes from the user, not from setChecked.
    for (int index = 0; index < int(optFor.size()); ++index)
        connect(optFor[index], &QRadioButton::clicked, this, [this, index] { m_chosen = index; });
}

void ctlWPGBackupFor::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(modResource::LoadResString(2400),
                          modResource::LoadResString(2401));
    optFor[0]->setChecked(true);
    // Needed beside setChecked, which emits no clicked signal; otherwise the choice of an earlier
    // showing would survive behind a freshly checked first button.
    m_chosen = 0;
    SetFocusTarget(optFor[0]);
    SetButtons(2, 2, 0, 2, 0);
}

void ctlWPGBackupFor::NextClick(bool &Cancel)
{
    Cancel = false;
    m_data->BackupFor = m_chosen;
    m_data->BackupForText = modMain::BackupForText(m_chosen);
}

void ctlWPGBackupFor::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    // At a page width of 300 this gives 284; the buttons start at 20 and are 272 wide, so both
    // margins stay 8.
    const int width = qMax(0, this->width() - 2 * Left);
    lblFor->setGeometry(Left, 4, width, RowHeight);
    optFor[0]->setGeometry(Left + 12, 4 + RowHeight + 4, width - 12, RowHeight);
    optFor[1]->setGeometry(Left + 12, 4 + 2 * RowHeight + 4, width - 12, RowHeight);
}

} // namespace zembackup
