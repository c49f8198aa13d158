#pragma once

#include "platform/shell/Shell.h"
#include "views/diagnosis/ListTextView_p.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::controls {
class ColumnHeader;
class ListItem;
class ListView;
class RichTextBox;
}
namespace zemobjects {
class File;
class Files;
}

namespace zemviews {

enum ZEMDocFilesCommands {
    cmdFilesCloseFolder = 0,
    cmdFilesSep1 = 1,
    cmdFilesView = 2,
    cmdFilesViewWithNotepad = 3,
    cmdFilesGet = 4,
    cmdFilesBack = 5,
    cmdFilesSep2 = 6,
    cmdFilesSaveAs = 7,
    cmdFilesSep3 = 8,
    cmdFilesCopy = 9,
    cmdFilesFind = 10,
    cmdFilesFindNext = 11,
    cmdFilesSep4 = 12,
    cmdFilesFindWritePosition = 13,
};

// The files the administration server offers for diagnosis: a list to walk down into folders
// and back, and the text of one file in a text box on the same area; files are copied to the
// workstation or opened in the user's text editor. Holds the Database and the command list
// from the host's setters until Reset; the search state and the font survive Reset.
class ZEMDocFiles final : public ListTextView
{
    Q_OBJECT

public:
    // Starts a program from an argument vector without waiting for it.
    using ProgramStarter = std::function<platform::shell::StartResult(const QString &program,
                                                                      const QStringList &arguments)>;

    explicit ZEMDocFiles(QWidget *parent = nullptr);
    ~ZEMDocFiles() override;

    QString MyDocumentPath() const { return m_myDocumentPath; }
    void SetMyDocumentPath(const QString &path) { m_myDocumentPath = path; }
    void Refresh() override;
    void Show() override { FillList(); }
    void Reset() override;

    // How "View with Notepad" starts the text editor; the desktop's opener by default.
    void SetProgramStarter(ProgramStarter starter) { m_startProgram = std::move(starter); }
    // The folder of the editor's copies; the user's temporary folder by default.
    void SetTemporaryFolder(const QString &folder) { m_temporaryFolder = folder; }

    platform::controls::ListView *lvwFiles() const { return List(); }
    platform::controls::RichTextBox *txtFile() const { return TextBox(); }
    std::shared_ptr<zemobjects::File> OpenFile() const { return m_openFile; }
    std::shared_ptr<zemobjects::File> CurrentFolder() const;
    int FolderDepth() const { return int(m_folders.size()); }
    // The local name of a server item: "<server>_<database>_<item>".
    static QString CopyName(const zemobjects::Database &database, const QString &itemName);

signals:
    void CaptionChanged(const QString &CaptionText);

protected:
    std::vector<ViewCommand> CommandTable() const override;
    void UpdateCommands() override;
    void DispatchCommand(qint32 key) override;
    void OpenSelected() override { OpenItem(); }
    void ReadText() override { ReadFileText(); }
    void CloseText() override { CloseFile(); }
    void SaveText() override;
    void AnnounceCaption(const QString &caption) override { emit CaptionChanged(caption); }
    void OnListEscape() override;
    void OnTextShiftKey(int keyCode, int shift) override;

private:
    std::shared_ptr<zemobjects::Files> CurrentFiles() const;
    std::shared_ptr<zemobjects::File> FileOfRow(const platform::controls::ListItem *row) const;
    void ReadFileList();
    void FillList();
    void AddFilesOfType(const zemobjects::Files &files, int fileType);
    void OpenItem();
    void CloseFolder();
    void ReadFileText();
    void CloseFile();
    void ViewWithNotepad();
    void GetFile();
    void FindWritePosition();
    void OnColumnClick(platform::controls::ColumnHeader *column);

    // The folders entered from the top level down; the last one is the current folder.
    std::vector<std::shared_ptr<zemobjects::File>> m_folders;
    std::shared_ptr<zemobjects::File> m_openFile;
    ProgramStarter m_startProgram;
    QString m_temporaryFolder;
    QString m_myDocumentPath;
};

} // namespace zemviews
