#pragma once

#include "wizards/common/WizardPage.h"

class QCheckBox;

namespace zemlabel {
class Label;
}

namespace zemmaintenance {

class WizardData;

// What the options pages of the whole-database checks share: the explanation on top, the
// Extended box (enabled where the server has the extended check) and one more box, each with
// its explaining label below it, and Start. The page fills itself the first time it is shown
// and again after its fill flag was cleared; the boxes keep their ticks. The state is not owned.
class CheckOptionsPage : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    CheckOptionsPage(zempagehost::Framework *framework, WizardData *data,
                     const QString &secondCaption, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;

    zemlabel::Label *lblInfo = nullptr;
    QCheckBox *chkExtended = nullptr;
    zemlabel::Label *lblExtended = nullptr;

protected:
    virtual QString Title() const = 0;
    virtual QString Explanation() const = 0;
    virtual QString SecondExplanation() const = 0;
    // The page's fill flag in the check task.
    virtual bool &Filled() = 0;
    virtual bool SecondVisible() const { return true; }

    WizardData *Data() const { return m_data; }
    QCheckBox *SecondBox() const { return m_second; }
    zemlabel::Label *SecondLabel() const { return m_secondLabel; }
    void resizeEvent(QResizeEvent *event) override;

private:
    void Fill();
    void ArrangeControls();

    WizardData *m_data = nullptr;
    QCheckBox *m_second = nullptr;
    zemlabel::Label *m_secondLabel = nullptr;
};

// The ONLINE check's options: Extended and, from release 7.4.03, Except Index.
class ctlWPGCheckDataOnline final : public CheckOptionsPage
{
    Q_OBJECT

public:
    ctlWPGCheckDataOnline(zempagehost::Framework *framework, WizardData *data,
                          QWidget *parent = nullptr);

    void UserClick(bool &Cancel) override;

    QCheckBox *chkExceptIndex = nullptr;
    zemlabel::Label *lblExceptIndex = nullptr;

protected:
    QString Title() const override;
    QString Explanation() const override;
    QString SecondExplanation() const override;
    bool &Filled() override;
    bool SecondVisible() const override;
};

// The ADMIN check's options: Extended and the restart to ONLINE after a successful check.
class ctlWPGCheckDataAdmin final : public CheckOptionsPage
{
    Q_OBJECT

public:
    ctlWPGCheckDataAdmin(zempagehost::Framework *framework, WizardData *data,
                         QWidget *parent = nullptr);

    void UserClick(bool &Cancel) override;

    QCheckBox *chkRestart = nullptr;
    zemlabel::Label *lblRestart = nullptr;

protected:
    QString Title() const override;
    QString Explanation() const override;
    QString SecondExplanation() const override;
    bool &Filled() override;
};

} // namespace zemmaintenance
