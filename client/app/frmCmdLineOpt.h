#pragma once

#include <QDialog>

#include <vector>

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;

namespace zemcommon {
class clsCmdLine;
}

namespace zemclient {

// The usage dialog: the program's name, the usage line and one row per entry of an option
// table. Set CmdLine before showing it.
class frmCmdLineOpt final : public QDialog
{
    Q_OBJECT

public:
    explicit frmCmdLineOpt(QWidget *parent = nullptr);
    ~frmCmdLineOpt() override;

    // Not owned; read when the dialog is shown.
    void SetCmdLine(const zemcommon::clsCmdLine *cmdLine) { m_cmdLine = cmdLine; }
    // "[-n <node>] [-d <database>] ... " for the table, one blank at the end.
    static QString UsageLine(const zemcommon::clsCmdLine &cmdLine);

    QLabel *lblExeName = nullptr;
    QLabel *lblCmdLineOpts = nullptr;
    QGroupBox *fraOptions = nullptr;
    std::vector<QLabel *> lblName;
    std::vector<QLabel *> lblDescription;
    QLabel *lblNote = nullptr;
    QPushButton *cmdOK = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Form_Load();

    const zemcommon::clsCmdLine *m_cmdLine = nullptr;
    QGridLayout *m_options = nullptr;
    bool m_loaded = false;
    bool m_suspended = false;
};

} // namespace zemclient
