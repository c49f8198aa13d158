/*
 * Puts the id list on a wizard page and carries the ticked ids over to the medium to be restored.
 * ShowPage reads the ids once and not again while InitExternalIDs stays set; the list reports
 * through SetButtons whether the second page button may be enabled; NextClick copies the ticked
 * ids into the parts of the medium.
 */
#include "wizards/recovery/ctlWPGExternalIDs.h"

#include "common/clsHourglass.h"
#include "objects/backup/Backup.h"
#include "objects/backup/ExternalID.h"
#include "objects/backup/ExternalIDs.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/ctlExternalIDs.h"

#include <QResizeEvent>

namespace zemrecovery {

ctlWPGExternalIDs::ctlWPGExternalIDs(zempagehost::Framework *framework, WizardData *data,
                                     zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent), m_data(data)
{
    ctlIDs = new ctlExternalIDs(resource, this);
    connect(ctlIDs, &ctlExternalIDs::SetButtons, this, &ctlWPGExternalIDs::SetPageButtons);
    // The window stays disabled while Apply reads the ids, so no second click gets in; each
    // ApplyBefore therefore needs its ApplyDone.
    connect(ctlIDs, &ctlExternalIDs::ApplyBefore, this, [this] {
        zemcommon::Hourglass().Show();
        window()->setEnabled(false);
    });
    connect(ctlIDs, &ctlExternalIDs::ApplyDone, this, [this] {
        window()->setEnabled(true);
        zemcommon::Hourglass().Hide();
    });
}

void ctlWPGExternalIDs::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(QStringLiteral("Specification of the backup to be restored"), QString());
    const auto backup = m_data->Database()->Backup();
    if (!m_data->InitExternalIDs && m_data->Medium) {
        ctlIDs->Clear();
        // The read has to precede Show, which fills the grid from the collection.
        backup->GetExternalIDs(m_data->Medium->Name(), QString(), QString());
        ctlIDs->Show(m_data->Database(), m_data->Medium, false);
        ctlIDs->setGeometry(0, 0, width(), height());
        m_data->InitExternalIDs = true;
    } else {
        // Shown again with its list kept: the buttons as the list leaves them.
        SetPageButtons(m_complete);
    }
    // An empty list hides the grid, leaving nothing there to focus.
    SetFocusTarget(backup->ExternalIDs()->Count() > 0 ? static_cast<QWidget *>(ctlIDs) : nullptr);
}

void ctlWPGExternalIDs::SetPageButtons(bool complete)
{
    m_complete = complete;
    SetButtons(Enabled, complete ? Enabled : Disabled, Hidden, Enabled);
    SetUser2Button(Hidden);
}

void ctlWPGExternalIDs::NextClick(bool &Cancel)
{
    Cancel = false;
    const auto medium = m_data->Medium;
    if (!medium)
        return;
    qint32 first = 0;
    // GetSelection sets the Selected flags that the loop below reads. With two parts and ticks at
    // positions 3 and 5, part 0 takes the id at 3 and part 1 the one at 5.
    ctlIDs->GetSelection(first);
    const auto ids = m_data->Database()->Backup()->ExternalIDs();
    qint32 part = 0;
    for (qint32 position = 1; position <= ids->Count() && part < medium->ParallelCount();
         ++position) {
        const auto id = ids->Item(position);
        if (!id->Selected())
            continue;
        // Compared before SetExtID overwrites the old id; a different one clears InitStart.
        if (id->Text() != medium->ExtID(part))
            m_data->InitStart = false;
        medium->SetExtID(id->Text(), part);
        medium->SetExtIDState(zemobjects::ZEMExtIDStateConstants(id->State()), part);
        medium->SetExtIDIndex(id->Index(), part);
        ++part;
    }
}

void ctlWPGExternalIDs::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ctlIDs->setGeometry(0, 0, width(), height());
}

} // namespace zemrecovery
