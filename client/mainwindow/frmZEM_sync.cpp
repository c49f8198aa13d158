// Keeping a server's registered instances in step with what the server reports.

#include "client/mainwindow/frmZEM.h"

#include "client/app/Application.h"
#include "client/app/modNetUtil.h"
#include "common/clsHourglass.h"
#include "client/mainwindow/ServerSyncRules.h"
#include "objects/session/EnumDatabase.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/Server.h"
#include "objects/session/Version.h"
#include "platform/controls/ListView.h"
#include "settings/Server.h"
#include "settings/Servers.h"

#include <QTreeWidget>

namespace zemclient {

// Asks a server for its comment and its instances and hands the result to ApplyServerReport, which
// works on the registered entry. ServerSyncSelected wraps this for the selected server: it empties
// the instance list, runs the sync and fills the display again. An empty comment leaves the stored
// one in place.
void frmZEM::ServerSync(zemsettings::Server *oXmlServer)
{
    if (!oXmlServer)
        return;
    zemcommon::Hourglass().Show();
    const QString comment = modNetUtil::GetServerComment(oXmlServer->ServerName());
    if (!comment.isEmpty())
        oXmlServer->SetComment(comment);
    auto server = std::make_shared<zemobjects::Server>();
    server->SetName(oXmlServer->Name());
    // A failed enumeration skips ApplyServerReport altogether, so that it is not mistaken for a
    // server without instances. A successful one is applied even if its list is empty.
    if (server->EnumerateDatabases()) {
        std::vector<ReportedInstance> reported;
        if (auto list = server->EnumDatabases()) {
            for (qint32 i = 1; i <= list->Count(); ++i) {
                auto entry = list->Item(i);
                auto version = entry->Version();
                // An instance without version information is reported with number 0 and an empty
                // text.
                reported.push_back(ReportedInstance{entry->Name(), entry->Servername(), entry->Port(),
                                                    entry->DatabaseName(),
                                                    version ? version->Number() : 0,
                                                    version ? version->Text() : QString(),
                                                    entry->InstRoot()});
            }
        }
        ApplyServerReport(*oXmlServer, reported);
    }
    server->CleanUp();
    zemcommon::Hourglass().Hide();
}

void frmZEM::ServerSyncSelected()
{
    auto servers = m_application.Servers();
    std::shared_ptr<zemsettings::Server> server;
    // Node type 3 takes the server from the selected list item, node type 4 from the tree node
    // itself.
    if (servers && m_cmdObject.NodeType() == 3 && m_cmdObject.Item())
        server = servers->ItemByName(m_cmdObject.Item()->Text());
    else if (servers && m_cmdObject.NodeType() == 4 && m_cmdObject.Node())
        server = servers->ItemByName(m_cmdObject.Node()->text(0));
    if (server) {
        // Rows and selection are dropped before the sync, as it may change the entries they stand
        // for. The server must be looked up earlier, because its name can come from the item that
        // is cleared here.
        m_lvwDatabases->ListItems().Clear();
        m_cmdObject.SetItem(nullptr);
        DatabaseSelect(nullptr);
        ServerSync(server.get());
    }
    // With focus 1 or 2 the lists are filled again even if no server was found; focus 4 updates
    // just the server's row.
    switch (m_cmdObject.FocusType()) {
    case 1:
    case 2:
        NodeFillLists();
        break;
    case 4:
        // The server's row shows its comment and type again.
        if (auto *item = server ? m_lvwServers->ListItems().Find(QStringLiteral("SRV")
                                                                 + server->Name().toUpper())
                                : nullptr) {
            item->SetSubItems(1, server->Comment());
            item->SetSubItems(2, server->OSString());
        }
        break;
    default:
        break;
    }
}

} // namespace zemclient
