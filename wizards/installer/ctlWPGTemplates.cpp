/*
 * Lists the template files of two folders, shows the content of the selected one and loads it into
 * the wizard on Next or Start. Two documents are in play: m_summary holds the selected template
 * for the info pane and the unattended check, while the wizard's own document is filled only in
 * NextClick. A new selection goes through lvwTemplates_ItemClick, which loads m_summary, rebuilds
 * the pane, lays it out and sets the buttons, in that order. m_loadedPath remembers which file the
 * wizard's document came from, so that returning to the page does not throw away later changes.
 */
#include "wizards/installer/ctlWPGTemplates.h"

#include "assets/Resource.h"
#include "common/modSHFolder.h"
#include "controls/label/Label.h"
#include "controls/label/LabelMarkup.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/Version.h"
#include "platform/shell/Shell.h"
#include "platform/win/MsgBox.h"
#include "settings/Document.h"
#include "settings/InstallTemplate.h"
#include "settings/Media.h"
#include "settings/Medium.h"
#include "settings/Parameter.h"
#include "settings/Parameters.h"
#include "settings/Volume.h"
#include "settings/Volumes.h"
#include "wizards/common/modDefaultConfig.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/frmPPGInstallationTemplate.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolBar>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Select Template");
const QString SubtitleText = QStringLiteral("Select the template that you want to use.");
const QString OpenText = QStringLiteral("Open Template");
const QString CopyText = QStringLiteral("Copy Template");
const QString DeleteText = QStringLiteral("Delete Template");
const QString PropertiesText = QStringLiteral("Properties");
const QString UnattendedText = QStringLiteral("&Unattended Installation");
const QString StartText = QStringLiteral("&Start");
const QString TemplatesFolder = QStringLiteral("Templates");
// Pairs of a shown text and a pattern, separated by bars. The dialogs below ask for filter 1,
// which is the *.dbi pair, as the count starts at 1.
const QString Filter = QStringLiteral("Text Files(*.dbi)|*.dbi|All Files|*.*");
const QString MessageTitle = QStringLiteral("Zemwork");
const QString SummaryLoadError = QStringLiteral("Error: Can't load installation template '%1'.");
const QString NextLoadError = QStringLiteral("Error: Cannot load template '%1'.");
const QString DeleteQuestion
    = QStringLiteral("Are you sure you want to delete the installation template '%1'.");
const QString DeleteTitle = QStringLiteral("Confirm Delete");
const QString DeleteError = QStringLiteral("Error: Can't delete installation template '%1'.");
const QString ModifyQuestion
    = QStringLiteral("Are you sure you want to modify the information in the template '%1'?");
const QString ModifyTitle = QStringLiteral("Confirm Modify");
// Stands in m_loadedPath for no file. It equals neither an absolute path nor the empty path of a
// missing selection, so the comparison in NextClick then leads to a load.
const QString NotLoaded = QStringLiteral("-");
// A fixed text, so the pane shows that a password is set but not how long it is.
const QString Stars = QStringLiteral("**********");
// Only measured, never shown: RefreshInfo places the value column behind its width. A new label
// that is wider than this would reach into the values.
const QString WidestLabel = QStringLiteral("Automatic Start on System Reboot:   ");
constexpr int PathRole = Qt::UserRole;
constexpr int TemplateImage = 14;
constexpr int ListHeight = 73; // pixels: 1095 twips
// The common dialog's flags.
constexpr int OverwritePrompt = 0x2;
constexpr int HideReadOnly = 0x4;
constexpr int PathMustExist = 0x800;
constexpr int FileMustExist = 0x1000;

QString Text(const QString &outside)
{
    // Texts from a template go through here before they are joined with the label's own tags, so
    // the two are kept apart.
    return zemlabel::LabelMarkup::Literal(outside);
}

// A template the file system protects from writing is not deleted: one without any write
// permission (read-only for everyone, whoever asks) or one this user may not write.
bool ProtectedFromWriting(const QString &path)
{
    const QFileInfo info(path);
    constexpr QFileDevice::Permissions AnyWrite
        = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !(info.permissions() & AnyWrite) || !info.isWritable();
}

} // namespace

