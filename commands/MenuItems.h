#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace zemcommands {

class CommandItem;
class MenuItem;
class MenuOwner;

// The entries of one menu level in order, and the menu built from them while the level is
// shown. Positions are 1-based; a bad one throws the out-of-range error.
class MenuItems final
{
public:
    explicit MenuItems(MenuOwner *owner = nullptr)
        : m_owner(owner)
    {}
    ~MenuItems();
    MenuItems(const MenuItems &) = delete;
    MenuItems &operator=(const MenuItems &) = delete;

    qint32 Count() const { return static_cast<qint32>(m_items.size()); }
    std::shared_ptr<MenuItem> Item(qint32 index) const;
    // The built menu: a QMenuBar for a menu bar's top level, else a QMenu; nullptr while not
    // built.
    QWidget *MenuHandle() const { return m_menuHandle; }
    // True from Create to Destroy, also when the menu went with its window meanwhile.
    bool IsBuilt() const { return m_built; }
    // Appends an entry for a command of the owner's list: the lookup's error for an unknown
    // key, the object-not-set error while the owner has no command list.
    std::shared_ptr<MenuItem> Add(qint32 CommandKey);
    // Inserts an entry before position lBefore (then advances it), after position lAfter
    // (then advances it) or, when both are 0, at the end.
    std::shared_ptr<MenuItem> AddCommandItem(const std::shared_ptr<CommandItem> &oCommandItem,
                                             const QString &sTag, qint32 &lBefore,
                                             qint32 &lAfter);
    std::shared_ptr<MenuItem> AddCommandItem(const std::shared_ptr<CommandItem> &oCommandItem,
                                             const QString &sTag = QString());
    // Builds the menu of this level into hPrevMenu, or into a new QMenuBar (bTopItems) or
    // QMenu, and registers every entry with the owner. Returns the menu, nullptr when none.
    QWidget *Create(QWidget *hPrevMenu = nullptr, bool bTopItems = false, bool bPopup = false);
    // Takes the entries out of the menu and the owner's registrations; deletes the menu unless
    // it is hPrevMenu, which stays to the caller.
    void Destroy(QWidget *hPrevMenu = nullptr);
    // Unregisters, cleans up and removes every entry, or those of one set name.
    void Clear();
    void ClearByTag(const QString &sTag);
    void CleanUp();

    // Library-internal.
    MenuOwner *Owner() const { return m_owner; }
    void SetOwner(MenuOwner *owner) { m_owner = owner; }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::shared_ptr<MenuItem> NewEntry(const std::shared_ptr<CommandItem> &command,
                                       const QString &tag);
    void Link(const std::shared_ptr<MenuItem> &entry, qsizetype offset);
    void Register(const std::shared_ptr<MenuItem> &entry);
    void RefreshEntries();

    MenuOwner *m_owner = nullptr; // not owned; nullptr after CleanUp
    std::vector<std::shared_ptr<MenuItem>> m_items;
    QPointer<QWidget> m_menuHandle;
    QMetaObject::Connection m_refreshConnection;
    bool m_built = false;
};

} // namespace zemcommands
