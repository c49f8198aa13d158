/*
 * Builds the list of instances from a server's enumeration reply. Each reply line names one
 * kernel, so AddFromReply looks the instance up by name, adds it if it is new, and then sets the
 * flag for that kernel. Lookups compare names that the entries compose on demand, as the
 * collection has no keys.
 */
#include "objects/session/EnumDatabases.h"

#include "objects/session/Database.h"
#include "objects/session/Version.h"

#include "common/modDBName.h"

namespace zemobjects {

namespace {
// Case is ignored, and any other word, even an empty one, counts as the fast kernel.
ZEMDatabaseKernelConstants KernelOfWord(const QString &word)
{
    const QString upper = word.toUpper();
    if (upper == u"QUICK")
        return zemKernelQuick;
    if (upper == u"SLOW")
        return zemKernelSlow;
    if (upper == u"TEST")
        return zemKernelTest;
    return zemKernelFast;
}
} // namespace

void EnumDatabases::Remove(qint32 Index)
{
    // A bad position throws here, before anything has changed. CleanUp drops the parent reference
    // even if a caller still holds the entry.
    m_items.Item(Index)->CleanUp();
    m_items.Remove(Index);
}

std::shared_ptr<EnumDatabase> EnumDatabases::ItemByName(const QString &Name) const
{
    const QString wanted = Name.toUpper();
    for (const std::shared_ptr<EnumDatabase> &entry : m_items) {
        if (entry->Name().toUpper() == wanted)
            return entry;
    }
    return nullptr;
}

std::shared_ptr<EnumDatabase> EnumDatabases::Add(const QString &server, qint32 port,
                                                 const QString &databaseName, const QString &root,
                                                 const QString &version, const QString &status)
{
    auto entry = std::make_shared<EnumDatabase>();
    entry->SetServername(server);
    // Has to follow SetServername, which also writes the port, so that the port argument wins.
    entry->SetPort(port);
    entry->SetDatabaseName(databaseName);
    entry->SetInstRoot(root);
    entry->SetStatus(status);
    entry->Version()->SetText(version);
    m_items.Add(entry);
    return entry;
}

void EnumDatabases::AddFromReply(Result &reply, const QString &server, qint32 port)
{
    while (!reply.EndOfData()) {
        // The five reads follow the column order of the line, so none can be left out or moved,
        // even when the entry exists already.
        const QString instance = reply.GetField1(QStringLiteral("\t"));
        const QString root = reply.GetField1(QStringLiteral("\t"));
        const QString version = reply.GetField1(QStringLiteral("\t"));
        const QString kernel = reply.GetField1(QStringLiteral("\t"));
        const QString status = reply.GetField1(QStringLiteral("\t"));
        reply.NextLine();
        const QString key = zemcommon::modDBName::MakeDBNameByPort(server, port, instance);
        std::shared_ptr<EnumDatabase> entry = ItemByName(key);
        // For a named server, two lines for one instance with the words FAST and QUICK give one
        // entry with two flags; root, version and status stay those of the first line.
        if (!entry)
            entry = Add(server, port, instance, root, version, status);
        entry->SetKernel(KernelOfWord(kernel), true);
    }
}

} // namespace zemobjects