ctlWPGTemplates::ctlWPGTemplates(zempagehost::Framework *framework, Wizard *wizard,
                                 zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
    , m_resource(resource)
    , m_propertiesDialog([this](const QString &name, zemsettings::InstallTemplate *tpl) {
        frmPPGInstallationTemplate dialog(m_resource, this);
        return dialog.EditTemplate(name, tpl);
    })
{
    lvwTemplates = new QListWidget(this);
    lvwTemplates->setViewMode(QListView::ListMode);
    lvwTemplates->setFlow(QListView::TopToBottom);
    lvwTemplates->setWrapping(true);
    lvwTemplates->setResizeMode(QListView::Adjust);
    lvwTemplates->setFixedHeight(ListHeight);
    picInfo = new QWidget(this);
    picInfo->setAutoFillBackground(true);
    QPalette colours = picInfo->palette();
    // The pane fills itself with its Window colour, so that takes the Base colour to match the
    // list above.
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    picInfo->setPalette(colours);
    lblInfo = new zemlabel::Label(picInfo);
    lblInfo->SetAppearance(zemlabel::aprFlat);
    lblInfo->SetBackStyle(zemlabel::basTransparent);
    lblInfo->SetLineSpace(15);
    lblInfo->SetAutoHeight(true);
    lblInfo->move(0, 0);
    scrInfo = new QScrollBar(Qt::Vertical, picInfo);
    scrInfo->hide();
    tbrTemplates = new QToolBar(this);
    tbrTemplates->setIconSize(QSize(16, 16));
    tbrTemplates->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The order counts: tbrTemplates_ButtonClick and SetFrameworkButtons address the buttons by
    // their place here, from 1. The separator takes place 4, which makes Properties number 5.
    const std::pair<const QString *, int> buttons[] = {
        {&OpenText, 37}, {&CopyText, 25}, {&DeleteText, 23}, {nullptr, 0}, {&PropertiesText, 30}};
    for (const auto &[text, image] : buttons) {
        if (!text) {
            tbrTemplates->addSeparator();
            continue;
        }
        QAction *action = tbrTemplates->addAction(*text);
        action->setToolTip(*text);
        if (m_resource)
            action->setIcon(m_resource->Image16(image));
    }
    auto *spacer = new QWidget(tbrTemplates);
    // The spacer takes all free width and so pushes the check box to the far end of the bar. Both
    // come after the buttons and leave their numbers unchanged.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbrTemplates->addWidget(spacer);
    chkUnattended = new QCheckBox(UnattendedText, tbrTemplates);
    tbrTemplates->addWidget(chkUnattended);
    if (m_resource) {
        lblInfo->SetImageList(m_resource->ImageList16());
        lblInfo->AddImage(m_resource->Message22(zemassets::zemResMsgImgInfo).value<QPixmap>());
    }
    setTabOrder(lvwTemplates, chkUnattended);

    connect(lvwTemplates, &QListWidget::itemDoubleClicked, this,
            &ctlWPGTemplates::lvwTemplates_DblClick);
    // Follows the current item, so the keyboard works like the mouse. The item is null when the
    // list loses its last entry, and there is nothing to load then.
    connect(lvwTemplates, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item, QListWidgetItem *previous) {
                if (item && item != previous)
                    lvwTemplates_ItemClick(item);
            });
    // A click moves the current row before it selects it: the buttons follow the selection.
    connect(lvwTemplates, &QListWidget::itemSelectionChanged, this,
            &ctlWPGTemplates::SetFrameworkButtons);
    lvwTemplates->viewport()->installEventFilter(this);
    connect(tbrTemplates, &QToolBar::actionTriggered, this, [this](QAction *action) {
        // indexOf counts from 0 and the button numbers from 1.
        tbrTemplates_ButtonClick(int(tbrTemplates->actions().indexOf(action)) + 1);
    });
    // This is clicked and not toggled on purpose: SetFrameworkButtons may uncheck the box itself
    // through CheckUnattended, and with toggled that would call it again from within.
    connect(chkUnattended, &QCheckBox::clicked, this, &ctlWPGTemplates::SetFrameworkButtons);
    // Scrolling moves the whole label up behind the edge of the pane; at value 40 its top lies at
    // -40.
    connect(scrInfo, &QScrollBar::valueChanged, this, [this](int value) { lblInfo->move(0, -value); });
}

