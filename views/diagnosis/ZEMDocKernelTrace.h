#pragma once

#include "views/diagnosis/DiagnosisView.h"

#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform::controls {
class ListItem;
class ListView;
class TabStrip;
} // namespace platform::controls

namespace zemviews {

class DrawText;

enum ZEMDocKernelTraceCommands {
    cmdKernelTraceOn = 0,
    cmdKernelTraceOnLevel = 1,
    cmdKernelTraceOff = 2,
    cmdKernelTraceAllOff = 3,
    cmdKernelTraceAdvanced = 4,
    cmdKernelTraceProtocol = 5,
    cmdKernelTraceFlushSep = 6,
    cmdKernelTraceFlush = 7,
    cmdKernelTraceClearSep = 8,
    cmdKernelTraceClear = 9
};

// Drives the kernel trace of the instance: lists the trace options with state and level and
// switches the marked ones on (with a level) or off, sets the traced session and the stop
// error, has the server write the trace protocol file, flushes and clears the trace. Three
// pages on a tab strip; the selected one decides the visible commands.
class ZEMDocKernelTrace final : public DiagnosisView
{
    Q_OBJECT

public:
    enum Page { pageOptions = 0, pageAdvanced = 1, pageTraceFile = 2 };

    explicit ZEMDocKernelTrace(QWidget *parent = nullptr);

    QPixmap Picture() const override;
    QString Caption() const override;
    // Adds the items and shows the Options page.
    void SetCommandList(std::shared_ptr<zemcommands::CommandList> commandList) override;
    void Init() override;
    // Reads the trace state and fills the pages; nothing without a Database.
    void Refresh() override;
    void Show() override { Refresh(); }
    void Reset() override;

    int SelectedPage() const;
    platform::controls::TabStrip *tabKernelTrace() const { return m_tabs; }
    QWidget *picTab(int index) const { return m_pages[index]; }
    platform::controls::ListView *lvwOptions() const { return m_options; }
    platform::controls::ListView *lvwProtOpt() const { return m_protOptions; }
    QRadioButton *optSession(int index) const { return m_session[index]; }
    QRadioButton *optStopOnError(int index) const { return m_stopOnError[index]; }
    QLineEdit *txtSession() const { return m_sessionText; }
    QLineEdit *txtError() const { return m_errorText; }
    QGroupBox *fraSession() const { return m_sessionFrame; }
    QGroupBox *fraStopOnError() const { return m_stopFrame; }
    DrawText *drtInfo() const { return m_drtInfo; }
    DrawText *drtSelected() const { return m_drtSelected; }
    DrawText *drtOptions() const { return m_drtOptions; }
    qint32 CheckedCount() const { return m_checked; }
    qint32 ProtCheckedCount() const { return m_protChecked; }

protected:
    std::vector<ViewCommand> CommandTable() const override;
    void UpdateCommands() override;
    void DispatchCommand(qint32 key) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowPage(int page);
    void ShowPageInfo(int page);
    void ShowWaitText(const QString &text);
    void OnTabClick();
    void OnOptionCheck(platform::controls::ListItem *item);
    void OnProtOptionCheck(platform::controls::ListItem *item);
    void OnSessionClick(int index);
    void OnStopOnErrorClick(int index);
    void FillOptionList();
    void FillProtOptionList();
    void ShowAdvancedValues();
    QString MarkedOptionText() const;
    void MarkOptions(bool bAllActive);
    void ReadOptionStates();
    void Switch(qint32 key);
    void SwitchOnWithLevel();
    void ApplyAdvanced();
    void MakeProtocol();
    void FlushTrace();
    void ClearTrace();
    void ShowError();
    bool Below(qint32 release) const;
    bool Offline() const;
    void SetTextState(QLineEdit *field, bool editable);

    QWidget *m_kernelTrace = nullptr; // picKernelTrace
    platform::controls::TabStrip *m_tabs = nullptr;
    QWidget *m_pages[3] = {nullptr, nullptr, nullptr};
    platform::controls::ListView *m_options = nullptr;
    platform::controls::ListView *m_protOptions = nullptr;
    QGroupBox *m_sessionFrame = nullptr;
    QGroupBox *m_stopFrame = nullptr;
    QRadioButton *m_session[3] = {nullptr, nullptr, nullptr};
    QRadioButton *m_stopOnError[2] = {nullptr, nullptr};
    QLineEdit *m_sessionText = nullptr;
    QLineEdit *m_errorText = nullptr;
    DrawText *m_drtInfo = nullptr; // children of the information panel
    DrawText *m_drtSelected = nullptr;
    DrawText *m_drtOptions = nullptr;
    QString m_sessionTag = QStringLiteral("0"); // fraSession's Tag
    QString m_stopTag = QStringLiteral("0");    // fraStopOnError's Tag
    int m_shownPage = pageOptions;
    bool m_quietTabs = false;
    bool m_firstFill = true;
    bool m_filling = false;
    bool m_readOk = false;
    bool m_anyActive = false;
    qint32 m_checked = 0;
    qint32 m_protChecked = 0;
};

} // namespace zemviews
