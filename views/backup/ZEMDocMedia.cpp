#include "views/backup/ZEMDocMedia.h"

#include "views/backup/MediaRules.h"
#include "views/backup/frmPPGMedium.h"
#include "views/core/DateTimeText.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"

#include "assets/Resource.h"
#include "common/clsSize.h"
#include "common/modListViewUtil.h"
#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/Popup.h"
#include "objects/backup/Backup.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/configuration/Parameters.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "platform/basic/Basic.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"

#include <QResizeEvent>
#include <QTimer>

namespace zemviews {

namespace {
using platform::controls::ListItem;
using ListViewControl = platform::controls::ListView;
using namespace platform::win;

const QString CaptionText = QStringLiteral("Configuration - Backup Media");
const QString ColumnCaptions[] = {QStringLiteral("Name"),        QStringLiteral("Device/File"),
                                  QStringLiteral("Device Type"), QStringLiteral("Backup Type"),
                                  QStringLiteral("Backup Tool"), QStringLiteral("Modified"),
                                  QStringLiteral("Size"),        QStringLiteral("Overwrite")};
const QString NewParallelText = QStringLiteral("New Parallel Medium");
const QString NewSingleText = QStringLiteral("New &Medium");
const QString PropertiesText = QStringLiteral("&Properties");
const QString CopyText = QStringLiteral("&Copy");
const QString DeleteText = QStringLiteral("&Delete");
const QString RenameText = QStringLiteral("R&ename");
const QString YesText = QStringLiteral("Yes");
const QString ErrorTitle = QStringLiteral("Error");
const QString SaveErrorTitle = QStringLiteral("Error while Save Medium");
const QString UnknownTypeTitle = QStringLiteral("Unknown Backup Type");
const QString UnknownTypeText
    = QStringLiteral("The current backup type for the selected medium is 'UNKNOWN'. "
                     "The backup type will be set to 'Complete Data'.");
const QString DeleteTitle = QStringLiteral("Confirm Medium Delete");
const QString DeleteText1 = QStringLiteral("Are you sure you want to delete the medium '");
const QString RenameTitle = QStringLiteral("Error Renaming Medium");
const QString RenameEmptyText = QStringLiteral("You must type a medium name.");
const QString RenameCannotText = QStringLiteral("Can not rename medium '");
const QString RenameTakenText = QStringLiteral(
    "A medium with the name you specified already exists. Specify a different name.");
const QString RenamePrefixText
    = QStringLiteral("Invalid name for this device and backup type.\r\nThe name must begin with "
                     "BACK, ADSM or NSR.\r\nSpecify a different name.");

constexpr int ColumnSize = 6;
constexpr int ImageMedia = 48;
constexpr int ImageNewParallel = 33;
constexpr int ImageNewSingle = 32;
constexpr int ImageProperties = 30;
constexpr int ImageCopy = 25;
constexpr int ImageDelete = 23;
constexpr int ImageRename = 110;
constexpr int ImageGroup = 31;
constexpr int KeyEnter = 13;
constexpr qint32 UnitPages = 4;

int DeviceImage(qint32 deviceType)
{
    switch (deviceType) {
    case zemobjects::zemDTFile:
        return 18;
    case zemobjects::zemDTTape:
    case zemobjects::zemDTNoRewind:
        return 16;
    case zemobjects::zemDTPipe:
        return 17;
    case zemobjects::zemDTUnknown:
        return 22;
    default:
        return 0;
    }
}
} // namespace

ZEMDocMedia::ZEMDocMedia(QWidget *parent)
    : ZEMDocView(parent)
    , m_list(new ListViewControl(this))
{
    m_list->setObjectName(QStringLiteral("lvwMedia"));
    m_list->SetFullRowSelect(true);
    m_list->SetHideSelection(false);
    m_list->SetLabelEdit(platform::controls::lvwAutomatic);
    int column = 0;
    for (const QString &caption : ColumnCaptions) {
        m_list->ColumnHeaders().Add(caption, -1,
                                    column++ == ColumnSize ? platform::controls::lvwColumnRight
                                                           : platform::controls::lvwColumnLeft);
    }

    // The core handles popups, Delete, F5 and sorting; Enter and the double click differ here.
    AttachList(m_list);
    connect(m_list, &ListViewControl::MouseDown, this, [this](int, int, double x, double y) {
        m_mouseDownOnItem = m_list->HitTest(x, y) != nullptr;
    });
    connect(m_list, &ListViewControl::DblClick, this, [this] {
        if (!m_mouseDownOnItem)
            return;
        if (m_editOnDblClick) {
            EditSelectedMedium();
        } else if (CurrentRow()) {
            const auto medium = SelectedMedium();
            emit MediumDblClick(medium.get());
        }
    });
    connect(m_list, &ListViewControl::KeyDown, this, &ZEMDocMedia::OnKeyDown);
    connect(m_list, &ListViewControl::BeforeLabelEdit, this, &ZEMDocMedia::OnBeforeLabelEdit);
    connect(m_list, &ListViewControl::AfterLabelEdit, this, &ZEMDocMedia::OnAfterLabelEdit);
}

ZEMDocMedia::~ZEMDocMedia() = default;

QPixmap ZEMDocMedia::Picture() const
{
    const auto *resource = modGlobal::Resource();
    return resource ? resource->Image16(ImageMedia) : QPixmap();
}

QString ZEMDocMedia::Caption() const
{
    return CaptionText;
}

void ZEMDocMedia::SetMode(qint32 mode)
{
    m_mode = mode;
    emit PropertyChanged(QStringLiteral("Mode"));
}

void ZEMDocMedia::SetEditOnDblClick(bool edit)
{
    m_editOnDblClick = edit;
    emit PropertyChanged(QStringLiteral("EditOnDblClick"));
}

void ZEMDocMedia::SetPreferredUnit(qint32 unit)
{
    m_preferredUnit = unit;
    emit PropertyChanged(QStringLiteral("PreferredUnit"));
}

qint32 ZEMDocMedia::ItemCount() const
{
    return m_list->ListItems().Count();
}

zemcommon::clsSize &ZEMDocMedia::SizeFormatter()
{
    if (!m_sizeFormatter)
        m_sizeFormatter = std::make_unique<zemcommon::clsSize>();
    return *m_sizeFormatter;
}

ListItem *ZEMDocMedia::CurrentRow() const
{
    return m_currentKey.isEmpty() ? nullptr : m_list->ListItems().Find(m_currentKey);
}

std::shared_ptr<zemobjects::Medium> ZEMDocMedia::SelectedMedium() const
{
    const ListItem *row = CurrentRow();
    if (!row || !Database())
        return nullptr;
    return Database()->Backup()->Media()->ItemByName(row->Text(), row->Tag().toInt() == 1);
}

void ZEMDocMedia::SetSelectedMedium(zemobjects::Medium *medium)
{
    if (!medium) {
        m_list->SetSelectedItem(nullptr);
    } else if (ListItem *row = m_list->ListItems().Find(
                   MediaRules::RowKey(medium->MediumType(), medium->Name()))) {
        m_list->SetSelectedItem(row);
    }
    SelectMediumRow(m_list->SelectedItem(), false);
}

std::vector<ViewCommand> ZEMDocMedia::CommandTable() const
{
    return {{false, QString(), -1, true, false},
            {false, NewParallelText, ImageNewParallel, true, true},
            {false, NewSingleText, ImageNewSingle, true, true},
            {true, QString(), -1, true, true},
            {false, PropertiesText, ImageProperties, false, true},
            {false, CopyText, ImageCopy, false, true},
            {false, DeleteText, ImageDelete, false, true},
            {false, RenameText, ImageRename, false, true}};
}

std::vector<std::vector<qint32>> ZEMDocMedia::PopupTable() const
{
    return {{cmdDummy, cmdMediaNewParallel, cmdMediaNewSingle},
            {cmdMediaNewParallel, cmdMediaNewSingle, cmdMediaPropertiesSep, cmdMediaProperties,
             cmdMediaCopy, cmdMediaDelete, cmdMediaRename}};
}

void ZEMDocMedia::ListItemClick(ListItem *item)
{
    SelectMediumRow(item, true);
}

void ZEMDocMedia::UpdateCommands()
{
    const bool row = CurrentRow() != nullptr;
    SetCommandEnabled(cmdMediaNewParallel, m_mode != zemMediaModeLog);
    SetCommandEnabled(cmdMediaNewSingle, true);
    for (const qint32 key : {cmdMediaProperties, cmdMediaCopy, cmdMediaDelete, cmdMediaRename})
        SetCommandEnabled(key, row);
}

void ZEMDocMedia::DispatchCommand(qint32 key)
{
    FlushRekey();
    switch (key) {
    case cmdMediaNewParallel:
        CreateNewMedium(true);
        break;
    case cmdMediaNewSingle:
        CreateNewMedium(false);
        break;
    case cmdMediaProperties:
        if (CurrentRow())
            EditSelectedMedium();
        break;
    case cmdMediaCopy:
        if (CurrentRow())
            CopySelectedMedium();
        break;
    case cmdMediaDelete:
        if (CurrentRow())
            DeleteSelectedMedium();
        break;
    case cmdMediaRename:
        if (CurrentRow())
            StartRename();
        break;
    default:
        break;
    }
}

void ZEMDocMedia::ReadLogBackupToPipe()
{
    m_logBackupToPipe = false;
    if (!Database())
        return;
    QString value;
    if (Database()->Parameters()->GetParameter(QStringLiteral("LOG_BACKUP_TO_PIPE"), value, true))
        m_logBackupToPipe = value.toUpper() == YesText.toUpper();
    else
        modZEMError::ShowLastError(Database()->LastError().get(), ErrorTitle);
}

void ZEMDocMedia::Refresh()
{
    UpdateMediaCommands(true);
    if (Database())
        SizeFormatter().SetPageBytes(Database()->PageSize());
    m_list->ListItems().Clear();
    m_currentKey.clear();
    ReadLogBackupToPipe();
    if (Database() && !Database()->Backup()->Media()->OpenMedia(true))
        modZEMError::ShowLastError(Database()->LastError().get(), ErrorTitle);
    FillMediaList(QString());
    UpdateMediaCommands(false);
}

void ZEMDocMedia::Show()
{
    ReadLogBackupToPipe();
    FillMediaList(QString());
    UpdateMediaCommands(false);
}

void ZEMDocMedia::FillMediaList(const QString &selectKey)
{
    {
        ListViewControl::RedrawLock lock(m_list);
        m_list->ListItems().Clear();
        m_currentKey.clear();
        m_pendingRekey.clear();
        if (Database()) {
            const auto media = Database()->Backup()->Media();
            for (const bool parallel : {true, false}) {
                for (const auto &medium : *media) {
                    if (medium->IsParallel() != parallel
                        || !MediaRules::MediumMatchesMode(m_mode, medium->BackupType(0)))
                        continue;
                    const QString key = MediaRules::RowKey(medium->MediumType(), medium->Name());
                    if (m_list->ListItems().Find(key))
                        continue; // a second definition of one name shows once
                    FillMediumRow(*medium, m_list->ListItems().Add(key, medium->Name()));
                }
            }
        }
        if (!selectKey.isEmpty()) {
            if (ListItem *row = m_list->ListItems().Find(selectKey))
                m_list->SetSelectedItem(row);
        }
        if (!m_list->SelectedItem() && m_list->ListItems().Count() > 0)
            m_list->SetSelectedItem(&m_list->ListItems().Item(1));
    }
    SelectMediumRow(m_list->SelectedItem(), false);
    zemcommon::modListViewUtil::AutoSizeColumns(m_list, true, false, 0);
}

void ZEMDocMedia::FillMediumRow(zemobjects::Medium &medium, ListItem &row)
{
    row.SetText(medium.Name());
    if (medium.IsParallel()) {
        row.SetSmallIcon(ImageGroup);
        row.SetTag(1);
        row.SetSubItems(1, medium.Location(0) + u", ...");
        row.SetSubItems(ColumnSize, QStringLiteral(" "));
    } else {
        if (const int image = DeviceImage(medium.DeviceType(0)))
            row.SetSmallIcon(image);
        row.SetTag(0);
        row.SetSubItems(1, medium.Location(0));
        if (medium.SizePages(0) <= 0) {
            row.SetSubItems(ColumnSize, QStringLiteral(" "));
        } else {
            SizeFormatter().SetValue(UnitPages, medium.SizePages(0));
            row.SetSubItems(ColumnSize, SizeFormatter().ValueStr(m_preferredUnit + 1, true));
        }
    }
    row.SetSubItems(2, medium.DeviceTypeText(0));
    row.SetSubItems(5, DateTimeText(medium.Modified(0)));
    row.SetSubItems(7, medium.Overwrite(0) == zemobjects::zemOverwriteYes ? YesText : QString());
    row.SetSubItems(3, MediaRules::BackupTypeText(medium.BackupType(0), medium.AutoLog()));
    const QString tool = medium.ToolType(0);
    row.SetSubItems(4, tool == u"NONE" ? QStringLiteral(" ") : tool);
}

void ZEMDocMedia::SelectMediumRow(ListItem *row, bool fromClick)
{
    m_currentKey = row ? row->Key() : QString();
    if (!fromClick)
        m_list->SetSelectedItem(row);
    if (!row) {
        emit NothingClick();
    } else {
        const auto medium = SelectedMedium();
        emit MediumClick(medium.get());
    }
    UpdateMediaCommands(false);
}

void ZEMDocMedia::AddMediumRow(zemobjects::Medium &medium)
{
    const QString key = MediaRules::RowKey(medium.MediumType(), medium.Name());
    ListItem *row = zemcommon::modListViewUtil::GetItemByKey(m_list, key)
                        ? m_list->ListItems().Find(key)
                        : &m_list->ListItems().Add(key, medium.Name());
    FillMediumRow(medium, *row);
    zemcommon::modListViewUtil::AutoSizeColumns(m_list, true, false, 0);
    SelectMediumRow(row, false);
}

void ZEMDocMedia::CreateNewMedium(bool parallel)
{
    if (!Database())
        return;
    emit MediumPropertiesOpen();
    std::shared_ptr<zemobjects::Medium> medium;
    frmPPGMedium page(window());
    if (page.NewMedium(Database().get(), medium, parallel, m_mode, true, m_preferredUnit)
        && medium) {
        ListNewMedium(*medium);
    }
    emit MediumPropertiesClose();
}

void ZEMDocMedia::ListNewMedium(zemobjects::Medium &medium)
{
    AddMediumRow(medium);
    const auto selected = SelectedMedium();
    emit MediumNew(selected.get());
}

std::shared_ptr<zemobjects::Medium> ZEMDocMedia::ConfirmedSelection()
{
    ListItem *row = CurrentRow();
    auto medium = SelectedMedium();
    if (!row || !medium || !ConfirmBackupType(*medium))
        return nullptr;
    FillMediumRow(*medium, *row);
    return medium;
}

void ZEMDocMedia::EditSelectedMedium()
{
    auto medium = ConfirmedSelection();
    if (!medium)
        return;
    emit MediumPropertiesOpen();
    QString newName;
    frmPPGMedium page(window());
    if (page.EditMedium(Database().get(), medium, newName, m_mode, true, m_preferredUnit)) {
        if (ListItem *row = CurrentRow())
            FillMediumRow(*medium, *row);
        if (!newName.isEmpty() && newName.compare(medium->Name(), Qt::CaseInsensitive) != 0) {
            bool cancel = false;
            RenameSelectedMedium(cancel, newName, false);
            if (!cancel) {
                if (const auto renamed = SelectedMedium())
                    medium = renamed;
                m_list->setFocus();
            }
        }
        emit MediumEdit(medium.get());
    }
    emit MediumPropertiesClose();
}

void ZEMDocMedia::CopySelectedMedium()
{
    auto medium = ConfirmedSelection();
    if (!medium)
        return;
    emit MediumPropertiesOpen();
    frmPPGMedium page(window());
    if (page.CopyMedium(Database().get(), medium, m_mode, true, m_preferredUnit) && medium)
        ListNewMedium(*medium);
    emit MediumPropertiesClose();
}

bool ZEMDocMedia::ConfirmBackupType(zemobjects::Medium &medium)
{
    if (medium.BackupType(0) != zemobjects::zemBackupTypeUnknown)
        return true;
    if (MsgBox(UnknownTypeText, vbExclamation | vbOKCancel, UnknownTypeTitle) == vbCancel)
        return false;
    medium.SetBackupType(zemobjects::zemBackupTypeComplete, 0);
    UpdateMediaCommands(true);
    const bool saved = medium.Save();
    if (!saved)
        modZEMError::ShowLastError(Database()->LastError().get(), SaveErrorTitle);
    UpdateMediaCommands(false);
    return saved;
}

void ZEMDocMedia::DeleteSelectedMedium()
{
    ListItem *row = CurrentRow();
    const auto medium = SelectedMedium();
    if (!row || !medium)
        return;
    if (MsgBox(DeleteText1 + medium->Name() + u"'?", vbQuestion | vbYesNo, DeleteTitle) != vbYes)
        return;
    UpdateMediaCommands(true);
    const QString key = MediaRules::RowKey(row->Tag().toInt(), row->Text());
    if (medium->Delete()) {
        m_list->ListItems().Remove(key);
        m_currentKey.clear();
        SelectMediumRow(m_list->SelectedItem(), false);
        emit MediumDeleted(medium.get());
    } else {
        modZEMError::ShowLastError(Database()->LastError().get(), ErrorTitle);
    }
    UpdateMediaCommands(false);
}

void ZEMDocMedia::StartRename()
{
    if (ListItem *row = CurrentRow()) {
        m_list->SetSelectedItem(row);
        m_list->StartLabelEdit();
    }
}

void ZEMDocMedia::OnBeforeLabelEdit(bool &cancel)
{
    if (!m_pendingRekey.isEmpty()) {
        cancel = true; // the row of the last rename is about to be replaced
        return;
    }
    if (!CurrentRow())
        return;
    const auto medium = SelectedMedium();
    if (!medium || medium->OldDefinition())
        cancel = true;
}

void ZEMDocMedia::OnAfterLabelEdit(bool &cancel, QString &newString)
{
    const qint32 version = Database() && Database()->Version() ? Database()->Version()->Number()
                                                               : 0;
    newString = MediaRules::PrepareRenameText(newString, version);
    RenameSelectedMedium(cancel, newString, true);
}

void ZEMDocMedia::RenameSelectedMedium(bool &cancel, const QString &newName, bool inEdit)
{
    const QString name = platform::basic::Trim(newName);
    if (name.isEmpty()) {
        MsgBox(RenameEmptyText, vbExclamation | vbOKOnly, RenameTitle);
        cancel = true;
        return;
    }
    ListItem *row = CurrentRow();
    const auto medium = SelectedMedium();
    if (!row || !medium) {
        cancel = true;
        return;
    }
    const QString oldName = row->Text();
    const auto media = Database()->Backup()->Media();
    auto found = media->ItemByName(name, false);
    if (!found)
        found = media->ItemByName(name, true);
    if (found && found->Name().toUpper() != medium->Name().toUpper()) {
        MsgBox(RenameCannotText + oldName + u"': " + RenameTakenText, vbExclamation | vbOKOnly,
               RenameTitle);
        cancel = true;
        return;
    }
    if (medium->BackupType(0) == zemobjects::zemBackupTypeLog
        && medium->DeviceType(0) == zemobjects::zemDTPipe && !m_logBackupToPipe
        && !MediaRules::HasExternalToolPrefix(name)) {
        MsgBox(RenameCannotText + oldName + u"': " + RenamePrefixText, vbExclamation | vbOKOnly,
               RenameTitle);
        cancel = true;
        return;
    }
    UpdateMediaCommands(true);
    if (medium->Rename(name)) {
        row->SetText(medium->Name());
        if (inEdit) {
            // The edit still holds the row: the list writes the text, the key follows after.
            m_pendingRekey = row->Key();
            QTimer::singleShot(0, this, &ZEMDocMedia::FlushRekey);
        } else {
            RekeyRow(row->Key());
        }
    } else {
        modZEMError::ShowLastError(Database()->LastError().get(), ErrorTitle);
        cancel = true;
    }
    UpdateMediaCommands(false);
}

void ZEMDocMedia::FlushRekey()
{
    if (!m_pendingRekey.isEmpty())
        RekeyRow(std::exchange(m_pendingRekey, QString()));
}

void ZEMDocMedia::RekeyRow(const QString &oldKey)
{
    ListItem *row = m_list->ListItems().Find(oldKey);
    const auto medium = row && Database() ? Database()->Backup()->Media()->ItemByName(
                                                row->Text(), row->Tag().toInt() == 1)
                                          : nullptr;
    if (!medium)
        return;
    const QString key = MediaRules::RowKey(medium->MediumType(), medium->Name());
    if (key == oldKey)
        return;
    // The key follows the name: the row is put in again at its place.
    const bool current = m_currentKey == oldKey;
    const int position = row->Index();
    m_list->ListItems().Remove(row);
    ListItem &renamed = m_list->ListItems().Insert(position, key, medium->Name());
    FillMediumRow(*medium, renamed);
    if (current) {
        m_currentKey = key;
        m_list->SetSelectedItem(&renamed);
    }
}

void ZEMDocMedia::OnKeyDown(int &keyCode, int shift)
{
    if (shift == 0 && keyCode == KeyEnter)
        EditSelectedMedium(); // whether or not Properties is enabled
}

void ZEMDocMedia::Init()
{
    m_mode = zemMediaModeDefault;
    m_logBackupToPipe = false;
    m_editOnDblClick = true;
    if (auto *resource = modGlobal::Resource())
        m_list->SetSmallIcons(resource->ImageList16());
}

void ZEMDocMedia::FitColumnSize()
{
    zemcommon::modListViewUtil::AutoSizeColumns(m_list, true, false, 0);
}

void ZEMDocMedia::Reset()
{
    ZEMDocView::Reset();
    m_currentKey.clear();
    m_pendingRekey.clear();
    m_list->ListItems().Clear();
}

void ZEMDocMedia::CleanUp()
{
    ZEMDocView::CleanUp();
}

void ZEMDocMedia::ReadProperties(const platform::com::PropertyBag &bag)
{
    modGlobal::ReadViewProperties(bag, *this);
    m_mode = bag.ReadProperty(QStringLiteral("Mode"), 0).toInt();
    m_editOnDblClick = bag.ReadProperty(QStringLiteral("EditOnDblClick"), true).toBool();
    m_preferredUnit = bag.ReadProperty(QStringLiteral("PreferredUnit"), 0).toInt();
}

void ZEMDocMedia::WriteProperties(platform::com::PropertyBag &bag) const
{
    modGlobal::WriteViewProperties(bag, *this);
    bag.WriteProperty(QStringLiteral("Mode"), m_mode, 0);
    bag.WriteProperty(QStringLiteral("EditOnDblClick"), m_editOnDblClick, true);
    bag.WriteProperty(QStringLiteral("PreferredUnit"), m_preferredUnit, 0);
}


} // namespace zemviews
