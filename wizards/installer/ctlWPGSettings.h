#pragma once

#include "wizards/common/WizardPage.h"
#include "wizards/installer/modPageRules.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zemassets {
class Resource;
}
namespace zemobjects {
class Medium;
}

namespace zeminstaller {

class Wizard;

// Tutorial, overwrite mode of the log area, and the first complete data backup with automatic
// log backup and their two media. The engine and the resource are not owned.
class ctlWPGSettings final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGSettings(zempagehost::Framework *framework, Wizard *wizard,
                   zemassets::Resource *resource, QWidget *parent = nullptr);
    ~ctlWPGSettings() override;

    void ShowPage(bool &Cancel) override;
    bool InitPage();
    void NextClick(bool &Cancel) override;

    // The chooser dialog for the "..." buttons; tests may wrap it.
    using MediumChooser = std::function<bool(qint32 mode, const QString &info,
                                             std::shared_ptr<zemobjects::Medium> &medium)>;
    void SetMediumChooser(MediumChooser chooser) { m_chooser = std::move(chooser); }

    QCheckBox *chkLoadTutorial = nullptr;
    QCheckBox *chkLogOverwriteMode = nullptr;
    QCheckBox *chkAutoLogBackup = nullptr;
    QLabel *lblDataMedium = nullptr;
    QLineEdit *txtDataMedium = nullptr;
    QPushButton *cmdDataMedium = nullptr;
    QLabel *lblLogMedium = nullptr;
    QLineEdit *txtLogMedium = nullptr;
    QPushButton *cmdLogMedium = nullptr;
    // The medium names the fields carry.
    QString DataMediumName() const { return m_dataName; }
    QString LogMediumName() const { return m_logName; }

private:
    void SetFrameworkButtons();
    void ShowMedium(bool data, const std::shared_ptr<zemobjects::Medium> &medium);
    void ChooseMedium(bool data);
    void ShowBoxes();

    Wizard *m_wizard = nullptr;
    zemassets::Resource *m_resource = nullptr;
    MediumChooser m_chooser;
    std::shared_ptr<zemobjects::Medium> m_dataMedium;
    std::shared_ptr<zemobjects::Medium> m_logMedium;
    QString m_dataName;
    QString m_logName;
    modPageRules::LogBoxes m_boxes;
    bool m_applying = false;
};

} // namespace zeminstaller
