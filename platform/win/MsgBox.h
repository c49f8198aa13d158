#pragma once

// Message boxes with VB's button/icon flags and return codes, behind an injectable dialog
// service. The default service shows a QMessageBox (needs a QApplication); tests install a
// ScriptedDialogs that records each box and plays scripted answers. Libraries never open a
// window themselves: they call MsgBox, which goes through the installed service.
// GUI thread only.

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace platform::win {

enum VbMsgBoxStyle {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbApplicationModal = 0,
    vbSystemModal = 4096,
};

enum VbMsgBoxResult { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// One shown box, as the service saw it.
struct MsgBoxCall
{
    QString prompt;
    int buttons = vbOKOnly;
    QString title;
};

// An open or save file dialog. The filter has the "Text (*.txt)|*.txt|All|*.*" form; the
// service writes the chosen path into fileName and the chosen filter (from 1) into filterIndex.
struct FileDialogRequest
{
    bool save = true;
    QString title;
    QString fileName;
    QString initDir;
    QString filter;
    int filterIndex = 1;
    QString defaultExt; // appended, without its point, to a chosen name without extension
    int flags = 0;      // the common dialog's cdlOFN flags
};

class DialogService
{
public:
    virtual ~DialogService() = default;
    // Shows the box and returns a VbMsgBoxResult.
    virtual int MsgBox(const QString &prompt, int buttons, const QString &title) = 0;
    // Shows a file dialog; false when the user cancelled (request left unchanged). The default
    // shows a QFileDialog, or cancels without a QApplication.
    virtual bool FileDialog(FileDialogRequest &request);
};

// The installed service; the QMessageBox one when none was installed. Never null.
DialogService *Dialogs();
// Installs a service (not owned); nullptr restores the default.
void SetDialogService(DialogService *service);

// The result of the box's default button: its first button, or the second or third when
// vbDefaultButton2/3 names one that it has.
int DefaultButtonResult(int buttons);
// The results of the box's buttons, in the order they are shown.
std::vector<int> ButtonResults(int buttons);

// Shows a box through the installed service. An empty title gives the application's name.
int MsgBox(const QString &prompt, int buttons = vbOKOnly, const QString &title = QString());

// Test service: records every box; answers from the script in order, then the default button
// of the box (the first button, or the one vbDefaultButton2/3 chose).
class ScriptedDialogs final : public DialogService
{
public:
    ScriptedDialogs();  // installs itself
    ~ScriptedDialogs() override; // restores the previous service

    void Answer(int result) { m_answers.push_back(result); }
    const std::vector<MsgBoxCall> &Calls() const { return m_calls; }
    int MsgBox(const QString &prompt, int buttons, const QString &title) override;

    // File dialogs answer from their own script in order: a path is chosen, an empty text
    // cancels; without a scripted answer the dialog is cancelled.
    void AnswerFile(const QString &path) { m_fileAnswers.push_back(path); }
    void AnswerFileCancel() { m_fileAnswers.push_back(QString()); }
    const std::vector<FileDialogRequest> &FileCalls() const { return m_fileCalls; }
    bool FileDialog(FileDialogRequest &request) override;

private:
    std::deque<int> m_answers;
    std::vector<MsgBoxCall> m_calls;
    std::deque<QString> m_fileAnswers;
    std::vector<FileDialogRequest> m_fileCalls;
    DialogService *m_previous = nullptr;
};

} // namespace platform::win
