/*
 * Shows the properties of one database volume on a modal page, checks them and writes them back.
 * Open stores the volume, works out proposed defaults, fills the type lists and then the fields,
 * and runs the sheet. The size lives in m_size, which converts between units; edits of the text or
 * the unit go through TypedPages, which brings m_size up to date before the size table and the OK
 * button are refreshed. OK leads to ApplyVolume, which makes its checks before it changes the
 * volume. Folders created on the way are remembered so that Cancel can remove them.
 */
#include "views/configuration/frmPPGVolume.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "objects/configuration/Volume.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "platform/basic/Basic.h"
#include "platform/controls/SepLine.h"
#include "platform/shell/Shell.h"
#include "platform/win/MsgBox.h"
#include "views/configuration/ConfigPage_p.h"
#include "views/core/modGlobal.h"
#include "views/core/modScripting.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>

namespace zemviews {

using namespace Qt::StringLiterals;
using namespace zemobjects;
using volumepage::TypeShown;

namespace {

const QString CaptionDesign = u"Volume"_s;
const QString CaptionSuffix = u"Volume Properties"_s;
const QString TagGeneral = u"&General"_s;
const QString LabelName = u"&Name:"_s;
const QString LabelSize = u"&Size:"_s;
const QString LabelLocation = u"&Device/File:"_s;
const QString LabelType = u"&Type:"_s;
const QString LabelMirrored = u"Mirrored:"_s;
// The two mirror captions have no shortcut letter, and BuildPage gives their labels no buddy.
const QString LabelMLocation = u"Device/File:"_s;
const QString LabelMType = u"Type:"_s;
const QString MaxPrefix = u"Max. "_s;
const QString MaxSuffix = u" Pages"_s;
// The order matters: the list index plus one is the unit number that clsSize takes. Index 1 is MB
// and unit 2; index 3 is Pages and unit 4.
const QString UnitNames[] = {u"KB"_s, u"MB"_s, u"GB"_s, u"Pages"_s};
const QString TitleAddEdit = u"Add/Edit Volume"_s;
const QString TitleSaveError = u"Error while Save Volume"_s;
const QString TitleFolder = u"Folder Not Found"_s;
const QString TextMaxSize = u"Maximum size for volume is "_s;
const QString TextMaxSizeEnd = u" !"_s;
const QString TextFolderMissing = u"The folder you specified for the volume does not exists."_s;
const QString TextFolderCreate = u"Should the folder to be created?"_s;
const QString TextUsed = u"Device/File already used for volume '"_s;
const QString TextUsedEnd = u"'. Please specify a unique device/file for each volume."_s;

// The last valid index of UnitNames, used as the upper bound for the preferred unit.
constexpr int UnitPages = 3;
constexpr int SizeColumnGap = 8; // pixels between the values and their unit captions

// A locked box stays readable but takes the page's background colour. Unlocking sets an empty
// palette, so the box inherits its colours again and keeps nothing from an earlier lock.
void SetLocked(QLineEdit *box, bool locked)
{
    box->setReadOnly(locked);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base,
                     box->palette().color(locked ? QPalette::Window : QPalette::Base));
    box->setPalette(locked ? palette : QPalette());
}

} // namespace

frmPPGVolume::frmPPGVolume(QWidget *parent) : PropertySheet(parent)
{
    setWindowTitle(CaptionDesign);
    configpage::ShowOKAndCancel(*this);
    BuildPage();
    AddPage(m_picVolume, TagGeneral);
}

frmPPGVolume::~frmPPGVolume() = default;

