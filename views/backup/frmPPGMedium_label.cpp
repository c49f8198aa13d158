/*
 * Lays out a tab with a read button, a sub-medium choice, a number field and a two-column list,
 * and fills the list from the label the medium has read. The backup type of the medium decides
 * which input is shown, and the click handler picks its branch from that visibility, so
 * ShowLabelTabRows has to run before a click. After a successful read the rows are built from the
 * medium's label object; after a failed one the database's last error is shown.
 */
#include "views/backup/frmPPGMedium.h"

#include "views/core/DateTimeText.h"
#include "views/core/clsHourglass.h"
#include "views/core/modZEMError.h"

#include "common/modListViewUtil.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "platform/basic/Basic.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// The Label tab of the medium page: reading the label of a sub-medium or a log file.

namespace zemviews {

namespace {
using namespace platform::win;
using platform::basic::Trim;

const QString ReadLabelText = QStringLiteral("&Read Label");
const QString FileNumberText = QStringLiteral("&Log File Number:");
const QString LabelColumnName = QStringLiteral("Name");
const QString LabelColumnValue = QStringLiteral("Value");
const QString ReadErrorTitle = QStringLiteral("Error while Read Label");
const QString NoNumberTitle = QStringLiteral("No Valid Number");
const QString NoNumberText = QStringLiteral("No valid log file number.");
} // namespace

void frmPPGMedium::BuildLabelTab()
{
    m_tabLabel = new QWidget(this);
    m_cmdReadLabel = new QPushButton(ReadLabelText, m_tabLabel);
    m_cmbReadLabel = new QComboBox(m_tabLabel);
    m_txtFileNumber = new QLineEdit(m_tabLabel);
    m_txtFileNumber->setMaxLength(10);
    // The pattern also accepts an empty field, so ReadLabelClick has to deal with a missing number
    // itself.
    m_txtFileNumber->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), m_txtFileNumber));
    m_lblFileNumber = new QLabel(FileNumberText, m_tabLabel);
    // The buddy makes the mnemonic in the label's text move the focus to the number field.
    m_lblFileNumber->setBuddy(m_txtFileNumber);
    m_lvwLabel = new platform::controls::ListView(m_tabLabel);
    m_lvwLabel->ColumnHeaders().Add(LabelColumnName);
    m_lvwLabel->ColumnHeaders().Add(LabelColumnValue);
    m_lvwLabel->SetFullRowSelect(true);
    auto *top = new QHBoxLayout;
    top->addWidget(m_cmbReadLabel, 1);
    top->addWidget(m_lblFileNumber);
    top->addWidget(m_txtFileNumber);
    top->addStretch(0);
    top->addWidget(m_cmdReadLabel);
    auto *layout = new QVBoxLayout(m_tabLabel);
    layout->addLayout(top);
    layout->addWidget(m_lvwLabel, 1);
}

// Expects m_medium to be set. The two inputs exclude each other: a log medium shows the number
// field, a parallel medium of another type shows the choice of sub-media, and a single non-log
// medium shows neither.
void frmPPGMedium::ShowLabelTabRows()
{
    const bool log = m_medium->BackupType(0) == zemobjects::zemBackupTypeLog;
    m_cmbReadLabel->setVisible(!log && m_parallel);
    m_lblFileNumber->setVisible(log);
    m_txtFileNumber->setVisible(log);
}

void frmPPGMedium::ReadLabelClick()
{
    if (!m_medium || !m_database)
        return;
    // Each exit below this point has to enable the page again and break the hourglass.
    Hourglass().Continue();
    setEnabled(false);
    m_lvwLabel->ListItems().Clear();
    bool read = false;
    // isHidden() reports the state set by ShowLabelTabRows, whether or not the tab itself is on
    // screen; isVisible() would also depend on the parents.
    if (m_txtFileNumber->isHidden()) {
        // An empty combo box reports index -1, which becomes sub-medium 0; the third entry has
        // index 2 and reads sub-medium 2.
        const int sub = m_parallel ? std::max(0, m_cmbReadLabel->currentIndex()) : 0;
        read = m_medium->ReadLabel(sub);
        if (read)
            ShowLabel();
        else
            modZEMError::ShowLastError(m_database->LastError().get(), ReadErrorTitle);
    } else {
        const QString text = Trim(m_txtFileNumber->text());
        // Text that is not numeric and a typed 0 both give 0 and end in the same message.
        const qint32 number = platform::basic::IsNumeric(text) ? platform::basic::CLng(text) : 0;
        if (number == 0) {
            setEnabled(true);
            MsgBox(NoNumberText, vbExclamation | vbOKOnly, NoNumberTitle);
            Hourglass().Break();
            return;
        }
        // The typed number is put on the medium just for this read. The former number is restored
        // after success and failure alike, so that reading a label does not change the medium's
        // own setting.
        const qint32 remembered = m_medium->FileNumber();
        m_medium->SetFileNumber(number);
        if (m_medium->ReadLabel(0))
            ShowLabel();
        else
            modZEMError::ShowLastError(m_database->LastError().get(), ReadErrorTitle);
        m_medium->SetFileNumber(remembered);
    }
    setEnabled(true);
    Hourglass().Break();
}

// Needs a successful ReadLabel first and a list that the caller has cleared, since rows are only
// appended here.
void frmPPGMedium::ShowLabel()
{
    const auto label = m_medium->Label();
    // The kind comes from the label that was read, not from the medium's definition, so the rows
    // fit what was found.
    const bool log = label->BackupType() == zemobjects::zemBackupTypeLog;
    QList<std::pair<QString, QString>> rows = {
        {QStringLiteral("Label"), label->Label()},
        {QStringLiteral("Date/Time"), DateTimeText(label->DateVal())},
        {QStringLiteral("Server"), label->Servername()},
        {QStringLiteral("Database"), label->DatabaseName()},
        {QStringLiteral("Device/File"), label->Location()},
        {QStringLiteral("Page Count"), QString::number(label->PageCount())},
        {QStringLiteral("Devices used"), QString::number(label->DevicesUsed())}};
    if (log) {
        rows.append({QStringLiteral("From Page"), QString::number(label->FirstLogPage())});
        rows.append({QStringLiteral("To Page"), QString::number(label->LastLogPage())});
        rows.append({QStringLiteral("First Commit"), DateTimeText(label->DBStamp1())});
        rows.append({QStringLiteral("Last Commit"), DateTimeText(label->DBStamp2())});
    } else {
        rows.append({QStringLiteral("Is consistent"),
                     label->IsConsistent() ? QStringLiteral("True") : QStringLiteral("False")});
        // FirstLogPage and DBStamp1 serve both kinds of label; only the captions differ from the
        // log branch.
        rows.append({QStringLiteral("Log Page"), QString::number(label->FirstLogPage())});
        rows.append({QStringLiteral("Last Savepoint"), DateTimeText(label->DBStamp1())});
    }
    rows.append({QStringLiteral("Version"), label->KernelVersion()});
    rows.append({QStringLiteral("Identifier"), label->DatabaseID()});
    for (const auto &[name, value] : rows)
        m_lvwLabel->ListItems().Add(QString(), name).SetSubItems(1, value);
    zemcommon::modListViewUtil::AutoSizeColumns(m_lvwLabel, true, false, 0);
}

} // namespace zemviews
