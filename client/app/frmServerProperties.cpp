/*
 * Shows a modal page with a server's installation data, read live from that server, next to the
 * comment and two flags kept for it in the settings. ShowProperties builds the dialog, has Prepare
 * fill it and then runs it; OK goes through SaveGeneral before the dialog closes. The two sources
 * are independent: a reachable server need not be registered, and then only the live part is
 * filled. m_loaded links reading and writing, since it becomes true only once both sources were
 * read, and SaveGeneral writes nothing without it.
 */
#include "client/app/frmServerProperties.h"

#include "assets/Resource.h"
#include "client/app/DialogParts_p.h"
#include "common/clsHourglass.h"
#include "objects/session/LastError.h"
#include "objects/session/Server.h"
#include "objects/session/Version.h"
#include "platform/basic/Basic.h"
#include "settings/Databases.h"
#include "settings/Server.h"
#include "settings/Servers.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zemclient {

namespace {
const QString Caption = QStringLiteral("Server Properties");
const QString GeneralTab = QStringLiteral("&General");
const QString ErrorTitle = QStringLiteral("Error");
const QString OKText = QStringLiteral("OK");
const QString CancelText = QStringLiteral("&Cancel");
const QString ServersText = QStringLiteral("Servers");
const QString InstancesText = QStringLiteral(" Instances");
constexpr int ServerImage = 19;
constexpr int FieldWidth = 300;
} // namespace

frmServerProperties::frmServerProperties(QWidget *parent)
    : QDialog(parent, dialogparts::FixedDialogFlags)
{
    setWindowTitle(Caption);
    auto *tabs = new QTabWidget(this);
    // The page has no parent here; addTab hands it to the tab widget, which deletes it together
    // with the dialog.
    auto *page = new QWidget;
    tabs->addTab(page, GeneralTab);
    imgGServer = new QLabel(page);
    imgGServer->setFixedSize(32, 32);
    // The bracketed texts are placeholders that stay visible when Prepare cannot read the server.
    txtGName = dialogparts::ReadOnlyField(page, FieldWidth, QStringLiteral("<Name>"));
    txtGVersion = dialogparts::ReadOnlyField(page, FieldWidth, QStringLiteral("<Version>"));
    txtGBuild = dialogparts::ReadOnlyField(page, FieldWidth, QStringLiteral("<Build>"));
    txtGPath = dialogparts::ReadOnlyField(page, FieldWidth, QStringLiteral("<Path>"));
    txtGType = dialogparts::ReadOnlyField(page, FieldWidth, QStringLiteral("<Type>"));
    txtGLocation = dialogparts::ReadOnlyField(page, FieldWidth, QStringLiteral("<Location>"));
    txtGContains = dialogparts::ReadOnlyField(page, FieldWidth, QStringLiteral("<Contains>"));
    txtGComment = new QLineEdit(QStringLiteral("<Comment>"), page);
    chkGAutoConnect = new QCheckBox(QStringLiteral("Auto&connect"), page);
    chkGAutoSync = new QCheckBox(QStringLiteral("Auto&sync"), page);

    auto *form = new QFormLayout;
    form->addRow(imgGServer, txtGName);
    form->addRow(QStringLiteral("Version:"), txtGVersion);
    form->addRow(QStringLiteral("Build:"), txtGBuild);
    form->addRow(QStringLiteral("Path:"), txtGPath);
    form->addRow(QStringLiteral("Type:"), txtGType);
    form->addRow(QStringLiteral("Location:"), txtGLocation);
    form->addRow(QStringLiteral("Contains:"), txtGContains);
    auto *commentLabel = new QLabel(QStringLiteral("Comment:"), page);
    commentLabel->setBuddy(txtGComment);
    form->addRow(commentLabel, txtGComment);
    auto *flags = new QHBoxLayout;
    flags->addWidget(chkGAutoConnect);
    flags->addWidget(chkGAutoSync);
    flags->addStretch();
    form->addRow(QStringLiteral("Attributes:"), flags);
    page->setLayout(form);

    cmdOK = new QPushButton(OKText, this);
    cmdCancel = new QPushButton(CancelText, this);
    auto *layout = new QVBoxLayout(this);
    // The dialog keeps to the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(tabs);
    layout->addLayout(dialogparts::ButtonRow(cmdOK, cmdCancel));

    txtGComment->installEventFilter(this);
    // Saving comes before accept, while the fields still hold what the user entered. Cancel goes
    // straight to reject and leaves the settings untouched.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        SaveGeneral();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmServerProperties::ShowProperties(const QString &servername,
                                         std::shared_ptr<zemsettings::Servers> servers,
                                         QWidget *owner)
{
    // The hourglass covers only the reading of the server. It is hidden before exec, and Break and
    // Continue must stay paired around the modal loop.
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Show();
    frmServerProperties dialog(owner);
    dialog.Prepare(servername, std::move(servers));
    hourglass.Hide();
    hourglass.Break();
    dialog.exec();
    hourglass.Continue();
}