void frmPPGVolume::BuildPage()
{
    m_picVolume = new QWidget(this);
    m_imgVolume = new QLabel(m_picVolume);
    m_imgVolume->setFixedSize(32, 32);
    auto *lblName = new QLabel(LabelName, m_picVolume);
    m_txtName = configpage::ReadOnlyText(m_picVolume, false, false);
    lblName->setBuddy(m_txtName);
    auto *sep = new platform::controls::SepLine(m_picVolume);

    auto *lblSize = new QLabel(LabelSize, m_picVolume);
    m_txtSize = new QLineEdit(m_picVolume);
    // Lets through digits, dots and commas in any order, and also an empty text. Whether the
    // result is a number is checked in UpdateVolumeOKState.
    m_txtSize->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9.,]*"_s), m_txtSize));
    m_txtSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSize->setBuddy(m_txtSize);
    m_cmbUnit = new QComboBox(m_picVolume);
    for (const QString &unit : UnitNames)
        m_cmbUnit->addItem(unit);
    m_lblMaxSize = new QLabel(m_picVolume);
    m_lblMaxSize->hide();

    m_picSize = new QFrame(m_picVolume);
    static_cast<QFrame *>(m_picSize)->setFrameShape(QFrame::Box);
    // A child widget does not paint its Window colour by itself; without this the tooltip colours
    // set below would not show as a background.
    m_picSize->setAutoFillBackground(true);
    QPalette tipPalette = m_picSize->palette();
    tipPalette.setColor(QPalette::Window, tipPalette.color(QPalette::ToolTipBase));
    tipPalette.setColor(QPalette::WindowText, tipPalette.color(QPalette::ToolTipText));
    m_picSize->setPalette(tipPalette);
    auto *sizeGrid = new QGridLayout(m_picSize);
    sizeGrid->setContentsMargins(6, 3, 6, 3);
    sizeGrid->setVerticalSpacing(0);
    sizeGrid->setHorizontalSpacing(SizeColumnGap);
    // One row for each unit, in the order of UnitNames, so that UpdateSizeDisplay can use the row
    // index plus one as the unit.
    for (int index = 0; index < 4; ++index) {
        m_lblSizeVal[std::size_t(index)] = new QLabel(m_picSize);
        m_lblSizeVal[std::size_t(index)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sizeGrid->addWidget(m_lblSizeVal[std::size_t(index)], index, 0);
        sizeGrid->addWidget(new QLabel(UnitNames[index], m_picSize), index, 1);
    }

    auto *lblLocation = new QLabel(LabelLocation, m_picVolume);
    m_txtLocation = new QLineEdit(m_picVolume);
    lblLocation->setBuddy(m_txtLocation);
    auto *lblType = new QLabel(LabelType, m_picVolume);
    m_cmbType = new QComboBox(m_picVolume);
    // The read-only twin of the type list. Both sit in the same grid cell, and ShowType leaves one
    // of them visible; the mirror type below works the same way.
    m_txtType = configpage::ReadOnlyText(m_picVolume, true, false);
    lblType->setBuddy(m_cmbType);

    m_lblMirrored = new QLabel(LabelMirrored, m_picVolume);
    m_sepMirrored = new platform::controls::SepLine(m_picVolume);
    m_lblMLocation = new QLabel(LabelMLocation, m_picVolume);
    m_txtMLocation = new QLineEdit(m_picVolume);
    m_lblMType = new QLabel(LabelMType, m_picVolume);
    m_cmbMType = new QComboBox(m_picVolume);
    m_txtMType = configpage::ReadOnlyText(m_picVolume, true, false);

    auto *layout = new QGridLayout(m_picVolume);
    layout->setColumnStretch(1, 1);
    layout->setColumnMinimumWidth(1, 110);
    layout->addLayout(configpage::NameRow(m_imgVolume, lblName, m_txtName), 0, 0, 1, 4);
    layout->addWidget(sep, 1, 0, 1, 4);
    auto *sizeLine = new QHBoxLayout;
    sizeLine->addWidget(m_txtSize, 1);
    sizeLine->addWidget(m_cmbUnit);
    layout->addWidget(lblSize, 2, 0);
    layout->addLayout(sizeLine, 2, 1, 1, 2);
    layout->addWidget(m_lblMaxSize, 3, 1, 1, 2, Qt::AlignTop);
    // Spans the size row and the row of the maximum, so the table stands beside both.
    layout->addWidget(m_picSize, 2, 3, 2, 1, Qt::AlignTop);
    layout->addWidget(lblLocation, 4, 0);
    layout->addWidget(m_txtLocation, 4, 1, 1, 3);
    layout->addWidget(lblType, 5, 0);
    layout->addWidget(m_cmbType, 5, 1);
    layout->addWidget(m_txtType, 5, 1);
    auto *mirroredRow = new QHBoxLayout;
    mirroredRow->addWidget(m_lblMirrored);
    mirroredRow->addWidget(m_sepMirrored, 1);
    layout->addLayout(mirroredRow, 6, 0, 1, 4);
    layout->addWidget(m_lblMLocation, 7, 0);
    layout->addWidget(m_txtMLocation, 7, 1, 1, 3);
    layout->addWidget(m_lblMType, 8, 0);
    layout->addWidget(m_cmbMType, 8, 1);
    layout->addWidget(m_txtMType, 8, 1);
    layout->setRowStretch(9, 1);
    m_picVolume->setMinimumWidth(420);

    // Both steps read the size text through TypedPages, so neither depends on the other having run
    // first.
    connect(m_txtSize, &QLineEdit::textChanged, this, [this] {
        UpdateVolumeOKState();
        UpdateSizeDisplay();
    });
    // activated is sent only for a choice by the user, so the fill can set the unit without
    // calling OnUnitClick.
    connect(m_cmbUnit, &QComboBox::activated, this, &frmPPGVolume::OnUnitClick);
    connect(m_txtLocation, &QLineEdit::textChanged, this, &frmPPGVolume::UpdateVolumeOKState);
    connect(m_txtMLocation, &QLineEdit::textChanged, this, &frmPPGVolume::UpdateVolumeOKState);
    connect(m_cmbType, &QComboBox::activated, this, &frmPPGVolume::UpdateVolumeOKState);
    connect(m_cmbMType, &QComboBox::activated, this, &frmPPGVolume::UpdateVolumeOKState);
    for (QLineEdit *box : {m_txtSize, m_txtLocation, m_txtMLocation})
        box->installEventFilter(this);
}

