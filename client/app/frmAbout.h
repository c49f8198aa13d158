#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace zemclient {

// The about box (modal, with a Close button) and, with Splash set, the splash window of the
// start (modeless, closed by its timer, a click or key when OnClickClose, or its owner).
// Set the properties before the form is shown.
class frmAbout final : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);
    ~frmAbout() override;

    bool Splash() const { return m_splash; }
    // A splash window stays on top of the other windows.
    void SetSplash(bool splash);
    // Milliseconds; above 0 the form closes itself after that time.
    qint32 Delay() const { return m_delay; }
    void SetDelay(qint32 delay) { m_delay = delay; }
    bool OnClickClose() const { return m_onClickClose; }
    void SetOnClickClose(bool onClickClose) { m_onClickClose = onClickClose; }
    // "Version <file version>  (<build>)".
    QString VersionText() const;

    QLabel *imgLogo = nullptr;
    QLabel *lblApplication = nullptr;
    QLabel *lblVersion = nullptr;
    QPushButton *imgClose = nullptr;
    QPushButton *cmdClose = nullptr;
    QTimer *timSplash = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void RequestClose();
    void timSplash_Timer();

    bool m_splash = false;
    qint32 m_delay = 0;
    bool m_onClickClose = false;
    bool m_loaded = false;
    bool m_suspended = false;
};

} // namespace zemclient