void frmServerProperties::Prepare(const QString &servername,
                                  std::shared_ptr<zemsettings::Servers> servers)
{
    m_servername = servername;
    m_servers = std::move(servers);
    // Reset first, so that a second Prepare that fails cannot save under the flag of an earlier
    // successful one.
    m_loaded = false;
    if (zemassets::Resource *resource = zemviews::modGlobal::Resource())
        imgGServer->setPixmap(resource->Image32(ServerImage));
    // A local object used just for this query; the registered entry looked up further down is a
    // different type from the settings.
    zemobjects::Server server;
    server.SetName(servername);
    // The error is shown before CleanUp because it is taken from this same object. Returning here
    // leaves m_loaded false, so OK closes the dialog without changing the settings.
    if (!server.GetInfos()) {
        zemviews::modZEMError::ShowLastError(server.LastError().get(), ErrorTitle);
        server.CleanUp();
        return;
    }
    // Everything needed from the server is copied into the fields before CleanUp; the object is
    // not read after it.
    txtGName->setText(server.Name());
    txtGVersion->setText(server.Version()->Text());
    txtGBuild->setText(server.Version()->Build());
    txtGPath->setText(server.InstRoot());
    txtGType->setText(server.OSString());
    server.CleanUp();
    // A null list counts as not registered. The placeholders are then cleared, and the flags are
    // disabled because there is no entry to hold them.
    const auto registered = m_servers ? m_servers->ItemByName(servername) : nullptr;
    if (!registered) {
        txtGLocation->clear();
        txtGContains->clear();
        txtGComment->clear();
        chkGAutoConnect->setChecked(false);
        chkGAutoSync->setChecked(false);
        chkGAutoConnect->setEnabled(false);
        chkGAutoSync->setEnabled(false);
        return;
    }
    // From here on the fields show stored values, so SaveGeneral may write them back.
    m_loaded = true;
    txtGLocation->setText(ServersText);
    // The count comes from the settings, not from the server: three registered databases give "3
    // Instances".
    txtGContains->setText(QString::number(registered->Databases()->Count()) + InstancesText);
    txtGComment->setText(registered->Comment());
    chkGAutoConnect->setChecked(registered->AutoConnect());
    chkGAutoSync->setChecked(registered->AutoSync());
    txtGComment->setFocus();
}

bool frmServerProperties::eventFilter(QObject *watched, QEvent *event)
{
    // The selection waits for the next pass of the event loop, because a mouse click that brings
    // the focus also places the cursor and would undo a selection made now. The filter does not
    // consume the event, so the field still handles it.
    if (watched == txtGComment && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtGComment, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

void frmServerProperties::SaveGeneral()
{
    // After a failed read the page holds placeholders, never the stored values.
    if (!m_loaded || !m_servers)
        return;
    // The entry is looked up again by name instead of being kept since Prepare, so an entry
    // removed in the meantime is skipped.
    const auto registered = m_servers->ItemByName(m_servername);
    if (!registered)
        return;
    registered->SetComment(platform::basic::Trim(txtGComment->text()));
    registered->SetAutoConnect(chkGAutoConnect->isChecked());
    registered->SetAutoSync(chkGAutoSync->isChecked());
}

} // namespace zemclient
