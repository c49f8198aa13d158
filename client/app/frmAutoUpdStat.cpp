#include "client/app/frmAutoUpdStat.h"

#include "client/app/DialogParts_p.h"
#include "common/clsHourglass.h"
#include "objects/catalog/Catalog.h"
#include "objects/catalog/UpdStat.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "objects/session/StateValues.h"
#include "platform/controls/SepLine.h"
#include "views/core/modZEMError.h"

#include <QVBoxLayout>

namespace zemclient {

namespace {

const QString Caption = QStringLiteral("Automatic Statistics Update Statistics");
const QString OKText = QStringLiteral("OK");
const QString OnText = QStringLiteral("&On");
const QString OffText = QStringLiteral("&Off");
const QString CancelText = QStringLiteral("&Cancel");
const QString ErrorTitle = QStringLiteral("Error");
const QString OnInfo = QStringLiteral("Automatic statistics update is currently activated. To "
                                      "deactivated automatic statistics update choose 'Off'.");
const QString OffInfo = QStringLiteral("Automatic statistics update is currently deactivated. "
                                       "To activate automatic statistics update choose 'On'.");
constexpr int LabelWidth = 400;

} // namespace

frmAutoUpdStat::frmAutoUpdStat(QWidget *parent)
    : QDialog(parent, dialogparts::FixedDialogFlags)
{
    setWindowTitle(Caption);
    lblInfo0 = dialogparts::NewMarkupLabel(this, LabelWidth);
    auto *sepLine = new platform::controls::SepLine(this);
    cmdOK = new QPushButton(OKText, this);
    cmdCancel = new QPushButton(CancelText, this);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(lblInfo0);
    layout->addSpacing(6);
    layout->addWidget(sepLine);
    layout->addLayout(dialogparts::ButtonRow(cmdOK, cmdCancel));

    connect(cmdOK, &QPushButton::clicked, this, &frmAutoUpdStat::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAutoUpdStat::cmdCancel_Click);
}

bool frmAutoUpdStat::AutoUpdStat(zemobjects::Database *oDB, QWidget *owner)
{
    frmAutoUpdStat dialog(owner);
    dialog.Prepare(oDB);
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Break();
    dialog.exec();
    hourglass.Continue();
    return dialog.ResultCode() == dialogparts::ResultOK;
}

void frmAutoUpdStat::Prepare(zemobjects::Database *oDB)
{
    m_database = oDB;
    m_result = dialogparts::ResultNone;
    const qint32 setting
        = oDB ? oDB->State()->AutoUpdateStatistics() : zemobjects::zemBooleanUnknown;
    if (setting == zemobjects::zemBooleanTrue) {
        dialogparts::SetMarkup(lblInfo0, OnInfo);
        cmdOK->setText(OffText);
    } else if (setting == zemobjects::zemBooleanFalse) {
        dialogparts::SetMarkup(lblInfo0, OffInfo);
        cmdOK->setText(OnText);
    } else {
        dialogparts::SetMarkup(lblInfo0, QString());
        cmdOK->setText(OKText);
    }
    cmdOK->setFocus();
}

void frmAutoUpdStat::cmdOK_Click()
{
    if (!m_database)
        return;
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Show();
    setEnabled(false);
    const auto updStat = m_database->Catalog()->UpdStat();
    const bool ok = m_database->State()->AutoUpdateStatistics() == zemobjects::zemBooleanTrue
                        ? updStat->SetAutoUpdStatOff()
                        : updStat->SetAutoUpdStatOn();
    if (!ok) {
        hourglass.Break();
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), ErrorTitle);
        hourglass.Continue();
    }
    setEnabled(true);
    hourglass.Hide();
    if (ok) {
        m_result = dialogparts::ResultOK;
        accept();
    }
}

void frmAutoUpdStat::cmdCancel_Click()
{
    m_result = dialogparts::ResultCancel;
    reject();
}

} // namespace zemclient
