#include "objects/configuration/Parameters.h"

#include "objects/session/Database.h"
#include "objects/session/SessionErrors_p.h"

namespace zemobjects {

bool Parameters::OpenParams(ZEMParameterGroupsConstants)
{
    if (m_open)
        return true;
    if (!m_parent)
        return false;
    if (!m_parent->Command(QStringLiteral("param_startsession"))) {
        detail::CopySessionError(*m_parent);
        return false;
    }
    m_open = true;
    return true;
}

bool Parameters::CloseParams()
{
    if (!m_parent)
        return false;
    if (!m_parent->Command(QStringLiteral("param_abortsession"))) {
        detail::CopySessionError(*m_parent);
        return false;
    }
    m_open = false;
    return true;
}

} // namespace zemobjects
