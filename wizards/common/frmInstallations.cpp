/*
 * Lists the installations on a server from a minimum version upwards and returns the version and
 * path of the chosen one. GetInstallation calls Fill, which enumerates and builds the rows, and
 * opens the dialog only if that worked. cmdOK_Click copies the selected row into members and
 * clears m_cancel; GetInstallation reads them once the modal run ends.
 */
#include "wizards/common/frmInstallations.h"

#include "common/modListViewUtil.h"
#include "objects/session/EnumInstallation.h"
#include "objects/session/EnumInstallations.h"
#include "objects/session/LastError.h"
#include "objects/session/Server.h"
#include "objects/session/Version.h"
#include "platform/controls/ListView.h"
#include "platform/win/Twips.h"
#include "platform/win/Win.h"
#include "views/core/modZEMError.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zemwizcommon {

namespace {
// Stands in the title only until Fill sets the one with the server name.
const QString CaptionDesign = QStringLiteral("Select a Installation from Server ...");
const QString CaptionText = QStringLiteral("Select a installation");
const QString VersionText = QStringLiteral("Version");
const QString PathText = QStringLiteral("Installation Path");
const QString OKText = QStringLiteral("&OK");
const QString CancelText = QStringLiteral("&Cancel");
const QString ErrorTitle = QStringLiteral("Error");
} // namespace

frmInstallations::frmInstallations(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(CaptionDesign);
    setModal(true);

    m_list = new platform::controls::ListView(this);
    m_list->SetFullRowSelect(true);
    m_list->SetHideSelection(false);
    m_list->ColumnHeaders().Add(VersionText);
    m_list->ColumnHeaders().Add(PathText);
    m_list->setMinimumSize(420, 160);
    m_cmdOK = new QPushButton(OKText, this);
    m_cmdOK->setDefault(true);
    m_cmdCancel = new QPushButton(CancelText, this);
    m_cmdCancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    setTabOrder(m_list, m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmInstallations::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Remembers whether the press hit a row, for the double-click handler below. The position
    // arrives in twips relative to the list, while itemAt expects pixels relative to the viewport,
    // hence the conversion and the mapping.
    connect(m_list, &platform::controls::ListView::MouseDown, this,
            [this](int, int, double x, double y) {
                m_mouseDownOnRow
                    = m_list->itemAt(m_list->viewport()->mapFrom(
                          m_list, QPoint(platform::win::TwipsToPixelsX(x),
                                         platform::win::TwipsToPixelsY(y))))
                      != nullptr;
            });
    // A double click on empty space or the header must not accept the row that happens to be
    // selected.
    connect(m_list, &platform::controls::ListView::DblClick, this, [this] {
        if (m_mouseDownOnRow)
            cmdOK_Click();
    });
}

frmInstallations::~frmInstallations() = default;

// Created on first use and then kept, so repeated calls work on the same object under a new name.
std::shared_ptr<zemobjects::Server> frmInstallations::Server()
{
    if (!m_server)
        m_server = std::make_shared<zemobjects::Server>();
    return m_server;
}

void frmInstallations::cmdOK_Click()
{
    platform::controls::ListItem *item = m_list->SelectedItem();
    // With no row selected, as in an empty list, OK does nothing and the dialog stays open.
    if (!item)
        return;
    m_version = item->Text();
    m_instPath = item->SubItems(1);
    m_cancel = false;
    accept();
}

bool frmInstallations::Fill(const QString &sServer, qint32 lMinVersion)
{
    platform::win::SetMousePointer(platform::win::vbHourglass);
    // Stays true for Cancel, Escape and the close button; only cmdOK_Click resets it.
    m_cancel = true;
    setWindowTitle(sServer.isEmpty() ? CaptionText
                                     : CaptionText + QStringLiteral(" from '") + sServer + u'\'');
    const auto server = Server();
    server->SetName(sServer);
    if (!server->EnumerateInstallations()) {
        // The pointer goes back to normal before the error is shown, not after, or the hourglass
        // would stay while the operator reads it.
        platform::win::SetMousePointer(platform::win::vbDefault);
        zemviews::modZEMError::ShowLastError(server->LastError().get(), ErrorTitle);
        return false;
    }
    m_list->ListItems().Clear();
    const auto installations = server->EnumInstallations();
    // Both the enumeration and the list count from 1.
    for (qint32 i = 1; i <= installations->Count(); ++i) {
        const auto installation = installations->Item(i);
        if (installation->Version()->Number() < lMinVersion)
            continue;
        platform::controls::ListItem &row
            = m_list->ListItems().Add(QString(), installation->Version()->Text());
        row.SetSubItems(1, installation->InstRoot());
    }
    zemcommon::modListViewUtil::AutoSizeColumns(m_list, true, false, 0);
    // Selecting the first row lets OK work at once; the check avoids asking an empty list for item
    // 1.
    if (m_list->ListItems().Count() > 0)
        m_list->SetSelectedItem(&m_list->ListItems().Item(1));
    platform::win::SetMousePointer(platform::win::vbDefault);
    return true;
}

bool frmInstallations::GetInstallation(const QString &sServer, qint32 lMinVersion,
                                       QString &sVersion, QString &sInstPath)
{
    // Cleared before anything can fail, so the caller gets empty strings whenever the result is
    // false.
    sVersion.clear();
    sInstPath.clear();
    if (!Fill(sServer, lMinVersion))
        return false;
    m_list->setFocus();
    exec();
    if (m_cancel)
        return false;
    sVersion = m_version;
    sInstPath = m_instPath;
    return true;
}

} // namespace zemwizcommon
