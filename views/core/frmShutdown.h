#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace zemviews {

// How an online instance of an older server is to be shut down: OK (wait for the running
// transactions), Quick (break them off) or Cancel. Made anew for each question.
class frmShutdown final : public QDialog
{
    Q_OBJECT

public:
    enum ShutdownResult { ResultOK = 0, ResultQuick = 1, ResultCancel = 2 };

    explicit frmShutdown(QWidget *parent = nullptr);

    // Shows the question modally (the library's wait cursor suspended). OK: bQuick and bCancel
    // false; Quick: bQuick true, bCancel false; Cancel, Esc or the close box: bCancel true.
    static void Shutdown(const QString &sName, bool &bQuick, bool &bCancel,
                         QWidget *owner = nullptr);

    int Result() const { return m_result; }
    // Library-internal, for tests and renderings.
    void SetName(const QString &sName);
    QPushButton *ButtonOK() const { return m_cmdOK; }
    QPushButton *ButtonQuick() const { return m_cmdQuick; }
    QPushButton *ButtonCancel() const { return m_cmdCancel; }
    QLabel *InfoLabel() const { return m_lblInfo; }

protected:
    void reject() override;

private:
    void Finish(int result);

    QLabel *m_image1 = nullptr; // children
    QLabel *m_lblInfo = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdQuick = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    int m_result = ResultCancel;
};

} // namespace zemviews