bool frmPPGVolume::eventFilter(QObject *watched, QEvent *event)
{
    configpage::SelectAllOnFocusIn(watched, event);
    return PropertySheet::eventFilter(watched, event);
}

// Takes the same path as EditVolume. What the page offers follows from the volume's own state and
// the mode, not from which of the two was called.
bool frmPPGVolume::AddVolume(Database &database, std::shared_ptr<Volume> volume,
                             std::shared_ptr<Volume> previous, qint32 mode, qint32 preferredUnit)
{
    return Open(database, std::move(volume), std::move(previous), mode, preferredUnit);
}

bool frmPPGVolume::EditVolume(Database &database, std::shared_ptr<Volume> volume,
                              std::shared_ptr<Volume> previous, qint32 mode, qint32 preferredUnit)
{
    return Open(database, std::move(volume), std::move(previous), mode, preferredUnit);
}

// Sets up the state in the order in which the steps need it: the volume and the mode before the
// proposals, the page size before any size conversion, and the type lists before the fields that
// select from them. Returns false for a null volume without showing the page.
bool frmPPGVolume::Open(Database &database, std::shared_ptr<Volume> volume,
                        std::shared_ptr<Volume> previous, qint32 mode, qint32 preferredUnit)
{
    if (!volume)
        return false;
    m_database = &database;
    m_volume = std::move(volume);
    m_previous = std::move(previous);
    setWindowTitle(m_volume->DeviceClassName() + u' ' + CaptionSuffix + u" - "_s
                   + m_volume->Name());
    m_mode = mode;
    // Keeps the unit a valid list index, for example 7 becomes 3 and -1 becomes 0.
    m_preferredUnit = qBound(0, preferredUnit, UnitPages);
    const volumepage::VolumeFacts facts = volumepage::FactsOf(*m_volume);
    const volumepage::VolumeFacts previousFacts
        = m_previous ? volumepage::FactsOf(*m_previous) : volumepage::VolumeFacts();
    // Without a previous volume the rule gets nullptr instead of the empty facts, so it can tell
    // that there is none.
    m_proposals
        = volumepage::GetVolumeDefaults(facts, m_previous ? &previousFacts : nullptr, m_mode);
    m_size = zemcommon::clsSize();
    // Pages are converted to bytes with this value, so it has to be set before FillVolumeFields
    // puts a page count into m_size.
    m_size.SetPageBytes(database.PageSize());
    FillTypeLists();
    FillVolumeFields();
    exec();
    // The pointer is not owned and is needed only while the sheet runs; the volume stays set.
    m_database = nullptr;
    return !Canceled();
}

