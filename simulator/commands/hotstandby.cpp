// Hot standby clusters: the <hotstandby> element of an instance, hss_getnodes (from 7.4.04),
// hss_execute, which runs a command as one node of the cluster (given by number or by name;
// the master node is the instance itself and reports its state),
// and the changes of the cluster: hss_enable[ lib="<dll>"][ node=<official>] (the server
// itself becomes node 1 and the master; on an enabled cluster only the name and the library
// are set again), hss_disable, hss_addstandby <node>
// login=<operator>,<password>[ path="<path>"][ delay=<n>][ user=yes] (the login is checked
// against the operators of the instance; the node starts OFFLINE), hss_removestandby <node>
// (not the master) and db_standby <node> (an OFFLINE node becomes STANDBY).
//
//     <hotstandby official="HSVIRT" current="nodeA" storageDll="hsstorage">
//       <node number="1" name="nodeA" state="ONLINE"/>
//       <node number="2" name="nodeB" delay="30" state="STANDBY"/>
//     </hotstandby>

#include "simulator/CommandRegistry.h"
#include "simulator/SimServer.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace zemsim {

namespace {

// hss_getnodes alone checks this release; the other commands here answer whatever release the
// instance has.
constexpr uint32_t Release7404 = model::Release(7, 4, 4);
// Answers that the state or membership of the cluster rules out a command carry this code, while
// malformed arguments get ErrParam and a failed login gets its own code.
constexpr int ErrHotStandby = -24880;

// Fills the cluster record that the commands below also reach through HotStandbyOf. It writes into
// that record as it reads, so when it returns false the values and nodes taken up to that point
// are already in it. The current node name is stored as given and is not compared with the nodes.
bool ReadHotStandby(const pugi::xml_node &element, SimInstance &instance, std::string &error)
{
    model::HotStandby &cluster = model::HotStandbyOf(instance);
    cluster.enabled = true;
    cluster.official = element.attribute("official").value();
    cluster.current = element.attribute("current").value();
    cluster.storageDll = element.attribute("storageDll").value();
    if (cluster.official.empty()) {
        error = "a hot standby cluster needs an official node name";
        return false;
    }
    for (const pugi::xml_node &child : element.children("node")) {
        model::HotStandbyNode node;
        node.number = child.attribute("number").as_int(0);
        node.name = child.attribute("name").value();
        node.delay = child.attribute("delay").as_int(0);
        // STANDBY stands in only for a missing attribute. A word that StateFromWord does not know
        // yields no value and is refused by the check below.
        const auto state
            = SimInstance::StateFromWord(child.attribute("state").as_string("STANDBY"));
        // The lookup in the cluster has to come before the push_back: it sees only the nodes read
        // earlier, so a second node with number 2 is refused. A missing number reads as 0 and
        // fails the range check.
        if (node.number < 1 || node.number > 999 || node.name.empty() || !state
            || cluster.Node(node.number)) {
            error = "each node needs a unique number from 1 to 999, a name and a known state";
            return false;
        }
        node.state = *state;
        cluster.nodes.push_back(node);
    }
    return true;
}

Reply GetNodes(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    // Checked before the cluster is looked at, so an older release answers as if the word did not
    // exist, even when a cluster is configured.
    if (!model::Reaches(*instance, Release7404))
        return model::UnknownCommand(context);
    const model::HotStandby &cluster = model::HotStandbyOf(*instance);
    if (!cluster.enabled)
        return Reply::Error(ErrParam, "ERR_PARAM", "hot standby is not configured");
    std::vector<std::string> lines{"HS_STORAGE_DLL\t" + cluster.storageDll,
                                   "OFFICIAL_NODE\t" + cluster.official,
                                   "CURRENT_NODE\t" + cluster.current};
    for (const model::HotStandbyNode &node : cluster.nodes) {
        // The number is padded to at least three digits: node 2 becomes HS_NODE_002, 11 characters
        // plus the terminator, which fits the 16 bytes.
        char name[16];
        std::snprintf(name, sizeof name, "HS_NODE_%03d", node.number);
        lines.push_back(std::string(name) + "\t" + node.name + "\t" + std::to_string(node.delay));
    }
    return Reply::OkLines(lines);
}

// Compares without case and returns the first match, or nullptr. The pointer leads into
// cluster.nodes, so it must not be used after nodes are added or erased or the cluster is
// replaced.
model::HotStandbyNode *NodeNamed(model::HotStandby &cluster, const std::string &name)
{
    for (model::HotStandbyNode &node : cluster.nodes) {
        if (EqualsNoCase(node.name, name))
            return &node;
    }
    return nullptr;
}

Reply HotStandbyError(const std::string &message)
{
    return Reply::Error(ErrHotStandby, "ERR_HOTSTANDBY", message, {""});
}

// hss_execute <node> <command>, the node by number or by name
Reply Execute(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    // Only the first word is split off; the rest stays together as the command with its own
    // arguments.
    const auto [nodeText, command] = SplitWord(context.Arguments());
    if (Trim(nodeText).empty() || Trim(command).empty())
        return Reply::Error(ErrParam, "ERR_PARAM", "usage: hss_execute <node> <command>");
    model::HotStandby &cluster = model::HotStandbyOf(*instance);
    // A number is tried before a name, so a node whose name consists of digits cannot be addressed
    // by that name. With nodes 1 nodeA and 2 nodeB, both "2" and "nodeb" end up as 2.
    auto node = ParseInteger(Trim(nodeText));
    if (!node) {
        if (const model::HotStandbyNode *named = NodeNamed(cluster, Trim(nodeText)))
            node = named->number;
    }
    if (!node || *node < 1 || !cluster.Node(int(*node)))
        return Reply::Error(ErrHotStandby, "ERR_HOTSTANDBY",
                            "unknown hot standby node " + Trim(nodeText));
    // Dispatch would bring a nested call back into this method, so the first word of the command
    // is compared, without case, before anything is run.
    if (EqualsNoCase(SplitWord(Trim(command)).first, "hss_execute"))
        return Reply::Error(ErrParam, "ERR_PARAM", "hss_execute cannot be nested");
    return context.Dispatch(Trim(command), int(*node));
}

Reply Enable(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    std::string error;
    const auto options = ParseOptions(context.Arguments(), error);
    if (!options)
        return Reply::Error(ErrParam, "ERR_PARAM", error);
    model::HotStandby &cluster = model::HotStandbyOf(*instance);
    // All options are checked before the cluster is touched, so a refused call leaves it as it
    // was.
    for (const auto &[key, value] : *options) {
        if (!EqualsNoCase(key, "lib") && !EqualsNoCase(key, "node"))
            return Reply::Error(ErrParam, "ERR_PARAM", "unknown option \"" + key + "\"");
    }
    const std::string self = context.Server().name;
    if (cluster.enabled) {
        // Enabling an enabled cluster again sets its virtual server name and storage library
        // (the enable page may change them); the nodes stay.
        cluster.storageDll = FindOption(*options, "lib").value_or("");
        // An option left out is not kept from before: without node= the official name falls back
        // to the server's name, and without lib= the library becomes empty.
        cluster.official = FindOption(*options, "node").value_or(self);
        return Reply::Ok();
    }
    cluster.enabled = true;
    cluster.storageDll = FindOption(*options, "lib").value_or("");
    cluster.official = FindOption(*options, "node").value_or(self);
    cluster.current = self;
    // The list is replaced by a single node with number 1 and no delay. Its name equals
    // cluster.current, which is what later marks it as the master in RemoveStandby.
    cluster.nodes = {{1, self, 0, instance->state}};
    return Reply::Ok();
}

Reply Disable(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    model::HotStandby &cluster = model::HotStandbyOf(*instance);
    if (!cluster.enabled)
        return HotStandbyError("hot standby is not enabled");
    // Replacing the whole record drops names, library and nodes together, so a later hss_enable
    // takes the path for a new cluster and numbers from 1 again.
    cluster = model::HotStandby{};
    return Reply::Ok();
}

// Every check comes before the push_back at the end, so a refused call adds no node. The order
// also decides the answer: a name already in the cluster is reported before a wrong login.
Reply AddStandby(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    const auto [name, rest] = SplitWord(Trim(context.Arguments()));
    std::string error;
    // Quoted values are taken as they stand: a path or a password may hold backslashes.
    const auto options = ParseOptions(rest, error, QuotedValues::Plain);
    if (name.empty() || !options)
        return Reply::Error(ErrParam, "ERR_PARAM",
                            "usage: hss_addstandby <node> login=<user>,<password> [path=\"<path>\"] "
                            "[delay=<n>] [user=yes]");
    model::HotStandby &cluster = model::HotStandbyOf(*instance);
    if (!cluster.enabled)
        return HotStandbyError("hot standby is not enabled");
    if (NodeNamed(cluster, name))
        return HotStandbyError("node " + name + " is in the cluster already");
    const std::string login = FindOption(*options, "login").value_or("");
    // The first comma separates the two parts, so "oper,a,b" means operator oper with the password
    // "a,b". Without a comma, which includes a missing login, no operator is looked up and the
    // answer is the login error.
    const size_t comma = login.find(',');
    const SimOperator *op = comma == std::string::npos ? nullptr
                                                       : instance->FindOperator(login.substr(0, comma));
    if (!op || op->password != login.substr(comma + 1))
        return Reply::Error(-24921, "ERR_USRFAIL", "wrong user or password for " + name);
    // A missing delay counts as 0; text that is not a number and negative values are both refused.
    const auto delay = ParseInteger(FindOption(*options, "delay").value_or("0"));
    if (!delay || *delay < 0)
        return Reply::Error(ErrParam, "ERR_PARAM", "delay must be a number of seconds");
    // The new number is one above the highest in use, so gaps are not filled: nodes 1 and 3 raise
    // it to 2 and then to 4. This keeps numbers unique, which hss_execute and the removal by
    // number rely on.
    int number = 1;
    for (const model::HotStandbyNode &node : cluster.nodes)
        number = std::max(number, node.number + 1);
    cluster.nodes.push_back({number, name, int(*delay), InstanceState::Offline});
    return Reply::Ok();
}

Reply RemoveStandby(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    model::HotStandby &cluster = model::HotStandbyOf(*instance);
    const std::string name = Trim(context.Arguments());
    const model::HotStandbyNode *node = NodeNamed(cluster, name);
    // The test for a null node must stay ahead of the master check, which reads the node's name.
    if (!cluster.enabled || !node)
        return HotStandbyError("node " + name + " is not in the cluster");
    // The master is recognised by name, since cluster.current holds a name and not a number.
    if (EqualsNoCase(node->name, cluster.current))
        return HotStandbyError("the master node cannot be removed");
    // Copied out because remove_if moves elements within the vector while it runs; read through
    // the node pointer, the number could change in the middle of the comparison.
    const int number = node->number;
    cluster.nodes.erase(std::remove_if(cluster.nodes.begin(), cluster.nodes.end(),
                                       [number](const auto &entry) { return entry.number == number; }),
                        cluster.nodes.end());
    return Reply::Ok();
}

// The step that follows hss_addstandby, which leaves a node OFFLINE. A second call for the same
// node is refused, because by then it is STANDBY.
Reply Standby(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    model::HotStandby &cluster = model::HotStandbyOf(*instance);
    const std::string name = Trim(context.Arguments());
    model::HotStandbyNode *node = NodeNamed(cluster, name);
    if (!cluster.enabled || !node)
        return HotStandbyError("node " + name + " is not in the cluster");
    // Held by reference so that the assignment below changes the stored state; with a copy the
    // command would answer OK and the node would stay OFFLINE.
    InstanceState &state = model::NodeState(*instance, *node);
    if (state != InstanceState::Offline)
        return HotStandbyError("node " + name + " is " + SimInstance::StateWordOf(state)
                               + ", not OFFLINE");
    state = InstanceState::Standby;
    return Reply::Ok();
}

} // namespace

// The element reader and the commands work on the same record of an instance, so a cluster loaded
// from the profile can be extended, reduced or disabled by command afterwards.
ZEMSIM_AREA(hotstandby)
{
    registry.AddInstanceElement("hotstandby", &ReadHotStandby);
    registry.Add("hss_getnodes", &GetNodes);
    registry.Add("hss_execute", &Execute);
    registry.Add("hss_enable", &Enable);
    registry.Add("hss_disable", &Disable);
    registry.Add("hss_addstandby", &AddStandby);
    registry.Add("hss_removestandby", &RemoveStandby);
    registry.Add("db_standby", &Standby);
}

} // namespace zemsim