ctlWPGTemplates::~ctlWPGTemplates() = default;

QAction *ctlWPGTemplates::ToolButton(int index) const
{
    const QList<QAction *> actions = tbrTemplates->actions();
    // Numbers outside the bar give null. Number 4 gives the separator's action, not null.
    return index >= 1 && index <= actions.size() ? actions[index - 1] : nullptr;
}

QString ctlWPGTemplates::SelectedPath() const
{
    const QListWidgetItem *item = lvwTemplates->currentItem();
    // An item must be both current and selected to count. The list can have a current row that is
    // not selected, and the result is empty then, as it is without any item.
    return item && item->isSelected() ? item->data(PathRole).toString() : QString();
}

void ctlWPGTemplates::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    // The list is built once and kept until the wizard drops its flag, so files opened by hand
    // stay in it.
    if (!m_wizard->InitTemplates())
        InitPage();
    chkUnattended->setChecked(false);
    // The file is read again on each showing, since it may have changed since the page was last
    // left. This also supplies the load that InitPage suppresses by blocking the list's signals.
    if (!SelectedPath().isEmpty())
        LoadTemplate(SelectedPath());
    RefreshInfo();
    ArrangePane();
    SetFocusTarget(lvwTemplates);
    SetFrameworkButtons();
}

void ctlWPGTemplates::InitPage()
{
    // Without the blocker, filling and selecting would load templates one after the other and
    // could show error messages halfway through.
    const QSignalBlocker blocker(lvwTemplates);
    lvwTemplates->clear();
    const QString templatePath = zemwizcommon::modDefaultConfig::GetTemplatePath();
    QString first;
    // A configured template path replaces the Templates folder beside the program. The data folder
    // is searched in addition to either one, and a folder that does not exist is skipped.
    if (!templatePath.isEmpty()) {
        first = QFileInfo(templatePath).absoluteFilePath();
    } else {
        const QString program = m_programFolder.isEmpty() ? platform::shell::ProgramFolder()
                                                          : m_programFolder;
        first = QDir(QFileInfo(program).absoluteFilePath()).filePath(TemplatesFolder);
    }
    if (QFileInfo(first).isDir())
        AddTemplateFiles(first);
    const QString second = zemcommon::modSHFolder::GetDataFolder();
    if (!second.isEmpty() && QFileInfo(second).isDir())
        AddTemplateFiles(second);
    // If no file matched the last loaded one, the first row is chosen. An empty list stays without
    // a selection.
    if (lvwTemplates->selectedItems().isEmpty() && lvwTemplates->count() > 0) {
        lvwTemplates->setCurrentRow(0);
        lvwTemplates->item(0)->setSelected(true);
    }
    // This has to come after the folders are read, because AddTemplateFiles uses the old value to
    // select the same file again.
    m_loadedPath = NotLoaded;
    m_wizard->SetInitTemplates(true);
}

QListWidgetItem *ctlWPGTemplates::AddEntry(const QString &path)
{
    // Only the last suffix is dropped: "small.test.dbi" is listed as "small.test". The full path
    // is kept in the item's data and is what the other methods work with.
    auto *item = new QListWidgetItem(QFileInfo(path).completeBaseName(), lvwTemplates);
    item->setData(PathRole, path);
    if (m_resource)
        item->setIcon(m_resource->Image16(TemplateImage));
    return item;
}

void ctlWPGTemplates::AddTemplateFiles(const QString &sFolder)
{
    const QFileInfoList files = QDir(sFolder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        // The suffix is compared in upper case, so "a.dbi" and "a.DBI" are both listed.
        if (file.suffix().toUpper() != u"DBI")
            continue;
        QListWidgetItem *item = AddEntry(file.absoluteFilePath());
        if (file.absoluteFilePath().compare(m_loadedPath, Qt::CaseInsensitive) == 0) {
            lvwTemplates->setCurrentItem(item);
            item->setSelected(true);
        }
    }
}

