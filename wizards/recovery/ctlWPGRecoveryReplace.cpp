/*
 * Handles a restore step that needs another medium, location, log file or external backup ID
 * before it can go on. ShowPage takes the medium of the active restore item, explains the
 * situation and fills the fields from it. The browse buttons change only these fields; device type
 * and external ID position travel with them in "Tag" properties. Continue then either sends the
 * replacement through SendReplace or tells the backup to ignore the medium. The item list is
 * updated along with the command, so its status matches what was sent.
 */
#include "wizards/recovery/ctlWPGRecoveryReplace.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "controls/label/Label.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/ExternalID.h"
#include "objects/backup/ExternalIDs.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "views/backup/ZEMDocMedia.h"
#include "wizards/recovery/RecoveryLogNumber.h"
#include "wizards/recovery/RecoveryPage_p.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/ctlWPGRecoveryItems.h"
#include "wizards/recovery/frmMedia.h"
#include "wizards/recovery/modResource.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

#include <limits>

namespace zemrecovery {

namespace {
using namespace zemobjects;

constexpr int CaptionWidth = 104;
constexpr int ButtonWidth = 28;
constexpr int ClearWidth = 64;
constexpr int OptionWidth = 20;
constexpr int InfoHeight = 60;

QLineEdit *NewReadOnly(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setReadOnly(true);
    QPalette grey = box->palette();
    // Painting the field in the window colour shows that it can't be typed into, while its text
    // can still be selected and copied.
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    box->setPalette(grey);
    return box;
}

QLabel *NewCaption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

qint32 MediaModeOf(ZEMBackupTypeConstants type)
{
    switch (type) {
    case zemBackupTypeComplete:
        return zemviews::zemMediaModeComplete;
    case zemBackupTypeIncremental:
        return zemviews::zemMediaModeIncremental;
    case zemBackupTypeLog:
        return zemviews::zemMediaModeLog;
    // Types without a mode of their own get the default mode of the media view.
    default:
        return zemviews::zemMediaModeDefault;
    }
}

} // namespace

ctlWPGRecoveryReplace::ctlWPGRecoveryReplace(zempagehost::Framework *framework, WizardData *data,
                                             ItemsHost *items, zemassets::Resource *resource,
                                             QWidget *parent)
    : WizardPage(framework, parent), m_data(data), m_items(items)
{
    lblInfo = new zemlabel::Label(this);
    lblInfo->SetBackStyle(0);
    // The resource may be null; the page then works without the warning picture.
    if (resource)
        lblInfo->AddImage(resource->Image16(zemassets::zemResImg16WARNING));
    optReplace = new QRadioButton(this);
    optReplace->setAccessibleName(QStringLiteral("Replace"));
    fraMedium = new QWidget(this);
    txtLabel = NewReadOnly(fraMedium);
    txtMedium = NewReadOnly(fraMedium);
    cmdMedium = new QPushButton(QStringLiteral("..."), fraMedium);
    txtLocation = new QLineEdit(fraMedium);
    SelectAllOnFocus(txtLocation);
    fraLogNum = new QWidget(fraMedium);
    updLogNum = new LogNumberBox(fraLogNum);
    txtExternalID = NewReadOnly(fraMedium);
    cmdExternalID = new QPushButton(QStringLiteral("..."), fraMedium);
    cmdExternalIDClear = new QPushButton(QStringLiteral("&Clear"), fraMedium);
    // The captions are not kept as members. ArrangeControls finds them again by these object
    // names, so a name changed here has to change there too.
    NewCaption(QStringLiteral("&Replace:"), txtLabel, fraMedium)->setObjectName("lblReplace");
    NewCaption(QStringLiteral("&Medium:"), cmdMedium, fraMedium)->setObjectName("lblMedium");
    NewCaption(QStringLiteral("&Device/File:"), txtLocation, fraMedium)
        ->setObjectName("lblLocation");
    NewCaption(QStringLiteral("Log File &Number:"), updLogNum->txtLogNum, fraLogNum)
        ->setObjectName("lblLogNum");
    NewCaption(QStringLiteral("&External ID:"), cmdExternalID, fraMedium)
        ->setObjectName("lblExternalID");
    optIgnore = new QRadioButton(this);
    optIgnore->setAccessibleName(QStringLiteral("Ignore"));
    lblIgnore = NewCaption(QStringLiteral("&Ignore"), optIgnore, this);

    // Each call links just one pair, so the chain must run without a gap from optReplace to
    // optIgnore; a new field needs a link on both sides.
    setTabOrder(optReplace, txtLabel);
    setTabOrder(txtLabel, txtMedium);
    setTabOrder(txtMedium, cmdMedium);
    setTabOrder(cmdMedium, txtLocation);
    setTabOrder(txtLocation, updLogNum->txtLogNum);
    setTabOrder(updLogNum->txtLogNum, txtExternalID);
    setTabOrder(txtExternalID, cmdExternalID);
    setTabOrder(cmdExternalID, cmdExternalIDClear);
    setTabOrder(cmdExternalIDClear, optIgnore);

    // Kept as a function object, so cmdMedium_Click doesn't depend on frmMedia itself. The dialog
    // lives only for the call and hands its choice back through the medium reference.
    m_mediumDialog = [resource, this](const std::shared_ptr<Database> &database, qint32 mode,
                                      std::shared_ptr<Medium> &medium) {
        frmMedia dialog(resource, window());
        return dialog.GetMedium(database, mode, medium);
    };
    connect(cmdMedium, &QPushButton::clicked, this, &ctlWPGRecoveryReplace::cmdMedium_Click);
    connect(cmdExternalID, &QPushButton::clicked, this,
            &ctlWPGRecoveryReplace::cmdExternalID_Click);
    connect(cmdExternalIDClear, &QPushButton::clicked, this, [this] {
        txtExternalID->clear();
        // The tag has to go with the text: SendReplace reads the tag, not the text, and 0 means
        // that no external ID is sent.
        txtExternalID->setProperty("Tag", 0);
    });
    connect(txtLocation, &QLineEdit::textChanged, this,
            &ctlWPGRecoveryReplace::SetFrameworkButtons);
}

std::shared_ptr<Medium> ctlWPGRecoveryReplace::ActiveMedium() const
{
    // Looked up anew on each use and not stored, because the active item changes as the restore
    // moves on. Null means there is no active step or the step has no medium, and callers must
    // check for it.
    const auto step = m_data->Database()->Backup()->RestoreManager()->ActRestoreItem();
    return step ? step->Medium() : nullptr;
}

void ctlWPGRecoveryReplace::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(modResource::LoadResString(2900), modResource::LoadResString(2901));
    const auto medium = ActiveMedium();
    // Without an active medium there is nothing to replace, so the page refuses to be shown.
    if (!medium) {
        Cancel = true;
        return;
    }
    // Both flags must be set before FillFields and ArrangeControls, which read them; UserClick and
    // SendReplace rely on them later.
    m_canIgnore = medium->CanIgnore();
    m_isLog = medium->BackupType(0) == zemBackupTypeLog;

