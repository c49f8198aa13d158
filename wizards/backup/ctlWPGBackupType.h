#pragma once

#include "wizards/common/WizardPage.h"

#include <array>
#include <memory>

class QLabel;
class QRadioButton;

namespace platform::controls {
class RichTextBox;
}
namespace zemlabel {
class Label;
}
namespace zemobjects {
class HistoryItem;
}
namespace zemwizcommon {
class clsRichText;
}

namespace zembackup {

class WizardData;

// The task: a complete, incremental or log backup, or the automatic log backup on or off. The
// options follow the instance's state, release, type and history; the box shows the last
// backups of each kind. The state is not owned.
class ctlWPGBackupType final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGBackupType(zempagehost::Framework *framework, WizardData *data,
                     QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;

    QLabel *lblQuestion = nullptr;
    std::array<QRadioButton *, 4> optType{};
    zemlabel::Label *lblInfo = nullptr;
    platform::controls::RichTextBox *rtbInfo = nullptr;

    // One block of the box for a last backup (null: "Never").
    static void AddLastBackup(zemwizcommon::clsRichText &oRichText, const QString &caption,
                              const zemobjects::HistoryItem *item);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ArrangeControls();
    void FocusOption(int index);

    WizardData *m_data = nullptr;
    int m_chosen = 0;
};

} // namespace zembackup