bool ctlWPGTemplates::LoadTemplate(const QString &sPath)
{
    // The document is created on first use and then reused. Until then m_summary is null, which is
    // why its readers check it.
    if (!m_summary)
        m_summary = std::make_shared<zemsettings::Document>();
    // Clearing first makes sure that nothing of the previous template remains. An empty path ends
    // here without a message, whereas a file that fails to load is reported.
    m_summary->Clear();
    if (sPath.isEmpty())
        return false;
    const bool loaded = m_summary->Load(sPath);
    if (!loaded)
        platform::win::MsgBox(SummaryLoadError.arg(sPath), platform::win::vbExclamation,
                              MessageTitle);
    return loaded;
}

void ctlWPGTemplates::SetFrameworkButtons()
{
    const bool selected = !SelectedPath().isEmpty();
    // Copy, Delete and Properties need a selected template; Open is always available.
    for (const int index : {2, 3, 5})
        ToolButton(index)->setEnabled(selected);
    // This must come before the check box is read below, because it may uncheck or disable it for
    // the current template.
    CheckUnattended();
    zempagehost::Framework *frame = Framework();
    if (!frame)
        return;
    frame->SetButtonBackState(2);
    // isEnabledTo(this) looks only at the widgets between the box and the page. The box therefore
    // still counts as enabled while the frame has the whole page disabled. When it is checked,
    // Start replaces Next.
    if (chkUnattended->isChecked() && chkUnattended->isEnabledTo(this)) {
        frame->SetButtonNextState(0);
        frame->SetButtonUserCaption(StartText);
        frame->SetButtonUserState(2);
    } else {
        frame->SetButtonNextState(lvwTemplates->selectedItems().isEmpty() ? 1 : 2);
        frame->SetButtonUserState(0);
    }
    frame->SetButtonCancelState(2);
}

void ctlWPGTemplates::CheckUnattended()
{
    // An unattended run cannot ask for anything, so the template must answer each question in
    // advance. Without a summary document, or with one missing value, the box is unchecked and
    // disabled.
    bool qualifies = false;
    if (m_summary) {
        const auto tpl = m_summary->InstallTemplate();
        const QString server = tpl->ServerName();
        const auto volumes = tpl->Volumes();
        bool data = false;
        bool log = false;
        for (qint32 index = 1; index <= volumes->Count(); ++index) {
            // One data volume and one log volume are enough; the loop only collects whether each
            // class occurs.
            data |= volumes->Item(index)->Class() == zemsettings::intVolumeClassData;
            log |= volumes->Item(index)->Class() == zemsettings::intVolumeClassLog;
        }
        const auto hasMedium = [&tpl](const QString &name) {
            const auto media = tpl->Media();
            for (qint32 index = 1; index <= media->Count(); ++index) {
                // The name is compared without regard to case, so "Full" finds a medium called
                // "FULL".
                if (media->Item(index)->Name().toUpper() == name.toUpper())
                    return true;
            }
            return false;
        };
        const qint32 mode = tpl->ParamInitMode();
        const bool install = tpl->InstallMode() == zemsettings::intInstallModeInstall;
        // Some values are needed only in certain cases. A server login is needed unless the server
        // is empty or "<Local>": "HOST1" with a user but no password does not qualify. The source
        // of the parameters is needed for copy and restore, and the administrator only for a real
        // install. With automatic log backup on, an install also needs both media, by name and as
        // entries in the template.
        qualifies
            = !tpl->DatabaseName().isEmpty()
              && (server.isEmpty() || server.compare(u"<Local>", Qt::CaseInsensitive) == 0
                  || (!tpl->SYSUsername().isEmpty() && !tpl->SYSPassword().isEmpty()))
              && !tpl->ZEMUsername().isEmpty() && !tpl->ZEMPassword().isEmpty()
              && tpl->InstanceType() != 0 && mode != 0
              && (mode != zemsettings::intParamInitModeCopy || !tpl->ParamsFromDatabase().isEmpty())
              && (mode != zemsettings::intParamInitModeRestore || !tpl->ParamsFromMedium().isEmpty())
              && (tpl->ParamsFromMedium().isEmpty() || hasMedium(tpl->ParamsFromMedium()))
              && data && log && tpl->InstallMode() != 0
              && (!install || (!tpl->DBAUsername().isEmpty() && !tpl->DBAPassword().isEmpty()))
              && (!install || !tpl->AutoLogBackup()
                  || (!tpl->AutoLogDataMediumName().isEmpty()
                      && !tpl->AutoLogLogMediumName().isEmpty()
                      && tpl->Media()->ItemByName(tpl->AutoLogDataMediumName())
                      && tpl->Media()->ItemByName(tpl->AutoLogLogMediumName())));
    }
    // A disabled box would keep its check mark, so it is removed before the box is disabled.
    if (!qualifies)
        chkUnattended->setChecked(false);
    chkUnattended->setEnabled(qualifies);
}