    QString text;
    // ErrorReplace tells a failed step from a plain request for the next medium: the first shows
    // the last error in bold, the second only the instructions.
    if (m_data->ErrorReplace)
        text = QStringLiteral("<img 1> <li><b>")
               + RecoveryPage::ErrorMessage(*m_data->Database()->LastError())
               + QStringLiteral("</b><br><ym 3>");
    else
        text = QStringLiteral("<img 0> <li>");
    text += medium->DeviceType(0) == zemDTTape
                ? QStringLiteral("Replace the tape or change the medium/location to continue the "
                                 "restore process. ")
                : QStringLiteral("Change the medium/location to continue the restore process. ");
    // The log case is tested first, because ignoring a log ends the log restore and restarts the
    // database, while ignoring one medium of a parallel recovery only drops that device.
    if (m_isLog)
        text += QStringLiteral(
            "In case no more log is to be restored, choose 'Ignore' to restart the database. ");
    else if (m_canIgnore)
        text += QStringLiteral(
            "Since this is a parallel recovery you can select 'Ignore' for this device/location. ");
    text += QStringLiteral(
        "In the case you use a external backup tool choose a external backup ID. ");
    lblInfo->SetText(text);

    // Replace is chosen again on each visit, so an earlier Ignore isn't carried over to the next
    // medium.
    optReplace->setChecked(true);
    optReplace->setVisible(m_canIgnore);
    optIgnore->setVisible(m_canIgnore);
    lblIgnore->setVisible(m_canIgnore);
    fraLogNum->setVisible(m_isLog);
    FillFields(*medium);

