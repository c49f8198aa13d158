#pragma once

#include "objects/session/EnumInstallation.h"

#include "platform/com/Collection.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace zemobjects {

// The installations of a server, keyed by their root (no case); entries know their position.
class EnumInstallations final
{
public:
    qint32 Count() const { return m_items.Count(); }
    // A position from 1 or a root; an unknown one throws AutomationError.
    std::shared_ptr<EnumInstallation> Item(qint32 Index) const { return m_items.Item(Index); }
    std::shared_ptr<EnumInstallation> Item(const QString &Index) const
    {
        return m_items.Item(Index);
    }
    std::shared_ptr<EnumInstallation> Item(const QVariant &Index) const;
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    void Remove(const QVariant &Index);
    void Clear() { m_items.Clear(); }
    // Never throws.
    bool Exists(qint32 Index) const { return m_items.Exists(Index); }
    bool Exists(const QString &Index) const { return m_items.Exists(Index); }
    bool Exists(const QVariant &Index) const;
    void CleanUp() { Clear(); }

    // Adding a root that is a key already throws AutomationError.
    std::shared_ptr<EnumInstallation> Add(const QString &version, const QString &root);

private:
    platform::com::Collection<std::shared_ptr<EnumInstallation>> m_items;
};

} // namespace zemobjects
