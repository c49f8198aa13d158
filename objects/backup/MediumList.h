#pragma once

#include "objects/backup/Medium.h"

#include "platform/com/Collection.h"

#include <QString>

#include <memory>

namespace zemobjects {

// The keyed list of media that Media and HistoryMedia share: media under their running keys,
// positions from 1 that every medium knows as its Index, and the lookups by name. The owner
// (a Backup, a history entry) is not owned; CleanUp clears it and cleans up every medium.
class MediumList : public MediumCollection
{
public:
    using const_iterator = platform::com::Collection<std::shared_ptr<Medium>>::const_iterator;

    zemobjects::DatabaseOwner *Parent() const { return m_parent; }
    zemobjects::Database *Database() const override;
    qint32 Count() const { return m_list.Count(); }
    // A position or key that names no medium raises AutomationError.
    std::shared_ptr<Medium> Item(qint32 Index) const { return m_list.Item(Index); }
    std::shared_ptr<Medium> Item(const QString &Index) const { return m_list.Item(Index); }
    // The first medium whose name equals the trimmed name without regard to case and whose
    // IsParallel equals Parallel; null when there is none.
    std::shared_ptr<Medium> ItemByName(const QString &Name, bool Parallel = false) const;
    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }
    void AddObject(const std::shared_ptr<Medium> &oMedium);
    // A new medium with its defaults under a new key; nothing is sent.
    std::shared_ptr<Medium> Add(const QString &sName);
    // Cleans the medium up, removes it and renumbers the later ones.
    void Remove(qint32 vIndex);
    void Remove(const QString &vIndex);
    void Clear() { m_list.Clear(); }
    void CleanUp();
    bool Exists(qint32 Index) const { return m_list.Exists(Index); }
    bool Exists(const QString &Index) const { return m_list.Exists(Index); }

    // Library-internal.
    void SetParent(zemobjects::DatabaseOwner *parent) { m_parent = parent; }
    void RemoveMedium(qint32 index) override { Remove(index); }

protected:
    MediumList() = default;
    ~MediumList() override;

private:
    zemobjects::DatabaseOwner *m_parent = nullptr;
    platform::com::Collection<std::shared_ptr<Medium>> m_list;
};

} // namespace zemobjects
