/*
 * Keeps the identity of one listed instance as host, port and database name, and builds its names
 * from these parts on each call. An empty host passed to SetServername or SetFullName is stored as
 * "<Local>", the marker by which Name2 and Servername2 choose their short forms. Six flags hold
 * the kernel variants.
 */
#include "objects/session/EnumDatabase.h"

#include "common/modDBName.h"
#include "objects/session/Version.h"
#include "objects/session/modDBName.h"

#include "platform/com/AutomationError.h"

namespace zemobjects {

namespace dbname = zemcommon::modDBName;

namespace {
const QString LocalServer = QStringLiteral("<Local>");

void CheckKernelIndex(qint32 kernel)
{
    if (kernel < 0 || kernel > 5)
        throw platform::com::AutomationError::SubscriptOutOfRange();
}
} // namespace

bool EnumDatabase::IsLocal() const
{
    return m_servername.compare(LocalServer, Qt::CaseInsensitive) == 0;
}

QString EnumDatabase::Name() const
{
    return dbname::MakeDBNameByPort(m_servername, m_port, m_databaseName);
}

QString EnumDatabase::Name2() const
{
    return IsLocal() ? m_databaseName : modDBName::BuildName2(m_servername, m_databaseName);
}

QString EnumDatabase::Servername2() const
{
    return IsLocal() ? QString() : m_servername;
}

std::shared_ptr<zemobjects::Version> EnumDatabase::Version()
{
    if (!m_version)
        m_version = std::make_shared<zemobjects::Version>();
    return m_version;
}

bool EnumDatabase::Kernel(qint32 lKernel) const
{
    // Must precede the cast: a negative index would turn into a huge size_t, and operator[] of
    // std::array does not check its range.
    CheckKernelIndex(lKernel);
    return m_kernels[size_t(lKernel)];
}

void EnumDatabase::SetKernel(qint32 lKernel, bool value)
{
    CheckKernelIndex(lKernel);
    m_kernels[size_t(lKernel)] = value;
}

void EnumDatabase::SetServername(const QString &servername)
{
    // The split writes m_port as well, so a caller with a separate port calls SetPort afterwards.
    dbname::SplitServerName(servername, m_servername, m_port);
    if (m_servername.isEmpty())
        m_servername = LocalServer;
}

void EnumDatabase::SetFullName(const QString &name)
{
    // Ensures that no host from an earlier call outlives a name that brings none.
    m_servername.clear();
    dbname::SplitDBNameWithPort(name, m_servername, m_port, m_databaseName);
    if (m_servername.isEmpty())
        m_servername = LocalServer;
}

} // namespace zemobjects
