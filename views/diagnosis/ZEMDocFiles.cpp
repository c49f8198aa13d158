#include "views/diagnosis/ZEMDocFiles.h"

#include "assets/Resource.h"
#include "client/common/modListViewUtil.h"
#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/MenuItems.h"
#include "commands/Popup.h"
#include "commands/PopupMenu.h"
#include "commands/PopupMenus.h"
#include "objects/configuration/File.h"
#include "objects/configuration/Files.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/ListView.h"
#include "platform/controls/RichTextBox.h"
#include "platform/win/MsgBox.h"
#include "views/core/clsHourglass.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"
#include "views/diagnosis/TextSearch.h"
#include "views/diagnosis/ZEMDocFilesText.h"

#include <QDir>
#include <QResizeEvent>

namespace zemviews {

namespace {

const QString CaptionText = QStringLiteral("Check - Diagnosis Files");
const QString ErrorTitle = QStringLiteral("Error");
const QString WaitText = QStringLiteral("Please wait ...");
const QString SaveFilter = QStringLiteral("Text Files(*.txt)|*.txt|All Files|*.*");
const QString GetFilter = QStringLiteral("All Files|*.*");
const QString WritePositionText = QStringLiteral("current write position");
const QString EditorProgram = QStringLiteral("xdg-open");
const QString EditorFailedText = QStringLiteral("Can not open '%1' in the text editor: %2");
const QString ColumnTitles[] = {QStringLiteral("Name"),     QStringLiteral("Type"),
                                QStringLiteral("Size"),     QStringLiteral("Modified"),
                                QStringLiteral("File ID"),  QStringLiteral("SizeBin"),
                                QStringLiteral("ModifiedBin")};

constexpr int PictureImage = 82; // zemResImg16FILES
constexpr int FolderImage = 5;   // zemResImg16FOLDER_CLOSED
constexpr int FileImage = 83;    // zemResImg16FILE
constexpr int FittedColumns = 5;
// Sub-item indexes of the columns "Size", "Modified" and their sort keys.
constexpr int SizeColumn = 2;
constexpr int ModifiedColumn = 3;
constexpr int SizeKeyColumn = 5;
constexpr int ModifiedKeyColumn = 6;
constexpr int SaveFlags = platform::controls::cdlOFNOverwritePrompt
                          | platform::controls::cdlOFNHideReadOnly;
constexpr int KeyReturn = 13;
constexpr int KeyEscape = 27;
constexpr int KeyF = 70;
constexpr int KeyF3 = 114;
constexpr int KeyF5 = 116;
constexpr int ShiftCtrl = 2;
constexpr int ShiftAlt = 4;
constexpr int RightButton = 2;

} // namespace

ZEMDocFiles::ZEMDocFiles(QWidget *parent)
    : DiagnosisView(parent)
    , m_startProgram([](const QString &program, const QStringList &arguments) {
        return platform::shell::StartProgram(program, arguments);
    })
{
    m_lvwFiles = new platform::controls::ListView(this);
    m_lvwFiles->setObjectName(QStringLiteral("lvwFiles"));
    m_lvwFiles->SetFullRowSelect(true);
    m_lvwFiles->SetHideSelection(false);
    for (const QString &title : ColumnTitles)
        m_lvwFiles->ColumnHeaders().Add(title);
    m_lvwFiles->ColumnHeaders().Item(SizeColumn + 1).SetAlignment(platform::controls::lvwColumnRight);
    m_txtFile = new platform::controls::RichTextBox(this);
    m_txtFile->setObjectName(QStringLiteral("txtFile"));
    m_txtFile->SetFont(DefaultProtocolFont());
    m_txtFile->SetLocked(true);
    m_txtFile->hide();
    m_pop = new zemcommands::Popup(this);
    m_dlgSave = std::make_unique<platform::controls::CommonDialog>();
    m_search = std::make_unique<TextSearch>(m_txtFile);
    SetTopControl(m_lvwFiles);

    connect(m_lvwFiles, &platform::controls::ListView::MouseDown, this,
            &ZEMDocFiles::OnListMouseDown);
    connect(m_lvwFiles, &platform::controls::ListView::MouseUp, this, &ZEMDocFiles::OnListMouseUp);
    connect(m_lvwFiles, &platform::controls::ListView::ItemClick, this,
            &ZEMDocFiles::OnListItemClick);
    connect(m_lvwFiles, &platform::controls::ListView::DblClick, this, &ZEMDocFiles::OnListDblClick);
    connect(m_lvwFiles, &platform::controls::ListView::KeyDown, this, &ZEMDocFiles::OnListKeyDown);
    connect(m_lvwFiles, &platform::controls::ListView::ColumnClick, this,
            &ZEMDocFiles::OnColumnClick);
    connect(m_txtFile, &platform::controls::RichTextBox::KeyDown, this,
            &ZEMDocFiles::OnTextKeyDown, Qt::DirectConnection);
}

ZEMDocFiles::~ZEMDocFiles() = default;

QPixmap ZEMDocFiles::Picture() const
{
    const zemassets::Resource *resource = modGlobal::Resource();
    return resource ? resource->Image16(PictureImage) : QPixmap();
}

QString ZEMDocFiles::Caption() const
{
    return CaptionText;
}

QString ZEMDocFiles::CopyName(const zemobjects::Database &database, const QString &itemName)
{
    return ZEMDocFilesText::CopyName(database.Servername2(), database.DatabaseName(), itemName);
}

QFont ZEMDocFiles::ProtocolFont() const
{
    return m_txtFile->Font();
}

void ZEMDocFiles::SetProtocolFont(const QFont &font)
{
    m_txtFile->SetFont(font);
}

std::shared_ptr<zemobjects::File> ZEMDocFiles::CurrentFolder() const
{
    return m_folders.empty() ? nullptr : m_folders.back();
}

std::vector<ViewCommand> ZEMDocFiles::CommandTable() const
{
    return {
        {false, QStringLiteral("&Close Folder"), 28, true, false},
        {true, QString(), -1, true, false},
        {false, QStringLiteral("View"), 84, false, true},
        {false, QStringLiteral("View with Notepad"), 112, false, true},
        {false, QStringLiteral("Get"), 36, false, true},
        {false, QStringLiteral("&Back"), 12, true, false},
        {true, QString(), -1, true, false},
        {false, QStringLiteral("&Save As"), 36, true, false},
        {true, QString(), -1, true, false},
        {false, QStringLiteral("&Copy"), 25, true, false},
        {false, QStringLiteral("&Find"), 111, true, false},
        {false, QStringLiteral("&Find Next"), 113, true, false},
        {true, QString(), -1, true, false},
        {false, QStringLiteral("&Find Current Write Position"), 141, true, false},
    };
}

void ZEMDocFiles::SetCommandList(std::shared_ptr<zemcommands::CommandList> commandList)
{
    DiagnosisView::SetCommandList(commandList);
    if (!commandList) {
        if (m_pop->PopupMenus())
            m_pop->PopupMenus()->Clear();
        return;
    }
    m_pop->SetCommandList(commandList);
    if (zemcommands::PopupMenus *menus = m_pop->PopupMenus()) {
        zemcommands::MenuItems *entries = menus->Add()->MenuItems();
        entries->Add(cmdFilesView);
        entries->Add(cmdFilesViewWithNotepad);
        entries->Add(cmdFilesGet);
    }
}

void ZEMDocFiles::UpdateCommands()
{
    SetCommandEnabled(cmdFilesCloseFolder, !m_folders.empty());
    const auto file = FileOfRow(m_selectedRow);
    SetCommandEnabled(cmdFilesView, file && file->FileType() != zemobjects::zemFTBinary);
    SetCommandEnabled(cmdFilesViewWithNotepad, file && file->FileType() != zemobjects::zemFTBinary);
    SetCommandEnabled(cmdFilesGet, file && file->FileType() != zemobjects::zemFTFolder);
    for (const qint32 key : {cmdFilesBack, cmdFilesSaveAs, cmdFilesCopy, cmdFilesFind,
                             cmdFilesFindNext, cmdFilesFindWritePosition})
        SetCommandEnabled(key, true);
}

void ZEMDocFiles::DispatchCommand(qint32 key)
{
    if (m_busy)
        return;
    switch (key) {
    case cmdFilesCloseFolder:
        CloseFolder();
        break;
    case cmdFilesView:
        OpenItem();
        break;
    case cmdFilesViewWithNotepad:
        ViewWithNotepad();
        break;
    case cmdFilesGet:
        GetFile();
        break;
    case cmdFilesBack:
        CloseFile();
        break;
    case cmdFilesSaveAs:
        SaveText();
        break;
    case cmdFilesCopy:
        m_search->CopyText();
        break;
    case cmdFilesFind:
        m_search->FindText(this);
        break;
    case cmdFilesFindNext:
        m_search->FindNext();
        break;
    case cmdFilesFindWritePosition:
        FindWritePosition();
        break;
    default:
        break;
    }
}

void ZEMDocFiles::Init()
{
    DiagnosisView::Init();
    m_txtFile->SetRightMargin(platform::controls::RichTextNoWrapMargin);
    m_firstFill = true;
    if (const zemassets::Resource *resource = modGlobal::Resource())
        m_lvwFiles->SetSmallIcons(resource->ImageList16());
}

void ZEMDocFiles::Refresh()
{
    if (m_openFile)
        ReadFileText();
    else
        ReadFileList();
}

void ZEMDocFiles::FitColumnSize()
{
    zemcommon::modListViewUtil::AutoSizeColumns(m_lvwFiles, true, false, FittedColumns);
}

void ZEMDocFiles::Reset()
{
    m_folders.clear();
    m_openFile.reset();
    m_selectedRow = nullptr;
    m_pressHitRow = false;
    m_txtFile->SetText(QString());
    m_lvwFiles->ListItems().Clear();
    m_txtFile->hide();
    m_lvwFiles->show();
    SetTopControl(m_lvwFiles);
    DiagnosisView::Reset();
}

void ZEMDocFiles::CleanUp()
{
    m_pop->CleanUp();
    DiagnosisView::CleanUp();
}

void ZEMDocFiles::resizeEvent(QResizeEvent *event)
{
    DiagnosisView::resizeEvent(event);
    m_lvwFiles->setGeometry(0, 0, width(), height());
    m_txtFile->setGeometry(0, 0, width(), height());
}

std::shared_ptr<zemobjects::Files> ZEMDocFiles::CurrentFiles() const
{
    if (!m_folders.empty())
        return m_folders.back()->Files();
    const auto database = Database();
    return database ? database->Files() : nullptr;
}

std::shared_ptr<zemobjects::File> ZEMDocFiles::FileOfRow(const platform::controls::ListItem *row) const
{
    const auto files = row ? CurrentFiles() : nullptr;
    const QString name = row ? row->Key().mid(1) : QString();
    if (!files || !files->Exists(name))
        return nullptr;
    return files->Item(name);
}

void ZEMDocFiles::SetModeCommands(bool textMode)
{
    const auto commandList = CommandList();
    if (!commandList || !commandList->CommandItems())
        return;
    for (qint32 key = cmdFilesCloseFolder; key <= cmdFilesFindWritePosition; ++key) {
        try {
            commandList->CommandItems()->Item(key)->SetVisible(textMode == (key >= cmdFilesBack));
        } catch (const platform::com::AutomationError &) {
            // The host's list lacks the key.
        }
    }
    emit commandList->Changed();
}

void ZEMDocFiles::ShowListMode()
{
    m_txtFile->hide();
    m_lvwFiles->show();
    SetTopControl(m_lvwFiles);
    SetModeCommands(false);
}

void ZEMDocFiles::ShowTextMode()
{
    m_lvwFiles->hide();
    m_txtFile->show();
    SetTopControl(m_txtFile);
    SetModeCommands(true);
}

void ZEMDocFiles::ShowError()
{
    if (const auto database = Database())
        modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
}

void ZEMDocFiles::ReadFileList()
{
    SetBusy(true);
    ShowListMode();
    m_selectedRow = nullptr;
    m_lvwFiles->ListItems().Clear();
    if (const auto files = CurrentFiles()) {
        if (files->OpenFiles())
            FillList();
        else
            ShowError();
    }
    SetBusy(false);
}

void ZEMDocFiles::FillList()
{
    m_selectedRow = nullptr;
    m_lvwFiles->ListItems().Clear();
    const auto files = CurrentFiles();
    if (files) {
        platform::controls::ListView::RedrawLock lock(m_lvwFiles);
        for (const int fileType : {zemobjects::zemFTFolder, zemobjects::zemFTAscii,
                                   zemobjects::zemFTBinary, zemobjects::zemFTUnknown})
            AddFilesOfType(*files, fileType);
    }
    if (m_firstFill) {
        FitColumnSize();
        m_firstFill = false;
    }
    if (m_lvwFiles->ListItems().Count() > 0 && !m_lvwFiles->SelectedItem())
        m_lvwFiles->SetSelectedItem(&m_lvwFiles->ListItems().Item(1));
    m_selectedRow = m_lvwFiles->SelectedItem();
    SetBusy(false);
}

void ZEMDocFiles::AddFilesOfType(const zemobjects::Files &files, int fileType)
{
    const bool topLevel = files.Level() == 0;
    const int icon = fileType == zemobjects::zemFTFolder ? FolderImage : FileImage;
    for (qint32 index = 1; index <= files.Count(); ++index) {
        const auto file = files.Item(index);
        if (file->FileType() != fileType)
            continue;
        const bool folder = fileType == zemobjects::zemFTFolder;
        platform::controls::ListItem *row = nullptr;
        try {
            row = &m_lvwFiles->ListItems().Add(u'K' + file->Name(),
                                               topLevel ? file->Description() : file->Name(), icon);
        } catch (const platform::com::AutomationError &) {
            continue; // a name the list holds already (the collection keeps the first, too)
        }
        row->SetSubItems(1, fileType == zemobjects::zemFTUnknown ? QString() : file->FileTypeString());
        row->SetSubItems(2, folder ? QStringLiteral(" ") : ZEMDocFilesText::SizeText(file->Size()));
        row->SetSubItems(3, ZEMDocFilesText::ModifiedText(file->Modified()));
        row->SetSubItems(4, topLevel ? file->Name() : QString());
        row->SetSubItems(5, folder ? QStringLiteral(" ") : ZEMDocFilesText::SizeKey(file->Size()));
        row->SetSubItems(6, ZEMDocFilesText::ModifiedKey(file->Modified()));
    }
}

void ZEMDocFiles::OpenItem()
{
    const auto file = FileOfRow(m_selectedRow);
    if (!file)
        return;
    m_busy = true;
    switch (file->FileType()) {
    case zemobjects::zemFTBinary:
        GetFile();
        break;
    case zemobjects::zemFTFolder:
        if (file->Files()->OpenFiles()) {
            m_folders.push_back(file);
            m_selectedRow = nullptr;
            m_lvwFiles->ListItems().Clear();
            FillList();
        } else {
            ShowError();
        }
        break;
    default:
        m_openFile = file;
        emit CaptionChanged(CaptionText + QStringLiteral(" - ")
                            + (file->Level() == 0 ? file->Description() : file->Name()));
        ShowTextMode();
        m_txtFile->setFocus();
        ReadFileText();
        break;
    }
    m_busy = false;
}

void ZEMDocFiles::CloseFolder()
{
    if (!m_folders.empty())
        m_folders.pop_back();
    FillList();
}

void ZEMDocFiles::ReadFileText()
{
    if (!m_openFile)
        return;
    m_busy = true;
    SetBusy(true);
    m_txtFile->SetText(WaitText);
    QString text;
    if (m_openFile->OpenFile(false)) {
        while (!m_openFile->EOF_()) {
            if (!m_openFile->ReadText()) {
                ShowError();
                break;
            }
            text += m_openFile->Text();
        }
        m_openFile->CloseFile();
    } else {
        ShowError();
    }
    m_txtFile->SetText(text);
    m_txtFile->SetSelStart(0);
    SetBusy(false);
    m_busy = false;
}

void ZEMDocFiles::CloseFile()
{
    if (!m_openFile)
        return;
    m_openFile.reset();
    emit CaptionChanged(CaptionText);
    ShowListMode();
    if (m_lvwFiles->isVisible())
        m_lvwFiles->setFocus();
}

void ZEMDocFiles::ViewWithNotepad()
{
    const auto database = Database();
    const auto file = FileOfRow(m_selectedRow);
    if (!database || !file || file->FileType() != zemobjects::zemFTAscii)
        return;
    const QString folder = m_temporaryFolder.isEmpty() ? QDir::tempPath() : m_temporaryFolder;
    const QString path = platform::shell::FileSystemObject().BuildPath(
        folder, CopyName(*database, file->Filename()));
    const bool busy = std::exchange(m_busy, true);
    Hourglass().Show();
    const bool copied = file->CopyFile(path).toBool();
    Hourglass().Hide();
    m_busy = busy;
    if (!copied) {
        ShowError();
        return;
    }
    const platform::shell::StartResult started = m_startProgram(EditorProgram, {path});
    if (!started.started)
        platform::win::MsgBox(EditorFailedText.arg(path, started.errorText),
                              platform::win::vbExclamation, ErrorTitle);
}

void ZEMDocFiles::GetFile()
{
    const auto database = Database();
    const auto file = FileOfRow(m_selectedRow);
    if (!database || !file || file->FileType() == zemobjects::zemFTFolder)
        return;
    m_dlgSave->SetDialogTitle(QStringLiteral("Copy File \"%1\"").arg(file->Name()));
    m_dlgSave->SetInitDir(m_myDocumentPath);
    m_dlgSave->SetFileName(CopyName(*database, file->Filename()));
    m_dlgSave->SetFilter(GetFilter);
    m_dlgSave->SetFilterIndex(1);
    m_dlgSave->SetFlags(SaveFlags);
    m_dlgSave->SetCancelError(true);
    try {
        m_dlgSave->ShowSave();
    } catch (const platform::com::AutomationError &) {
        return; // cancelled (cdlCancel)
    }
    const bool busy = std::exchange(m_busy, true);
    Hourglass().Show();
    const bool copied = file->CopyFile(m_dlgSave->FileName()).toBool();
    Hourglass().Hide();
    m_busy = busy;
    if (!copied)
        ShowError();
}

void ZEMDocFiles::SaveText()
{
    const auto database = Database();
    if (!m_openFile || !database)
        return;
    m_dlgSave->SetDialogTitle(QStringLiteral("Save \"%1\"").arg(CaptionText));
    m_dlgSave->SetInitDir(m_myDocumentPath);
    m_dlgSave->SetFileName(CopyName(*database, m_openFile->Name()) + QStringLiteral(".txt"));
    m_dlgSave->SetFilter(SaveFilter);
    m_dlgSave->SetFilterIndex(1);
    m_dlgSave->SetFlags(SaveFlags);
    m_dlgSave->SetCancelError(true);
    try {
        m_dlgSave->ShowSave();
    } catch (const platform::com::AutomationError &) {
        return; // cancelled (cdlCancel)
    }
    if (!m_txtFile->SaveFile(m_dlgSave->FileName()))
        platform::win::MsgBox(m_txtFile->LastError(), platform::win::vbExclamation, ErrorTitle);
}

void ZEMDocFiles::FindWritePosition()
{
    m_search->SetSearch(WritePositionText, m_search->WholeWord(), m_search->MatchCase());
    m_search->FindNext();
    if (m_search->LastMatchStart() < 0)
        m_txtFile->SetSelStart(m_txtFile->TextLength());
}

void ZEMDocFiles::OnListMouseDown(int button, int shift, double x, double y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    if (!m_busy)
        m_pressHitRow = m_lvwFiles->HitTest(x, y) != nullptr;
}

void ZEMDocFiles::OnListMouseUp(int button, int shift, double x, double y)
{
    Q_UNUSED(shift);
    if (m_busy || button != RightButton || !m_lvwFiles->HitTest(x, y))
        return;
    if (m_pop->PopupMenus() && m_pop->PopupMenus()->Count() >= 1)
        m_pop->Show(1);
}

void ZEMDocFiles::OnListItemClick(platform::controls::ListItem *item)
{
    if (m_busy)
        return;
    m_selectedRow = item;
    SetBusy(false);
}

void ZEMDocFiles::OnListDblClick()
{
    if (!m_busy && m_pressHitRow)
        OpenItem();
}

void ZEMDocFiles::OnListKeyDown(int &keyCode, int shift)
{
    if (m_busy) {
        keyCode = 0;
        return;
    }
    if (shift != 0)
        return;
    if (keyCode == KeyEscape) {
        if (CommandEnabled(cmdFilesCloseFolder))
            CloseFolder();
    } else if (keyCode == KeyReturn) {
        if (CommandEnabled(cmdFilesView))
            OpenItem();
    } else if (keyCode == KeyF5) {
        Refresh();
    }
}

void ZEMDocFiles::OnColumnClick(platform::controls::ColumnHeader *column)
{
    if (m_busy || !column)
        return;
    int sortColumn = column->SubItemIndex();
    if (sortColumn == SizeColumn)
        sortColumn = SizeKeyColumn;
    else if (sortColumn == ModifiedColumn)
        sortColumn = ModifiedKeyColumn;
    zemcommon::modListViewUtil::SortByColumn(m_lvwFiles, sortColumn);
}

void ZEMDocFiles::OnTextKeyDown(int &keyCode, int &shift)
{
    if (m_busy)
        return;
    if (shift == 0) {
        if (keyCode == KeyEscape && CommandEnabled(cmdFilesBack))
            CloseFile();
        else if (keyCode == KeyF3 && CommandEnabled(cmdFilesFindNext))
            m_search->FindNext();
        else if (keyCode == KeyF5)
            ReadFileText();
    } else if (shift == ShiftAlt && keyCode == KeyF3) {
        if (CommandEnabled(cmdFilesFindWritePosition))
            FindWritePosition();
    } else if (shift == ShiftCtrl && keyCode == KeyF) {
        if (CommandEnabled(cmdFilesFind))
            m_search->FindText(this);
        keyCode = 0;
        shift = 0;
    }
}

} // namespace zemviews