    const auto backup = m_data->Database()->Backup();
    // The external IDs are fetched only while the list is empty; later visits reuse it, and the
    // positions in the tag refer to this same list.
    if (backup->ExternalIDs()->Count() == 0)
        backup->GetExternalIDs(medium->Name(), QString(), QString());
    ArrangeControls();
    SetFrameworkButtons();
}

void ctlWPGRecoveryReplace::FillFields(Medium &medium)
{
    // An index of -1 means no replacement is recorded yet, so the medium's own values are shown;
    // otherwise the fields start from the replacement with that index.
    const qint32 r = medium.ReplaceIndex();
    txtLabel->setText(medium.Result() ? medium.Result()->Label() : QString());
    qint32 fileNumber = 0;
    if (r == -1) {
        txtMedium->setText(medium.Name());
        // A parallel medium has several locations, so the one to replace is shown rather than
        // simply the first.
        txtLocation->setText(medium.IsParallel() ? medium.ToReplace() : medium.Location(0));
        txtLocation->setProperty("Tag", int(medium.DeviceType(0)));
        fileNumber = medium.FileNumber();
        txtExternalID->setText(medium.ExtID(0));
        txtExternalID->setProperty("Tag", medium.ExtIDIndex(0));
    } else {
        // A replacement without a name of its own keeps the name of the original medium.
        txtMedium->setText(medium.ReplaceName(r).isEmpty() ? medium.Name() : medium.ReplaceName(r));
        txtLocation->setText(medium.ReplaceLocation(r));
        txtLocation->setProperty("Tag", int(medium.ReplaceDeviceType(r)));
        fileNumber = medium.ReplaceFileNumber(r);
        txtExternalID->setText(medium.ReplaceExtID(r));
        txtExternalID->setProperty("Tag", medium.ReplaceExtIDIndex(r));
    }
    // The number appears only for a log medium and from 1 up; 0 leaves the box empty, which
    // SendReplace turns back into 0.
    updLogNum->SetText(m_isLog && fileNumber >= 1 ? QString::number(fileNumber) : QString());
}

void ctlWPGRecoveryReplace::cmdMedium_Click()
{
    const auto medium = ActiveMedium();
    // Also covers a page without a dialog function: the click then does nothing.
    if (!medium || !m_mediumDialog)
        return;
    std::shared_ptr<Medium> chosen;
    // A cancelled dialog, or one that returns no medium, leaves the fields as they were.
    if (!m_mediumDialog(m_data->Database(), MediaModeOf(medium->BackupType(0)), chosen) || !chosen)
        return;
    txtMedium->setText(chosen->Name());
    txtLocation->setText(chosen->Location(0));
    // The device type has no field of its own, so it is kept at the location. Typing another path
    // by hand leaves this type unchanged.
    txtLocation->setProperty("Tag", int(chosen->DeviceType(0)));
}

