/*
 * Lists the diagnosis files of a database, opens folders and text files in place, and copies files
 * to disk or into an external editor. The shared base class supplies the list, the text box and
 * the busy handling, set up through a layout. Two members hold the position: the stack of open
 * folders decides which collection the list shows, and the open file decides whether Refresh reads
 * a text or the list. Commands find their file through the key of the selected row, looked up in
 * the current collection. Both members belong to one database and are dropped in Reset.
 */
#include "views/diagnosis/ZEMDocFiles.h"

#include "common/modListViewUtil.h"
#include "objects/configuration/File.h"
#include "objects/configuration/Files.h"
#include "objects/session/Database.h"
#include "platform/controls/ListView.h"
#include "platform/controls/RichTextBox.h"
#include "platform/win/MsgBox.h"
#include "views/core/clsHourglass.h"
#include "views/diagnosis/TextSearch.h"
#include "views/diagnosis/ZEMDocFilesText.h"

#include <QDir>

namespace zemviews {

namespace {

const QString CaptionText = QStringLiteral("Check - Diagnosis Files");
const QString ErrorTitle = QStringLiteral("Error");
const QString GetFilter = QStringLiteral("All Files|*.*");
const QString WritePositionText = QStringLiteral("current write position");
const QString EditorProgram = QStringLiteral("xdg-open");
// %1 is the path of the copy and %2 the reason given by the system.
const QString EditorFailedText = QStringLiteral("Can not open '%1' in the text editor: %2");
// The order fixes the sub-item indexes used below: "Name" is 0 and "ModifiedBin" is 6. The last
// two columns hold the sort keys for "Size" and "Modified".
const QString ColumnTitles[] = {QStringLiteral("Name"),     QStringLiteral("Type"),
                                QStringLiteral("Size"),     QStringLiteral("Modified"),
                                QStringLiteral("File ID"),  QStringLiteral("SizeBin"),
                                QStringLiteral("ModifiedBin")};

constexpr int PictureImage = 82; // zemResImg16FILES
constexpr int FolderImage = 5;   // zemResImg16FOLDER_CLOSED
constexpr int FileImage = 83;    // zemResImg16FILE
// Counts "Name" to "File ID" and so leaves out the two sort key columns behind them.
constexpr int FittedColumns = 5;
// Sub-item indexes of the columns "Size", "Modified" and their sort keys.
constexpr int SizeColumn = 2;
constexpr int ModifiedColumn = 3;
constexpr int SizeKeyColumn = 5;
constexpr int ModifiedKeyColumn = 6;
constexpr int KeyF3 = 114;
constexpr int ShiftAlt = 4;

ListTextView::Layout FilesLayout()
{
    ListTextView::Layout layout;
    layout.caption = CaptionText;
    layout.pictureImage = PictureImage;
    layout.listName = QStringLiteral("lvwFiles");
    layout.textName = QStringLiteral("txtFile");
    layout.popupKeys = {cmdFilesView, cmdFilesViewWithNotepad, cmdFilesGet};
    // From this key on, the commands belong to the text; the ones before it act on the list.
    layout.textFirstKey = cmdFilesBack;
    layout.lastKey = cmdFilesFindWritePosition;
    layout.viewKey = cmdFilesView;
    layout.backKey = cmdFilesBack;
    layout.saveAsKey = cmdFilesSaveAs;
    layout.copyKey = cmdFilesCopy;
    layout.findKey = cmdFilesFind;
    layout.findNextKey = cmdFilesFindNext;
    layout.fittedColumns = FittedColumns;
    layout.listWaitsWhileBusy = true;
    return layout;
}

} // namespace

// The editor is started through a function member, so another function can take the place of the
// real program start.
ZEMDocFiles::ZEMDocFiles(QWidget *parent)
    : ListTextView(FilesLayout(), parent)
    , m_startProgram([](const QString &program, const QStringList &arguments) {
        return platform::shell::StartProgram(program, arguments);
    })
{
    for (const QString &title : ColumnTitles)
        List()->ColumnHeaders().Add(title);
    // Column headers count from 1 but sub-items from 0, so the "Size" column with sub-item index 2
    // is header 3.
    List()->ColumnHeaders().Item(SizeColumn + 1).SetAlignment(platform::controls::lvwColumnRight);

    connect(List(), &platform::controls::ListView::ColumnClick, this, &ZEMDocFiles::OnColumnClick);
}

ZEMDocFiles::~ZEMDocFiles() = default;

// The temporary copy, the suggestion for Get and the one for Save As all take their names from
// here, so a saved file shows which server and database it came from.
QString ZEMDocFiles::CopyName(const zemobjects::Database &database, const QString &itemName)
{
    return ZEMDocFilesText::CopyName(database.Servername2(), database.DatabaseName(), itemName);
}

// The innermost open folder, or null while the top level is shown.
std::shared_ptr<zemobjects::File> ZEMDocFiles::CurrentFolder() const
{
    return m_folders.empty() ? nullptr : m_folders.back();
}

// The entries name no key, so their order has to agree with the cmdFiles constants. Separators
// take up a place, too; inserting an entry shifts the ones behind it.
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

void ZEMDocFiles::UpdateCommands()
{
    SetCommandEnabled(cmdFilesCloseFolder, !m_folders.empty());
    // Null without a selected row or when the row's file is no longer in the collection; the three
    // commands below are then disabled.
    const auto file = FileOfRow(SelectedRow());
    SetCommandEnabled(cmdFilesView, file && file->FileType() != zemobjects::zemFTBinary);
    SetCommandEnabled(cmdFilesViewWithNotepad, file && file->FileType() != zemobjects::zemFTBinary);
    // A folder has no content to copy; GetFile checks the same again.
    SetCommandEnabled(cmdFilesGet, file && file->FileType() != zemobjects::zemFTFolder);
    for (const qint32 key : {cmdFilesBack, cmdFilesSaveAs, cmdFilesCopy, cmdFilesFind,
                             cmdFilesFindNext, cmdFilesFindWritePosition})
        SetCommandEnabled(key, true);
}

void ZEMDocFiles::DispatchCommand(qint32 key)
{
    // A command that arrives while another one is still working is dropped, not queued.
    if (Working())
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
    case cmdFilesFindWritePosition:
        FindWritePosition();
        break;
    default:
        DispatchTextCommand(key);
        break;
    }
}

