// Hot standby clusters: the <hotstandby> element of an instance, hss_getnodes (from 7.4.04)
// and hss_execute, which runs a command as one node of the cluster.
//
//     <hotstandby official="HSVIRT" current="nodeA" storageDll="hsstorage">
//       <node number="1" name="nodeA" state="ONLINE"/>
//       <node number="2" name="nodeB" delay="30" state="STANDBY"/>
//     </hotstandby>

#include "simulator/CommandRegistry.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"

#include <cstdio>
#include <string>

namespace zemsim {

namespace {

constexpr uint32_t Release7404 = model::Release(7, 4, 4);
constexpr int ErrHotStandby = -24880;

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
        const auto state
            = SimInstance::StateFromWord(child.attribute("state").as_string("STANDBY"));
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
    if (!model::Reaches(*instance, Release7404))
        return model::UnknownCommand(context);
    const model::HotStandby &cluster = model::HotStandbyOf(*instance);
    if (!cluster.enabled)
        return Reply::Error(ErrParam, "ERR_PARAM", "hot standby is not configured");
    std::vector<std::string> lines{"HS_STORAGE_DLL\t" + cluster.storageDll,
                                   "OFFICIAL_NODE\t" + cluster.official,
                                   "CURRENT_NODE\t" + cluster.current};
    for (const model::HotStandbyNode &node : cluster.nodes) {
        char name[16];
        std::snprintf(name, sizeof name, "HS_NODE_%03d", node.number);
        lines.push_back(std::string(name) + "\t" + node.name + "\t" + std::to_string(node.delay));
    }
    return Reply::OkLines(lines);
}

// hss_execute <node> <command>
Reply Execute(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    const auto [nodeText, command] = SplitWord(context.Arguments());
    const auto node = ParseInteger(Trim(nodeText));
    if (!node || *node < 1 || Trim(command).empty())
        return Reply::Error(ErrParam, "ERR_PARAM", "usage: hss_execute <node> <command>");
    if (!model::HotStandbyOf(*instance).Node(int(*node)))
        return Reply::Error(ErrHotStandby, "ERR_HOTSTANDBY",
                            "unknown hot standby node " + std::to_string(*node));
    if (EqualsNoCase(SplitWord(Trim(command)).first, "hss_execute"))
        return Reply::Error(ErrParam, "ERR_PARAM", "hss_execute cannot be nested");
    return context.Dispatch(Trim(command), int(*node));
}

} // namespace

ZEMSIM_AREA(hotstandby)
{
    registry.AddInstanceElement("hotstandby", &ReadHotStandby);
    registry.Add("hss_getnodes", &GetNodes);
    registry.Add("hss_execute", &Execute);
}

} // namespace zemsim
