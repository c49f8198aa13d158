#include "client/app/frmAutoLog.h"

#include "assets/Resource.h"
#include "client/app/DialogParts_p.h"
#include "common/clsHourglass.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/ToolBar.h"
#include "controls/label/LabelMarkup.h"
#include "objects/backup/AutoLog.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupManager.h"
#include "objects/backup/History.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/controls/SepLine.h"
#include "platform/win/Win.h"
#include "views/backup/ZEMDocMedia.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"

#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace zemclient {

namespace {

const QString Caption = QStringLiteral("Automatic Log Backup");
const QString OKText = QStringLiteral("OK");
const QString OnText = QStringLiteral("&On");
const QString OnNoBackupText = QStringLiteral("&ON");
const QString OffText = QStringLiteral("&Off");
const QString CancelText = QStringLiteral("&Cancel");
const QString ErrorTitle = QStringLiteral("Error");
const QString NoBackupInfo
    = QStringLiteral("<img 1><xm 12><ym 4><li>No complete data backup in history found. ")
      + QStringLiteral("You must first perform a complete data backup before you can activate "
                       "automatic log backup.");
const QString OnInfo = QStringLiteral("Automatic log backup is currently activated. ")
                       + QStringLiteral("Log backup uses the medium defined below:<br><br>");
const QString OnInfoEnd = QStringLiteral("Choose 'Off' to deactivate automatic log backup.");
const QString NotFoundBlock = QStringLiteral("Medium: NOT FOUND<br>");
const QString MediumLabel = QStringLiteral("Medium: ");
const QString BackupTypeLabel = QStringLiteral("Backup Type: ");
const QString DeviceTypeLabel = QStringLiteral("Device Type: ");
const QString LocationLabel = QStringLiteral("Device/File: ");
const QString OffInfo = QStringLiteral("Automatic log backup is currently deactivate. ")
                        + QStringLiteral("Create/select a medium and choose 'On' to activate "
                                         "automatic log backup.");
constexpr int WarningImage = 3;
constexpr qint32 HistoryForBackup = 2;
constexpr int DialogWidth = 560;
constexpr int ListHeight = 180;

} // namespace

frmAutoLog::frmAutoLog(QWidget *parent)
    : QDialog(parent, dialogparts::FixedDialogFlags)
{
    setWindowTitle(Caption);
    lblInfo = dialogparts::NewMarkupLabel(this, DialogWidth);
    docMedia = new zemviews::ZEMDocMedia(this);
    docMedia->setFixedSize(DialogWidth, ListHeight);
    docMedia->hide();
    tbrMedia = new zemcommands::ToolBar(this);
    tbrMedia->SetStyleFlat(true);
    tbrMedia->SetShowCaptions(false);
    tbrMedia->hide();
    m_sepLine = new platform::controls::SepLine(this);
    cmdOK = new QPushButton(OKText, this);
    cmdCancel = new QPushButton(CancelText, this);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(lblInfo);
    layout->addWidget(docMedia);
    layout->addWidget(tbrMedia, 0, Qt::AlignLeft);
    layout->addWidget(m_sepLine);
    layout->addLayout(dialogparts::ButtonRow(cmdOK, cmdCancel));

    connect(docMedia, &zemviews::ZEMDocMedia::NothingClick, this, [this] {
        m_medium = nullptr;
        UpdateOKState();
    });
    connect(docMedia, &zemviews::ZEMDocMedia::MediumClick, this,
            [this](zemobjects::Medium *medium) {
                m_medium = medium;
                UpdateOKState();
            });
    connect(docMedia, &zemviews::ZEMDocMedia::MediumDblClick, this,
            &frmAutoLog::docMedia_MediumDblClick);
    connect(docMedia, &zemviews::ZEMDocMedia::MediumPropertiesOpen, this, [this] {
        m_propertiesOpen = true;
        UpdateOKState();
    });
    connect(docMedia, &zemviews::ZEMDocMedia::MediumPropertiesClose, this, [this] {
        m_propertiesOpen = false;
        UpdateOKState();
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmAutoLog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAutoLog::cmdCancel_Click);
}

frmAutoLog::~frmAutoLog()
{
    docMedia->SetCommandList(nullptr);
    docMedia->Reset();
    tbrMedia->CleanUp();
    if (m_commands)
        m_commands->CleanUp();
}

bool frmAutoLog::AutoLog(std::shared_ptr<zemobjects::Database> oDB, qint32 preferredUnit,
                         QWidget *owner)
{
    frmAutoLog dialog(owner);
    dialog.Prepare(std::move(oDB), preferredUnit);
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Break();
    dialog.exec();
    hourglass.Continue();
    return dialog.ResultCode() == dialogparts::ResultOK;
}

void frmAutoLog::Prepare(std::shared_ptr<zemobjects::Database> oDB, qint32 preferredUnit)
{
    m_database = std::move(oDB);
    m_result = dialogparts::ResultNone;
    if (zemassets::Resource *resource = zemviews::modGlobal::Resource()) {
        try {
            lblInfo->AddImage(resource->Message22(WarningImage).value<QPixmap>());
        } catch (const platform::com::AutomationError &) {
        }
    }
    if (!m_database)
        return;
    const auto autoLog = m_database->AutoLog();
    if (autoLog->State() == zemobjects::zemAutoLogUnknown && !autoLog->Refresh())
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), ErrorTitle);

    const auto history = m_database->Backup()->BackupManager()->BackupHistory();
    if (!history->Refresh(HistoryForBackup, false)) {
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), ErrorTitle);
        UpdateOKState();
        return;
    }
    if (!history->LastSaveData(false, false, QDateTime())) {
        dialogparts::SetMarkup(lblInfo, NoBackupInfo);
        cmdOK->setText(OnNoBackupText);
        cmdOK->setEnabled(false);
        cmdCancel->setFocus();
        return;
    }
    if (!m_database->Backup()->Media()->OpenMedia(false)) {
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), ErrorTitle);
        UpdateOKState();
        return;
    }
    if (autoLog->State() == zemobjects::zemAutoLogOn)
        PrepareOn();
    else
        PrepareOff(preferredUnit);
}

