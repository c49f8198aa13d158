/*
 * Carries the tutorial, log and backup choices from the install template to the controls and back.
 * InitPage reads the template into m_boxes and the two media, and NextClick writes the result
 * back. The state of the two log boxes lives in m_boxes: a click changes it through modPageRules,
 * and ShowBoxes then copies it to the controls. A chosen medium counts by the name in m_dataName
 * or m_logName, which ShowMedium keeps in step with its field. SetFrameworkButtons has to run
 * after a change to a box or a name, since both decide about Next.
 */
#include "wizards/installer/ctlWPGSettings.h"

#include "controls/pagehost/Framework.h"
#include "objects/backup/Backup.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "platform/win/Twips.h"
#include "settings/InstallTemplate.h"
#include "views/backup/ZEMDocMedia.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/frmMedia.h"
#include "wizards/installer/modPageRules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Advanced Settings");
const QString SubtitleText = QStringLiteral("Select advanced settings for the database.");
const QString TutorialText = QStringLiteral("&Load tutorial data");
const QString OverwriteText = QStringLiteral("&Activate overwrite mode for the log area");
const QString AutoLogText = QStringLiteral("Automatic log &backup");
const QString DataMediumText = QStringLiteral("&Initial complete data backup:");
const QString LogMediumText = QStringLiteral("&Log backup:");
const QString ChooseText = QStringLiteral("...");
const QString DataInfo
    = QStringLiteral("Create/Select a backup template for initial complete data backup.");
const QString LogInfo = QStringLiteral("Create/Select a backup template for log backup.");
} // namespace

ctlWPGSettings::ctlWPGSettings(zempagehost::Framework *framework, Wizard *wizard,
                               zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
    , m_resource(resource)
{
    chkLoadTutorial = new QCheckBox(TutorialText, this);
    chkLogOverwriteMode = new QCheckBox(OverwriteText, this);
    chkAutoLogBackup = new QCheckBox(AutoLogText, this);
    lblDataMedium = new QLabel(DataMediumText, this);
    txtDataMedium = new QLineEdit(this);
    cmdDataMedium = new QPushButton(ChooseText, this);
    lblLogMedium = new QLabel(LogMediumText, this);
    txtLogMedium = new QLineEdit(this);
    cmdLogMedium = new QPushButton(ChooseText, this);
    // The mnemonics in the two labels lead to the buttons, because the fields beside them are
    // read-only and take no focus.
    lblDataMedium->setBuddy(cmdDataMedium);
    lblLogMedium->setBuddy(cmdLogMedium);
    for (QLineEdit *field : {txtDataMedium, txtLogMedium}) {
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        field->setBackgroundRole(QPalette::Button);
        QPalette palette = field->palette();
        // A line edit paints its background with the Base colour, so Base takes the Button colour
        // to make the field look like a display and not like an input.
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        field->setPalette(palette);
    }
    for (QPushButton *button : {cmdDataMedium, cmdLogMedium}) {
        // Without this a dialog could treat the button as its default and open the chooser on
        // Enter.
        button->setAutoDefault(false);
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(ChooseText) + 24);
    }

    auto *media = new QGridLayout;
    // The media rows are indented to stand under the automatic log backup box they belong to; at
    // 96 dpi 300 twips are 20 pixels.
    media->setContentsMargins(platform::win::TwipsToPixelsX(300), 0, 0, 0);
    media->addWidget(lblDataMedium, 0, 0);
    media->addWidget(txtDataMedium, 0, 1);
    media->addWidget(cmdDataMedium, 0, 2);
    media->addWidget(lblLogMedium, 1, 0);
    media->addWidget(txtLogMedium, 1, 1);
    media->addWidget(cmdLogMedium, 1, 2);
    media->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chkLoadTutorial);
    layout->addWidget(chkLogOverwriteMode);
    layout->addWidget(chkAutoLogBackup);
    layout->addLayout(media);
    layout->addStretch(1);

    connect(chkLogOverwriteMode, &QCheckBox::toggled, this, [this](bool checked) {
        // setChecked in ShowBoxes emits toggled as a click does. The guard keeps those signals
        // from changing m_boxes again while it is being shown.
        if (m_applying)
            return;
        modPageRules::SetLogOverwrite(m_boxes, checked);
        ShowBoxes();
    });
    connect(chkAutoLogBackup, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_applying)
            return;
        modPageRules::SetAutoLogBackup(m_boxes, checked);
        ShowBoxes();
    });
    connect(cmdDataMedium, &QPushButton::clicked, this, [this] { ChooseMedium(true); });
    connect(cmdLogMedium, &QPushButton::clicked, this, [this] { ChooseMedium(false); });
}

ctlWPGSettings::~ctlWPGSettings() = default;

void ctlWPGSettings::ShowBoxes()
{
    // The flag covers only the copying to the controls. SetFrameworkButtons runs after it, because
    // it reads the check box that was just set.
    m_applying = true;
    chkLogOverwriteMode->setChecked(m_boxes.overwriteChecked);
    chkLogOverwriteMode->setEnabled(m_boxes.overwriteEnabled);
    chkAutoLogBackup->setChecked(m_boxes.autoLogChecked);
    chkAutoLogBackup->setEnabled(m_boxes.autoLogEnabled);
    for (QWidget *control : std::initializer_list<QWidget *>{txtDataMedium, cmdDataMedium,
                                                             txtLogMedium, cmdLogMedium})
        control->setEnabled(m_boxes.mediaEnabled);
    m_applying = false;
    SetFrameworkButtons();
}

