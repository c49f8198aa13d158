/*
 * Keeps a picture of a hot standby cluster as the server reports it and sends the commands that
 * change it. Refresh rebuilds the node list and must come before RefreshNodes, which opens or
 * refreshes a view for each listed node and then asks the database for the node states. The
 * changing methods build one command text and hand it to Change, which sends it and runs both
 * refreshes. The parent database carries the session and receives the errors; without a parent the
 * commands and refreshes return false.
 */
#include "objects/configuration/HotStandby.h"

#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMServer.h"
#include "objects/session/ZEMServerConstants.h"
#include "objects/session/modDBName.h"

#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"

#include <initializer_list>

namespace zemobjects {

namespace basic = platform::basic;

namespace {
bool SameName(const QString &left, const QString &right)
{
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

struct Argument
{
    // Stands in the refusal message in place of the value, so a refused password does not show up
    // in the error text.
    const char16_t *what;
    QString text;
    bool word;      // one word: no blank, no double quote
    bool mayBeEmpty;
};

// Empty when every argument can go into a command; else the message that names the first
// that cannot. Double quotes would end a quoted value and blanks split a word.
QString ArgumentRefusal(std::initializer_list<Argument> arguments)
{
    for (const Argument &argument : arguments) {
        const QString &text = argument.text;
        // Double quotes, line breaks and NUL are refused in every argument, blanks and tabs only
        // in a word: "/opt/zem 76" passes as a path, "node X" fails as a node name.
        const bool bad = (!argument.mayBeEmpty && text.isEmpty()) || text.contains(u'"')
                         || text.contains(u'\r') || text.contains(u'\n')
                         || text.contains(QChar(u'\0'))
                         || (argument.word && (text.contains(u' ') || text.contains(u'\t')));
        if (bad)
            return QStringLiteral("The %1 cannot be sent to the server: it is empty or holds a "
                                  "blank, a double quote or a line break.")
                .arg(QString::fromUtf16(argument.what));
    }
    return QString();
}

// True when every argument can go into a command; else a library error names the first
// that cannot.
bool CheckArguments(zemobjects::Database &database, std::initializer_list<Argument> arguments)
{
    const QString refusal = ArgumentRefusal(arguments);
    if (refusal.isEmpty())
        return true;
    database.LastError()->SetLibraryError(refusal);
    return false;
}
} // namespace

HotStandby::HotStandby()
{
    Reset();
}

// Leaves one vacant node instead of an empty list, so NodeCount is 1 and index 1 can be read even
// without a cluster.
void HotStandby::Reset()
{
    m_nodeType = zemHSNTNone;
    m_officialNode.clear();
    m_storageDll.clear();
    // The node views share this database's session: dropping them must not close it, which
    // the node view's own clean-up takes care of.
    m_nodes.assign(1, Node{});
}

// Turns an index from 1 into a vector offset; 0 and NodeCount() + 1 both throw. The reference
// holds only until the list is next reset or resized.
const HotStandby::Node &HotStandby::At(qint32 index) const
{
    if (index < 1 || index > NodeCount())
        throw platform::com::AutomationError::SubscriptOutOfRange();
    return m_nodes[size_t(index - 1)];
}

QString HotStandby::Name() const
{
    if (m_nodeType != zemHSNTOfficial || !m_parent)
        return {};
    return m_officialNode + u':' + m_parent->DatabaseName();
}

// The caller shares ownership, so a view it holds outlives a Reset that drops it from the list.
std::shared_ptr<zemobjects::Database> HotStandby::NodeDatabase(qint32 Index) const
{
    return At(Index).database;
}

QString HotStandby::NodeName(qint32 Index) const
{
    return At(Index).name;
}

QString HotStandby::NodeDatabaseName(qint32 Index) const
{
    return NodeName(Index) + u':' + (m_parent ? m_parent->DatabaseName() : QString());
}

ZEMHotStandbyNodeTypeConstants HotStandby::NodeType(qint32 Index) const
{
    return Index == 0 ? m_nodeType : At(Index).nodeType;
}

qint32 HotStandby::NodeDelay(qint32 Index) const
{
    return At(Index).delay;
}

QString HotStandby::NodeState(qint32 Index) const
{
    return At(Index).state;
}

bool HotStandby::NodeExists(const QString &sNode) const
{
    for (const Node &node : m_nodes) {
        // A vacant entry has an empty name; without this check an empty sNode would match a gap in
        // the numbering.
        if (!node.vacant && SameName(node.name, sNode))
            return true;
    }
    return false;
}

qint32 HotStandby::GetNodeByName(const QString &sName) const
{
    const QString server = modDBName::GetServerPart(sName);
    for (qint32 index = 1; index <= NodeCount(); ++index) {
        if (SameName(m_nodes[size_t(index - 1)].name, server))
            return index;
    }
    return -1;
}

// Stores one property of the node list reply; names it does not know are ignored. The length test
// for HS_NODE_ names, eight characters and three more, keeps the number from overlapping the
// prefix.
void HotStandby::ReadNodeLine(const QString &name, const QString &value)
{
    if (name == u"HS_STORAGE_DLL") {
        m_storageDll = value;
    } else if (name == u"OFFICIAL_NODE") {
        m_officialNode = value;
    } else if (name == u"CURRENT_NODE") {
        m_currentNode = value;
    } else if (name.size() >= 11 && name.startsWith(u"HS_NODE_")
               && basic::IsNumeric(name.right(3))) {
        const qint32 number = basic::CLng(name.right(3));
        // Three characters such as "9e9" read as a number, but no node list gets that long.
        if (number < 1 || number > 999)
            return;
        // The value is the node name, optionally followed by a tab and the delay: "nodeA", tab,
        // "30" gives delay 30, while "nodeB" alone or a delay that is not numeric gives 0.
        const qsizetype tab = value.indexOf(u'\t');
        const QString nodeName = basic::Trim(tab >= 0 ? value.left(tab) : value);
        const QString delay = tab >= 0 ? basic::Trim(value.mid(tab + 1)) : QString();
        // Numbers may have gaps: HS_NODE_001 followed by HS_NODE_003 grows the list to three and
        // leaves entry 2 vacant. Growing can move the entries, so the reference is taken
        // afterwards.
        if (number > NodeCount())
            m_nodes.resize(size_t(number));
        Node &node = m_nodes[size_t(number - 1)];
        node.name = nodeName;
        node.delay = basic::IsNumeric(delay) ? basic::CLng(delay) : 0;
        node.vacant = false;
    }
}

bool HotStandby::Refresh()
{
    // Runs before any check, so a refresh that fails also leaves no nodes from the previous one
    // behind.
    Reset();
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    if (database->Version()->Number() < zemVersion7404)
        return true;
    Result result;
    if (!database->Command(QStringLiteral("hss_getnodes"), &result)) {
        const auto session = database->GetZEMServer();
        // A parameter error is taken as the answer of a server without hot standby: success with
        // no nodes. Other errors make the refresh fail.
        if (session && session->ReturnCode() == zemServerErrorPARAM)
            return true;
        detail::CopySessionError(*database);
        return false;
    }
    while (!result.EndOfData()) {
        QString value;
        // Splits at the first tab only. The value of a node line keeps its second tab, which
        // ReadNodeLine needs to find the delay.
        const QString name = result.GetProp(value, QStringLiteral("\t"));
        ReadNodeLine(name, value);
    }

    // The own role is found by comparing names, so an empty server name is replaced by that of the
    // computer.
    QString serverName = database->Servername2();
    if (serverName.isEmpty())
        serverName = database->ComputerName();
    if (!m_officialNode.isEmpty() && SameName(m_officialNode, serverName))
        m_nodeType = zemHSNTOfficial;
    // Taken before the loop because the loop itself sets m_nodeType. An official node thus stays
    // official even if the list also names its host as a node.
    const bool ownTypeFromNodes = m_nodeType == zemHSNTNone;
    for (Node &node : m_nodes) {
        if (node.vacant)
            continue;
        node.nodeType = SameName(node.name, m_currentNode) ? zemHSNTMaster : zemHSNTStandby;
        if (ownTypeFromNodes && SameName(node.name, serverName))
            m_nodeType = node.nodeType;
    }
    return true;
}

bool HotStandby::RefreshNode(qint32 lNode)
{
    if (!m_parent)
        return false;
    At(lNode); // throws for an index outside the list
    // At hands out a const reference, so the entry is fetched again here for writing.
    Node &node = m_nodes[size_t(lNode - 1)];
    if (!node.database) {
        // Stored before it is opened, so that RefreshNodes can still read the view's LastError
        // when opening fails.
        node.database = std::make_shared<zemobjects::Database>();
        return node.database->OpenHotstandbyNode(m_parent, lNode, true);
    }
    return node.database->State()->Refresh(true);
}

// Stops at the first node that fails; the nodes after it are not contacted and no state text is
// changed.
bool HotStandby::RefreshNodes()
{
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    for (qint32 index = 1; index <= NodeCount(); ++index) {
        if (m_nodes[size_t(index - 1)].vacant)
            continue;
        if (!RefreshNode(index)) {
            // The node view has its own LastError; the caller reads this database's.
            if (const auto &view = m_nodes[size_t(index - 1)].database)
                *database->LastError() = *view->LastError();
            return false;
        }
    }
    // Sets the defaults before the query, so no text from an earlier refresh survives when the
    // cluster is not online or the query returns no row for a node.
    for (Node &node : m_nodes) {
        if (!node.vacant)
            node.state = node.nodeType == zemHSNTStandby ? QStringLiteral("UNKNOWN") : QString();
    }
    if (database->State()->Value() != zemDBStateOnline)
        return true;
    // The statement needs a database (below 7.5 an SQL) session; the refresh has ended its own.
    const bool from75 = database->Version()->Number() >= zemVersion75;
    // A session that is already open is used and left open; only one opened here is released
    // below.
    const bool ownSession = !(from75 ? database->ConnectedDB() : database->ConnectedSQL());
    if (ownSession && !database->DBConnect())
        return false;
    Result result;
    const bool read = database->DBExecute(
        QStringLiteral("SELECT LOCALNODE,STATE FROM SYSINFO.HOTSTANDBYGROUP"), &result);
    if (ownSession) {
        // The statement's error must outlast DBRelease, because the check of a failed read below
        // still works on LastError.
        const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*database);
        database->DBRelease();
        error.Restore(*database);
    }
    // SQL code 100 means that no row was found, which is told apart here from a real failure.
    if (!read)
        return database->LastError()->ClearIfSQLError(100);
    while (!result.EndOfData()) {
        // The two reads follow the column order of the SELECT: LOCALNODE first, then STATE.
        const QString nodeName = result.GetField2();
        const QString state = result.GetField2();
        result.NextLine();
        const qint32 index = GetNodeByName(nodeName);
        // Rows for nodes that are not in the list give -1 and are skipped.
        if (index >= 1)
            m_nodes[size_t(index - 1)].state = state;
    }
    return true;
}

// False can mean that the command failed, or that it took effect and reading the cluster
// afterwards failed. After a failed command the old node list and views stay as they were.
bool HotStandby::Change(const QString &command)
{
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    if (!database->Command(command)) {
        detail::CopySessionError(*database);
        return false;
    }
    return Refresh() && RefreshNodes();
}

bool HotStandby::Enable(const QString &sOfficialNode, const QString &sStorageDLL)
{
    if (!m_parent
        || !CheckArguments(*m_parent, {{u"node", sOfficialNode, true, true},
                                       {u"storage library", sStorageDLL, false, true}}))
        return false;
    // Both parts are optional. Node HS with library hs.so gives: hss_enable lib="hs.so" node=HS.
    // The library stands in quotes, which is why it may hold blanks but no double quote.
    QString command = QStringLiteral("hss_enable");
    if (!sStorageDLL.isEmpty())
        command += QStringLiteral(" lib=\"") + sStorageDLL + u'"';
    if (!sOfficialNode.isEmpty())
        command += QStringLiteral(" node=") + sOfficialNode;
    return Change(command);
}

bool HotStandby::Disable()
{
    return Change(QStringLiteral("hss_disable"));
}

// Needs no database, so arguments can be tested ahead of a call. Only the user is checked for
// commas: the login "op1,a,b" still splits into user op1 and password "a,b".
QString HotStandby::AddNodeRefusal(const QString &sNode, const QString &sUser,
                                   const QString &sPassword, const QString &sInstPath)
{
    // The login is split at its first comma.
    if (sUser.contains(u','))
        return QStringLiteral("The user cannot be sent to the server: it holds a comma.");
    return ArgumentRefusal({{u"node", sNode, true, false},
                            {u"user", sUser, true, false},
                            {u"password", sPassword, false, true},
                            {u"installation path", sInstPath, false, true}});
}

bool HotStandby::AddNode(const QString &sNode, const QString &sUser, const QString &sPassword,
                         const QString &sInstPath, qint32 lDelay, bool bSaveUser)
{
    if (!m_parent)
        return false;
    if (const QString refusal = AddNodeRefusal(sNode, sUser, sPassword, sInstPath);
        !refusal.isEmpty()) {
        m_parent->LastError()->SetLibraryError(refusal);
        return false;
    }
    // A password with blanks goes with the login in double quotes.
    QString command = QStringLiteral("hss_addstandby ") + sNode + QStringLiteral(" login=")
                      + basic::CommandOptionValue(QString(sUser + u',' + sPassword));
    if (!sInstPath.isEmpty())
        command += QStringLiteral(" path=\"") + sInstPath + u'"';
    // A delay of 0 or less is left out of the command. With every option set the text ends like
    // this: path="/opt/zem 76" delay=60 user=yes.
    if (lDelay > 0)
        command += QStringLiteral(" delay=") + QString::number(lDelay);
    if (bSaveUser)
        command += QStringLiteral(" user=yes");
    return Change(command);
}

bool HotStandby::RemoveNode(const QString &sNode)
{
    // The parent is tested first because CheckArguments needs a database to put its error in.
    if (!m_parent || !CheckArguments(*m_parent, {{u"node", sNode, true, false}}))
        return false;
    return Change(QStringLiteral("hss_removestandby ") + sNode);
}

bool HotStandby::OfflineStandbyNode(const QString &sNode)
{
    if (!m_parent || !CheckArguments(*m_parent, {{u"node", sNode, true, false}}))
        return false;
    // The node name stands between two command words, so a blank in it would shift the words that
    // follow.
    return Change(QStringLiteral("hss_execute ") + sNode + QStringLiteral(" db_offline"));
}

bool HotStandby::StandbyStandbyNode(const QString &sNode)
{
    if (!m_parent || !CheckArguments(*m_parent, {{u"node", sNode, true, false}}))
        return false;
    return Change(QStringLiteral("db_standby ") + sNode);
}

void HotStandby::CleanUp()
{
    // A caller may still hold a node view: it lets go of this database and fails from now on.
    for (Node &node : m_nodes) {
        // Must happen before Reset, which drops the list's own pointers to the views.
        if (node.database)
            node.database->CleanUpObjects();
    }
    m_parent = nullptr;
    Reset();
}

} // namespace zemobjects
