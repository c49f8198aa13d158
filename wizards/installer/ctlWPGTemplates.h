#pragma once

#include "wizards/common/WizardPage.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QScrollBar;
class QToolBar;

namespace zemassets {
class Resource;
}
namespace zemlabel {
class Label;
}
namespace zemsettings {
class Document;
class InstallTemplate;
} // namespace zemsettings

namespace zeminstaller {

class Wizard;

// The saved installation templates of the template folder and of the user's documents: a
// summary of the selected one, open, copy, delete and properties, and the unattended run.
// Next loads the selected file into the engine's document. The engine and the resource are
// not owned.
class ctlWPGTemplates final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGTemplates(zempagehost::Framework *framework, Wizard *wizard,
                    zemassets::Resource *resource, QWidget *parent = nullptr);
    ~ctlWPGTemplates() override;

    void ShowPage(bool &Cancel) override;
    void InitPage();
    void NextClick(bool &Cancel) override;
    // The User button "&Start" of an unattended run: the same as Next.
    void UserClick(bool &Cancel) override;

    // The folder whose "Templates" folder is listed when no template path is set; empty: the
    // program's folder.
    void SetProgramFolder(const QString &folder) { m_programFolder = folder; }
    // Shows the properties dialog for a template and its name; false when it was cancelled.
    using PropertiesDialog = std::function<bool(const QString &, zemsettings::InstallTemplate *)>;
    void SetPropertiesDialog(PropertiesDialog dialog) { m_propertiesDialog = std::move(dialog); }

    // The path of the selected entry; empty without one.
    QString SelectedPath() const;
    // The toolbar buttons by their index (1 open, 2 copy, 3 delete, 5 properties).
    QAction *ToolButton(int index) const;
    void tbrTemplates_ButtonClick(int index);

    QListWidget *lvwTemplates = nullptr;
    QWidget *picInfo = nullptr;
    zemlabel::Label *lblInfo = nullptr;
    QScrollBar *scrInfo = nullptr;
    QToolBar *tbrTemplates = nullptr;
    QCheckBox *chkUnattended = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetFrameworkButtons();
    void AddTemplateFiles(const QString &sFolder);
    QListWidgetItem *AddEntry(const QString &path);
    bool LoadTemplate(const QString &sPath);
    void RefreshInfo();
    void EditTemplateProperties(const QString &sPath);
    void OpenTemplate();
    void CopyTemplate();
    void DeleteTemplate();
    QListWidgetItem *FindTemplateItem(const QString &sPath) const;
    void CheckUnattended();
    void ArrangeScrollBar();
    void ArrangePane();
    void lvwTemplates_ItemClick(QListWidgetItem *item);
    void lvwTemplates_DblClick();

    Wizard *m_wizard = nullptr;
    zemassets::Resource *m_resource = nullptr;
    std::shared_ptr<zemsettings::Document> m_summary;
    QString m_loadedPath = QStringLiteral("-");
    QPoint m_pressPosition;
    QString m_programFolder;
    PropertiesDialog m_propertiesDialog;
};

} // namespace zeminstaller
