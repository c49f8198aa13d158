#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTabWidget;

namespace zemviews {

// The frame of every property page: a modal dialog with tabs and the buttons OK, Cancel, Help
// and Apply. A page derives from it, adds its tab containers when it loads and answers the
// hooks. It counts as canceled until OKClicked succeeded; Esc and the close box cancel.
class PropertySheet : public QDialog
{
    Q_OBJECT

public:
    // Button states: not offered, shown but not usable, usable.
    enum ButtonState { ButtonHidden = 0, ButtonDisabled = 1, ButtonUsable = 2 };

    explicit PropertySheet(QWidget *parent = nullptr);
    ~PropertySheet() override;

    // Defaults: Help 0, OK 2, Cancel 2, Apply 0.
    int ButtonHelpState() const { return m_helpState; }
    void SetButtonHelpState(int state);
    int ButtonOKState() const { return m_okState; }
    void SetButtonOKState(int state);
    int ButtonCancelState() const { return m_cancelState; }
    void SetButtonCancelState(int state);
    int ButtonApplyState() const { return m_applyState; }
    void SetButtonApplyState(int state);

    // Adds a tab showing container (reparented; painted in the button-face colour) under its
    // caption ("&" marks the access key); returns its 1-based position.
    int AddPage(QWidget *container, const QString &caption);
    // 1-based positions; one outside the pages is ignored.
    void RemovePage(int position);
    void ShowPage(int position);
    int PageCount() const;
    int CurrentPage() const;

    // True unless OK succeeded.
    bool Canceled() const { return m_canceled; }

    // Library-internal, for tests and renderings.
    QTabWidget *Tabs() const { return m_tabs; }
    QPushButton *ButtonOK() const { return m_cmdOK; }
    QPushButton *ButtonCancel() const { return m_cmdCancel; }
    QPushButton *ButtonHelp() const { return m_cmdHelp; }
    QPushButton *ButtonApply() const { return m_cmdApply; }

protected:
    // The page's checks and save; true closes the dialog as not canceled.
    virtual bool OKClicked() { return true; }
    // Cancel, Esc and the close box, before the dialog closes as canceled.
    virtual void CancelClicked() {}
    virtual void ApplyClicked() {}
    virtual void HelpClicked() {}
    // The 1-based position of the page now shown.
    virtual void PageSwitched(qint32 position) { Q_UNUSED(position); }

    void reject() override;
    void closeEvent(QCloseEvent *event) override;
    // Puts the pages' fields into the focus chain in reading order ahead of the buttons and
    // the tabs, and gives the first editable field of the shown page the focus. A page that
    // names its own first focus sets it afterwards.
    void showEvent(QShowEvent *event) override;

private:
    void ApplyButtonState(QPushButton *button, int state);
    void OnOK();
    void ArrangeFocusChain();
    void FocusFirstField();

    QTabWidget *m_tabs = nullptr; // children
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QPushButton *m_cmdHelp = nullptr;
    QPushButton *m_cmdApply = nullptr;
    int m_helpState = ButtonHidden;
    int m_okState = ButtonUsable;
    int m_cancelState = ButtonUsable;
    int m_applyState = ButtonHidden;
    bool m_canceled = true;
};

} // namespace zemviews
