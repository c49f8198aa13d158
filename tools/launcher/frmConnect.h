#pragma once

// The launcher's connect dialog: server, database, user name and password, and the option
// panel of the tool type (query tool modes, analyzer settings, or command-line arguments).
// StartProgram makes one per start, presets Data(), calls Connect and reads Data() back.

#include "tools/launcher/ConnectData.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zemlauncher {

class frmConnect final : public QDialog
{
    Q_OBJECT

public:
    explicit frmConnect(QWidget *parent = nullptr);

    // The properties: presets before Connect, answers after OK.
    ConnectData &Data() { return m_data; }
    // The header of the tool to start.
    void SetHeader(const QPixmap &picture, const QString &program, const QString &version,
                   const QString &date, const QString &path);
    // Shows the dialog modally for Data().ApplicationType; true after OK, with the answers
    // stored in Data().
    bool Connect();
    // Connect's preparation of the fields, panel and OK button, without showing the dialog.
    void Prepare();

    // The controls, for the user's hand in tests.
    QLineEdit *txtServer = nullptr;
    QLineEdit *txtDatabase = nullptr;
    QLineEdit *txtUser = nullptr;
    QLineEdit *txtPassword = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QGroupBox *fraOptions = nullptr;
    QLabel *lblPasswordVisible = nullptr;
    QCheckBox *chk2Oracle = nullptr;
    QCheckBox *chk4AutoCommitOff = nullptr;
    QLineEdit *txt3ConfigFile = nullptr;
    QLineEdit *txt3Interval = nullptr;
    QLabel *lbl3IntervalInfo = nullptr;
    QLineEdit *txt3Number = nullptr;
    QLineEdit *txt3OutDir = nullptr;
    QComboBox *cmb3OutLevel = nullptr;
    QCheckBox *chk3ClearOut = nullptr;
    QLineEdit *txt5Arguments = nullptr;

    // The info text of an interval in seconds: "1h 2m 5s ".
    static QString IntervalInfo(int seconds);
    // Whether OK may be pressed with these field texts.
    static bool OkAllowed(int applicationType, const QString &server, const QString &database,
                          const QString &user, const QString &password, const QString &outDir);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *MakeSqlPanel();
    QWidget *MakeAnalyzerPanel();
    QWidget *MakeArgumentsPanel();
    void ApplyOkRule();
    void StoreAnswers();
    void cmd3ConfigFile_Click();
    void cmd3OutDir_Click();

    ConnectData m_data;
    QGroupBox *m_fraUser = nullptr;
    QLabel *m_lblDatabase = nullptr;
    QLabel *m_imgProgram = nullptr;
    QLabel *m_lblProgram = nullptr;
    QLabel *m_lblVersion = nullptr;
    QLabel *m_lblDate = nullptr;
    QLabel *m_lblPath = nullptr;
    QWidget *m_panel = nullptr;
    QLineEdit *m_firstFocus = nullptr;
    bool m_firstPaint = true;
};

} // namespace zemlauncher
