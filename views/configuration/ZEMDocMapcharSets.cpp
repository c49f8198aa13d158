#include "views/configuration/ZEMDocMapcharSets.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "client/common/modListViewUtil.h"
#include "objects/configuration/MapcharSet.h"
#include "objects/configuration/MapcharSets.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "views/configuration/frmPPGMapcharSet.h"
#include "views/core/modGlobal.h"
#include "views/core/modKey.h"
#include "views/core/modZEMError.h"

namespace zemviews {

namespace {

const QString ViewCaption = QStringLiteral("Configuration - Mapchar Sets");
const QString ColumnName = QStringLiteral("Name");
const QString ColumnCodeType = QStringLiteral("Code Type");
const QString CommandNew = QStringLiteral("&New");
const QString CommandProperties = QStringLiteral("&Properties");
const QString CommandCopy = QStringLiteral("&Copy");
const QString CommandDelete = QStringLiteral("&Delete");
const QString DeleteQuestion = QStringLiteral("Are you sure you want to delete the mapcharset '");
const QString DeleteQuestionEnd = QStringLiteral("'?");
const QString DeleteTitle = QStringLiteral("Confirm Mapcharset Delete");
const QString ErrorTitle = QStringLiteral("Error");

} // namespace

ZEMDocMapcharSets::ZEMDocMapcharSets(QWidget *parent)
    : ZEMDocView(parent)
    , m_list(new platform::controls::ListView(this))
{
    setObjectName(QStringLiteral("ZEMDocMapcharSets"));
    m_list->setObjectName(QStringLiteral("lvwMapcharSets"));
    m_list->ColumnHeaders().Add(ColumnName);
    m_list->ColumnHeaders().Add(ColumnCodeType);
    AttachList(m_list);
}

ZEMDocMapcharSets::~ZEMDocMapcharSets() = default;

QPixmap ZEMDocMapcharSets::Picture() const
{
    zemassets::Resource *resource = modGlobal::Resource();
    return resource ? resource->Image16(zemassets::zemResImg16MAPCHARSETS) : QPixmap();
}

QString ZEMDocMapcharSets::Caption() const
{
    return ViewCaption;
}

std::vector<ViewCommand> ZEMDocMapcharSets::CommandTable() const
{
    return {
        {false, CommandNew, zemassets::zemResImg16NEW, true, true},
        {true, QString(), -1, true, true},
        {false, CommandProperties, zemassets::zemResImg16PROPERTIES, false, true},
        {false, CommandCopy, zemassets::zemResImg16COPY, false, true},
        {false, CommandDelete, zemassets::zemResImg16DELETE, false, true},
    };
}

std::vector<std::vector<qint32>> ZEMDocMapcharSets::PopupTable() const
{
    return {{cmdMapcharSetNew},
            {cmdMapcharSetNew, cmdMapcharSetSep, cmdMapcharSetProperties, cmdMapcharSetCopy,
             cmdMapcharSetDelete}};
}

void ZEMDocMapcharSets::Init()
{
    ZEMDocView::Init();
    m_firstFill = true;
    if (zemassets::Resource *resource = modGlobal::Resource())
        m_list->SetSmallIcons(resource->ImageList16());
}

void ZEMDocMapcharSets::Refresh()
{
    ReloadSets();
}

void ZEMDocMapcharSets::Show()
{
    ReloadSets();
}

void ZEMDocMapcharSets::FitColumnSize()
{
    zemcommon::modListViewUtil::AutoSizeColumns(m_list, true, false, 0);
}

void ZEMDocMapcharSets::Reset()
{
    ZEMDocView::Reset();
    m_row = nullptr;
    m_list->ListItems().Clear();
}

void ZEMDocMapcharSets::UpdateCommands()
{
    const bool row = m_row != nullptr;
    SetCommandEnabled(cmdMapcharSetNew, true);
    SetCommandEnabled(cmdMapcharSetProperties, row);
    SetCommandEnabled(cmdMapcharSetCopy, row);
    SetCommandEnabled(cmdMapcharSetDelete, row);
}

void ZEMDocMapcharSets::DispatchCommand(qint32 key)
{
    switch (key) {
    case cmdMapcharSetNew:
        CreateSet();
        break;
    case cmdMapcharSetProperties:
        EditSelectedSet();
        break;
    case cmdMapcharSetCopy:
        CopySelectedSet();
        break;
    case cmdMapcharSetDelete:
        DeleteSelectedSet();
        break;
    default:
        break;
    }
}

void ZEMDocMapcharSets::ReloadSets()
{
    SetBusy(true);
    m_row = nullptr;
    m_list->ListItems().Clear();
    if (Database()) {
        QString serverError; // the error box shows LastError instead
        if (!Database()->MapcharSets()->ReQuery(serverError))
            modZEMError::ShowLastError(Database()->LastError().get(), ErrorTitle);
        FillSetList();
    }
    SetBusy(false);
}

void ZEMDocMapcharSets::FillSetList()
{
    m_list->ListItems().Clear();
    {
        platform::controls::ListView::RedrawLock lock(m_list);
        for (const auto &set : *Database()->MapcharSets())
            AddSetRow(*set);
    }
    if (m_firstFill) {
        zemcommon::modListViewUtil::AutoSizeColumns(m_list, true, false, 0);
        m_firstFill = false;
    }
    m_row = m_list->SelectedItem();
}

platform::controls::ListItem &ZEMDocMapcharSets::AddSetRow(const zemobjects::MapcharSet &set)
{
    platform::controls::ListItem *row = nullptr;
    try {
        row = &m_list->ListItems().Add(set.Name(), set.Name(), zemassets::zemResImg16MAPCHARSETS);
    } catch (const platform::com::AutomationError &) {
        // A name the list takes for a number gets the prefixed key; rows are found by text.
        row = &m_list->ListItems().Add(modKey::ItemKey(set.Name()), set.Name(),
                                       zemassets::zemResImg16MAPCHARSETS);
    }
    FillSetRow(*row, set);
    return *row;
}

void ZEMDocMapcharSets::FillSetRow(platform::controls::ListItem &row,
                                    const zemobjects::MapcharSet &set)
{
    row.SetSubItems(1, set.CodeTypeStr());
}

std::shared_ptr<zemobjects::MapcharSet>
ZEMDocMapcharSets::SetOfRow(const platform::controls::ListItem *row) const
{
    if (!row || !Database())
        return nullptr;
    try {
        return Database()->MapcharSets()->Item(row->Text());
    } catch (const platform::com::AutomationError &) {
        return nullptr; // the collection no longer holds it
    }
}

void ZEMDocMapcharSets::ListItemClick(platform::controls::ListItem *item)
{
    m_row = item;
    if (const auto set = SetOfRow(item))
        emit MapcharSetClick(set);
}

void ZEMDocMapcharSets::SelectSetRow(platform::controls::ListItem *row)
{
    m_row = row;
    if (const auto set = SetOfRow(row))
        emit MapcharSetClick(set);
    SetBusy(false);
}

void ZEMDocMapcharSets::ShowNewSet(const std::shared_ptr<zemobjects::MapcharSet> &set)
{
    if (!set)
        return;
    platform::controls::ListItem &row = AddSetRow(*set);
    m_list->SetSelectedItem(&row);
    SelectSetRow(&row);
}

void ZEMDocMapcharSets::CreateSet()
{
    if (!Database())
        return;
    frmPPGMapcharSet page(this);
    std::shared_ptr<zemobjects::MapcharSet> set;
    if (page.NewMapcharSet(Database(), set))
        ShowNewSet(set);
}

void ZEMDocMapcharSets::CopySelectedSet()
{
    std::shared_ptr<zemobjects::MapcharSet> set = SetOfRow(m_row);
    if (!set)
        return;
    frmPPGMapcharSet page(this);
    if (page.CopyMapcharSet(Database(), set))
        ShowNewSet(set);
}

void ZEMDocMapcharSets::EditSelectedSet()
{
    std::shared_ptr<zemobjects::MapcharSet> set = SetOfRow(m_row);
    if (!set)
        return;
    frmPPGMapcharSet page(this);
    if (page.EditMapcharSet(Database(), set)) {
        FillSetRow(*m_row, *set);
        SelectSetRow(m_row);
    }
}

void ZEMDocMapcharSets::DeleteSelectedSet()
{
    const std::shared_ptr<zemobjects::MapcharSet> set = SetOfRow(m_row);
    if (!set)
        return;
    const int answer = platform::win::MsgBox(DeleteQuestion + set->Name() + DeleteQuestionEnd,
                                             platform::win::vbQuestion | platform::win::vbYesNo,
                                             DeleteTitle);
    if (answer != platform::win::vbYes)
        return;
    if (set->Delete()) {
        m_list->ListItems().Remove(m_row->Index());
        m_row = nullptr;
        SelectSetRow(m_list->SelectedItem());
    } else {
        modZEMError::ShowLastError(Database()->LastError().get(), ErrorTitle);
    }
}

} // namespace zemviews
