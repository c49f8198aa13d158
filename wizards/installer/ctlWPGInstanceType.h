#pragma once

#include "wizards/common/WizardPage.h"

#include <array>

class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollArea;

namespace zemlabel {
class Label;
}

namespace zeminstaller {

class Wizard;

// The instance types that the template's release offers, with a description of the one under
// the cursor. The engine is not owned.
class ctlWPGInstanceType final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGInstanceType(zempagehost::Framework *framework, Wizard *wizard,
                       QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void InitPage();
    void NextClick(bool &Cancel) override;

    // The description of a string-table entry (2001 to 2009), "" for any other id.
    static QString DescriptionText(int id);

    std::array<QRadioButton *, 6> optInstType{};
    std::array<QLabel *, 4> imgInstType{};
    zemlabel::Label *lblInfo = nullptr;
    QGroupBox *fraDescription = nullptr;
    QScrollArea *scbDescription = nullptr;
    zemlabel::Label *lblDescription = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void optInstType_Click(int index);
    void ArrangeControls();
    qint32 VersionNumber() const;

    Wizard *m_wizard = nullptr;
};

} // namespace zeminstaller
