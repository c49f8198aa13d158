/*
 * Shows the volumes of a database instance as list rows, chosen by mode and tab, and runs the new,
 * properties and delete commands on them. RefreshVolumes reads the volumes again and hands over to
 * FillVolumeList, which sets up tabs, columns and rows, selects a row and looks up the next free
 * slots. Rows carry the volume's name as key, and VolumeOfRow leads from a row back to its volume.
 * The selected row is a bare pointer into the list, so it is set to null wherever rows are cleared
 * or removed. The cached free slots decide whether a new volume can be added, so they are read
 * again after every successful change.
 */
#include "views/configuration/ZEMDocDevSpaces.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/Popup.h"
#include "commands/PopupMenus.h"
#include "objects/configuration/Parameters.h"
#include "objects/configuration/Volume.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "platform/com/AutomationError.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ListView.h"
#include "platform/controls/SepLine.h"
#include "platform/controls/TabStrip.h"
#include "platform/win/MsgBox.h"
#include "views/configuration/TabbedListView_p.h"
#include "views/configuration/frmPPGVolume.h"
#include "views/core/clsHourglass.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"


namespace zemviews {

using namespace Qt::StringLiterals;
using namespace zemobjects;
using platform::controls::ListItem;

namespace {

const QString CaptionPrefix = u"Configuration - "_s;
const QString CaptionVolumes = u"Volumes"_s;
const QString CaptionData = u"Data Volumes"_s;
const QString CaptionLog = u"Log Volumes"_s;
const QString CaptionLogMode = u"Log volumes"_s;
const QString TabData = u"&Data Volumes"_s;
const QString TabLog = u"&Log Volumes"_s;
const QString TabSystem = u"&System Volume"_s;
const QString ColumnName = u"Name"_s;
const QString ColumnSize = u"Size"_s;
const QString ColumnType = u"Type"_s;
const QString ColumnLocation = u"Device/File"_s;
const QString ColumnMirrorLocation = u"Mirrored Location"_s;
const QString ColumnMirrorType = u"Mirrored Type"_s;
const QString CommandNew = u"&New Volume"_s;
const QString CommandProperties = u"&Properties"_s;
const QString CommandDelete = u"&Delete"_s;
const QString TextRemove = u"<remove>"_s;
const QString TextMissing = u"?"_s;
const QString TitleError = u"Error"_s;
const QString TitleConfirmDelete = u"Confirm Volume Delete"_s;
const QString TextConfirmDelete = u"Are you sure you want to delete the data volume '"_s;
const QString TextConfirmDeleteEnd = u"'?"_s;
const QString TextConfirmDeleteHint
    = u"The data contained in this volume is distributed to the other data volumes."_s;
const QString TitleParamChanged = u"Parameter File Is Changed"_s;
const QString TextParamChanged = u"You can not add volumes now, the parameter file is changed."_s;
const QString TextParamChangedHint
    = u"Stop and then restart database instance to get the new parameters active."_s;

// From this version number on, 12 above zemVersion76, UpdateCommands can offer the delete outside
// the init mode.
constexpr qint32 Version760012 = zemVersion76 + 12;
constexpr int KeyEnter = 13;
constexpr int KeyF5 = 116;
constexpr int RightButton = 2;

// A free slot shows the volume with the add emblem: a place for a new volume, not a broken one.
int RowImage(const Volume &volume)
{
    switch (volume.DeviceClass()) {
    case zemVolumeClassSys:
        return volume.Exists() ? zemassets::zemResImg16DEVSPACE_SYS
                               : zemassets::zemResImg16DEVSPACE_SYS_NE;
    case zemVolumeClassLog:
        return volume.Exists() ? zemassets::zemResImg16DEVSPACE_LOG
                               : zemassets::zemResImg16DEVSPACE_LOG_NEW;
    case zemVolumeClassData:
        return volume.Exists() ? zemassets::zemResImg16DEVSPACE_DATA
                               : zemassets::zemResImg16DEVSPACE_DATA_NEW;
    default:
        return 0;
    }
}

// Any other view number gives the unknown class, so Listed then accepts no data, log or system
// volume.
ZEMVolumeClassConstans ClassOfView(qint32 view)
{
    switch (view) {
    case zemVolumesViewData:
        return zemVolumeClassData;
    case zemVolumesViewLog:
        return zemVolumeClassLog;
    case zemVolumesViewSystem:
        return zemVolumeClassSys;
    default:
        return zemVolumeClassUnknown;
    }
}

} // namespace

ZEMDocDevSpaces::ZEMDocDevSpaces(QWidget *parent) : TabbedListView(parent)
{
    // Tabs count from 1 and views from 0, so tab 1 is the data view and tab 2 the log view. The
    // order must follow ZEMVolumesViewConstants; FillVolumeList adds the system tab as the third.
    m_tabs->Tabs().Add(0, QString(), TabData);
    m_tabs->Tabs().Add(0, QString(), TabLog);
    // The order of the next steps matters. A disconnect without signal and slot drops every
    // connection from the list to this view, so it has to follow AttachList and come before the
    // connects below.
    AttachList(m_list);
    // This view handles its list's mouse, keys and headers in its own way.
    QObject::disconnect(m_list, nullptr, this, nullptr);

    connect(m_tabs, &platform::controls::TabStrip::Click, this, &ZEMDocDevSpaces::OnTabClick);
    connect(m_list, &platform::controls::ListView::ItemClick, this,
            [this](ListItem *item) { SelectVolumeRow(item, true); });
    connect(m_list, &platform::controls::ListView::MouseDown, this,
            [this](int, int, double x, double y) {
                // The double click brings no position, so the press before it records whether a
                // row was hit.
                m_mouseDownHit = m_list->HitTest(x, y) != nullptr;
            });
    connect(m_list, &platform::controls::ListView::MouseUp, this,
            [this](int button, int, double x, double y) {
                if (button != RightButton || !POP() || !POP()->PopupMenus())
                    return;
                // The numbers are places in PopupTable, counted from 1: the second menu is for a
                // row, the first for the empty area.
                const int menu = m_list->HitTest(x, y) ? 2 : 1;
                if (POP()->PopupMenus()->Count() >= menu)
                    POP()->Show(menu);
            });
    connect(m_list, &platform::controls::ListView::DblClick, this, [this] {
        if (m_mouseDownHit)
            RunDefaultCommand();
    });
    connect(m_list, &platform::controls::ListView::KeyDown, this,
            [this](int &keyCode, int shift) {
                // Enter and F5 count only without Shift, Ctrl or Alt.
                if (shift != 0)
                    return;
                if (keyCode == KeyEnter)
                    RunDefaultCommand();
                else if (keyCode == KeyF5)
                    RefreshVolumes();
            });
}

ZEMDocDevSpaces::~ZEMDocDevSpaces() = default;

QPixmap ZEMDocDevSpaces::Picture() const
{
    zemassets::Resource *resource = modGlobal::Resource();
    return resource ? resource->Image16(zemassets::zemResImg16DEVSPACES) : QPixmap();
}

QString ZEMDocDevSpaces::Caption() const
{
    switch (m_mode) {
    case zemVolumesModeDefault:
    case zemVolumesModeInit:
        return CaptionPrefix + CaptionVolumes;
    case zemVolumesModeData:
        return CaptionPrefix + CaptionData;
    case zemVolumesModeLog:
        return CaptionPrefix + CaptionLog;
    case zemVolumesModeLogMode:
        return CaptionPrefix + CaptionLogMode;
    default:
        return CaptionPrefix;
    }
}

// Only stores the mode. The tabs take it up in Init, and the columns and rows when the list is
// next filled.
void ZEMDocDevSpaces::SetMode(qint32 value)
{
    m_mode = value;
    emit PropertyChanged(u"Mode"_s);
}

// Setting the current view again does nothing, so a click on the open tab keeps the rows and the
// selection.
void ZEMDocDevSpaces::SetView(qint32 value)
{
    if (value == m_view)
        return;
    m_view = value;
    FillVolumeList();
    UpdateVolumeCommands(false);
    emit PropertyChanged(u"View"_s);
}

// Rows already in the list keep their size text until they are filled again.
void ZEMDocDevSpaces::SetPreferredUnit(qint32 value)
{
    m_preferredUnit = value;
    emit PropertyChanged(u"PreferredUnit"_s);
}

bool ZEMDocDevSpaces::Complete() const
{
    return Database() && Database()->Volumes()->Complete();
}

bool ZEMDocDevSpaces::CompleteMirroredLog() const
{
    return Database() && Database()->Volumes()->CompleteMirroredLog();
}

void ZEMDocDevSpaces::Init()
{
    // The image list goes in first because the tab images below are indexes into it.
    SetControlImages();
    m_tabs->Tabs().Item(1).SetImage(zemassets::zemResImg16DEVSPACE_DATA);
    m_tabs->Tabs().Item(2).SetImage(zemassets::zemResImg16DEVSPACE_LOG);
    // These three modes show a fixed choice of volumes and need no tabs. The mode must be set
    // before Init, since this is the only place that derives m_tabsShown from it, and
    // LayoutControls below already reads it.
    m_tabsShown = m_mode != zemVolumesModeData && m_mode != zemVolumesModeLog
                  && m_mode != zemVolumesModeLogMode;
    m_tabs->setVisible(m_tabsShown);
    m_sepTop->setVisible(m_tabsShown);
    m_sepTabs->setVisible(m_tabsShown);
    LayoutControls();
}

// The entries stand in the order of the cmdVolume constants, 0 to 3; keep both in step.
std::vector<ViewCommand> ZEMDocDevSpaces::CommandTable() const
{
    return {
        {false, CommandNew, zemassets::zemResImg16NEW, true, true},
        {true, QString(), -1, true, true},
        {false, CommandProperties, zemassets::zemResImg16PROPERTIES, false, true},
        {false, CommandDelete, zemassets::zemResImg16DELETE, false, true},
    };
}

std::vector<std::vector<qint32>> ZEMDocDevSpaces::PopupTable() const
{
    return {{cmdVolumeNew},
            {cmdVolumeNew, cmdVolumePropertiesSep, cmdVolumeProperties, cmdVolumeDelete}};
}

// Returns false without a database or when the read fails; the list is then empty. Both ways run
// through the last lines, which end the busy state begun here.
bool ZEMDocDevSpaces::RefreshVolumes()
{
    UpdateVolumeCommands(true);
    m_selectedRow = nullptr;
    m_list->ListItems().Clear();
    bool refreshed = false;
    if (const auto database = Database()) {
        // Volume sizes come in pages, so m_size needs the page size before FillVolumeRow converts
        // them.
        m_size.SetPageBytes(database->PageSize());
        const auto volumes = database->Volumes();
        refreshed = volumes->Refresh(false, false);
        if (refreshed) {
            if (m_mode == zemVolumesModeInit)
                volumes->CheckSysVolume();
            FillVolumeList();
        } else {
            modZEMError::ShowLastError(database->LastError().get(), TitleError);
        }
    }
    SetVolumeCommandVisibility();
    UpdateVolumeCommands(false);
    return refreshed;
}

// Lists the volumes the database object already holds, without refreshing them first.
void ZEMDocDevSpaces::Show()
{
    FillVolumeList();
    SetVolumeCommandVisibility();
    UpdateVolumeCommands(false);
}

// Needs a database, which FillVolumeList has checked. With tabs, the answer is the same for all of
// them: mirrored log volumes alone bring the two extra columns to the data tab too.
bool ZEMDocDevSpaces::MirrorColumns() const
{
    const auto volumes = Database()->Volumes();
    switch (m_mode) {
    case zemVolumesModeData:
        return volumes->MirroredData();
    case zemVolumesModeLog:
        return volumes->MirroredLog();
    case zemVolumesModeLogMode:
        return true;
    default:
        return volumes->MirroredData() || volumes->MirroredLog();
    }
}

void ZEMDocDevSpaces::BuildVolumeColumns()
{
    auto &columns = m_list->ColumnHeaders();
    columns.Clear();
    columns.Add(ColumnName);
    columns.Add(ColumnSize, -1, platform::controls::lvwColumnRight);
    columns.Add(ColumnType);
    columns.Add(ColumnLocation);
    // FillVolumeRow tells by the column count, four or six, whether there are mirror columns to
    // fill.
    if (MirrorColumns()) {
        columns.Add(ColumnMirrorLocation);
        columns.Add(ColumnMirrorType);
    }
}

// Decides which volumes get a row. Free slots are left out in the init and log modes: on the log
// tab an unused log slot gets a row in the default mode but none in the init mode. The data mode
// takes in the system volume as well, as it has no tab for it.
bool ZEMDocDevSpaces::Listed(const Volume &volume) const
{
    const ZEMVolumeClassConstans deviceClass = volume.DeviceClass();
    switch (m_mode) {
    case zemVolumesModeData:
        return deviceClass == zemVolumeClassData || deviceClass == zemVolumeClassSys;
    case zemVolumesModeLog:
        return deviceClass == zemVolumeClassLog;
    case zemVolumesModeLogMode:
        return deviceClass == zemVolumeClassLog && volume.Exists();
    case zemVolumesModeDefault:
        return deviceClass == ClassOfView(m_view);
    case zemVolumesModeInit:
        return volume.Exists() && deviceClass == ClassOfView(m_view);
    default:
        return false;
    }
}

void ZEMDocDevSpaces::FillVolumeList()
{
    const auto database = Database();
    if (!database)
        return;
    m_list->ListItems().Clear();
    m_selectedRow = nullptr;
    BuildVolumeColumns();
    auto &tabs = m_tabs->Tabs();
    const auto version = database->Version();
    // An unknown version counts as one without a system volume. The checks on the tab count keep
    // repeated fills from adding the third tab twice or removing one of the first two.
    const bool withSystem = version && version->Number() < zemversion74;
    if (withSystem && tabs.Count() == 2)
        tabs.Add(0, QString(), TabSystem, zemassets::zemResImg16DEVSPACE_SYS);
    else if (!withSystem && tabs.Count() == 3)
        tabs.Remove(3);
    LayoutControls();
    // While the flag is set OnTabClick returns at once, so selecting a tab from here cannot lead
    // back through SetView into another fill.
    m_selectingTab = true;
    // A view whose tab is missing (system from 7.4 on) selects none.
    m_tabs->SetSelectedItem(m_view >= 0 && m_view < tabs.Count() ? &tabs.Item(m_view + 1)
                                                                       : nullptr);
    m_selectingTab = false;

    const auto volumes = database->Volumes();
    {
        // The inner block ends the lock before a row is selected and the columns are sized.
        platform::controls::ListView::RedrawLock lock(m_list);
        for (qint32 position = 1; position <= volumes->Count(); ++position) {
            const std::shared_ptr<Volume> volume = volumes->Item(position);
            if (!volume || !Listed(*volume))
                continue;
            // The name is also the row's key, by which VolumeOfRow and NewVolume find it again.
            ListItem &row = m_list->ListItems().Add(volume->Name(), volume->Name());
            FillVolumeRow(row, *volume);
        }
    }
    // Keeps the row the list has selected, or takes the first. This selection also emits
    // DevSpaceClick, so the host hears of it after a fill without a click.
    if (m_list->ListItems().Count() > 0) {
        ListItem *row = m_list->SelectedItem();
        SelectVolumeRow(row ? row : &m_list->ListItems().Item(1), false);
    }
    FitColumnSize();
    // SelectVolumeRow above still worked with the old slots, which is why SetView, RefreshVolumes
    // and Show call UpdateVolumeCommands after the fill.
    ReadFreeSlots();
    m_selectedRow = m_list->SelectedItem();
}

void ZEMDocDevSpaces::FillVolumeRow(ListItem &row, const Volume &volume)
{
    row.SetSmallIcon(RowImage(volume));
    row.SetText(volume.Name());
    // A slot without a size shows a blank instead of 0.
    if (volume.SizePages() <= 0) {
        row.SetSubItems(1, u" "_s);
    } else {
        // The size class counts its units from 1, the preferred unit from 0. Pages are therefore 4
        // here and 3 there, and a preferred unit of 1, MB, is passed on as 2.
        m_size.SetValue(4, volume.SizePages());
        row.SetSubItems(1, m_size.ValueStr(m_preferredUnit + 1, true));
    }
    row.SetSubItems(2, volume.DeviceType() != zemVolumeTypeUnknown ? volume.DeviceTypeName()
                                                                   : QString());
    row.SetSubItems(3, volume.Location());
    if (m_list->ColumnHeaders().Count() < 6)
        return;
    // In this mode the mirror columns show what is to be done rather than what is: a log volume
    // already mirrored is marked for removal, another shows the mirror location and type entered
    // so far, or a question mark for what is still open.
    if (m_mode == zemVolumesModeLogMode) {
        if (volume.Mirrored()) {
            row.SetSubItems(4, TextRemove);
            row.SetSubItems(5, TextRemove);
        } else {
            row.SetSubItems(4, volume.MirroredLocation().isEmpty() ? TextMissing
                                                                   : volume.MirroredLocation());
            row.SetSubItems(5, volume.MirroredDeviceType() == zemVolumeTypeUnknown
                                   ? TextMissing
                                   : volume.MirroredDeviceTypeName());
        }
    } else if (volume.Mirrored()) {
        row.SetSubItems(4, volume.MirroredLocation());
        row.SetSubItems(5, volume.MirroredDeviceType() == zemVolumeTypeUnknown
                               ? QString()
                               : volume.MirroredDeviceTypeName());
    }
}

// Gives null for no row, no database or a name the volumes no longer hold, so callers must check.
// Existence is asked first so that Item gets only known keys.
std::shared_ptr<Volume> ZEMDocDevSpaces::VolumeOfRow(const ListItem *row) const
{
    const auto database = Database();
    if (!row || !database || !database->Volumes()->Exists(row->Key()))
        return nullptr;
    return database->Volumes()->Item(row->Key());
}

// With fromList the list has made the selection itself and is not told again. The row may be null,
// as after the last row is removed; then nothing is emitted but the commands are still updated.
void ZEMDocDevSpaces::SelectVolumeRow(ListItem *row, bool fromList)
{
    m_selectedRow = row;
    if (!fromList)
        m_list->SetSelectedItem(row);
    if (const auto volume = VolumeOfRow(row))
        emit DevSpaceClick(volume);
    UpdateVolumeCommands(false);
}

void ZEMDocDevSpaces::ReadFreeSlots()
{
    const auto database = Database();
    if (!database)
        return;
    // Null means that there is no free slot of that class, and UpdateCommands then turns the new
    // command off.
    m_nextData = database->Volumes()->NextUnUsedDataDevSpace();
    m_nextLog = database->Volumes()->NextUnUsedLogDevSpace();
}

void ZEMDocDevSpaces::UpdateCommands()
{
    const auto database = Database();
    // The init mode may add volumes without an online database. The system view is not handled
    // below, so nothing can be added there.
    const bool mayAdd = m_mode == zemVolumesModeInit || Online();
    bool newEnabled = false;
    if (m_view == zemVolumesViewData)
        newEnabled = m_nextData && mayAdd;
    else if (m_view == zemVolumesViewLog)
        newEnabled = m_nextLog && mayAdd;
    SetCommandEnabled(cmdVolumeNew, newEnabled);

    const auto volume = VolumeOfRow(m_selectedRow);
    const bool existing = volume && volume->Exists();
    SetCommandEnabled(cmdVolumeProperties, existing);
    bool deletable = false;
    // In the init mode only the last row can go, so no gap opens among the volumes: of three data
    // volumes only the third can be deleted. Rows count from 1, so Item(count) is the last one.
    if (existing && m_mode == zemVolumesModeInit) {
        const int count = m_list->ListItems().Count();
        deletable = count > 0 && &m_list->ListItems().Item(count) == m_selectedRow
                    && volume->DeviceClass() != zemVolumeClassSys;
    } else if (existing) {
        // The database needs no check here, because an existing volume was found through it.
        // Outside the init mode the contents move to the other data volumes, so more than one must
        // be in use: with two the delete is offered, with one it is not.
        const auto version = database->Version();
        deletable = version && version->NumberMain() >= zemVersion76
                    && version->Number() >= Version760012 && Online()
                    && volume->DeviceClass() == zemVolumeClassData
                    && database->Volumes()->UsedDataVolumes() > 1;
    }
    SetCommandEnabled(cmdVolumeDelete, deletable);
}

void ZEMDocDevSpaces::SetVolumeCommandVisibility()
{
    const auto list = CommandList();
    if (!list || !list->CommandItems() || list->CommandItems()->Count() == 0)
        return;
    // Relies on the default mode having the lowest number and the log mode the highest. For a
    // number outside that range the visibility stays as it is.
    if (m_mode < zemVolumesModeDefault || m_mode > zemVolumesModeLogMode)
        return;
    const bool logMode = m_mode == zemVolumesModeLogMode;
    const std::pair<qint32, bool> visibility[] = {{cmdVolumeNew, !logMode},
                                                  {cmdVolumePropertiesSep, !logMode},
                                                  {cmdVolumeProperties, true},
                                                  {cmdVolumeDelete, !logMode}};
    for (const auto &[key, visible] : visibility) {
        // The try is inside the loop, so a missing key skips one command and the others are still
        // set.
        try {
            if (const auto item = list->CommandItems()->Item(key))
                item->SetVisible(visible);
        } catch (const platform::com::AutomationError &) {
            // The host's list lacks the key.
        }
    }
}

void ZEMDocDevSpaces::DispatchCommand(qint32 key)
{
    Command(key);
}

// Runs the command without asking whether it is enabled; RunDefaultCommand does that for keys and
// double clicks. The result is true even for an unknown number or a failed action, as failures are
// shown to the user further down.
bool ZEMDocDevSpaces::Command(qint32 VolumesCommand)
{
    switch (VolumesCommand) {
    case cmdVolumeNew:
        if (m_view == zemVolumesViewData)
            NewVolume(zemVolumeClassData);
        else if (m_view == zemVolumesViewLog)
            NewVolume(zemVolumeClassLog);
        break;
    case cmdVolumeProperties:
        EditVolumeProperties();
        break;
    case cmdVolumeDelete:
        DeleteSelectedVolume();
        break;
    default:
        break;
    }
    return true;
}

// A free slot has its properties turned off, so Enter or a double click on it opens the page for a
// new volume instead. That page takes the next free slot, not necessarily the row clicked.
void ZEMDocDevSpaces::RunDefaultCommand()
{
    if (!RunCommandIfEnabled(cmdVolumeProperties))
        RunCommandIfEnabled(cmdVolumeNew);
}

// True means that no volume may be added now and the user has been told why. The caller must have
// checked the database.
bool ZEMDocDevSpaces::CheckParamFileChanged()
{
    const auto database = Database();
    if (database->State()->Value() == zemDBStateOffline || m_mode == zemVolumesModeInit
        || m_mode == zemVolumesModeLogMode)
        return false;
    bool changed = false;
    // A failed check also stops the caller, since it is then unknown whether the file has changed.
    if (!database->Parameters()->Changed(changed)) {
        modZEMError::ShowLastError(database->LastError().get(), TitleError);
        return true;
    }
    if (!changed)
        return false;
    platform::win::MsgBox(TextParamChanged + u"\r\n"_s + TextParamChangedHint,
                          platform::win::vbExclamation | platform::win::vbOKOnly,
                          TitleParamChanged);
    return true;
}

void ZEMDocDevSpaces::NewVolume(ZEMVolumeClassConstans deviceClass)
{
    const auto database = Database();
    if (!database || CheckParamFileChanged())
        return;
    const bool data = deviceClass == zemVolumeClassData;
    // Holding the volume here keeps it alive when ReadFreeSlots below replaces the cached pointer.
    const std::shared_ptr<Volume> volume = data ? m_nextData : m_nextLog;
    if (!volume)
        return;
    const auto volumes = database->Volumes();
    const std::shared_ptr<Volume> previous
        = data ? volumes->LastUsedDataDevSpace() : volumes->LastUsedLogDevSpace();
    // All early returns lie before this signal, so an open is followed by a close, also when the
    // page is cancelled.
    emit DevSpacePropertiesOpen();
    frmPPGVolume page(window());
    if (page.AddVolume(*database, volume, previous, m_mode, m_preferredUnit)) {
        ListItem *row = nullptr;
        // The init mode lists only existing volumes, so the slot just used has no row yet.
        // Elsewhere it should already stand in the list as a free slot and is found by name; if it
        // does not, the row steps are skipped.
        if (m_mode == zemVolumesModeInit)
            row = &m_list->ListItems().Add(volume->Name(), volume->Name());
        else
            row = m_list->ListItems().Find(volume->Name());
        if (row) {
            SelectVolumeRow(row, false);
            FillVolumeRow(*row, *volume);
        }
        ReadFreeSlots();
        // When the last free slot of the class has been used, the next one is created with the
        // same mirroring: after volume 3 comes slot 4. Reading the slots again then keeps the new
        // command available. The added slot gets no row before the next fill.
        if (!(data ? m_nextData : m_nextLog)) {
            volumes->Add(volume->Number() + 1, deviceClass, volume->Mirrored());
            ReadFreeSlots();
        }
        // Only the first row sizes the columns; later ones leave the widths alone.
        if (m_list->ListItems().Count() == 1)
            FitColumnSize();
        emit DevSpaceAdd(volume->Name());
    }
    UpdateVolumeCommands(false);
    emit DevSpacePropertiesClose();
}

void ZEMDocDevSpaces::EditVolumeProperties()
{
    const auto database = Database();
    const std::shared_ptr<Volume> volume = VolumeOfRow(m_selectedRow);
    if (!database || !volume)
        return;
    // Only the log mode gives the page an earlier volume, the last log volume that has a mirror.
    const std::shared_ptr<Volume> previous
        = m_mode == zemVolumesModeLogMode ? database->Volumes()->LastUsedMirroredLogDevSpace()
                                          : nullptr;
    ListItem *row = m_selectedRow;
    emit DevSpacePropertiesOpen();
    frmPPGVolume page(window());
    if (page.EditVolume(*database, volume, previous, m_mode, m_preferredUnit)) {
        // The list may have changed while the page was open. The row is therefore looked up by
        // name and written only if it is still the one remembered; the old pointer is compared but
        // not followed before that.
        if (ListItem *current = m_list->ListItems().Find(volume->Name()); current == row)
            FillVolumeRow(*row, *volume);
        ReadFreeSlots();
        if (m_list->ListItems().Count() == 1)
            FitColumnSize();
    }
    UpdateVolumeCommands(false);
    emit DevSpacePropertiesClose();
}

void ZEMDocDevSpaces::DeleteSelectedVolume()
{
    const auto database = Database();
    if (!database || !m_selectedRow)
        return;
    const std::shared_ptr<Volume> volume = VolumeOfRow(m_selectedRow);
    // The volume may have gone since the row was filled; then only the commands are brought up to
    // date.
    if (!volume) {
        UpdateVolumeCommands(false);
        return;
    }
    // Taken before the delete, because the signal afterwards still needs the name.
    const QString name = volume->Name();
    // The init mode deletes without a question and takes the row out of the list.
    if (m_mode == zemVolumesModeInit) {
        if (volume->Delete(false)) {
            m_list->ListItems().Remove(m_selectedRow);
            // The removed row must not be used again. The list's own selection takes its place and
            // is null when no row is left.
            m_selectedRow = nullptr;
            SelectVolumeRow(m_list->SelectedItem(), false);
            ReadFreeSlots();
            emit DevSpaceDeleted(name);
        } else {
            modZEMError::ShowLastError(database->LastError().get(), TitleError);
        }
    } else {
        const int answer = platform::win::MsgBox(
            TextConfirmDelete + name + TextConfirmDeleteEnd + u"\r\n\r\n"_s + TextConfirmDeleteHint,
            platform::win::vbQuestion | platform::win::vbYesNo, TitleConfirmDelete);
        if (answer == platform::win::vbYes) {
            Hourglass().Show();
            if (volume->RealOnlineDelete()) {
                // The row stays here and is filled again, since the volume's slot remains and can
                // be listed as a free one.
                FillVolumeRow(*m_selectedRow, *volume);
                ReadFreeSlots();
                emit DevSpaceDeleted(name);
            } else {
                modZEMError::ShowLastError(database->LastError().get(), TitleError);
            }
            Hourglass().Hide();
        }
    }
    UpdateVolumeCommands(false);
}

void ZEMDocDevSpaces::OnTabClick()
{
    if (m_selectingTab)
        return;
    const platform::controls::Tab *tab = m_tabs->SelectedItem();
    if (!tab)
        return;
    // Tab 2 becomes view 1, the log volumes.
    SetView(tab->Index() - 1);
    if (m_list->isVisible())
        m_list->setFocus();
}

// Sets the view directly instead of through SetView, so there is no fill and no PropertyChanged.
// The free slots are let go as well, while mode and preferred unit stay as they are.
void ZEMDocDevSpaces::Reset()
{
    m_selectedRow = nullptr;
    m_list->ListItems().Clear();
    m_view = zemVolumesViewData;
    m_nextData.reset();
    m_nextLog.reset();
    ZEMDocView::Reset();
}

void ZEMDocDevSpaces::ReadProperties(const platform::com::PropertyBag &bag)
{
    modGlobal::ReadViewProperties(bag, *this);
    // The mode is read before the view because a changed view fills the list at once, and the mode
    // decides which rows it gets.
    ReadNumber(bag, u"Mode"_s, [this](qint32 value) { SetMode(value); });
    ReadNumber(bag, u"View"_s, [this](qint32 value) { SetView(value); });
    ReadNumber(bag, u"PreferredUnit"_s,
                           [this](qint32 value) { SetPreferredUnit(value); });
}

void ZEMDocDevSpaces::WriteProperties(platform::com::PropertyBag &bag) const
{
    modGlobal::WriteViewProperties(bag, *this);
    // Names and the default of 0 must match those in ReadProperties.
    bag.WriteProperty(u"Mode"_s, m_mode, 0);
    bag.WriteProperty(u"View"_s, m_view, 0);
    bag.WriteProperty(u"PreferredUnit"_s, m_preferredUnit, 0);
}

void ZEMDocDevSpaces::LayoutControls()
{
    // Without tabs the list takes the whole view; the strip and both lines are hidden by Init and
    // need no place.
    if (!m_tabsShown) {
        m_list->setGeometry(0, 0, width(), height());
        return;
    }
    TabbedListView::LayoutControls();
}

} // namespace zemviews