void ZEMDocFiles::Refresh()
{
    // An open file means that the text is showing, so the same command reads either the file or
    // the list again.
    if (m_openFile)
        ReadFileText();
    else
        ReadFileList();
}

void ZEMDocFiles::Reset()
{
    // The folders and the file come from the old database and must not be used with the next one.
    m_folders.clear();
    m_openFile.reset();
    ListTextView::Reset();
}

// The files of the innermost open folder, otherwise the top level of the database; null if there
// is no database.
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
    // Row keys are the letter K followed by the file name, so a row "Kabc" stands for the file
    // "abc". Looking up by name instead of row position keeps this right after the list has been
    // sorted.
    const QString name = row ? row->Key().mid(1) : QString();
    if (!files || !files->Exists(name))
        return nullptr;
    return files->Item(name);
}

void ZEMDocFiles::ReadFileList()
{
    BeginListRead();
    if (const auto files = CurrentFiles()) {
        if (files->OpenFiles())
            FillList();
        else
            ShowDatabaseError();
    }
    // Reached on success, on an error and without a database alike, so the view cannot stay busy.
    SetBusy(false);
}

void ZEMDocFiles::FillList()
{
    ClearList();
    const auto files = CurrentFiles();
    if (files) {
        // The lock ends with this block, so drawing is on again before EndListFill runs.
        platform::controls::ListView::RedrawLock lock(List());
        // One pass for each type puts the folders first, then the text files, the binary files and
        // the unknown ones, each group in the order of the collection.
        for (const int fileType : {zemobjects::zemFTFolder, zemobjects::zemFTAscii,
                                   zemobjects::zemFTBinary, zemobjects::zemFTUnknown})
            AddFilesOfType(*files, fileType);
    }
    EndListFill(true);
}

