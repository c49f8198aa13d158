#pragma once

#include "objects/configuration/File.h"

#include "platform/com/Collection.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace zemobjects {

class Database;

// One level of the server's file tree, keyed by entry name without regard to case: the
// server's file list at level 0 (its parent the Database), a folder's contents below (its
// parent the File of the folder). The parent is not owned; CleanUp clears it.
class Files final
{
public:
    // The folder whose contents this level holds; null at level 0.
    zemobjects::File *Parent() const { return m_parentFile; }
    qint32 Level() const { return m_level; }
    zemobjects::Database *Database() const;
    qint16 Count() const { return qint16(m_items.Count()); }
    // Position from 1 or name; a bad one throws AutomationError.
    std::shared_ptr<File> Item(const QVariant &Index) const;
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    void Clear() { m_items.Clear(); }
    void CleanUp();
    void Remove(const QVariant &Index);
    bool Exists(const QVariant &Index) const;
    // Replaces the entries with those the server lists now.
    bool OpenFiles();

    // Library-internal.
    void SetParent(zemobjects::Database *parent) { m_parentDatabase = parent; }
    void SetParent(zemobjects::File *parent) { m_parentFile = parent; }
    void SetLevel(qint32 level) { m_level = level; }
    // Appends the entry under key; an entry whose key is in use already is not added.
    void AddItem(std::shared_ptr<File> file, const QString &key);

private:
    zemobjects::Database *m_parentDatabase = nullptr;
    zemobjects::File *m_parentFile = nullptr;
    qint32 m_level = 0;
    platform::com::Collection<std::shared_ptr<File>> m_items;
};

} // namespace zemobjects