// Fills both lists from the same entries in the same order, which lets ShowType look up an index
// in m_types for either list. The type code travels as item data, so reading a choice does not
// depend on the caption.
void frmPPGVolume::FillTypeLists()
{
    m_types = volumepage::TypeEntries(m_database->OS(), m_database->InstanceType(),
                                      m_volume->DeviceClass());
    m_mirrorTypes = m_types;
    m_cmbType->clear();
    m_cmbMType->clear();
    for (const auto &entry : m_types) {
        m_cmbType->addItem(entry.caption, int(entry.code));
        m_cmbMType->addItem(entry.caption, int(entry.code));
    }
}

// Selects the code in the list and shows either the list or a read-only text with the same
// caption. A list with a single entry offers no choice, so it is shown as text even when the field
// state asks for a chooser.
void frmPPGVolume::ShowType(QComboBox *list, QLineEdit *text, TypeShown shown,
                            ZEMVolumeTypeConstants code)
{
    list->setCurrentIndex(volumepage::TypeIndex(m_types, code));
    text->setText(list->currentIndex() >= 0 ? list->currentText() : QString());
    const bool chooser = shown == TypeShown::Chooser && list->count() > 1;
    list->setVisible(chooser);
    text->setVisible(!chooser);
}

// Fills the page from the volume, using a proposal where the volume has nothing of its own yet.
// The field states must be known before the first setText, because textChanged already runs the OK
// check with them.
void frmPPGVolume::FillVolumeFields()
{
    const Volume &volume = *m_volume;
    // A snapshot of the values the volume came with. VolumeEntryValid gets it together with the
    // entry, so it must be taken before ApplyVolume changes the volume.
    m_stored = {volume.SizePages(), volume.Location(), volume.DeviceType(),
                volume.MirroredLocation(), volume.MirroredDeviceType()};
    const int image = volume.DeviceClass() == zemVolumeClassSys ? zemassets::zemResImg32VolumeSystem
                      : volume.DeviceClass() == zemVolumeClassLog
                          ? zemassets::zemResImg32VolumeLog
                          : zemassets::zemResImg32VolumeData;
    if (zemassets::Resource *resource = modGlobal::Resource())
        m_imgVolume->setPixmap(resource->Image32(image));

    const bool offline = m_database->State()->Value() == zemDBStateOffline;
    m_fields = volumepage::VolumeFieldStates(volumepage::FactsOf(volume), m_mode, offline);

    m_txtName->setText(volume.Name());
    // An existing volume shows its own location even if that is empty; only one still to be
    // created gets the proposal.
    const bool proposedLocation = volume.Location().isEmpty() && !volume.Exists();
    m_txtLocation->setText(proposedLocation ? m_proposals.location : volume.Location());
    // A size of 0 counts as missing only for a volume that does not exist yet. A new volume with
    // 500 pages keeps them, and one with 0 gets the proposed size.
    const bool ownSize = volume.SizePages() != 0 || volume.Exists();
    m_size.SetValue(4, ownSize ? volume.SizePages() : m_proposals.sizePages);
    m_sizeUnit = m_preferredUnit;
    const double shown = m_size.Value(m_sizeUnit + 1);
    // Without the block, textChanged would run TypedPages before the filled text and pages are
    // stored below. That would read the shown text back into m_size, and m_filledPages would then
    // keep a rounded size instead of the exact one.
    m_txtSize->blockSignals(true);
    // Plain number text: the locale's decimal separator, no grouping, no padding.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    m_txtSize->setText(shown > 0 ? locale.toString(shown, 'f', QLocale::FloatingPointShortest)
                                 : QString());
    m_txtSize->blockSignals(false);
    // Text and page count belong together: TypedPages returns the stored pages as long as the text
    // and the unit are unchanged.
    m_filledSizeText = m_txtSize->text();
    m_filledPages = m_size.Value(4);
    m_cmbUnit->setCurrentIndex(m_preferredUnit);
    // Same rule as for the size: an unknown type is replaced by the proposal only while the volume
    // does not exist.
    const bool ownType = volume.DeviceType() != zemVolumeTypeUnknown || volume.Exists();
    ShowType(m_cmbType, m_txtType, m_fields.type, ownType ? volume.DeviceType() : m_proposals.type);

    // The mirror half follows the same rules as the main one, but only where a mirror counts.
    // Otherwise its fields are emptied so that nothing from an earlier fill remains.
    if (MirrorInPlay()) {
        const bool proposedMirror = volume.MirroredLocation().isEmpty() && !volume.MirroredExists();
        m_txtMLocation->setText(proposedMirror ? m_proposals.mirrorLocation
                                               : volume.MirroredLocation());
        const bool ownMirrorType
            = volume.MirroredDeviceType() != zemVolumeTypeUnknown || volume.MirroredExists();
        ShowType(m_cmbMType, m_txtMType, m_fields.mirrorType,
                 ownMirrorType ? volume.MirroredDeviceType() : m_proposals.mirrorType);
    } else {
        m_txtMLocation->clear();
        ShowType(m_cmbMType, m_txtMType, m_fields.mirrorType, zemVolumeTypeUnknown);
    }

    SetLocked(m_txtSize, !m_fields.sizeEditable);
    m_cmbUnit->setEnabled(m_fields.sizeEditable);
    SetLocked(m_txtLocation, !m_fields.locationEditable);
    SetLocked(m_txtMLocation, !m_fields.mirrorLocationEditable);
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_lblMirrored, m_sepMirrored, m_lblMLocation, m_txtMLocation, m_lblMType}) {
        widget->setVisible(m_fields.mirrorRowsShown);
    }
    // ShowType has just made either the list or the text visible, so both have to be hidden after
    // it when the mirror rows are not shown.
    if (!m_fields.mirrorRowsShown) {
        m_cmbMType->hide();
        m_txtMType->hide();
    }

    m_maxSize = 0;
    const auto version = m_database->Version();
    // The limit applies only to data volumes still to be created, in the modes from Default to
    // Log, and on servers older than the given version. An unknown version means no limit.
    const bool limited = volume.DeviceClass() == zemVolumeClassData && !volume.Exists()
                         && m_mode >= zemVolumesModeDefault && m_mode <= zemVolumesModeLog
                         && version && version->Number() < zemversion74;
    if (limited) {
        // The volume's own pages are added to those left: with 1000 pages left and 200 set on this
        // volume, it may take up to 1200.
        m_maxSize = m_database->Volumes()->LeftNewDataPages() + volume.SizePages();
        m_lblMaxSize->setText(MaxPrefix + QString::number(m_maxSize) + MaxSuffix);
    }
    // The visibility of this label also serves as a flag: ApplyVolume enforces the maximum only
    // while the label is shown.
    m_lblMaxSize->setVisible(limited);
    UpdateSizeDisplay();
    UpdateVolumeOKState();
}