void ZEMDocFiles::AddFilesOfType(const zemobjects::Files &files, int fileType)
{
    // On the top level the rows show descriptions, and the real name moves to the "File ID"
    // column; inside a folder the name itself is shown and that column stays empty.
    const bool topLevel = files.Level() == 0;
    const int icon = fileType == zemobjects::zemFTFolder ? FolderImage : FileImage;
    for (qint32 index = 1; index <= files.Count(); ++index) {
        const auto file = files.Item(index);
        if (file->FileType() != fileType)
            continue;
        const bool folder = fileType == zemobjects::zemFTFolder;
        platform::controls::ListItem *row = nullptr;
        try {
            row = &List()->ListItems().Add(u'K' + file->Name(),
                                           topLevel ? file->Description() : file->Name(), icon);
        } catch (const platform::com::AutomationError &) {
            continue; // a name the list holds already (the collection keeps the first, too)
        }
        row->SetSubItems(1, fileType == zemobjects::zemFTUnknown ? QString() : file->FileTypeString());
        row->SetSubItems(2, folder ? QStringLiteral(" ") : ZEMDocFilesText::SizeText(file->Size()));
        row->SetSubItems(3, ZEMDocFilesText::ModifiedText(file->Modified()));
        row->SetSubItems(4, topLevel ? file->Name() : QString());
        // The texts in "Size" and "Modified" are made for reading, so these two columns carry
        // matching keys for OnColumnClick to sort by.
        row->SetSubItems(5, folder ? QStringLiteral(" ") : ZEMDocFilesText::SizeKey(file->Size()));
        row->SetSubItems(6, ZEMDocFilesText::ModifiedKey(file->Modified()));
    }
}

void ZEMDocFiles::OpenItem()
{
    const auto file = FileOfRow(SelectedRow());
    if (!file)
        return;
    // No case returns early, so the SetWorking(false) at the end is reached on every path.
    SetWorking(true);
    switch (file->FileType()) {
    case zemobjects::zemFTBinary:
        GetFile();
        break;
    case zemobjects::zemFTFolder:
        // The folder goes onto the stack only after its files were read; after an error the list
        // still shows the level it came from.
        if (file->Files()->OpenFiles()) {
            m_folders.push_back(file);
            ClearList();
            FillList();
        } else {
            ShowDatabaseError();
        }
        break;
    default:
        // Set before OpenText, because ReadFileText returns at once without an open file.
        m_openFile = file;
        OpenText(file->Level() == 0 ? file->Description() : file->Name());
        break;
    }
    SetWorking(false);
}

void ZEMDocFiles::CloseFolder()
{
    if (!m_folders.empty())
        m_folders.pop_back();
    // Fills from the collection of the outer level, which was read when that level was opened, so
    // no new read is needed.
    FillList();
}

void ZEMDocFiles::ReadFileText()
{
    if (!m_openFile)
        return;
    BeginTextRead();
    QString text;
    if (m_openFile->OpenFile(false)) {
        // Collects the file piece by piece. A read error ends the loop but keeps what has arrived
        // so far, and the file is closed either way; if opening fails, the text shown is empty.
        while (!m_openFile->EOF_()) {
            if (!m_openFile->ReadText()) {
                ShowDatabaseError();
                break;
            }
            text += m_openFile->Text();
        }
        m_openFile->CloseFile();
    } else {
        ShowDatabaseError();
    }
    SetReadText(text);
    EndTextRead();
}

void ZEMDocFiles::CloseFile()
{
    if (!m_openFile)
        return;
    // Forgotten first, so that a Refresh from here on reads the list again.
    m_openFile.reset();
    LeaveText();
}