void frmAutoLog::PrepareOn()
{
    const auto medium = m_database->Backup()->Media()->ItemAutoLog();
    QString block = NotFoundBlock;
    if (medium) {
        const int column = int(std::lround(
            double(QFontMetrics(lblInfo->Font()).horizontalAdvance(BackupTypeLabel))));
        const QString tab = QStringLiteral("<xp ") + QString::number(column) + u'>';
        const auto line = [&tab](const QString &label, const QString &value) -> QString {
            return label + tab + zemlabel::LabelMarkup::Literal(value) + QStringLiteral("<br>");
        };
        block = line(MediumLabel, medium->Name()) + line(BackupTypeLabel, medium->BackupTypeText(0))
                + line(DeviceTypeLabel, medium->DeviceTypeText(0))
                + line(LocationLabel, medium->Location(0));
    }
    dialogparts::SetMarkup(lblInfo, OnInfo + block + QStringLiteral("<br>") + OnInfoEnd);
    cmdOK->setText(OffText);
    cmdOK->setEnabled(true);
    cmdOK->setFocus();
}

void frmAutoLog::PrepareOff(qint32 preferredUnit)
{
    dialogparts::SetMarkup(lblInfo, OffInfo);
    docMedia->Init();
    docMedia->SetPreferredUnit(preferredUnit);
    docMedia->SetDatabase(m_database);
    m_commands = std::make_shared<zemcommands::CommandList>();
    if (zemassets::Resource *resource = zemviews::modGlobal::Resource())
        m_commands->SetImageList(resource->ImageList16());
    docMedia->SetCommandList(m_commands);
    tbrMedia->SetCommandList(m_commands.get());
    tbrMedia->AddCommandItems(m_commands->CommandItems());
    docMedia->SetMode(zemviews::zemMediaModeLog);
    m_listShown = true;
    docMedia->show();
    tbrMedia->show();
    m_sepLine->hide();
    cmdOK->setText(OnText);
    docMedia->Show();
    // The toolbar sizes itself; the layout keeps the size it took.
    tbrMedia->FitSize();
    tbrMedia->setFixedSize(tbrMedia->width(), tbrMedia->InnerToolBar()->sizeHint().height() + 4);
    UpdateOKState();
    docMedia->setFocus();
}

void frmAutoLog::UpdateOKState()
{
    if (m_listShown) {
        cmdOK->setEnabled(m_medium && !m_propertiesOpen);
        return;
    }
    // Without the list no medium can be chosen: only switching off is left.
    cmdOK->setEnabled(m_database && m_database->AutoLog()->State() == zemobjects::zemAutoLogOn);
}

bool frmAutoLog::Switch()
{
    const auto autoLog = m_database->AutoLog();
    bool ok = false;
    if (autoLog->State() != zemobjects::zemAutoLogOn)
        ok = m_medium && autoLog->AutoLogOn(m_medium->Name());
    else
        ok = autoLog->AutoLogOff();
    if (!ok && (m_medium || autoLog->State() == zemobjects::zemAutoLogOn))
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), ErrorTitle);
    return ok;
}

void frmAutoLog::cmdOK_Click()
{
    if (!m_database || !cmdOK->isEnabled())
        return;
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Show();
    const bool ok = Switch();
    hourglass.Hide();
    if (ok) {
        m_result = dialogparts::ResultOK;
        accept();
    }
}

void frmAutoLog::docMedia_MediumDblClick(zemobjects::Medium *medium)
{
    m_medium = medium;
    UpdateOKState();
    if (m_database && Switch()) {
        m_result = dialogparts::ResultOK;
        accept();
    }
}

void frmAutoLog::cmdCancel_Click()
{
    m_result = dialogparts::ResultCancel;
    reject();
}

} // namespace zemclient
