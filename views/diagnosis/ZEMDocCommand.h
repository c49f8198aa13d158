#pragma once

#include "platform/controls/CommonDialog.h"
#include "views/diagnosis/DiagnosisView.h"
#include "views/diagnosis/TextSearch.h"

#include <QColor>
#include <QFont>

#include <memory>

class QComboBox;
class QLineEdit;

namespace platform::controls {
class RichTextBox;
}
namespace zemcommands {
class Button;
class Popup;
}
namespace zemobjects {
class Result;
}

namespace zemviews {

class CommandHistory;

enum ZEMDocCommandCommands {
    cmdCommandExecute = 0,
    cmdCommandSep1 = 1,
    cmdCommandSaveAs = 2,
    cmdCommandSep2 = 3,
    cmdCommandCopy = 4,
    cmdCommandFind = 5,
    cmdCommandFindNext = 6,
    cmdCommandSep3 = 7,
    cmdCommandClear = 8,
    cmdCommandSep4 = 9,
    cmdCommandHelp = 10,
};

// Protocol colours, each readable (a contrast of at least 4.5:1) on the white protocol.
inline const QColor EchoColor(0, 0, 192);
inline const QColor OkColor(0, 128, 0);
inline const QColor FailureColor(192, 0, 0);

// The command line: administration commands typed by hand go unchanged to the instance, and
// the echo and the reply are written into a colour-marked protocol. Successful commands enter
// the host's history (a command that carries a password masked). Holds the history by
// reference from CommandHistory until the view goes; the search state survives Reset.
class ZEMDocCommand final : public DiagnosisView
{
    Q_OBJECT

public:
    explicit ZEMDocCommand(QWidget *parent = nullptr);
    ~ZEMDocCommand() override;

    QPixmap Picture() const override;
    QString Caption() const override;
    void SetCommandList(std::shared_ptr<zemcommands::CommandList> commandList) override;
    void SetCommandHistory(std::shared_ptr<zemviews::CommandHistory> history);
    QFont ProtocolFont() const;
    void SetProtocolFont(const QFont &font);

    void Init() override;
    // Both fill the history list, newest first; no server traffic.
    void Refresh() override;
    void Show() override { Refresh(); }
    // Drops Database and the command list; empties the protocol and the combo box.
    void Reset() override;
    void CleanUp() override;

    // The command of the visible input (Execute) and the server's help on the combo's text.
    void ExecuteCommand(const QString &text);
    void RequestHelp();
    // F2: the other input takes the text (the combo box at most 256 characters).
    void SwitchInput();

    // Children, for the host's tests and renderings.
    platform::controls::RichTextBox *txtResult() const { return m_txtResult; }
    QWidget *picCommand() const { return m_picCommand; }
    QComboBox *cmbCommand() const { return m_cmbCommand; }
    QLineEdit *txtCommand() const { return m_txtCommand; }
    zemcommands::Button *btnExecute() const { return m_btnExecute; }
    zemcommands::Button *btnHelp() const { return m_btnHelp; }
    zemcommands::Popup *POP() const { return m_pop; }
    TextSearch &Search() { return m_search; }

protected:
    std::vector<ViewCommand> CommandTable() const override;
    void UpdateCommands() override;
    void DispatchCommand(qint32 key) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetBusyState(bool busy);
    void SendCommand(const QString &text);
    void ShowReply(bool failed, const zemobjects::Result &result);
    void Echo(const QString &text);
    void SaveAs();
    void ClearProtocol();
    bool InputKeyDown(int keyCode, int shift);
    QString VisibleInputText() const;
    QWidget *VisibleInput() const;
    void ArrangeCommandBar();

    platform::controls::RichTextBox *m_txtResult = nullptr; // children
    QWidget *m_picCommand = nullptr;
    QComboBox *m_cmbCommand = nullptr;
    QLineEdit *m_txtCommand = nullptr;
    zemcommands::Button *m_btnExecute = nullptr;
    zemcommands::Button *m_btnHelp = nullptr;
    zemcommands::Popup *m_pop = nullptr;
    platform::controls::CommonDialog m_dlgSave;
    std::shared_ptr<zemviews::CommandHistory> m_history;
    TextSearch m_search;
    bool m_inputHadFocus = false; // across a busy bracket
};

} // namespace zemviews