void ZEMDocFiles::ViewWithNotepad()
{
    const auto database = Database();
    const auto file = FileOfRow(SelectedRow());
    // Stricter than the menu item: folders and files of unknown type end here without a message.
    if (!database || !file || file->FileType() != zemobjects::zemFTAscii)
        return;
    // The system's temporary folder serves as long as no other one is set.
    const QString folder = m_temporaryFolder.isEmpty() ? QDir::tempPath() : m_temporaryFolder;
    const QString path = platform::shell::FileSystemObject().BuildPath(
        folder, CopyName(*database, file->Filename()));
    const bool busy = Working();
    SetWorking(true);
    Hourglass().Show();
    const bool copied = file->CopyFile(path).toBool();
    // The hourglass and the working state are put back before an error message or the editor can
    // appear.
    Hourglass().Hide();
    SetWorking(busy);
    if (!copied) {
        ShowDatabaseError();
        return;
    }
    // The path is one element of the argument list, so blanks in it do not split it.
    const platform::shell::StartResult started = m_startProgram(EditorProgram, {path});
    if (!started.started)
        platform::win::MsgBox(EditorFailedText.arg(path, started.errorText),
                              platform::win::vbExclamation, ErrorTitle);
}

void ZEMDocFiles::GetFile()
{
    const auto database = Database();
    const auto file = FileOfRow(SelectedRow());
    if (!database || !file || file->FileType() == zemobjects::zemFTFolder)
        return;
    // Cancelling the dialog ends here, before the working state is touched.
    if (!AskSaveName(QStringLiteral("Copy File \"%1\"").arg(file->Name()), m_myDocumentPath,
                     CopyName(*database, file->Filename()), GetFilter))
        return;
    // OpenItem calls this for binary files while it is already working. Restoring the earlier
    // state instead of clearing it keeps the rest of OpenItem covered.
    const bool busy = Working();
    SetWorking(true);
    Hourglass().Show();
    const bool copied = file->CopyFile(SavedName()).toBool();
    Hourglass().Hide();
    SetWorking(busy);
    if (!copied)
        ShowDatabaseError();
}

void ZEMDocFiles::SaveText()
{
    const auto database = Database();
    if (!m_openFile || !database)
        return;
    // ".txt" is added to the complete name, whatever ending the file has already.
    SaveTextAs(CopyName(*database, m_openFile->Name()) + QStringLiteral(".txt"), m_myDocumentPath);
}

void ZEMDocFiles::FindWritePosition()
{
    TextSearch &search = Searcher();
    // Only the search text is replaced, the two options stay as the user set them. A later Find
    // Next therefore looks for the write position, too.
    search.SetSearch(WritePositionText, search.WholeWord(), search.MatchCase());
    search.FindNext();
    // Without a match the box goes to the end of the text.
    if (search.LastMatchStart() < 0)
        TextBox()->SetSelStart(TextBox()->TextLength());
}

void ZEMDocFiles::OnListEscape()
{
    // On the top level the command is disabled and Escape does nothing.
    if (CommandEnabled(cmdFilesCloseFolder))
        CloseFolder();
}

void ZEMDocFiles::OnColumnClick(platform::controls::ColumnHeader *column)
{
    if (Working() || !column)
        return;
    int sortColumn = column->SubItemIndex();
    // Sorts by the hidden key instead of the shown text: a click on "Size" (2) sorts by column 5,
    // one on "Modified" (3) by column 6, and the others by themselves.
    if (sortColumn == SizeColumn)
        sortColumn = SizeKeyColumn;
    else if (sortColumn == ModifiedColumn)
        sortColumn = ModifiedKeyColumn;
    zemcommon::modListViewUtil::SortByColumn(List(), sortColumn);
}

void ZEMDocFiles::OnTextShiftKey(int keyCode, int shift)
{
    // The modifier value must match exactly, so Alt+F3 together with Shift or Ctrl is not taken.
    if (shift == ShiftAlt && keyCode == KeyF3 && CommandEnabled(cmdFilesFindWritePosition))
        FindWritePosition();
}

} // namespace zemviews
