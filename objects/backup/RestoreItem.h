#pragma once

namespace zemobjects {

// One step of a restore plan. So far it is only the handle that a Medium keeps for the step
// that uses it; the planner fills it in.
class RestoreItem final
{
public:
    void CleanUp() {}
};

} // namespace zemobjects
