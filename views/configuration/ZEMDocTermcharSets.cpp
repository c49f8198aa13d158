#include "views/configuration/ZEMDocTermcharSets.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "client/common/modListViewUtil.h"
#include "objects/configuration/TermcharSet.h"
#include "objects/configuration/TermcharSets.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "views/configuration/frmPPGTermcharSet.h"
#include "views/core/modGlobal.h"
#include "views/core/modKey.h"
#include "views/core/modZEMError.h"

namespace zemviews {

namespace {

const QString ViewCaption = QStringLiteral("Configuration - Termchar Sets");
const QString ColumnName = QStringLiteral("Name");
const QString ColumnCodeType = QStringLiteral("Code Type");
const QString ColumnEnabled = QStringLiteral("Enabled");
const QString EnabledYes = QStringLiteral("YES");
const QString EnabledNo = QStringLiteral("NO");
const QString CommandNew = QStringLiteral("&New");
const QString CommandProperties = QStringLiteral("&Properties");
const QString CommandCopy = QStringLiteral("&Copy");
const QString CommandDelete = QStringLiteral("&Delete");
const QString DeleteQuestion = QStringLiteral("Are you sure you want to delete the termcharset '");
const QString DeleteQuestionEnd = QStringLiteral("'?");
const QString DeleteTitle = QStringLiteral("Confirm Termcharset Delete");
const QString ErrorTitle = QStringLiteral("Error");

} // namespace

ZEMDocTermcharSets::ZEMDocTermcharSets(QWidget *parent)
    : ZEMDocView(parent)
    , m_list(new platform::controls::ListView(this))
{
    setObjectName(QStringLiteral("ZEMDocTermcharSets"));
    m_list->setObjectName(QStringLiteral("lvwTermcharSets"));
    m_list->ColumnHeaders().Add(ColumnName);
    m_list->ColumnHeaders().Add(ColumnCodeType);
    m_list->ColumnHeaders().Add(ColumnEnabled);
    AttachList(m_list);
}

ZEMDocTermcharSets::~ZEMDocTermcharSets() = default;

QPixmap ZEMDocTermcharSets::Picture() const
{
    zemassets::Resource *resource = modGlobal::Resource();
    return resource ? resource->Image16(zemassets::zemResImg16TERMCHARSETS) : QPixmap();
}

QString ZEMDocTermcharSets::Caption() const
{
    return ViewCaption;
}

std::vector<ViewCommand> ZEMDocTermcharSets::CommandTable() const
{
    return {
        {false, CommandNew, zemassets::zemResImg16NEW, true, true},
        {true, QString(), -1, true, true},
        {false, CommandProperties, zemassets::zemResImg16PROPERTIES, false, true},
        {false, CommandCopy, zemassets::zemResImg16COPY, false, true},
        {false, CommandDelete, zemassets::zemResImg16DELETE, false, true},
    };
}

std::vector<std::vector<qint32>> ZEMDocTermcharSets::PopupTable() const
{
    return {{cmdTermcharSetNew},
            {cmdTermcharSetNew, cmdTermcharSetSep, cmdTermcharSetProperties, cmdTermcharSetCopy,
             cmdTermcharSetDelete}};
}

void ZEMDocTermcharSets::Init()
{
    ZEMDocView::Init();
    m_firstFill = true;
    if (zemassets::Resource *resource = modGlobal::Resource())
        m_list->SetSmallIcons(resource->ImageList16());
}

void ZEMDocTermcharSets::Refresh()
{
    ReloadSets();
}

void ZEMDocTermcharSets::Show()
{
    ReloadSets();
}

void ZEMDocTermcharSets::FitColumnSize()
{
    zemcommon::modListViewUtil::AutoSizeColumns(m_list, true, false, 0);
}

void ZEMDocTermcharSets::Reset()
{
    ZEMDocView::Reset();
    m_row = nullptr;
    m_list->ListItems().Clear();
}

void ZEMDocTermcharSets::UpdateCommands()
{
    const bool row = m_row != nullptr;
    SetCommandEnabled(cmdTermcharSetNew, true);
    SetCommandEnabled(cmdTermcharSetProperties, row);
    SetCommandEnabled(cmdTermcharSetCopy, row);
    SetCommandEnabled(cmdTermcharSetDelete, row);
}

void ZEMDocTermcharSets::DispatchCommand(qint32 key)
{
    switch (key) {
    case cmdTermcharSetNew:
        CreateSet();
        break;
    case cmdTermcharSetProperties:
        EditSelectedSet();
        break;
    case cmdTermcharSetCopy:
        CopySelectedSet();
        break;
    case cmdTermcharSetDelete:
        DeleteSelectedSet();
        break;
    default:
        break;
    }
}

void ZEMDocTermcharSets::ReloadSets()
{
    SetBusy(true);
    m_row = nullptr;
    m_list->ListItems().Clear();
    if (Database()) {
        if (!Database()->TermcharSets()->Refresh())
            modZEMError::ShowLastError(Database()->LastError().get(), ErrorTitle);
        FillSetList();
    }
    SetBusy(false);
}

void ZEMDocTermcharSets::FillSetList()
{
    m_list->ListItems().Clear();
    {
        platform::controls::ListView::RedrawLock lock(m_list);
        for (const auto &set : *Database()->TermcharSets())
            AddSetRow(*set);
    }
    if (m_firstFill) {
        zemcommon::modListViewUtil::AutoSizeColumns(m_list, true, false, 0);
        m_firstFill = false;
    }
    m_row = m_list->SelectedItem();
}

platform::controls::ListItem &ZEMDocTermcharSets::AddSetRow(const zemobjects::TermcharSet &set)
{
    platform::controls::ListItem *row = nullptr;
    try {
        row = &m_list->ListItems().Add(set.Name(), set.Name(), zemassets::zemResImg16TERMCHARSETS);
    } catch (const platform::com::AutomationError &) {
        // A name the list takes for a number gets the prefixed key; rows are found by text.
        row = &m_list->ListItems().Add(modKey::ItemKey(set.Name()), set.Name(),
                                       zemassets::zemResImg16TERMCHARSETS);
    }
    FillSetRow(*row, set);
    return *row;
}

void ZEMDocTermcharSets::FillSetRow(platform::controls::ListItem &row,
                                    const zemobjects::TermcharSet &set)
{
    row.SetSubItems(1, set.CodeTypeStr());
    row.SetSubItems(2, set.Enabled() ? EnabledYes : EnabledNo);
}

std::shared_ptr<zemobjects::TermcharSet>
ZEMDocTermcharSets::SetOfRow(const platform::controls::ListItem *row) const
{
    if (!row || !Database())
        return nullptr;
    try {
        return Database()->TermcharSets()->Item(row->Text());
    } catch (const platform::com::AutomationError &) {
        return nullptr; // the collection no longer holds it
    }
}

void ZEMDocTermcharSets::ListItemClick(platform::controls::ListItem *item)
{
    m_row = item;
    if (const auto set = SetOfRow(item))
        emit TermcharSetClick(set);
}

void ZEMDocTermcharSets::SelectSetRow(platform::controls::ListItem *row)
{
    m_row = row;
    if (const auto set = SetOfRow(row))
        emit TermcharSetClick(set);
    SetBusy(false);
}

void ZEMDocTermcharSets::ShowNewSet(const std::shared_ptr<zemobjects::TermcharSet> &set)
{
    if (!set)
        return;
    // A row of a dropped set of the same name is replaced by the new one.
    if (platform::controls::ListItem *stale = m_list->ListItems().Find(set->Name()))
        m_list->ListItems().Remove(stale);
    platform::controls::ListItem &row = AddSetRow(*set);
    m_list->SetSelectedItem(&row);
    SelectSetRow(&row);
}

void ZEMDocTermcharSets::CreateSet()
{
    if (!Database())
        return;
    frmPPGTermcharSet page(this);
    std::shared_ptr<zemobjects::TermcharSet> set;
    if (page.NewTermcharSet(Database(), set))
        ShowNewSet(set);
}

void ZEMDocTermcharSets::CopySelectedSet()
{
    std::shared_ptr<zemobjects::TermcharSet> set = SetOfRow(m_row);
    if (!set)
        return;
    frmPPGTermcharSet page(this);
    if (page.CopyTermcharSet(Database(), set))
        ShowNewSet(set);
}

void ZEMDocTermcharSets::EditSelectedSet()
{
    std::shared_ptr<zemobjects::TermcharSet> set = SetOfRow(m_row);
    if (!set)
        return;
    frmPPGTermcharSet page(this);
    if (page.EditTermcharSet(Database(), set)) {
        FillSetRow(*m_row, *set);
        SelectSetRow(m_row);
    }
}

void ZEMDocTermcharSets::DeleteSelectedSet()
{
    const std::shared_ptr<zemobjects::TermcharSet> set = SetOfRow(m_row);
    if (!set)
        return;
    const int answer = platform::win::MsgBox(DeleteQuestion + set->Name() + DeleteQuestionEnd,
                                             platform::win::vbQuestion | platform::win::vbYesNo,
                                             DeleteTitle);
    if (answer != platform::win::vbYes)
        return;
    set->SetToDelete(true);
    if (set->Save()) {
        m_list->ListItems().Remove(m_row->Index());
        m_row = nullptr;
        SelectSetRow(m_list->SelectedItem());
    } else {
        set->SetToDelete(false);
        modZEMError::ShowLastError(Database()->LastError().get(), ErrorTitle);
    }
}

} // namespace zemviews
