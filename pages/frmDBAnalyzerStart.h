#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zempages {

// Asks for the start options of the database analyzer; every box may stay empty.
class frmDBAnalyzerStart final : public QDialog
{
    Q_OBJECT

public:
    enum StartResult { ResultOK = 1, ResultCancel = 2 };

    explicit frmDBAnalyzerStart(QWidget *parent = nullptr);

    // Shows the dialog modally (the wait cursor suspended). On OK: true and the five values
    // (0, empty and false for what was left out); otherwise false and the arguments unchanged.
    static bool StartIt(qint32 &lInterval, qint32 &lNumber, QString &sConfig, bool &bReconnect,
                        bool &bDelete, QWidget *owner = nullptr);

    int Result() const { return m_result; }
    // The values as OK hands them out.
    qint32 Interval() const;
    qint32 Number() const;
    QString ConfigFile() const;
    bool ReconnectChecked() const;
    bool DeleteChecked() const;
    QLineEdit *IntervalBox() const { return m_txtInterval; }
    QLineEdit *NumberBox() const { return m_txtNumber; }
    QLineEdit *ConfigBox() const { return m_txtConfig; }
    QCheckBox *ReconnectBox() const { return m_chkReconnect; }
    QCheckBox *DeleteBox() const { return m_chkDelete; }
    QPushButton *ButtonOK() const { return m_cmdOK; }
    QPushButton *ButtonCancel() const { return m_cmdCancel; }

protected:
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Finish(int result);

    QLineEdit *m_txtInterval = nullptr; // children
    QLineEdit *m_txtNumber = nullptr;
    QLineEdit *m_txtConfig = nullptr;
    QCheckBox *m_chkReconnect = nullptr;
    QCheckBox *m_chkDelete = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    int m_result = ResultCancel;
};

} // namespace zempages
