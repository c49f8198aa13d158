/*
 * Creates the version object on first request and hands out the same shared object afterwards.
 */
#include "objects/session/EnumInstallation.h"

#include "objects/session/Version.h"

namespace zemobjects {

std::shared_ptr<zemobjects::Version> EnumInstallation::Version()
{
    if (!m_version)
        m_version = std::make_shared<zemobjects::Version>();
    return m_version;
}

} // namespace zemobjects
