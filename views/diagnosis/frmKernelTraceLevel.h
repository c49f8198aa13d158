#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace zemviews {

class DrawText;

// The modal question for one kernel trace level from 1 to 9 (5 preset). Only TraceLevel is
// meant for callers; the form itself lives for one question.
class frmKernelTraceLevel final : public QDialog
{
    Q_OBJECT

public:
    // True with the chosen level ("1" to "9"); false with an empty level for Cancel, Esc or
    // the close box. owner: the window the dialog is centred on.
    static bool TraceLevel(const QString &sInfo, QString &sLevel, QWidget *owner = nullptr);

    // For tests that drive the open form.
    QRadioButton *optLevel(int index) const;
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancel; }
    DrawText *drtInfo() const { return m_info; }
    QString Tag() const { return m_tag; }

private:
    explicit frmKernelTraceLevel(QWidget *owner);
    void Arrange(const QString &prompt);

    DrawText *m_info = nullptr;
    QGroupBox *m_frame = nullptr;
    QButtonGroup *m_levels = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QString m_tag;
};

} // namespace zemviews
