#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zemclient {

// Asks what to do with an instance whose connection to its administration server broke:
// reconnect, unregister or leave it.
class frmCommError final : public QDialog
{
    Q_OBJECT

public:
    enum ResultCodes { ResultCancel = 0, ResultReconnect = 1, ResultUnregister = 2 };

    explicit frmCommError(QWidget *parent = nullptr);

    // Shows the dialog modally for the instance and returns one of ResultCodes.
    static qint32 CommError(const QString &sInstance, const QString &sServer,
                            const QString &sDatabase, QWidget *owner = nullptr);
    // Sets caption and text for the instance; the dialog is not shown.
    void Prepare(const QString &sInstance, const QString &sServer, const QString &sDatabase);
    qint32 ResultCode() const { return m_result; }

    QLabel *imgError = nullptr;
    QLabel *lblInfo = nullptr;
    QPushButton *cmdReconnect = nullptr;
    QPushButton *cmdUnregister = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void Choose(qint32 result);

    qint32 m_result = ResultCancel;
};

} // namespace zemclient
