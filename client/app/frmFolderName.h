#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zemclient {

// Asks for the name of a folder; OK only while the name holds more than blanks.
class frmFolderName final : public QDialog
{
    Q_OBJECT

public:
    explicit frmFolderName(QWidget *parent = nullptr);

    // sText in: the proposed name; out after OK: the name typed, trimmed. True for OK.
    static bool NewName(QString &sText, QWidget *owner = nullptr);
    void Prepare(const QString &sText);
    // 1 OK, 2 Cancel, 0 closed otherwise.
    int ResultCode() const { return m_result; }

    QLineEdit *txtName = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateOKState();

    int m_result = 0;
};

} // namespace zemclient
