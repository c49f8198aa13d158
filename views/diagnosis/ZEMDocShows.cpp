#include "views/diagnosis/ZEMDocShows.h"

#include "assets/Resource.h"
#include "client/common/modListViewUtil.h"
#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/MenuItems.h"
#include "commands/Popup.h"
#include "commands/PopupMenu.h"
#include "commands/PopupMenus.h"
#include "objects/configuration/Show.h"
#include "objects/configuration/Shows.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/ListView.h"
#include "platform/controls/RichTextBox.h"
#include "platform/win/MsgBox.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"
#include "views/diagnosis/TextSearch.h"
#include "views/diagnosis/ZEMDocFilesText.h"

#include <QResizeEvent>

namespace zemviews {

namespace {

const QString CaptionText = QStringLiteral("Check - Database Server");
const QString ErrorTitle = QStringLiteral("Error");
const QString WaitText = QStringLiteral("Please wait ...");
const QString SaveFilter = QStringLiteral("Text Files(*.txt)|*.txt|All Files|*.*");
const QString OfflineText = QStringLiteral("The show can not be read while the database instance is offline.");
const QString NameColumn = QStringLiteral("Name");
const QString DescriptionColumn = QStringLiteral("Description");

constexpr int PictureImage = 94; // zemResImg16SHOWS
constexpr int RowImage = 95;     // zemResImg16SHOW
constexpr int SaveFlags = platform::controls::cdlOFNOverwritePrompt
                          | platform::controls::cdlOFNHideReadOnly;
constexpr int KeyReturn = 13;
constexpr int KeyEscape = 27;
constexpr int KeyF = 70;
constexpr int KeyF3 = 114;
constexpr int KeyF5 = 116;
constexpr int ShiftCtrl = 2;
constexpr int RightButton = 2;

} // namespace

ZEMDocShows::ZEMDocShows(QWidget *parent)
    : DiagnosisView(parent)
{
    m_lvwShows = new platform::controls::ListView(this);
    m_lvwShows->setObjectName(QStringLiteral("lvwShows"));
    m_lvwShows->SetFullRowSelect(true);
    m_lvwShows->SetHideSelection(false);
    m_lvwShows->ColumnHeaders().Add(NameColumn);
    m_lvwShows->ColumnHeaders().Add(DescriptionColumn);
    m_txtShow = new platform::controls::RichTextBox(this);
    m_txtShow->setObjectName(QStringLiteral("txtShow"));
    m_txtShow->SetFont(DefaultProtocolFont());
    m_txtShow->SetLocked(true);
    m_txtShow->hide();
    m_pop = new zemcommands::Popup(this);
    m_dlgSave = std::make_unique<platform::controls::CommonDialog>();
    m_search = std::make_unique<TextSearch>(m_txtShow);
    SetTopControl(m_lvwShows);

    connect(m_lvwShows, &platform::controls::ListView::MouseDown, this,
            &ZEMDocShows::OnListMouseDown);
    connect(m_lvwShows, &platform::controls::ListView::MouseUp, this, &ZEMDocShows::OnListMouseUp);
    connect(m_lvwShows, &platform::controls::ListView::ItemClick, this,
            &ZEMDocShows::OnListItemClick);
    connect(m_lvwShows, &platform::controls::ListView::DblClick, this,
            &ZEMDocShows::OnListDblClick);
    connect(m_lvwShows, &platform::controls::ListView::KeyDown, this, &ZEMDocShows::OnListKeyDown);
    connect(m_lvwShows, &platform::controls::ListView::ColumnClick, this,
            [this](platform::controls::ColumnHeader *column) {
                if (column)
                    zemcommon::modListViewUtil::SortByColumn(m_lvwShows, column->SubItemIndex());
            });
    connect(m_txtShow, &platform::controls::RichTextBox::KeyDown, this,
            &ZEMDocShows::OnTextKeyDown, Qt::DirectConnection);
}

ZEMDocShows::~ZEMDocShows() = default;

QPixmap ZEMDocShows::Picture() const
{
    const zemassets::Resource *resource = modGlobal::Resource();
    return resource ? resource->Image16(PictureImage) : QPixmap();
}

QString ZEMDocShows::Caption() const
{
    return CaptionText;
}

QString ZEMDocShows::SaveName(const zemobjects::Database &database, const QString &showName)
{
    return ZEMDocFilesText::CopyName(database.Servername2(), database.DatabaseName(), showName)
           + QStringLiteral(".txt");
}

QFont ZEMDocShows::ProtocolFont() const
{
    return m_txtShow->Font();
}

void ZEMDocShows::SetProtocolFont(const QFont &font)
{
    m_txtShow->SetFont(font);
}

std::vector<ViewCommand> ZEMDocShows::CommandTable() const
{
    return {
        {false, QStringLiteral("View"), 96, false, true},
        {false, QStringLiteral("&Back"), 12, true, false},
        {true, QString(), -1, true, false},
        {false, QStringLiteral("&Save As"), 36, true, false},
        {true, QString(), -1, true, false},
        {false, QStringLiteral("&Copy"), 25, true, false},
        {false, QStringLiteral("&Find"), 111, true, false},
        {false, QStringLiteral("&Find Next"), 113, true, false},
    };
}

void ZEMDocShows::SetCommandList(std::shared_ptr<zemcommands::CommandList> commandList)
{
    DiagnosisView::SetCommandList(commandList);
    if (!commandList) {
        if (m_pop->PopupMenus())
            m_pop->PopupMenus()->Clear();
        return;
    }
    m_pop->SetCommandList(commandList);
    if (zemcommands::PopupMenus *menus = m_pop->PopupMenus())
        menus->Add()->MenuItems()->Add(cmdShowsView);
}

void ZEMDocShows::UpdateCommands()
{
    SetCommandEnabled(cmdShowsView, m_selectedRow != nullptr);
    for (const qint32 key : {cmdShowsBack, cmdShowsSaveAs, cmdShowsCopy, cmdShowsFind,
                             cmdShowsFindNext})
        SetCommandEnabled(key, true);
}

void ZEMDocShows::DispatchCommand(qint32 key)
{
    if (m_busy)
        return;
    switch (key) {
    case cmdShowsView:
        ViewShow();
        break;
    case cmdShowsBack:
        CloseShow();
        break;
    case cmdShowsSaveAs:
        SaveText();
        break;
    case cmdShowsCopy:
        m_search->CopyText();
        break;
    case cmdShowsFind:
        m_search->FindText(this);
        break;
    case cmdShowsFindNext:
        m_search->FindNext();
        break;
    default:
        break;
    }
}

void ZEMDocShows::Init()
{
    DiagnosisView::Init();
    m_txtShow->SetRightMargin(platform::controls::RichTextNoWrapMargin);
    m_firstFill = true;
    if (const zemassets::Resource *resource = modGlobal::Resource())
        m_lvwShows->SetSmallIcons(resource->ImageList16());
}

void ZEMDocShows::Refresh()
{
    if (m_openShow)
        ReadShowText();
    else
        ReadShowList();
}

void ZEMDocShows::FitColumnSize()
{
    zemcommon::modListViewUtil::AutoSizeColumns(m_lvwShows, true, false, 0);
}

void ZEMDocShows::Reset()
{
    m_openShow.reset();
    m_selectedRow = nullptr;
    m_pressHitRow = false;
    m_txtShow->SetText(QString());
    m_lvwShows->ListItems().Clear();
    m_txtShow->hide();
    m_lvwShows->show();
    SetTopControl(m_lvwShows);
    DiagnosisView::Reset();
}

void ZEMDocShows::CleanUp()
{
    m_pop->CleanUp();
    DiagnosisView::CleanUp();
}

void ZEMDocShows::resizeEvent(QResizeEvent *event)
{
    DiagnosisView::resizeEvent(event);
    m_lvwShows->setGeometry(0, 0, width(), height());
    m_txtShow->setGeometry(0, 0, width(), height());
}

void ZEMDocShows::SetModeCommands(bool textMode)
{
    const auto commandList = CommandList();
    if (!commandList || !commandList->CommandItems())
        return;
    for (qint32 key = cmdShowsView; key <= cmdShowsFindNext; ++key) {
        try {
            commandList->CommandItems()->Item(key)->SetVisible(textMode != (key == cmdShowsView));
        } catch (const platform::com::AutomationError &) {
            // The host's list lacks the key.
        }
    }
    emit commandList->Changed();
}

void ZEMDocShows::ShowListMode()
{
    m_txtShow->hide();
    m_lvwShows->show();
    SetTopControl(m_lvwShows);
    SetModeCommands(false);
}

void ZEMDocShows::ShowTextMode()
{
    m_lvwShows->hide();
    m_txtShow->show();
    SetTopControl(m_txtShow);
    SetModeCommands(true);
}

void ZEMDocShows::ReadShowList()
{
    SetBusy(true);
    ShowListMode();
    m_selectedRow = nullptr;
    m_lvwShows->ListItems().Clear();
    if (const auto database = Database()) {
        if (database->Shows()->OpenShows())
            FillShowList();
        else
            modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
    }
    SetBusy(false);
}

void ZEMDocShows::FillShowList()
{
    const auto database = Database();
    if (!database)
        return;
    const auto shows = database->Shows();
    {
        platform::controls::ListView::RedrawLock lock(m_lvwShows);
        m_selectedRow = nullptr;
        m_lvwShows->ListItems().Clear();
        for (qint32 index = 1; index <= shows->Count(); ++index) {
            const auto show = shows->Item(index);
            auto &row = m_lvwShows->ListItems().Add(QString(), show->Name(), RowImage);
            row.SetSubItems(1, show->Description());
            row.SetTag(index);
        }
    }
    if (m_firstFill) {
        FitColumnSize();
        m_firstFill = false;
    }
    m_selectedRow = m_lvwShows->SelectedItem();
    SetBusy(false);
}

void ZEMDocShows::ViewShow()
{
    const auto database = Database();
    if (!m_selectedRow || !database)
        return;
    const qint32 index = m_selectedRow->Tag().toInt();
    const auto shows = database->Shows();
    if (!shows->Exists(index))
        return;
    m_openShow = shows->Item(index);
    emit CaptionChanged(CaptionText + QStringLiteral(" - ") + m_openShow->Name());
    ShowTextMode();
    m_txtShow->setFocus();
    ReadShowText();
}

void ZEMDocShows::ReadShowText()
{
    if (!m_openShow)
        return;
    m_busy = true;
    SetBusy(true);
    m_txtShow->SetText(WaitText);
    const auto database = Database();
    if (database)
        database->LastError()->Clear();
    if (database && m_openShow->Refresh()) {
        m_txtShow->SetText(m_openShow->Text());
    } else {
        m_txtShow->SetText(QString());
        if (database) {
            // An offline instance is refused without a command, and without an error of its own.
            if (database->LastError()->Number() == 0)
                database->LastError()->SetLibraryError(OfflineText);
            modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
        }
    }
    m_txtShow->SetSelStart(0);
    SetBusy(false);
    m_busy = false;
}

void ZEMDocShows::CloseShow()
{
    if (!m_openShow)
        return;
    m_openShow.reset();
    emit CaptionChanged(CaptionText);
    ShowListMode();
    if (m_lvwShows->isVisible())
        m_lvwShows->setFocus();
}

void ZEMDocShows::SaveText()
{
    const auto database = Database();
    if (!m_openShow || !database)
        return;
    m_dlgSave->SetDialogTitle(QStringLiteral("Save \"%1\"").arg(CaptionText));
    m_dlgSave->SetFileName(SaveName(*database, m_openShow->Name()));
    m_dlgSave->SetFilter(SaveFilter);
    m_dlgSave->SetFilterIndex(1);
    m_dlgSave->SetFlags(SaveFlags);
    m_dlgSave->SetCancelError(true);
    try {
        m_dlgSave->ShowSave();
    } catch (const platform::com::AutomationError &) {
        return; // cancelled (cdlCancel)
    }
    if (!m_txtShow->SaveFile(m_dlgSave->FileName()))
        platform::win::MsgBox(m_txtShow->LastError(), platform::win::vbExclamation, ErrorTitle);
}

void ZEMDocShows::OnListMouseDown(int button, int shift, double x, double y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    m_pressHitRow = m_lvwShows->HitTest(x, y) != nullptr;
}

void ZEMDocShows::OnListMouseUp(int button, int shift, double x, double y)
{
    Q_UNUSED(shift);
    if (button == RightButton && m_lvwShows->HitTest(x, y) && m_pop->PopupMenus()
        && m_pop->PopupMenus()->Count() >= 1)
        m_pop->Show(1);
}

void ZEMDocShows::OnListItemClick(platform::controls::ListItem *item)
{
    m_selectedRow = item;
    SetBusy(false);
}

void ZEMDocShows::OnListDblClick()
{
    if (m_pressHitRow)
        ViewShow();
}

void ZEMDocShows::OnListKeyDown(int &keyCode, int shift)
{
    if (shift != 0)
        return;
    if (keyCode == KeyReturn) {
        if (CommandEnabled(cmdShowsView))
            ViewShow();
    } else if (keyCode == KeyF5) {
        Refresh();
    }
}

void ZEMDocShows::OnTextKeyDown(int &keyCode, int &shift)
{
    if (m_busy)
        return;
    if (shift == 0) {
        if (keyCode == KeyEscape && CommandEnabled(cmdShowsBack))
            CloseShow();
        else if (keyCode == KeyF3 && CommandEnabled(cmdShowsFindNext))
            m_search->FindNext();
        else if (keyCode == KeyF5)
            ReadShowText();
    } else if (shift == ShiftCtrl && keyCode == KeyF) {
        if (CommandEnabled(cmdShowsFind))
            m_search->FindText(this);
        keyCode = 0;
        shift = 0;
    }
}

} // namespace zemviews