void ctlWPGTemplates::NextClick(bool &Cancel)
{
    Cancel = false;
    const bool unattended = chkUnattended->isEnabledTo(this) && chkUnattended->isChecked();
    const QString path = SelectedPath();
    // The wizard's document is loaded again only for another file. Going back and pressing Next
    // with the same template keeps the changes made on later pages. An unattended run always
    // loads, since it has to use the template as it stands in the file.
    if (path != m_loadedPath || unattended) {
        m_wizard->CleanUp();
        if (!path.isEmpty() && !m_wizard->Document()->Load(path)) {
            platform::win::MsgBox(NextLoadError.arg(path), platform::win::vbExclamation,
                                  MessageTitle);
            Cancel = true;
            // Nothing counts as loaded: the next Next tries again instead of going on with
            // the emptied document.
            m_loadedPath = NotLoaded;
            return;
        }
        // Set only after a successful load, or when there was no path to load.
        m_loadedPath = path;
    }
    m_wizard->SetInstallUnattended(unattended);
    // After an unattended start the next Next has to load the file afresh, even if the same
    // template is selected.
    if (m_wizard->InstallUnattended())
        m_loadedPath = NotLoaded;
}

void ctlWPGTemplates::UserClick(bool &Cancel)
{
    // The User button is Start for an unattended installation. NextClick tells the two apart by
    // the check box, so both share the loading and its error path.
    NextClick(Cancel);
}

void ctlWPGTemplates::lvwTemplates_ItemClick(QListWidgetItem *item)
{
    // EditTemplateProperties passes the current item, which can be null.
    if (!item)
        return;
    LoadTemplate(item->data(PathRole).toString());
    RefreshInfo();
    ArrangePane();
    SetFrameworkButtons();
}

bool ctlWPGTemplates::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvwTemplates->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Qt reports the second press of a double-click as another event type, so this keeps the
        // place of the first press. The event is only observed and goes on to the base class.
        if (mouse->button() == Qt::LeftButton)
            m_pressPosition = mouse->position().toPoint();
    }
    return WizardPage::eventFilter(watched, event);
}

void ctlWPGTemplates::lvwTemplates_DblClick()
{
    // A double-click counts only if its first press hit an entry and Next is at 2. With Start
    // shown Next is at 0, so a double-click does not begin an unattended installation.
    if (lvwTemplates->itemAt(m_pressPosition) && Framework()
        && Framework()->ButtonNextState() == 2)
        Framework()->ClickButton(1);
}

void ctlWPGTemplates::tbrTemplates_ButtonClick(int index)
{
    switch (index) {
    case 1:
        OpenTemplate();
        break;
    case 2:
        CopyTemplate();
        break;
    case 3:
        DeleteTemplate();
        break;
    case 5:
        EditTemplateProperties(SelectedPath());
        break;
    default:
        break;
    }
}

