#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zemclient {

// The details of an error: instance, error code, description and time, each in a locked
// field; Close is its only action.
class frmError final : public QDialog
{
    Q_OBJECT

public:
    explicit frmError(QWidget *parent = nullptr);

    QLabel *imgError = nullptr;
    QLineEdit *txtDatabase = nullptr;
    QLineEdit *txtErrorCode = nullptr;
    QPlainTextEdit *txtDescription = nullptr;
    QLineEdit *txtDateTime = nullptr;
    QPushButton *cmdClose = nullptr;
};

} // namespace zemclient