// True if the volume has a mirror or the page was opened in the log mode that sets one up. The
// fill, the checks and the writing back all ask here, so they agree on whether the mirror fields
// count.
bool frmPPGVolume::MirrorInPlay() const
{
    return m_volume->Mirrored() || m_mode == zemVolumesModeLogMode;
}

// The typed number stays and gets a new meaning: "10" entered as MB becomes 10 GB when GB is
// chosen. It is not converted.
void frmPPGVolume::OnUnitClick(int index)
{
    m_sizeUnit = index;
    UpdateSizeDisplay();
    UpdateVolumeOKState();
}

// Returns the entered size in pages and leaves m_size holding it, so that callers can then read it
// in any unit.
double frmPPGVolume::TypedPages()
{
    // The size as filled in, in its own unit, is the volume's exact size: its text, read back
    // at four decimals, would be a slightly different one.
    if (m_txtSize->text() == m_filledSizeText && m_sizeUnit == m_preferredUnit)
        m_size.SetValue(4, m_filledPages);
    else
        m_size.SetValueVar(m_sizeUnit + 1, m_txtSize->text());
    return m_size.Value(4);
}

void frmPPGVolume::UpdateSizeDisplay()
{
    // Called for its effect on m_size; the page count itself is not needed here.
    TypedPages();
    for (int index = 0; index < 4; ++index)
        m_lblSizeVal[std::size_t(index)]->setText(m_size.ValueStr(index + 1, false));
}

