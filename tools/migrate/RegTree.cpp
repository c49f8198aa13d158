/*
 * Keeps the folder tree as nested key objects below m_key and uses them as the working copy:
 * searches look only at these objects, while changes go to the objects and the registry together.
 * Init loads the tree and completes it from the top down. Values are written or deleted between
 * OpenKey and CloseKey of their folder. The destructor writes the whole tree back from the
 * objects, so a change made only in an object can still reach the registry then.
 */
#include "tools/migrate/RegTree.h"

#include "platform/basic/Basic.h"
#include "registry/Key.h"
#include "registry/Keys.h"
#include "registry/Registry.h"
#include "registry/Value.h"
#include "registry/Values.h"
#include "tools/migrate/RegReader_p.h"

#include <exception>

namespace zemmigrate {

using namespace detail;

namespace {

const QString ExpandedName = QStringLiteral("Expanded");
const QString SelectedName = QStringLiteral("Selected");

bool IsDBValue(const zemhive::Value &value)
{
    return value.Name().startsWith(QLatin1StringView("DB"));
}

bool SameInstance(const QVariant &content, const QString &name)
{
    // "main " and "MAIN" name the same instance.
    return platform::basic::Trim(AsText(content)).toUpper() == platform::basic::Trim(name).toUpper();
}

// Looks at a folder's own values before its subfolders, in list order, and returns the first
// folder that holds the instance.
std::shared_ptr<zemhive::Key> FindDBIn(const std::shared_ptr<zemhive::Key> &folder, const QString &name)
{
    for (const auto &value : *folder->Values()) {
        if (IsDBValue(*value) && SameInstance(value->Value_(), name))
            return folder;
    }
    for (const auto &subfolder : *folder->Keys()) {
        if (auto found = FindDBIn(subfolder, name))
            return found;
    }
    return nullptr;
}

// The step runs on a folder before its subfolders. A step that returns early skips only that
// folder, and the walk still goes on below it.
template <typename Step> void EachFolder(zemhive::Key &folder, Step step)
{
    step(folder);
    for (const auto &subfolder : *folder.Keys())
        EachFolder(*subfolder, step);
}

} // namespace

RegTree::~RegTree()
{
    try {
        // Caught here because an exception must not leave a destructor.
        WriteBack();
    } catch (const std::exception &) {
        // What could not be written stays as the registry holds it.
    }
}

void RegTree::Init()
{
    if (!m_registry)
        return;
    m_key = MakeKey(*m_registry, m_root + QStringLiteral("\\Tree"));
    // A newly made "Tree" key starts with both values at -1, whereas CompleteValues gives 0 to
    // folders that lack them.
    m_key->Values()->Add(ExpandedName, StoredBool(true), zemhive::REG_DWORD);
    m_key->Values()->Add(SelectedName, StoredBool(true), zemhive::REG_DWORD);
    // A key that was missing has no folders to read, so Init ends here whether or not it could be
    // created.
    if (!m_key->Check(false, false)) {
        if (Keeps(*m_key))
            m_key->Create(false, false);
        return;
    }
    if (!m_key->EnumKeys(true, true))
        return;
    CompleteValues(*m_key);
}

// A folder whose write fails is left with its subfolders; its siblings go on.
void RegTree::CompleteValues(zemhive::Key &folder)
{
    if (!folder.OpenKey())
        return;
    const bool keeps = Keeps(folder);
    for (const QString &name : {ExpandedName, SelectedName}) {
        // This asks the value list that EnumKeys filled, not the registry.
        if (folder.Values()->Exists(name))
            continue;
        const auto value = folder.Values()->Add(name, StoredBool(false), zemhive::REG_DWORD);
        // In a store that keeps nothing the value is still added to the object, so later lookups
        // find it.
        if (keeps && !value->SetValue(folder.Key_())) {
            folder.CloseKey();
            return;
        }
    }
    // Closed before going down, so that this walk holds only one folder open at a time.
    folder.CloseKey();
    for (const auto &subfolder : *folder.Keys())
        CompleteValues(*subfolder);
}

void RegTree::WriteBack()
{
    if (!m_key || !Keeps(*m_key))
        return;
    // An existing tree only has its values set; otherwise the key is created together with its
    // subfolders.
    if (m_key->Check(true, false))
        m_key->SetValues(true);
    else
        m_key->Create(true, true);
}

bool RegTree::Exists(zemhive::Key &folder, const QString &name) const
{
    return folder.Keys()->Exists(name);
}

std::shared_ptr<zemhive::Key> RegTree::Find(const QString &path) const
{
    // Until Init has run with a registry there is no key, and nothing is found.
    return m_key ? m_key->FindKeyByPath(true, path) : nullptr;
}

std::shared_ptr<zemhive::Key> RegTree::Add(zemhive::Key &folder, const QString &name)
{
    const auto added = folder.Keys()->Add(folder.hKey(), name);
    added->Values()->Add(ExpandedName, StoredBool(true), zemhive::REG_DWORD);
    added->Values()->Add(SelectedName, StoredBool(true), zemhive::REG_DWORD);
    if (!added->Create(false, true)) {
        // Takes the object out again, so that the list shows no folder the registry failed to
        // create.
        folder.Keys()->Remove(name);
        return nullptr;
    }
    return added;
}

bool RegTree::ExistsDB(zemhive::Key &folder, const QString &name) const
{
    // Looks at this folder alone; FindDB searches the whole tree.
    for (const auto &value : *folder.Values()) {
        if (IsDBValue(*value) && SameInstance(value->Value_(), name))
            return true;
    }
    return false;
}

void RegTree::AddDB(zemhive::Key &folder, const QString &name)
{
    qint32 last = 0;
    for (const auto &value : *folder.Values()) {
        if (!IsDBValue(*value))
            continue;
        // The new number is one above the highest in use: DB1 and DB3 give DB4, gaps are not
        // filled, and a folder without such values starts at DB1.
        const double number = platform::basic::Val(value->Name().mid(2));
        if (number > last)
            last = platform::basic::CLng(number);
    }
    const auto value = folder.Values()->Add(QStringLiteral("DB%1").arg(last + 1), name, zemhive::REG_SZ);
    // If the key does not open, the new value stays in the list and is left to the write-back.
    if (folder.OpenKey()) {
        value->SetValue(folder.Key_());
        folder.CloseKey();
    }
}

std::shared_ptr<zemhive::Key> RegTree::FindDB(const QString &name) const
{
    return m_key ? FindDBIn(m_key, name) : nullptr;
}

void RegTree::RemoveDB(const QString &name)
{
    if (!m_key)
        return;
    EachFolder(*m_key, [&name](zemhive::Key &folder) {
        if (!folder.OpenKey())
            return;
        for (const auto &value : *folder.Values()) {
            if (IsDBValue(*value) && SameInstance(value->Value_(), name)) {
                // The object goes only once the registry value is deleted, so the two stay in step
                // and the write-back does not bring the entry back.
                if (value->DeleteValue(folder.Key_()))
                    folder.Values()->Remove(value->Name());
                // Removing changes the list this loop runs over, so the loop must end here; at
                // most one entry per folder goes in a call.
                break;
            }
        }
        folder.CloseKey();
    });
}

void RegTree::RenameDB(const QString &oldName, const QString &newName)
{
    if (!m_key)
        return;
    EachFolder(*m_key, [&](zemhive::Key &folder) {
        if (!folder.OpenKey())
            return;
        // Every match in the folder is changed, unlike in RemoveDB. Only the content changes, the
        // "DB" names and their numbers stay.
        for (const auto &value : *folder.Values()) {
            if (IsDBValue(*value) && SameInstance(value->Value_(), oldName)) {
                value->SetValue_(newName);
                value->SetValue(folder.Key_());
            }
        }
        folder.CloseKey();
    });
}

} // namespace zemmigrate
