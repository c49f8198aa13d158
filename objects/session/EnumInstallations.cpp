/*
 * Lets callers address an installation by position or by root through one QVariant, which is
 * passed on to the matching typed overload. Add uses the root as the key, and Remove turns either
 * form into a position.
 */
#include "objects/session/EnumInstallations.h"

#include "objects/session/Version.h"

namespace zemobjects {

namespace {
bool IsPosition(const QVariant &index)
{
    // The string test is needed because QVariant can convert strings to int: the text "2" is
    // looked up as a root, the number 2 as a position.
    return index.typeId() != QMetaType::QString && index.canConvert<int>();
}
} // namespace

std::shared_ptr<EnumInstallation> EnumInstallations::Item(const QVariant &Index) const
{
    return IsPosition(Index) ? Item(qint32(Index.toInt())) : Item(Index.toString());
}

bool EnumInstallations::Exists(const QVariant &Index) const
{
    return IsPosition(Index) ? Exists(qint32(Index.toInt())) : Exists(Index.toString());
}

void EnumInstallations::Remove(const QVariant &Index)
{
    const std::shared_ptr<EnumInstallation> entry = Item(Index);
    // Read from the entry itself, so a root and a position end in the same removal.
    const qint32 position = entry->Index();
    entry->CleanUp();
    m_items.Remove(position);
}

std::shared_ptr<EnumInstallation> EnumInstallations::Add(const QString &version,
                                                         const QString &root)
{
    auto entry = std::make_shared<EnumInstallation>();
    entry->Version()->SetText(version);
    entry->SetInstRoot(root);
    m_items.Add(entry, root);
    return entry;
}

} // namespace zemobjects
