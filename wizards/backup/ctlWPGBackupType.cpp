/*
 * Lets the user pick one of four backup tasks and writes the choice into the wizard data that the
 * pages share. ShowPage enables the options that the instance's state and history permit,
 * preselects one from the data and fills the box with the last backups. A click changes only
 * m_chosen; NextClick later turns it into the backup type, its text, the automatic log flag and
 * the decision about the purpose page. FocusOption reads the enabled states, so ShowPage has to
 * set those first.
 */
#include "wizards/backup/ctlWPGBackupType.h"

#include "controls/label/Label.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupManager.h"
#include "objects/backup/HistoryItem.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "platform/basic/Basic.h"
#include "platform/controls/RichTextBox.h"
#include "views/core/DateTimeText.h"
#include "views/core/modZEMError.h"
#include "wizards/backup/BackupPage_p.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/modResource.h"
#include "wizards/common/clsRichText.h"

#include <QLabel>
#include <QRadioButton>
#include <QResizeEvent>

namespace zembackup {

namespace {
const QString QuestionText = QStringLiteral("What type of backup do you want to perform?");
// The position in this list is the option's index, and NextClick stores indexes 0 to 2 directly as
// the backup type, so the order must not change. The ampersand marks the keyboard shortcut.
const char *const OptionTexts[] = {"&Complete Data Backup", "&Incremental Data Backup",
                                   "&Log Backup", "&Activate/Deactivate Automatic Log Backup"};
const QString ErrorTitle = QStringLiteral("Error");
const QString CompleteCaption = QStringLiteral("Last Complete Data Backup:");
const QString IncrementalCaption = QStringLiteral("Last Incremental Data Backup:");
const QString LogCaption = QStringLiteral("Last Log Backup:");
constexpr int Left = 8;
constexpr int RowHeight = 24;
constexpr int InfoHeight = 90;
constexpr int AutoLogOption = 3;
// String table numbers of the task names, indexed by m_chosen, so they need the same order and
// length as OptionTexts.
constexpr int TaskTexts[] = {2202, 2203, 2204, 2205};

// A figure of the history in the grouped form of every other page; an empty one stays empty.
QString Figure(const QVariant &value)
{
    bool number = false;
    const double figure = value.toString().toDouble(&number);
    return number ? platform::basic::FormatNumber(figure, 0) : value.toString();
}
} // namespace

ctlWPGBackupType::ctlWPGBackupType(zempagehost::Framework *framework, WizardData *data,
                                   QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
{
    lblQuestion = new QLabel(QuestionText, this);
    for (int index = 0; index < int(optType.size()); ++index) {
        optType[index] = new QRadioButton(QString::fromLatin1(OptionTexts[index]), this);
        // FocusOption reads this index back to learn which option it ended up with.
        optType[index]->setProperty("Tag", QString::number(index));
    }
    // Agrees with the initial 0 of m_chosen.
    optType[0]->setChecked(true);
    lblInfo = new zemlabel::Label(this);
    lblInfo->SetBackStyle(0);
    rtbInfo = BackupPage::NewTextBox(this);
    for (int index = 1; index < int(optType.size()); ++index)
        setTabOrder(optType[index - 1], optType[index]);
    setTabOrder(optType.back(), rtbInfo);

    // clicked comes from the user's action and not from setChecked, so code that checks an option
    // must set m_chosen itself, as ShowPage and FocusOption do.
    for (int index = 0; index < int(optType.size()); ++index)
        connect(optType[index], &QRadioButton::clicked, this, [this, index] { m_chosen = index; });
}

// Writes one block as RTF paragraphs: a bold caption, then the fields aligned at the tab stop set
// first, then an empty paragraph that separates it from the next block. Only the history item is
// read, so the method needs no page.
void ctlWPGBackupType::AddLastBackup(zemwizcommon::clsRichText &oRichText, const QString &caption,
                                     const zemobjects::HistoryItem *item)
{
    oRichText.AddTxt(QStringLiteral("\\tx1300 "));
    oRichText.AddPar(QStringLiteral("\\b ") + caption + QStringLiteral("\\b0 "));
    if (!item) {
        oRichText.AddPar(QStringLiteral("Never"));
    } else {
        // Complete and incremental backups show their volumes and a single log page; any other
        // type shows the range of log pages it covers instead.
        const bool data = item->BackupType() == zemobjects::zemBackupTypeComplete
                          || item->BackupType() == zemobjects::zemBackupTypeIncremental;
        oRichText.AddPar(QStringLiteral("Label:\\tab ") + item->Label());
        oRichText.AddPar(QStringLiteral("Date:\\tab ") + zemviews::DateTimeText(item->StartDate()));
        oRichText.AddPar(QStringLiteral("Medium:\\tab ") + item->MediaName());
        if (data)
            oRichText.AddPar(QStringLiteral("Volumes:\\tab ") + Figure(item->Volumes()));
        oRichText.AddPar(QStringLiteral("Size:\\tab ") + Figure(item->SizePages())
                         + QStringLiteral(" Pages"));
        if (data)
            oRichText.AddPar(QStringLiteral("Log Page:\\tab ") + Figure(item->LogPage()));
        else
            oRichText.AddPar(QStringLiteral("Log Range:\\tab ") + Figure(item->FromPage())
                             + QStringLiteral(" - ") + Figure(item->ToPage()));
    }
    oRichText.AddPar(QString());
}

void ctlWPGBackupType::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(modResource::LoadResString(2200),
                          modResource::LoadResString(2201));
    zemwizcommon::clsRichText builder;
    builder.SetControl(rtbInfo);
    const auto database = m_data->Database();
    const auto backup = database->Backup();
    // On failure the options keep the enabled states they had and the box is not refreshed. The
    // buttons and the layout below are still set, so the page stays usable for going back.
    if (!backup->InitForBackup(false)) {
        zemviews::modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
        FocusOption(0);
    } else {
        const auto manager = backup->BackupManager();
        const auto lastData = manager->LastSaveData();
        const qint32 state = database->State()->Value();
        const bool admin = state == zemobjects::zemDBStateAdmin;
        const bool online = state == zemobjects::zemDBStateOnline;
        // Complete, incremental and log backups are offered in the admin or online state, the
        // automatic log backup only online. In any other state all four are disabled.
        for (int index = 0; index < AutoLogOption; ++index)
            optType[index]->setEnabled(admin || online);
        optType[AutoLogOption]->setEnabled(online);
        // False only for an AMB instance with a release below zemversion74; those keep their
        // options even without a complete backup in the history.
        const bool historyRule = database->Version()->Number() >= zemobjects::zemversion74
                                 || database->InstanceType() != zemobjects::zemInstanceTypeAMB;
        const bool historyLost = online && database->State()->HistoryLost().toBool();
        // Without a last data backup, or with a lost history, only the complete backup stays on
        // offer. It is not enabled here, so outside the admin and online states no option is left.
        if (historyRule && (!lastData || historyLost)) {
            optType[0]->setChecked(true);
            m_chosen = 0;
            for (int index = 1; index < int(optType.size()); ++index)
                optType[index]->setEnabled(false);
            lblInfo->SetText(QStringLiteral("<img 0> <li>") + modResource::LoadResString(2206));
        } else {
            lblInfo->SetText(QString());
        }
        // The automatic log task wins over the stored type. Otherwise type 3 falls back to option
        // 0 and other values are clamped to 0 to 2, so 5 selects option 2 and -1 selects option 0.
        if (m_data->AutoLog)
            FocusOption(AutoLogOption);
        else
            FocusOption(m_data->BackupType == 3 ? 0 : qBound(0, m_data->BackupType, 2));
        // Without a last data backup the other two are not looked up, and all three blocks read
        // "Never".
        const auto lastIncremental = lastData ? manager->LastIncremental() : nullptr;
        const auto lastLog = lastData ? manager->LastLog() : nullptr;
        AddLastBackup(builder, CompleteCaption, lastData.get());
        AddLastBackup(builder, IncrementalCaption, lastIncremental.get());
        AddLastBackup(builder, LogCaption, lastLog.get());
        builder.Refresh();
    }
    SetButtons(2, 2, 0, 2, 0);
    ArrangeControls();
}

void ctlWPGBackupType::FocusOption(int index)
{
    // A disabled option cannot take the focus: the first enabled one takes it instead, or
    // none when every option is disabled.
    QRadioButton *target = optType[index];
    if (!target->isEnabled()) {
        target = nullptr;
        for (QRadioButton *option : optType) {
            if (option->isEnabled()) {
                target = option;
                break;
            }
        }
    }
    // setChecked does not run the click handler, so m_chosen is set here from the option really
    // taken. Asked for 3 while only option 0 is enabled, it becomes 0. With no enabled option it
    // keeps its value.
    if (target) {
        target->setChecked(true);
        m_chosen = target->property("Tag").toString().toInt();
    }
    SetFocusTarget(target);
}

void ctlWPGBackupType::NextClick(bool &Cancel)
{
    Cancel = false;
    const qint32 before = m_data->BackupType;
    // Option 3 is stored as a log backup too; the AutoLog flag set below tells it apart from the
    // plain one.
    m_data->BackupType = m_chosen == AutoLogOption ? zemobjects::zemBackupTypeLog : m_chosen;
    m_data->BackupTypeText = modResource::LoadResString(TaskTexts[m_chosen]);
    m_data->AutoLog = m_chosen == AutoLogOption;
    const auto database = m_data->Database();
    // The purpose is asked only for a data backup of an online instance that is older than
    // zemversion74 and not of type AMB. The test reads the new BackupType, so it must follow the
    // assignment above.
    m_data->BackupForPage = m_data->BackupType <= zemobjects::zemBackupTypeIncremental
                            && database->Version()->Number() < zemobjects::zemversion74
                            && database->InstanceType() != zemobjects::zemInstanceTypeAMB
                            && database->State()->Value() == zemobjects::zemDBStateOnline;
    // A different type makes the media setup stale. Choosing the same type again after going back
    // leaves it alone.
    if (m_data->BackupType != before)
        m_data->InitMedia = false;
}

void ctlWPGBackupType::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

// Needs the current size and label texts, so it runs on each resize and at the end of ShowPage.
void ctlWPGBackupType::ArrangeControls()
{
    // The options keep their whole text; the box takes what is left.
    int optionsWidth = lblQuestion->sizeHint().width();
    for (QRadioButton *option : optType)
        optionsWidth = qMax(optionsWidth, option->sizeHint().width());
    // The left column takes at most two thirds of the page. At a width of 600 and a widest text of
    // 500, the column gets 400, the box starts at 416 and 184 remain for it.
    optionsWidth = qMin(optionsWidth + Left, width() * 2 / 3);
    lblQuestion->setGeometry(Left, 4, optionsWidth, RowHeight);
    // The options start at 32, 56, 80 and 104, which leaves top at 128 and puts the info label at
    // 136.
    int top = 4 + RowHeight + 4;
    for (QRadioButton *option : optType) {
        option->setGeometry(Left, top, optionsWidth, RowHeight);
        top += RowHeight;
    }
    lblInfo->setGeometry(Left, top + 8, optionsWidth, InfoHeight);
    lblInfo->Refresh(); // lays its text out at the width it now has
    const int boxLeft = optionsWidth + 2 * Left;
    // On a very narrow page boxLeft can exceed the width; the box then gets width 0 rather than a
    // negative one.
    rtbInfo->setGeometry(boxLeft, 0, qMax(0, width() - boxLeft), qMax(0, height()));
}

} // namespace zembackup
