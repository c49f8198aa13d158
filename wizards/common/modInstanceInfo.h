#pragma once

namespace zemassets {
class Resource;
}
namespace zemobjects {
class Database;
}
namespace zempagehost {
class Framework;
}

// The frame's instance line of a wizard: the state picture and the name of its instance.
namespace zemwizcommon::modInstanceInfo {

// Nothing without a frame or an instance; an instance without a name clears the line. The
// picture needs the resource.
void RefreshInstanceInfo(zempagehost::Framework *framework, zemobjects::Database *database,
                         zemassets::Resource *resource);

} // namespace zemwizcommon::modInstanceInfo