void ctlWPGRecoveryReplace::cmdExternalID_Click()
{
    const auto medium = ActiveMedium();
    if (!medium || !m_idDialog)
        return;
    qint32 position = 0;
    if (!m_idDialog(m_data->Database(), medium, position))
        return;
    const auto ids = m_data->Database()->Backup()->ExternalIDs();
    // Positions in the list count from 1: with three IDs, 1 to 3 are valid, and 0 or 4 leaves the
    // field alone.
    if (position < 1 || position > ids->Count())
        return;
    txtExternalID->setText(ids->Item(position)->Text());
    // The position is what counts later: SendReplace uses it to get both the text and the state of
    // the ID from the list.
    txtExternalID->setProperty("Tag", position);
}

// Checks the entries, stores them in the item list and then sends the replace command. The caller
// must have made sure that there is an active step. False means that nothing was sent and the page
// should stay; a command that was sent but failed still returns true, because its error is shown
// here.
bool ctlWPGRecoveryReplace::SendReplace(Medium &medium)
{
    const QString number = updLogNum->Text().trimmed();
    qint32 logNumber = 0;
    // An empty number is allowed and goes out as 0; for other backup types the box is hidden and
    // its text is not looked at.
    if (m_isLog && !number.isEmpty()) {
        // Ten digits may not fit the command's number: refused before anything is sent.
        bool ok = false;
        const qlonglong value = number.toLongLong(&ok);
        // 2147483647 still fits, 2147483648 is refused by the range test, and a number too long
        // for 64 bits is refused because the conversion fails.
        if (!ok || value > std::numeric_limits<qint32>::max()) {
            ShowNoValidLogNumber();
            return false;
        }
        logNumber = qint32(value);
    }
    const auto backup = m_data->Database()->Backup();
    QString extId;
    ZEMExternelIDStateConstants extState = zemEBIDNone;
    const qint32 tag = txtExternalID->property("Tag").toInt();
    // The range is tested again because the tag may be 0 after Clear, or may come from the medium
    // and not from the current list; outside the range no ID is sent and the state stays
    // zemEBIDNone.
    if (tag > 0 && tag <= backup->ExternalIDs()->Count()) {
        const auto id = backup->ExternalIDs()->Item(tag);
        extId = id->Text();
        extState = id->State();
    }
    const auto step = backup->RestoreManager()->ActRestoreItem();
    const auto device = ZEMDeviceTypeConstants(txtLocation->property("Tag").toInt());
    const QString name = txtMedium->text().trimmed();
    const QString location = txtLocation->text().trimmed();
    const bool stored
        = step->ItemType() == zemRITHistory
              ? m_items->list->ChangeMedium(name, location, device, logNumber, extId, extState)
              : m_items->list->ReplaceMedium(name, location, device, logNumber, extId, extState);
    // If the list doesn't take the values, the command is not sent, and the error flag and the
    // item status stay untouched.
    if (!stored)
        return false;
    m_data->ErrorReplace = false;
    m_data->RecoveryCommand = recCmdReplace;
    // Set before the call, so the list already shows the new status while the command runs; a
    // failure puts it to 1 before the error is shown.
    m_items->list->SetActItemStatus(2);
    if (!backup->RestoreReplace(&medium)) {
        m_items->list->SetActItemStatus(1);
        RecoveryPage::ShowStepError(*m_data);
    }
    return true;
}

void ctlWPGRecoveryReplace::UserClick(bool &Cancel)
{
    Cancel = false;
    const auto medium = ActiveMedium();
    if (!medium) {
        Cancel = true;
        return;
    }
    // When ignoring isn't possible the option buttons are hidden, so their state is not consulted
    // and the click means replace.
    if (!m_canIgnore || optReplace->isChecked()) {
        if (!SendReplace(*medium))
            Cancel = true;
        return;
    }
    // Ignore follows the same order as SendReplace: command, status, call, and status 1 if it
    // fails.
    m_data->RecoveryCommand = recCmdIgnore;
    m_items->list->SetActItemStatus(2);
    if (!m_data->Database()->Backup()->RestoreIgnore(medium.get())) {
        m_items->list->SetActItemStatus(1);
        RecoveryPage::ShowStepError(*m_data);
    }
}