// Gathers the entry as plain data and lets VolumeEntryValid judge it. Only the question of a
// missing type is answered here, as it depends on the volume's own type. Signals that arrive
// before a volume is set are ignored.
void frmPPGVolume::UpdateVolumeOKState()
{
    if (!m_volume)
        return;
    volumepage::EntryInput input;
    input.fields = m_fields;
    input.sizeText = m_txtSize->text();
    // The validator accepts texts that are not numbers, such as a lone comma, so readability is
    // passed on as a separate fact.
    input.sizeReadable = platform::basic::IsNumeric(input.sizeText);
    input.sizePages = TypedPages();
    input.location = m_txtLocation->text();
    input.typeCode = m_cmbType->currentIndex() >= 0
                         ? ZEMVolumeTypeConstants(m_cmbType->currentData().toInt())
                         : zemVolumeTypeUnknown;
    input.mirrorLocation = m_txtMLocation->text();
    input.mirrorTypeCode = m_cmbMType->currentIndex() >= 0
                               ? ZEMVolumeTypeConstants(m_cmbMType->currentData().toInt())
                               : zemVolumeTypeUnknown;
    // No type chosen keeps the volume's own; a volume without one cannot go without a choice.
    const bool typed
        = input.typeCode != zemVolumeTypeUnknown || m_volume->DeviceType() != zemVolumeTypeUnknown;
    // Without a mirror in play a missing mirror type must not block OK.
    const bool mirrorTyped = !MirrorInPlay() || input.mirrorTypeCode != zemVolumeTypeUnknown
                             || m_volume->MirroredDeviceType() != zemVolumeTypeUnknown;
    const bool valid = typed && mirrorTyped && volumepage::VolumeEntryValid(input, m_stored);
    SetButtonOKState(valid ? ButtonUsable : ButtonDisabled);
}

ZEMVolumeTypeConstants frmPPGVolume::SelectedType(const QComboBox *list,
                                                  ZEMVolumeTypeConstants kept) const
{
    // No entry selected (a type the list does not offer): the volume keeps its own.
    return list->currentIndex() >= 0 ? ZEMVolumeTypeConstants(list->currentData().toInt()) : kept;
}

bool frmPPGVolume::OKClicked()
{
    return m_volume && ApplyVolume();
}

// Folders made by CheckVolumeFolder in an OK that did not go through would otherwise stay behind.
// The list is emptied so that they are not handled twice.
void frmPPGVolume::CancelClicked()
{
    modScripting::RemoveCreatedFolders(m_createdFolders);
    m_createdFolders.clear();
}

