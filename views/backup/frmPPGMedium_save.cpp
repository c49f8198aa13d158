/*
 * Validates the entries of the medium page, copies them into a medium object and saves it. The
 * checks run in the order name, parallel locations, texts; the first failure shows a message,
 * brings up the page concerned and ends the save before the medium is touched. m_createdHere marks
 * a medium that was added to the collection but not yet saved, so that another OK reuses it.
 * m_newName holds the changed name of an existing medium, which is not applied to the object here.
 */
#include "views/backup/frmPPGMedium.h"

#include "views/backup/MediumPageRules.h"
#include "views/core/clsHourglass.h"
#include "views/core/modZEMError.h"

#include "controls/grid/Grid.h"
#include "objects/backup/Backup.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "platform/basic/Basic.h"
#include "platform/win/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

// OK on the medium page: the checks of the typed entries and the save.

namespace zemviews {

namespace {
using namespace platform::win;
using platform::basic::Trim;

const QString SaveErrorTitle = QStringLiteral("Error while Save Medium");
const QString CreateErrorTitle = QStringLiteral("Error Creating Medium");
const QString NameTakenText = QStringLiteral(
    "A medium with the name you specified already exists. Specify a different name.");
const QString SameLocationText
    = QStringLiteral("Specify for each parallel medium its own different location.");
const QString WhatName = QStringLiteral("medium name");
const QString WhatLocation = QStringLiteral("location");
const QString WhatOSCommand = QStringLiteral("OS command");

constexpr int CodeIncremental = 1;
constexpr int CodeLog = 2;
constexpr int PageGeneral = 1;
constexpr int PageExtended = 2;
} // namespace

// A failed save breaks the hourglass, because the user goes on working on the page; after a
// successful one it is left as it is.
bool frmPPGMedium::OKClicked()
{
    Hourglass().Continue();
    const bool saved = SaveMedium();
    if (!saved)
        Hourglass().Break();
    return saved;
}

void frmPPGMedium::CancelClicked()
{
    Hourglass().Continue();
}

// The page is shown before the focus is set, since a control on a page that is not showing cannot
// take the focus at once.
void frmPPGMedium::ShowCheckError(const QString &text, int page, QWidget *focus)
{
    MsgBox(text, vbExclamation | vbOKOnly, CreateErrorTitle);
    ShowPage(page);
    if (focus)
        focus->setFocus();
}

// Stops at the first text that cannot be sent. An empty reason means that the text passed.
bool frmPPGMedium::CheckTexts()
{
    QString reason = MediumPageRules::UnsendableReason(WhatName, m_txtName->text());
    if (!reason.isEmpty()) {
        ShowCheckError(reason, PageGeneral, m_txtName);
        return false;
    }
    if (!m_parallel) {
        if (!(reason = MediumPageRules::UnsendableReason(WhatLocation, m_txtLocation->text()))
                 .isEmpty()) {
            ShowCheckError(reason, PageGeneral, m_txtLocation);
            return false;
        }
        if (!(reason = MediumPageRules::UnsendableReason(WhatOSCommand, m_txtOSCommand->text()))
                 .isEmpty()) {
            ShowCheckError(reason, PageExtended, m_txtOSCommand);
            return false;
        }
        return true;
    }
    // Grid rows count from 1. Each row is checked across both grids before the next one, so a bad
    // OS command in row 1 is reported before a bad name in row 2.
    for (int row = 1; row <= m_rows; ++row) {
        const struct
        {
            const zemgrid::Grid *grid;
            int column;
            const QString &what;
            int page;
        } cells[] = {{m_grdGeneral, 0, WhatName, PageGeneral},
                     {m_grdGeneral, 1, WhatLocation, PageGeneral},
                     {m_grdExtended, 2, WhatOSCommand, PageExtended}};
        for (const auto &cell : cells) {
            reason = MediumPageRules::UnsendableReason(cell.what, cell.grid->TextMatrix(row, cell.column));
            if (!reason.isEmpty()) {
                // The table holds const pointers because the check only reads; moving the current
                // cell and the focus needs the grid itself.
                auto *grid = const_cast<zemgrid::Grid *>(cell.grid);
                grid->SetRow(row);
                grid->SetCol(cell.column);
                ShowCheckError(reason, cell.page, grid);
                return false;
            }
        }
    }
    return true;
}

bool frmPPGMedium::SaveMedium()
{
    using namespace zemobjects;
    m_grdGeneral->Update();
    m_grdExtended->Update();
    const QString name = Trim(m_txtName->text());
    // A name left by an earlier OK that failed must not survive into this one.
    m_newName.clear();
    const auto media = m_database->Backup()->Media();
    const auto holder = media->ItemByName(name, m_parallel);
    if (!m_medium || m_createdHere) {
        // After a failed save the medium is already in the collection, so finding itself under the
        // name is no conflict. While m_medium is null, any holder is one.
        if (holder && holder != m_medium) {
            ShowCheckError(NameTakenText, PageGeneral, m_txtName);
            return false;
        }
    } else if (name.compare(m_medium->Name(), Qt::CaseInsensitive) != 0) {
        // Reached only when the name differs by more than case, so a holder is another medium.
        // Changing "Daily" to "DAILY" skips this branch, leaves m_newName empty and is applied by
        // SetName below.
        if (holder) {
            ShowCheckError(NameTakenText, PageGeneral, m_txtName);
            return false;
        }
        m_newName = name;
    }
    if (m_parallel) {
        // On equal locations the focus goes to the location cell of the first row, whichever rows
        // are equal.
        if (MediumPageRules::FirstEqualLocations(GridColumn(m_grdGeneral, 1))) {
            m_grdGeneral->SetRow(1);
            m_grdGeneral->SetCol(1);
            ShowCheckError(SameLocationText, PageGeneral, m_grdGeneral);
            return false;
        }
    }
    if (!CheckTexts())
        return false;

    const int backupCode = SelectedCode(m_cmbBackupType);
    // Any code other than incremental or log gives a complete backup.
    const auto backupType = backupCode == CodeIncremental ? zemBackupTypeIncremental
                            : backupCode == CodeLog       ? zemBackupTypeLog
                                                          : zemBackupTypeComplete;
    const int deviceCode = SelectedCode(m_cmbDeviceType);
    // The range test comes before the cast, so a code outside the device constants becomes a file
    // instead of an invalid enum value.
    const auto deviceType = deviceCode >= zemDTTape && deviceCode <= zemDTNoRewind
                                ? ZEMDeviceTypeConstants(deviceCode)
                                : zemDTFile;
    const bool tape = IsTapeCode(deviceCode);
    const QString tool = m_cmbToolType->count() > 0 ? m_cmbToolType->currentText() : QString();
    const auto overwrite = m_chkOverwrite->isChecked() ? zemOverwriteYes : zemOverwriteNo;
    const qint32 blocks
        = MediumPageRules::BlockSizeFromPage(m_chkBlocksize->isChecked(), m_txtBlocksize->text());
    // The autoloader box counts for tapes alone; a tick left from an earlier device choice is
    // ignored.
    const auto autoLoader = tape && m_chkAutoloader->isChecked()
                                ? zemAutoLoaderYes
                                : zemAutoLoaderNo;
    const int unit = m_cmbUnit->property("Tag").toString().toInt();
    const qint32 pageBytes = PageBytes();

    if (!m_medium) {
        // The medium is added only now that all checks have passed. If Save fails, m_createdHere
        // stays true and the next OK renames and refills this object instead of adding a second
        // one.
        m_medium = media->Add(name);
        m_createdHere = true;
    } else if (m_createdHere || m_newName.isEmpty()) {
        // Skipped for an existing medium whose name really changed: the object keeps its old name
        // while m_newName carries the new one.
        m_medium->SetName(name);
    }
    // Writes the settings that all sub-media share; the callers add what differs by index.
    const auto writeCommon = [&](int i) {
        m_medium->SetDeviceType(deviceType, i);
        m_medium->SetBackupType(backupType, i);
        m_medium->SetToolType(tool, i);
        m_medium->SetOverwrite(overwrite, i);
        m_medium->SetBlocksize(blocks, i);
        m_medium->SetAutoLoader(autoLoader, i);
    };
    if (m_parallel) {
        for (int row = 1; row <= m_rows; ++row) {
            // Grid row 1 is sub-medium 0, so three rows fill the indexes 0 to 2.
            const int i = row - 1;
            m_medium->SetSubName(Trim(m_grdGeneral->TextMatrix(row, 0)), i);
            writeCommon(i);
            m_medium->SetLocation(Trim(m_grdGeneral->TextMatrix(row, 1)), i);
            m_medium->SetSizePages(
                MediumPageRules::SizeTextToPages(m_grdExtended->TextMatrix(row, 1), unit, pageBytes), i);
            m_medium->SetOSCommand(
                tape ? Trim(m_grdExtended->TextMatrix(row, 2)) : QString(), i);
        }
    } else {
        writeCommon(0);
        m_medium->SetLocation(Trim(m_txtLocation->text()), 0);
        m_medium->SetSizePages(MediumPageRules::SizeTextToPages(m_txtSize->text(), unit, pageBytes), 0);
        // As in the parallel case, a device that is not a tape gets an empty OS command even if
        // the field still holds text.
        m_medium->SetOSCommand(tape ? Trim(m_txtOSCommand->text()) : QString(), 0);
    }

    Hourglass().Show();
    // The page takes no input while the save runs, and is enabled again before an error is shown.
    setEnabled(false);
    const bool saved = m_medium->Save();
    setEnabled(true);
    Hourglass().Hide();
    if (!saved) {
        modZEMError::ShowLastError(m_database->LastError().get(), SaveErrorTitle);
        return false;
    }
    m_createdHere = false;
    return true;
}

} // namespace zemviews
