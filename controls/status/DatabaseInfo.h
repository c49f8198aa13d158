#pragma once

namespace zemstatus {

// Published by the library without members or behaviour.
class DatabaseInfo final
{
};

} // namespace zemstatus