void ctlWPGRecoveryReplace::CancelClick(bool &Cancel)
{
    // The answer is negated, because ConfirmRestoreCancel returning true lets the cancel go ahead,
    // while Cancel = true stops it.
    Cancel = !RecoveryPage::ConfirmRestoreCancel(*m_data, m_afterCancel);
}

void ctlWPGRecoveryReplace::SetFrameworkButtons()
{
    // Back and Next are hidden, so from here the restore can only be continued or cancelled.
    SetButtons(Hidden, Hidden, Enabled, Enabled, Hidden, QStringLiteral("Continue"));
}

void ctlWPGRecoveryReplace::ArrangeControls()
{
    const int infoHeight = RecoveryPage::Place(lblInfo, 0, 0, width(), InfoHeight);
    const int row = txtLocation->sizeHint().height();
    const int step = row + RecoveryPage::Gap;
    int top = infoHeight + RecoveryPage::DoubleGap;
    // The frame moves right to make room for the option button only if there is a choice;
    // otherwise it takes the full width.
    const int frameLeft = m_canIgnore ? OptionWidth + RecoveryPage::Gap : 0;
    const int frameWidth = qMax(0, width() - frameLeft);
    const int fieldWidth = qMax(0, frameWidth - CaptionWidth);
    optReplace->setGeometry(0, top + RecoveryPage::Gap, OptionWidth, row);

    // Puts a caption and its field on one row of the frame. The last argument is the space kept
    // free at the right for buttons; the field's width is held at 0 or more in a narrow window.
    const auto place = [&](const char *caption, QWidget *field, int y, int right) {
        fraMedium->findChild<QLabel *>(QLatin1String(caption))
            ->setGeometry(0, y, CaptionWidth, row);
        field->setGeometry(CaptionWidth, y, qMax(0, fieldWidth - right), row);
    };
    int y = 0;
    place("lblReplace", txtLabel, y, 0);
    y += step;
    place("lblMedium", txtMedium, y, ButtonWidth + RecoveryPage::Gap);
    cmdMedium->setGeometry(frameWidth - ButtonWidth, y, ButtonWidth, row);
    y += step;
    place("lblLocation", txtLocation, y, 0);
    y += step;
    // The log row takes up space only for a log medium; otherwise the external ID row moves up
    // into its place.
    if (m_isLog) {
        // fraLogNum lies inside fraMedium, so its position counts from that frame, and its own
        // children start again at 0.
        fraLogNum->setGeometry(0, y, frameWidth, row);
        fraLogNum->findChild<QLabel *>(QStringLiteral("lblLogNum"))
            ->setGeometry(0, 0, CaptionWidth, row);
        updLogNum->setGeometry(CaptionWidth, 0, 110, row);
        y += step;
    }
    // Room for both buttons and a gap before each: 28 + 64 = 92 plus two gaps.
    const int buttons = ButtonWidth + ClearWidth + 2 * RecoveryPage::Gap;
    place("lblExternalID", txtExternalID, y, buttons);
    cmdExternalID->setGeometry(frameWidth - ClearWidth - RecoveryPage::Gap - ButtonWidth, y,
                               ButtonWidth, row);
    cmdExternalIDClear->setGeometry(frameWidth - ClearWidth, y, ClearWidth, row);
    // The last row adds no gap, so y is now the exact frame height. With rows of 24 that is 5 * 24
    // = 120 plus four gaps for a log medium, and 4 * 24 = 96 plus three gaps otherwise.
    y += row;
    fraMedium->setGeometry(frameLeft, top, frameWidth, y);
    top += y + RecoveryPage::Gap;
    optIgnore->setGeometry(0, top, OptionWidth, row);
    lblIgnore->setGeometry(OptionWidth + RecoveryPage::Gap, top, 200, row);
}

void ctlWPGRecoveryReplace::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

} // namespace zemrecovery
