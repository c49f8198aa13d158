/*
 * Lets the user choose the folders of the template's first two volumes and shows their sizes in
 * MB. InitPage splits each volume's location into a folder, which goes into an edit box, and a
 * file name, which is kept in a member; NextClick joins the two again and writes the location
 * back. The wizard's InitDesktop2 flag links them: ShowPage fills the boxes while it is clear,
 * InitPage sets it and NextClick clears it.
 */
#include "wizards/installer/ctlWPGDesktop2.h"

#include "common/clsSize.h"
#include "common/modSelectText.h"
#include "controls/pagehost/Framework.h"
#include "platform/shell/Shell.h"
#include "settings/InstallTemplate.h"
#include "settings/Volume.h"
#include "settings/Volumes.h"
#include "views/core/modScripting.h"
#include "wizards/installer/Wizard.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Database Configuration");
const QString SubtitleText = QStringLiteral("Enter directories for database areas.");
const QString DataText = QStringLiteral("&Data area directory:");
const QString LogText = QStringLiteral("&Log area directory:");
constexpr qint32 UnitMB = 2;
constexpr qint32 UnitPages = 4;

// The count goes into clsSize in unit 4 and is read back as text in unit 2, so the conversion is
// left to that class.
QString SizeText(qint32 pages)
{
    zemcommon::clsSize size;
    size.SetValue(UnitPages, pages);
    return size.ValueStr(UnitMB, true);
}
} // namespace

ctlWPGDesktop2::ctlWPGDesktop2(zempagehost::Framework *framework, Wizard *wizard, QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
{
    txtDataArea = new QLineEdit(this);
    lblDataSize = new QLabel(this);
    txtLogArea = new QLineEdit(this);
    lblLogSize = new QLabel(this);
    for (QLabel *size : {lblDataSize, lblLogSize})
        size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *grid = new QGridLayout;
    auto *dataLabel = new QLabel(DataText, this);
    dataLabel->setBuddy(txtDataArea);
    auto *logLabel = new QLabel(LogText, this);
    logLabel->setBuddy(txtLogArea);
    grid->addWidget(dataLabel, 0, 0, 1, 2);
    grid->addWidget(txtDataArea, 1, 0);
    grid->addWidget(lblDataSize, 1, 1);
    grid->setRowMinimumHeight(2, 8);
    grid->addWidget(logLabel, 3, 0, 1, 2);
    grid->addWidget(txtLogArea, 4, 0);
    grid->addWidget(lblLogSize, 4, 1);
    grid->setColumnStretch(0, 1);
    grid->setHorizontalSpacing(8);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid);
    layout->addStretch(1);
    setTabOrder(txtDataArea, txtLogArea);

    txtDataArea->installEventFilter(this);
    txtLogArea->installEventFilter(this);
}

// Installed on the two line edits, so the cast has a line edit to work on. The event still goes to
// the base class after the text is selected.
bool ctlWPGDesktop2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        zemcommon::modSelectText::SelectAllText(qobject_cast<QLineEdit *>(watched));
    return WizardPage::eventFilter(watched, event);
}

void ctlWPGDesktop2::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    // While the flag is set the boxes are left alone, so folders typed before leaving the page
    // without Next are still there.
    if (!m_wizard->InitDesktop2())
        InitPage();
    SetFocusTarget(txtDataArea);
    SetButtons(2, 2, 0, 2);
}

void ctlWPGDesktop2::InitPage()
{
    const auto volumes = m_wizard->Template()->Volumes();
    platform::shell::FileSystemObject *files = zemviews::modScripting::FileSystem();
    auto fill = [&](qint32 index, QLineEdit *folder, QLabel *size, QString &file) {
        // Items count from 1. A template with fewer volumes leaves the box, the size and the file
        // name as they were.
        if (volumes->Count() < index || !files)
            return;
        const auto volume = volumes->Item(index);
        // Resolved before the split: a real location C:\db\data.vol would give the folder C:\db
        // and the file data.vol.
        const QString location = m_wizard->GetRealLocation(volume->Location());
        folder->setText(files->GetParentFolderName(location));
        file = files->GetFileName(location);
        size->setText(SizeText(volume->SizePages()));
    };
    fill(1, txtDataArea, lblDataSize, m_dataFile);
    fill(2, txtLogArea, lblLogSize, m_logFile);
    m_wizard->SetInitDesktop2(true);
}

void ctlWPGDesktop2::NextClick(bool &Cancel)
{
    Cancel = false;
    const auto volumes = m_wizard->Template()->Volumes();
    platform::shell::FileSystemObject *files = zemviews::modScripting::FileSystem();
    // Has the same guard as the filling, so a volume that was not shown is not written either.
    auto store = [&](qint32 index, const QLineEdit *folder, const QString &file) {
        if (volumes->Count() < index || !files)
            return;
        const QString path = files->BuildPath(folder->text(), file);
        // The joined path is resolved first, so the placeholder form is made from a real location
        // even if the typed folder holds a placeholder.
        volumes->Item(index)->SetLocation(
            m_wizard->GetPlaceholderLocation(m_wizard->GetRealLocation(path)));
    };
    store(1, txtDataArea, m_dataFile);
    store(2, txtLogArea, m_logFile);
    // Makes the next ShowPage read the folders from the template again.
    m_wizard->SetInitDesktop2(false);
}

} // namespace zeminstaller
