#pragma once

// The common dialog's file part: a title, a file name in and out, a filter in the
// "Text (*.txt)|*.txt|All|*.*" form with its index, a default extension and the cdlOFN flags.
// ShowSave/ShowOpen go through the platform::win dialog service, so tests script the chosen
// file. With CancelError a cancelled dialog raises AutomationError cdlCancel (32755), as the
// control does; without it a cancel only answers false. GUI thread only.

#include <QString>

namespace platform::controls {

enum FileOpenConstants {
    cdlOFNReadOnly = 0x1,
    cdlOFNOverwritePrompt = 0x2,
    cdlOFNHideReadOnly = 0x4,
    cdlOFNNoChangeDir = 0x8,
    cdlOFNPathMustExist = 0x800,
    cdlOFNFileMustExist = 0x1000,
};

// The error number and text of a cancelled dialog with CancelError.
constexpr int cdlCancel = 32755;
inline constexpr char16_t CancelErrorText[] = u"Cancel was selected.";

class CommonDialog final
{
public:
    QString DialogTitle() const { return m_dialogTitle; }
    void SetDialogTitle(const QString &title) { m_dialogTitle = title; }
    // The proposed name before, the chosen path after a confirmed dialog.
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    QString InitDir() const { return m_initDir; }
    void SetInitDir(const QString &folder) { m_initDir = folder; }
    QString Filter() const { return m_filter; }
    void SetFilter(const QString &filter) { m_filter = filter; }
    int FilterIndex() const { return m_filterIndex; }
    void SetFilterIndex(int index) { m_filterIndex = index; }
    QString DefaultExt() const { return m_defaultExt; }
    // With or without its leading point.
    void SetDefaultExt(const QString &extension);
    int Flags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }
    bool CancelError() const { return m_cancelError; }
    void SetCancelError(bool cancelError) { m_cancelError = cancelError; }

    // True with FileName set when the user chose a file; on cancel FileName stays and either
    // false is answered or, with CancelError, AutomationError cdlCancel is thrown.
    bool ShowSave();
    bool ShowOpen();

private:
    bool Show(bool save);

    QString m_dialogTitle;
    QString m_fileName;
    QString m_initDir;
    QString m_filter;
    int m_filterIndex = 1;
    QString m_defaultExt;
    int m_flags = 0;
    bool m_cancelError = false;
};

} // namespace platform::controls
