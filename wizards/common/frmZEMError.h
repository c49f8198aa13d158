#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zemobjects {
class Database;
class LastError;
class Server;
} // namespace zemobjects

namespace zemwizcommon {

// The error dialog of a wizard: the number and text of a last error, with the instance or
// server it belongs to. The values are read-only but can be selected and copied.
class frmZEMError final : public QDialog
{
    Q_OBJECT

public:
    explicit frmZEMError(QWidget *parent = nullptr);

    // Each fills the dialog and shows it modally; a null argument shows nothing.
    void ShowError(const zemobjects::LastError *oError);
    void ShowDatabaseError(zemobjects::Database *oDatabase);
    void ShowServerError(zemobjects::Server *oServer);

    // Fills the dialog without showing it (the Show calls, tests and render programs).
    void FillError(const zemobjects::LastError &oError);
    void FillName(const QString &name);

    QLineEdit *txtDatabase() const { return m_txtDatabase; }
    QLineEdit *txtErrorCode() const { return m_txtErrorCode; }
    QPlainTextEdit *txtDescription() const { return m_txtDescription; }
    QPushButton *cmdOK() const { return m_cmdOK; }

private:
    QLabel *m_lblDatabase = nullptr;
    QLineEdit *m_txtDatabase = nullptr;
    QLineEdit *m_txtErrorCode = nullptr;
    QPlainTextEdit *m_txtDescription = nullptr;
    QPushButton *m_cmdOK = nullptr;
};

} // namespace zemwizcommon
