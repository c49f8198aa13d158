#pragma once

#include "views/core/PropertySheet.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace zemassets {
class Resource;
}
namespace zemsettings {
class InstallTemplate;
}

namespace zeminstaller {

// One installation template: its description and check lists of its fields, parameters,
// volumes and media. OK writes the description and drops every unchecked field and entry in
// the caller's template; Cancel, Esc and the close box leave it untouched. One dialog per
// call; the resource is not owned.
class frmPPGInstallationTemplate final : public zemviews::PropertySheet
{
    Q_OBJECT

public:
    explicit frmPPGInstallationTemplate(zemassets::Resource *resource, QWidget *parent = nullptr);
    ~frmPPGInstallationTemplate() override;

    // Shows the dialog modally; false when it was cancelled.
    bool EditTemplate(const QString &sName, zemsettings::InstallTemplate *oTemplate);
    // Fills the dialog without showing it (EditTemplate does it first).
    void FillFor(const QString &sName, zemsettings::InstallTemplate *oTemplate);

    QLabel *imgTemplate = nullptr;
    QLineEdit *txtName = nullptr;
    QPlainTextEdit *txtDescription = nullptr;
    QTreeWidget *lvwGeneral = nullptr;
    QTreeWidget *lvwParameters = nullptr;
    QTreeWidget *lvwVolumes = nullptr;
    QTreeWidget *lvwMedia = nullptr;

protected:
    bool OKClicked() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillTemplate();
    QTreeWidgetItem *AddRow(QTreeWidget *list, const QStringList &columns, int image);
    void AddGeneralItem(const QString &sLabel, const QString &sValue, int nImage);
    void UncheckGeneralItem(const QString &sLabel);
    void UpdateOKButton();
    bool WriteTemplate();
    void CheckChanged(QTreeWidgetItem *item);

    zemassets::Resource *m_resource = nullptr;
    zemsettings::InstallTemplate *m_template = nullptr; // the caller's; not owned
    QString m_name;
    int m_rowCount = 0;
    int m_checkedCount = 0;
    bool m_filling = false;
};

} // namespace zeminstaller