QListWidgetItem *ctlWPGTemplates::FindTemplateItem(const QString &sPath) const
{
    for (int row = 0; row < lvwTemplates->count(); ++row) {
        QListWidgetItem *item = lvwTemplates->item(row);
        // Paths are compared without regard to case, so a file chosen in a dialog finds its
        // existing row instead of getting a second one.
        if (item->data(PathRole).toString().compare(sPath, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

void ctlWPGTemplates::OpenTemplate()
{
    // The data folder is only the first suggestion; after a choice the folder of the chosen file
    // is offered next time.
    if (m_wizard->LastTemplateFolder().isEmpty())
        m_wizard->SetLastTemplateFolder(zemcommon::modSHFolder::GetDataFolder());
    platform::win::FileDialogRequest request;
    request.save = false;
    request.title = OpenText;
    request.initDir = m_wizard->LastTemplateFolder();
    request.filter = Filter;
    request.filterIndex = 1;
    request.flags = FileMustExist | PathMustExist | HideReadOnly;
    if (platform::win::Dialogs()->FileDialog(request)) {
        const QString path = request.fileName;
        m_wizard->SetLastTemplateFolder(QFileInfo(path).absolutePath());
        QListWidgetItem *item = FindTemplateItem(path);
        if (!item)
            item = AddEntry(path);
        {
            // With the signals blocked the template is loaded exactly once, by the call below.
            // That call is also needed if the file was already the current item, for which the
            // list would send no signal.
            const QSignalBlocker blocker(lvwTemplates);
            lvwTemplates->setCurrentItem(item);
            item->setSelected(true);
        }
        lvwTemplates_ItemClick(item);
    }
    // Runs after a cancelled dialog as well, so opening always ends with the unattended box off.
    chkUnattended->setChecked(false);
    SetFrameworkButtons();
}

void ctlWPGTemplates::CopyTemplate()
{
    if (!m_summary)
        return;
    platform::win::FileDialogRequest request;
    request.save = true;
    request.title = CopyText;
    request.initDir = QFileInfo(m_summary->Filename()).absolutePath();
    request.filter = Filter;
    request.filterIndex = 1;
    request.flags = OverwritePrompt | HideReadOnly;
    if (platform::win::Dialogs()->FileDialog(request)) {
        const QString path = request.fileName;
        // The copy is written from the loaded summary, so what was read at selection counts. The
        // document then takes the new name, and the call to lvwTemplates_ItemClick reads the new
        // file back from disk.
        m_summary->Save(path);
        m_summary->SetFilename(path);
        QListWidgetItem *item = FindTemplateItem(path);
        if (!item)
            item = AddEntry(path);
        {
            const QSignalBlocker blocker(lvwTemplates);
            lvwTemplates->setCurrentItem(item);
            item->setSelected(true);
        }
        lvwTemplates_ItemClick(item);
    }
    chkUnattended->setChecked(false);
    SetFrameworkButtons();
}

void ctlWPGTemplates::DeleteTemplate()
{
    // The file name comes from the loaded summary; without one there is nothing to ask about and
    // only the buttons are refreshed.
    const QString file = m_summary ? m_summary->Filename() : QString();
    if (!file.isEmpty()
        && platform::win::MsgBox(DeleteQuestion.arg(file),
                                 platform::win::vbYesNo | platform::win::vbExclamation, DeleteTitle)
               == platform::win::vbYes) {
        // A file that cannot be deleted keeps its entry; the failure is shown.
        if (ProtectedFromWriting(file) || !QFile::remove(file)) {
            platform::win::MsgBox(DeleteError.arg(file), platform::win::vbExclamation,
                                  MessageTitle);
        } else {
            delete lvwTemplates->currentItem();
            // Removing the entry lets the list move to a neighbour. That one is selected
            // explicitly, because SelectedPath ignores a current item that is not selected.
            QListWidgetItem *item = lvwTemplates->currentItem();
            if (item) {
                item->setSelected(true);
                lvwTemplates_ItemClick(item);
            } else if (lvwTemplates->count() == 0) {
                // With the last entry gone, the pane and the summary are emptied, so the
                // unattended check does not judge a deleted template.
                lblInfo->SetText(QString());
                m_summary->Clear();
            }
        }
    }
    SetFrameworkButtons();
}

void ctlWPGTemplates::EditTemplateProperties(const QString &sPath)
{
    // Editing works on a document of its own. If the dialog or the question is declined, m_summary
    // and the file stay as they were.
    auto document = std::make_shared<zemsettings::Document>();
    if (!document->Load(sPath)) {
        platform::win::MsgBox(SummaryLoadError.arg(sPath), platform::win::vbExclamation,
                              MessageTitle);
        return;
    }
    if (!m_propertiesDialog
        || !m_propertiesDialog(QFileInfo(sPath).completeBaseName(),
                               document->InstallTemplate().get()))
        return;
    if (platform::win::MsgBox(ModifyQuestion.arg(document->Filename()),
                              platform::win::vbYesNo | platform::win::vbExclamation, ModifyTitle)
        != platform::win::vbYes)
        return;
    document->Save(QString());
    // Loads the saved file into the summary, so the pane and the unattended check follow the
    // changes.
    lvwTemplates_ItemClick(lvwTemplates->currentItem());
}

void ctlWPGTemplates::RefreshInfo()
{
    const auto tpl = m_summary ? m_summary->InstallTemplate() : nullptr;
    QString text;
    if (tpl) {
        // Values start at a common column measured with the label's current font, so they stay
        // aligned if the font changes. The tags in valueColumn and blockEnd open and close that
        // column for each block.
        const int column = QFontMetrics(lblInfo->Font()).horizontalAdvance(WidestLabel) + 18;
        const QString valueColumn = QStringLiteral("<xp %1><li>").arg(column);
        const QString blockEnd = QStringLiteral("<ym 3><xp 0><li>");
        const auto single = [&](int image, const QString &label, const QString &value) {
            text += QStringLiteral("<xm 2><img %1> ").arg(image) + label + valueColumn
                    + Text(value) + u"<br>" + blockEnd;
        };
        // Like single, but with one line per item in the value column under the same label.
        const auto list = [&](int image, const QString &label, const QStringList &items) {
            text += QStringLiteral("<xm 2><img %1> ").arg(image) + label + valueColumn;
            for (const QString &item : items)
                text += Text(item) + u"<br>";
            text += blockEnd;
        };
        const auto withPassword = [](const QString &user, const QString &password) {
            // Without a password only the user appears; with one, "ADMIN" becomes "ADMIN,
            // **********".
            return password.isEmpty() ? user : user + u", " + Stars;
        };
        if (!tpl->Description().isEmpty())
            text = u"<b>" + Text(tpl->Description()) + u"</b><br>";
        if (!tpl->Name2().isEmpty())
            single(14, QStringLiteral("Database instance:"), tpl->Name2());
        if (!tpl->SYSUsername().isEmpty())
            single(157, QStringLiteral("Login information for server:"),
                   withPassword(tpl->SYSUsername(), tpl->SYSPassword()));
        const bool version = tpl->Version()->Number() != 0;
        if (!tpl->InstallPath().isEmpty() || version) {
            QString value = version ? tpl->Version()->Text() : QString();
            if (!tpl->InstallPath().isEmpty())
                value += u", " + tpl->InstallPath();
            single(155, QStringLiteral("Installation:"), value);
        }
        if (!tpl->ZEMUsername().isEmpty())
            single(70, QStringLiteral("Zemwork operator:"),
                   withPassword(tpl->ZEMUsername(), tpl->ZEMPassword()));
        if (!tpl->DBAUsername().isEmpty())
            single(154, QStringLiteral("Database system administrator:"),
                   withPassword(tpl->DBAUsername(), tpl->DBAPassword()));
        if (tpl->AutostartService())
            single(157, QStringLiteral("Automatic start on system reboot:"), QStringLiteral("ON"));
        if (tpl->AutoVolumeExtension())
            single(157, QStringLiteral("Automatic extension of data area:"), QStringLiteral("ON"));
        if (tpl->AutoStatisticsUpdate())
            single(157, QStringLiteral("Automatic update of statistics:"), QStringLiteral("On"));
        if (tpl->LoadTutorial())
            single(157, QStringLiteral("Load tutorial:"), QStringLiteral("YES"));
        if (tpl->LogOverwriteMode())
            single(157, QStringLiteral("Overwrite mode for the log area:"), QStringLiteral("On"));
        if (tpl->AutoLogBackup())
            single(157, QStringLiteral("Automatic log backup:"), QStringLiteral("ON"));
        if (tpl->ParamInitMode() != 0) {
            // The mode serves as the index, and the empty first entry stands for 0, so mode 2
            // shows the text about copying. A mode outside 1 to 4 still gets its row, with an
            // empty value.
            static const QString Modes[] = {QString(),
                                            QStringLiteral("Initialize parameters with default values."),
                                            QStringLiteral("Copy parameters from existing database."),
                                            QStringLiteral("Restore parameters from a backup medium."),
                                            QStringLiteral("Use current parameters.")};
            const qint32 mode = tpl->ParamInitMode();
            single(157, QStringLiteral("Parameter Initialization:"),
                   mode >= 1 && mode <= 4 ? Modes[mode] : QString());
        }
        const auto parameters = tpl->Parameters();
        if (parameters->Count() > 0) {
            QStringList items;
            for (qint32 index = 1; index <= parameters->Count(); ++index)
                items.append(parameters->Item(index)->Name() + u" = "
                             + parameters->Item(index)->Value());
            list(157, QStringLiteral("Parameters:"), items);
        }
        const auto volumes = tpl->Volumes();
        if (volumes->Count() > 0) {
            QStringList items;
            for (qint32 index = 1; index <= volumes->Count(); ++index) {
                const auto volume = volumes->Item(index);
                items.append(volume->ClassStr() + u", " + volume->DeviceTypeStr() + u", "
                             + QString::number(volume->SizePages()) + u", " + volume->Location());
            }
            list(157, QStringLiteral("Volumes:"), items);
        }
        const auto media = tpl->Media();
        if (media->Count() > 0) {
            QStringList items;
            for (qint32 index = 1; index <= media->Count(); ++index) {
                const auto medium = media->Item(index);
                items.append(medium->Name() + u", " + medium->DeviceTypeStr() + u", "
                             + medium->Location());
            }
            list(157, QStringLiteral("Backup templates:"), items);
        }
    }
    if (m_resource)
        lblInfo->SetImageList(m_resource->ImageList16());
    lblInfo->SetText(text);
    // The order matters: back to the top for the new template, then Refresh to lay out the text,
    // and only then the scroll bar, which needs the resulting height.
    scrInfo->setValue(0);
    lblInfo->Refresh();
    ArrangeScrollBar();
}

void ctlWPGTemplates::ArrangeScrollBar()
{
    const int inner = picInfo->height();
    // The range is the part of the label that does not fit: with 400 pixels of text in a pane of
    // 250 the maximum is 150, which shows the last line at the bottom edge.
    if (lblInfo->height() > inner) {
        scrInfo->setMaximum(lblInfo->height() - inner);
        scrInfo->setSingleStep(QFontMetrics(font()).height());
        scrInfo->setPageStep(inner);
        scrInfo->show();
    } else {
        // Going back to 0 also moves the label to the top; otherwise it could stay shifted with no
        // bar to bring it back.
        scrInfo->setValue(0);
        scrInfo->hide();
    }
}

void ctlWPGTemplates::ArrangePane()
{
    const int barHeight = tbrTemplates->sizeHint().height();
    lvwTemplates->setGeometry(0, 0, width(), ListHeight);
    // The pane gets what the list and the toolbar leave: at a height of 400 with a bar of 26 that
    // is 400 - 73 - 26 = 301. A page too small for both gives 0.
    picInfo->setGeometry(0, ListHeight, width(), qMax(0, height() - ListHeight - barHeight));
    tbrTemplates->setGeometry(0, height() - barHeight, width(), barHeight);
    const int barWidth = scrInfo->sizeHint().width();
    // The width of the scroll bar is left free even while it is hidden. The text then does not
    // wrap anew when the bar appears, which could change the height that decides about it.
    lblInfo->setFixedWidth(qMax(0, picInfo->width() - barWidth));
    scrInfo->setGeometry(lblInfo->width(), 0, barWidth, picInfo->height());
    // The new width can change the line breaks, so the label is laid out again before its height
    // is compared with the pane.
    lblInfo->Refresh();
    ArrangeScrollBar();
}

void ctlWPGTemplates::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangePane();
}

} // namespace zeminstaller
