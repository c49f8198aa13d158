#include "views/backup/ZEMDocMedia.h"

#include "views/backup/MediaRules.h"
#include "views/backup/ViewSupport_p.h"
#include "views/backup/frmPPGMedium.h"

#include "assets/Resource.h"
#include "client/common/clsSize.h"
#include "client/common/modListViewUtil.h"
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

#include <QLocale>
#include <QResizeEvent>

namespace zemviews {

namespace {
using platform::controls::ListItem;
using platform::controls::ListView;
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
constexpr int KeyDelete = 46;
constexpr int KeyF5 = 116;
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
    : QWidget(parent)
    , m_list(new ListView(this))
    , m_popup(std::make_unique<zemcommands::Popup>())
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

    connect(m_list, &ListView::ItemClick, this, [this](ListItem *row) { SelectMediumRow(row, true); });
    connect(m_list, &ListView::MouseDown, this, [this](int, int, double x, double y) {
        m_mouseDownOnItem = m_list->HitTest(x, y) != nullptr;
    });
    connect(m_list, &ListView::MouseUp, this, &ZEMDocMedia::OnMouseUp);
    connect(m_list, &ListView::DblClick, this, [this] {
        if (!m_mouseDownOnItem)
            return;
        if (m_editOnDblClick) {
            EditSelectedMedium();
        } else if (CurrentRow()) {
            const auto medium = SelectedMedium();
            emit MediumDblClick(medium.get());
        }
    });
    connect(m_list, &ListView::KeyDown, this, &ZEMDocMedia::OnKeyDown);
    connect(m_list, &ListView::ColumnClick, this, [this](platform::controls::ColumnHeader *header) {
        if (header)
            zemcommon::modListViewUtil::SortByColumn(m_list, header->SubItemIndex());
    });
    connect(m_list, &ListView::BeforeLabelEdit, this, &ZEMDocMedia::OnBeforeLabelEdit);
    connect(m_list, &ListView::AfterLabelEdit, this, &ZEMDocMedia::OnAfterLabelEdit);
}

ZEMDocMedia::~ZEMDocMedia() = default;

QPixmap ZEMDocMedia::Picture() const
{
    const auto *resource = backupviews::ViewResource();
    return resource ? resource->Image16(ImageMedia) : QPixmap();
}

QString ZEMDocMedia::Caption() const
{
    return CaptionText;
}

void ZEMDocMedia::SetDatabase(std::shared_ptr<zemobjects::Database> database)
{
    m_database = std::move(database);
}

void ZEMDocMedia::SetCommandList(std::shared_ptr<zemcommands::CommandList> list)
{
    QObject::disconnect(m_itemClick);
    m_commandList = std::move(list);
    if (!m_commandList) {
        if (m_popup->PopupMenus())
            m_popup->PopupMenus()->Clear();
        return;
    }
    m_itemClick = connect(m_commandList.get(), &zemcommands::CommandList::ItemClick, this,
                          [this](zemcommands::CommandItem *item) {
                              if (item)
                                  Dispatch(item->Key());
                          });
    AddMediaCommands();
}

void ZEMDocMedia::SetAppearance(qint16 appearance)
{
    m_appearance = appearance;
    emit PropertyChanged(QStringLiteral("Appearance"));
}

void ZEMDocMedia::SetBorderStyle(qint16 borderStyle)
{
    m_borderStyle = borderStyle;
    emit PropertyChanged(QStringLiteral("BorderStyle"));
}

void ZEMDocMedia::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    emit PropertyChanged(QStringLiteral("Enabled"));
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
    if (!row || !m_database)
        return nullptr;
    return m_database->Backup()->Media()->ItemByName(row->Text(), row->Tag().toInt() == 1);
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

void ZEMDocMedia::AddMediaCommands()
{
    auto *items = m_commandList->CommandItems();
    if (!items)
        return;
    const auto *resource = backupviews::ViewResource();
    const auto image = [resource](int id) {
        return resource ? QVariant(resource->Image16ID(id)) : QVariant();
    };
    items->Add(0, cmdDummy, QString(), QVariant(), true, false);
    items->Add(0, cmdMediaNewParallel, NewParallelText, image(ImageNewParallel), true, true);
    items->Add(0, cmdMediaNewSingle, NewSingleText, image(ImageNewSingle), true, true);
    items->Add(2, cmdMediaPropertiesSep);
    items->Add(0, cmdMediaProperties, PropertiesText, image(ImageProperties), false, true);
    items->Add(0, cmdMediaCopy, CopyText, image(ImageCopy), false, true);
    items->Add(0, cmdMediaDelete, DeleteText, image(ImageDelete), false, true);
    items->Add(0, cmdMediaRename, RenameText, image(ImageRename), false, true);
    BuildMediaPopups();
}

void ZEMDocMedia::BuildMediaPopups()
{
    m_popup->SetCommandList(m_commandList);
    auto *menus = m_popup->PopupMenus();
    if (!menus)
        return;
    auto *outside = menus->Add()->MenuItems();
    for (const qint32 key : {cmdDummy, cmdMediaNewParallel, cmdMediaNewSingle})
        outside->Add(key);
    auto *onRow = menus->Add()->MenuItems();
    for (qint32 key = cmdMediaNewParallel; key <= cmdMediaRename; ++key)
        onRow->Add(key);
}

void ZEMDocMedia::SetItemEnabled(qint32 key, bool enabled)
{
    if (m_commandList && m_commandList->CommandItems())
        m_commandList->CommandItems()->Item(key)->SetEnabled(enabled);
}

bool ZEMDocMedia::ItemEnabled(qint32 key) const
{
    return m_commandList && m_commandList->CommandItems()
           && m_commandList->CommandItems()->Item(key)->Enabled();
}

void ZEMDocMedia::UpdateMediaCommands(bool busy)
{
    backupviews::RelayBusy(busy);
    if (!m_commandList || !m_commandList->CommandItems())
        return;
    const bool row = CurrentRow() != nullptr;
    SetItemEnabled(cmdMediaNewParallel, !busy && m_mode != zemMediaModeLog);
    SetItemEnabled(cmdMediaNewSingle, !busy);
    for (const qint32 key : {cmdMediaProperties, cmdMediaCopy, cmdMediaDelete, cmdMediaRename})
        SetItemEnabled(key, !busy && row);
    setEnabled(!busy);
}

void ZEMDocMedia::Dispatch(qint32 key)
{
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
    if (!m_database)
        return;
    QString value;
    if (m_database->Parameters()->GetParameter(QStringLiteral("LOG_BACKUP_TO_PIPE"), value, true))
        m_logBackupToPipe = value.toUpper() == YesText.toUpper();
    else
        backupviews::ShowDatabaseError(*m_database, ErrorTitle);
}

void ZEMDocMedia::Refresh()
{
    UpdateMediaCommands(true);
    if (m_database)
        SizeFormatter().SetPageBytes(m_database->PageSize());
    m_list->ListItems().Clear();
    m_currentKey.clear();
    ReadLogBackupToPipe();
    if (m_database && !m_database->Backup()->Media()->OpenMedia(true))
        backupviews::ShowDatabaseError(*m_database, ErrorTitle);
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
        ListView::RedrawLock lock(m_list);
        m_list->ListItems().Clear();
        m_currentKey.clear();
        if (m_database) {
            const auto media = m_database->Backup()->Media();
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
    row.SetSubItems(5, QLocale().toString(medium.Modified(0), QLocale::ShortFormat));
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
    if (!m_database)
        return;
    emit MediumPropertiesOpen();
    std::shared_ptr<zemobjects::Medium> medium;
    frmPPGMedium page(window());
    if (page.NewMedium(m_database.get(), medium, parallel, m_mode, true, m_preferredUnit)
        && medium) {
        AddMediumRow(*medium);
        const auto selected = SelectedMedium();
        emit MediumNew(selected.get());
    }
    emit MediumPropertiesClose();
}

void ZEMDocMedia::EditSelectedMedium()
{
    ListItem *row = CurrentRow();
    auto medium = SelectedMedium();
    if (!row || !medium || !ConfirmBackupType(*medium))
        return;
    FillMediumRow(*medium, *row);
    emit MediumPropertiesOpen();
    QString newName;
    frmPPGMedium page(window());
    if (page.EditMedium(m_database.get(), medium, newName, m_mode, true, m_preferredUnit)) {
        if ((row = CurrentRow()))
            FillMediumRow(*medium, *row);
        if (!newName.isEmpty() && newName.compare(medium->Name(), Qt::CaseInsensitive) != 0) {
            bool cancel = false;
            RenameSelectedMedium(cancel, newName);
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
    ListItem *row = CurrentRow();
    auto medium = SelectedMedium();
    if (!row || !medium || !ConfirmBackupType(*medium))
        return;
    FillMediumRow(*medium, *row);
    emit MediumPropertiesOpen();
    frmPPGMedium page(window());
    if (page.CopyMedium(m_database.get(), medium, m_mode, true, m_preferredUnit) && medium) {
        AddMediumRow(*medium);
        const auto selected = SelectedMedium();
        emit MediumNew(selected.get());
    }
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
        backupviews::ShowDatabaseError(*m_database, SaveErrorTitle);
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
        backupviews::ShowDatabaseError(*m_database, ErrorTitle);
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
    if (!CurrentRow())
        return;
    const auto medium = SelectedMedium();
    if (!medium || medium->OldDefinition())
        cancel = true;
}

void ZEMDocMedia::OnAfterLabelEdit(bool &cancel, QString &newString)
{
    const qint32 version = m_database && m_database->Version() ? m_database->Version()->Number()
                                                               : 0;
    newString = MediaRules::PrepareRenameText(newString, version);
    RenameSelectedMedium(cancel, newString);
}

void ZEMDocMedia::RenameSelectedMedium(bool &cancel, const QString &newName)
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
    const auto media = m_database->Backup()->Media();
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
        // The key follows the name: the row is put in again at its place.
        const int position = row->Index();
        m_list->ListItems().Remove(row);
        ListItem &renamed = m_list->ListItems().Insert(
            position, MediaRules::RowKey(medium->MediumType(), medium->Name()), medium->Name());
        FillMediumRow(*medium, renamed);
        m_currentKey = renamed.Key();
        m_list->SetSelectedItem(&renamed);
        // The edit itself is over: the row shows the new name already.
        cancel = true;
    } else {
        backupviews::ShowDatabaseError(*m_database, ErrorTitle);
        cancel = true;
    }
    UpdateMediaCommands(false);
}

void ZEMDocMedia::OnMouseUp(int button, int, double x, double y)
{
    if (button != platform::controls::vbRightButton || !m_commandList)
        return;
    const auto *menus = m_popup->PopupMenus();
    const int index = m_list->HitTest(x, y) ? 2 : 1;
    if (menus && menus->Count() >= index)
        m_popup->Show(index);
}

void ZEMDocMedia::OnKeyDown(int &keyCode, int shift)
{
    if (shift != 0)
        return;
    switch (keyCode) {
    case KeyEnter:
        EditSelectedMedium();
        break;
    case KeyDelete:
        if (ItemEnabled(cmdMediaDelete))
            DeleteSelectedMedium();
        break;
    case KeyF5:
        Refresh();
        break;
    default:
        break;
    }
}

void ZEMDocMedia::Init()
{
    m_mode = zemMediaModeDefault;
    m_logBackupToPipe = false;
    m_editOnDblClick = true;
    if (auto *resource = backupviews::ViewResource())
        m_list->SetSmallIcons(resource->ImageList16());
}

void ZEMDocMedia::FitColumnSize()
{
    zemcommon::modListViewUtil::AutoSizeColumns(m_list, true, false, 0);
}

void ZEMDocMedia::Reset()
{
    m_database.reset();
    QObject::disconnect(m_itemClick);
    m_commandList.reset();
    m_currentKey.clear();
    m_list->ListItems().Clear();
}

void ZEMDocMedia::CleanUp()
{
    m_popup->CleanUp();
}

void ZEMDocMedia::ReadProperties(const platform::com::PropertyBag &bag)
{
    m_appearance = qint16(bag.ReadProperty(QStringLiteral("Appearance"), 1).toInt());
    m_borderStyle = qint16(bag.ReadProperty(QStringLiteral("BorderStyle"), 0).toInt());
    setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    m_mode = bag.ReadProperty(QStringLiteral("Mode"), 0).toInt();
    m_editOnDblClick = bag.ReadProperty(QStringLiteral("EditOnDblClick"), true).toBool();
    m_preferredUnit = bag.ReadProperty(QStringLiteral("PreferredUnit"), 0).toInt();
}

void ZEMDocMedia::WriteProperties(platform::com::PropertyBag &bag) const
{
    bag.WriteProperty(QStringLiteral("Appearance"), m_appearance, 1);
    bag.WriteProperty(QStringLiteral("BorderStyle"), m_borderStyle, 0);
    bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
    bag.WriteProperty(QStringLiteral("Mode"), m_mode, 0);
    bag.WriteProperty(QStringLiteral("EditOnDblClick"), m_editOnDblClick, true);
    bag.WriteProperty(QStringLiteral("PreferredUnit"), m_preferredUnit, 0);
}

void ZEMDocMedia::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_list->setGeometry(rect());
}

} // namespace zemviews