// Checks the entry and writes it to the volume. The checks run before the first setter, so an
// entry refused here leaves the volume as it was; the focus then goes to the field to correct.
bool frmPPGVolume::ApplyVolume()
{
    const qint32 pages = volumepage::RoundPages(TypedPages());
    // isVisibleTo asks whether the label is shown within this sheet, so the limit also holds while
    // the sheet itself is not on the screen. A size equal to the maximum is accepted.
    if (m_lblMaxSize->isVisibleTo(this) && pages > m_maxSize) {
        zemcommon::clsSize maximum;
        maximum.SetPageBytes(m_database->PageSize());
        maximum.SetValue(4, m_maxSize);
        // Gives the limit in the unit the user is typing in, while the label on the page gives it
        // in pages.
        platform::win::MsgBox(TextMaxSize + maximum.ValueStr(m_sizeUnit + 1, true) + TextMaxSizeEnd,
                              platform::win::vbExclamation | platform::win::vbOKOnly, TitleAddEdit);
        m_txtSize->setFocus();
        return false;
    }
    const QString location = m_txtLocation->text().trimmed();
    // The folder check comes first and stops the line when it fails, so the user gets at most one
    // complaint about the location.
    if (!CheckVolumeFolder(location) || !CheckUniqueLocation(location)) {
        m_txtLocation->setFocus();
        return false;
    }
    const QString mirrorLocation = m_txtMLocation->text().trimmed();
    if (MirrorInPlay() && !CheckUniqueLocation(mirrorLocation)) {
        m_txtMLocation->setFocus();
        return false;
    }

    Volume &volume = *m_volume;
    volume.SetDeviceType(SelectedType(m_cmbType, volume.DeviceType()));
    volume.SetLocation(location);
    volume.SetSizePages(pages);
    if (MirrorInPlay()) {
        volume.SetMirroredDeviceType(SelectedType(m_cmbMType, volume.MirroredDeviceType()));
        volume.SetMirroredLocation(mirrorLocation);
    }
    // In this mode the values stay in the volume object and nothing is saved here; true lets the
    // sheet close.
    if (m_mode == zemVolumesModeLogMode)
        return true;

    // The flag tells Save whether the page was opened in the init mode.
    return configpage::SaveWithWait(*this, *m_database, TitleSaveError,
                                    [&] { return volume.Save(m_mode == zemVolumesModeInit); });
}

// Makes sure that the folder for the file exists, asking the user to create it if not. A database
// on another computer is not checked, since its folders cannot be seen from here.
bool frmPPGVolume::CheckVolumeFolder(const QString &location)
{
    if (!m_database->IsLocal())
        return true;
    // A path in a Windows server's form, or one relative to the server's run directory, names
    // no folder of this computer's that the page could look at.
    if (volumepage::IsServerFormPath(location) || QDir::isRelativePath(location))
        return true;
    platform::shell::FileSystemObject *fileSystem = modScripting::FileSystem();
    const QString parent = fileSystem ? fileSystem->GetParentFolderName(location) : QString();
    // For "/data/vol1" the folder looked up is "/data". A location without a parent folder has
    // nothing to look up and passes.
    if (fileSystem && (parent.isEmpty() || fileSystem->FolderExists(parent)))
        return true;
    const int answer
        = platform::win::MsgBox(TextFolderMissing + u"\r\n"_s + TextFolderCreate,
                                platform::win::vbExclamation | platform::win::vbYesNo, TitleFolder);
    // Refusing keeps the volume unchanged, as ApplyVolume then stops before its setters.
    if (answer != platform::win::vbYes)
        return false;
    // The list collects what is created over several tries of OK, so that CancelClicked can take
    // it all back.
    return modScripting::CreateFolderPath(parent, m_createdFolders);
}

// Looks for another volume that uses the location, and with a mirror in play also among the
// mirrored locations. Names the other volume in a message and returns false if there is one.
bool frmPPGVolume::CheckUniqueLocation(const QString &location)
{
    const auto volumes = m_database->Volumes();
    std::shared_ptr<Volume> other = volumes->ItemByLocation(location);
    if (!other && MirrorInPlay())
        other = volumes->ItemByMirroredLocation(location);
    // The search also finds the volume being edited when its location has not changed, so a hit
    // with the same name is no conflict.
    if (!other || other->Name() == m_volume->Name())
        return true;
    platform::win::MsgBox(TextUsed + other->Name() + TextUsedEnd,
                          platform::win::vbExclamation | platform::win::vbOKOnly, TitleAddEdit);
    return false;
}

} // namespace zemviews