void ctlWPGSettings::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    // InitPage runs only while the wizard does not count the settings as initialized, so going
    // back and forth keeps what the user has set. If it fails, the page refuses to show.
    if (!m_wizard->InitSettings() && !InitPage()) {
        Cancel = true;
        return;
    }
    SetFocusTarget(chkLoadTutorial);
    SetFrameworkButtons();
}

bool ctlWPGSettings::InitPage()
{
    const auto tpl = m_wizard->Template();
    const auto database = m_wizard->Database();
    // The database version outranks the template. If the template asks for the tutorial but the
    // version cannot load it, the box is unchecked and disabled, and NextClick then stores false
    // in the template.
    const bool tutorial = modPageRules::CanLoadTutorial(database->Version()->Number());
    chkLoadTutorial->setChecked(tutorial && tpl->LoadTutorial());
    chkLoadTutorial->setEnabled(tutorial);

    // The template values go straight into m_boxes and not through the check boxes; ShowBoxes
    // below shows the result of both rules in one step.
    modPageRules::SetLogOverwrite(m_boxes, tpl->LogOverwriteMode());
    const auto media = database->Backup()->Media();
    bool ok = media->OpenMedia(true);
    // The template's media are taken only for a new instance and only after the media could be
    // opened; a reinstall goes on with the media the instance has.
    if (ok && !m_wizard->DatabaseReinstall())
        ok = m_wizard->MediaFromTemplate();
    modPageRules::SetAutoLogBackup(m_boxes, tpl->AutoLogBackup());
    if (tpl->AutoLogBackup()) {
        // A name that is not found gives a null medium. ShowMedium then clears the field and the
        // name, so the rule for Next sees an empty name.
        m_dataMedium = media->ItemByName(tpl->AutoLogDataMediumName(), false);
        m_logMedium = media->ItemByName(tpl->AutoLogLogMediumName(), false);
        ShowMedium(true, m_dataMedium);
        ShowMedium(false, m_logMedium);
    }
    ShowBoxes();
    m_wizard->SetInitSettings(true);
    return ok;
}

void ctlWPGSettings::NextClick(bool &Cancel)
{
    Cancel = false;
    const auto tpl = m_wizard->Template();
    tpl->SetLoadTutorial(chkLoadTutorial->isChecked());
    tpl->SetLogOverwriteMode(chkLogOverwriteMode->isChecked());
    tpl->SetAutoLogBackup(chkAutoLogBackup->isChecked());
    // The names come from the members and not from the fields, whose text also holds the location.
    tpl->SetAutoLogDataMediumName(m_dataName);
    tpl->SetAutoLogLogMediumName(m_logName);
    m_wizard->MediaToTemplate();
}

void ctlWPGSettings::SetFrameworkButtons()
{
    SetButtons(2,
               modPageRules::SettingsNextEnabled(chkAutoLogBackup->isChecked(), m_dataName,
                                                 m_logName)
                   ? 2
                   : 1,
               0, 2);
}

void ctlWPGSettings::ShowMedium(bool data, const std::shared_ptr<zemobjects::Medium> &medium)
{
    // Field and name change together. A medium "Full" at "/backup/full" shows as "/backup/full
    // (Full)", while the name kept for the template is just "Full".
    QLineEdit *field = data ? txtDataMedium : txtLogMedium;
    QString &name = data ? m_dataName : m_logName;
    if (!medium) {
        field->clear();
        name.clear();
        return;
    }
    field->setText(medium->Location() + QStringLiteral(" (") + medium->Name() + QStringLiteral(")"));
    // Puts the start of a long location in view instead of its end.
    field->setCursorPosition(0);
    name = medium->Name();
}

void ctlWPGSettings::ChooseMedium(bool data)
{
    std::shared_ptr<zemobjects::Medium> &current = data ? m_dataMedium : m_logMedium;
    // The chooser works on a copy of the pointer, so a cancelled choice does not replace the
    // current medium.
    std::shared_ptr<zemobjects::Medium> chosen = current;
    const qint32 mode = data ? zemviews::zemMediaModeComplete : zemviews::zemMediaModeLog;
    const QString &info = data ? DataInfo : LogInfo;
    bool ok = false;
    // A chooser that was set takes the place of the dialog and gets the same mode, info text and
    // medium.
    if (m_chooser) {
        ok = m_chooser(mode, info, chosen);
    } else {
        frmMedia dialog(m_resource, this);
        ok = dialog.GetMedium(m_wizard->Database(), mode, info, chosen);
    }
    if (ok) {
        current = chosen;
        ShowMedium(data, current);
    } else if (current) {
        // The dialog may have renamed or deleted it.
        ShowMedium(data, m_wizard->Database()->Backup()->Media()->ItemByName(current->Name(), false));
    }
    SetFrameworkButtons();
}

} // namespace zeminstaller
