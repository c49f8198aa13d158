/*
 * Binds the readers to one store and fixes the order in which they begin and end. The constructor
 * takes or opens the store and begins a batch, Init moves the old branch and starts the readers
 * asked for, and the destructor ends the readers before the batch. Since readers write in their
 * own destructors, this order brings their last changes into the batch.
 */
#include "tools/migrate/Registry.h"

#include "platform/registry/FileHiveStore.h"
#include "platform/registry/RegistryApi.h"
#include "platform/win/MsgBox.h"
#include "registry/Key.h"
#include "registry/Keys.h"
#include "registry/Registry.h"
#include "tools/migrate/RegDatabases.h"
#include "tools/migrate/RegReader_p.h"
#include "tools/migrate/RegSettings.h"
#include "tools/migrate/RegShell.h"
#include "tools/migrate/RegTree.h"

namespace zemmigrate {

using namespace detail;

namespace {

const QString RenamedText = QStringLiteral("Rename old registry entry \"Control\" to \"Zemwork\" !");
const QString MessageTitle = QStringLiteral("Zemwork");

} // namespace

Registry::Registry(platform::registry::HiveStore *store)
    : m_store(store)
{
    if (!m_store) {
        auto file = platform::registry::FileHiveStore::OpenUserHive(m_loadError);
        // Taken before the move, because the owning pointer knows only the base type.
        m_file = file.get();
        m_ownStore = std::move(file);
        m_store = m_ownStore.get();
    }
    m_store->BeginBatch();
}

Registry::~Registry()
{
    // The readers write back while the registry they share still exists.
    m_settings.reset();
    m_tree.reset();
    m_databases.reset();
    m_shell.reset();
    QString error;
    // A destructor cannot return a failure, so it is shown to the user here.
    if (!m_store->EndBatch(error)) {
        zemhive::Registry report(m_store);
        report.ShowError(platform::registry::ERROR_CANTWRITE, error);
    }
    m_registry.reset();
}

void Registry::Init(bool initSettings, bool initTree, bool initDatabases, bool initShell)
{
    // Has to come first: a reader that creates its key would bring "Zemwork" into being, and the
    // old branch would then no longer be moved.
    RenameOldRoot();
    const QString root = BranchRoot();
    m_registry = std::make_unique<zemhive::Registry>(m_store);
    // Makes the reader type from the pointer it is given; registry and root must be set before the
    // reader's Init, which uses both.
    const auto start = [&](auto &reader, bool asked) {
        if (!asked)
            return;
        reader = std::make_unique<typename std::decay_t<decltype(reader)>::element_type>();
        reader->SetRegistry(m_registry.get());
        reader->SetRoot(root);
        reader->Init();
    };
    start(m_settings, initSettings);
    start(m_tree, initTree);
    start(m_databases, initDatabases);
    if (initShell) {
        // This one takes the store itself and no root, as its keys lie in the classes branch.
        m_shell = std::make_unique<RegShell>(m_store);
        m_shell->Init();
    }
}

// The move copies every value of every type, and the old branch goes only once the copy is
// complete and equal.
void Registry::RenameOldRoot()
{
    zemhive::Registry registry(m_store);
    const auto parent = MakeKey(registry, OlderBranchParent());
    const auto older = parent->Keys()->Add(zemhive::HKEY_CURRENT_USER, QStringLiteral("Control"));
    const auto newer = parent->Keys()->Add(zemhive::HKEY_CURRENT_USER, QStringLiteral("Zemwork"));
    // When both branches exist neither is touched, so newer settings are not overwritten.
    if (newer->Check(false, false) || !older->Check(false, false))
        return;
    // The whole old branch is loaded before the rename, and a failure in either step ends without
    // the message.
    if (!older->EnumKeys(true, true) || !older->Rename(QStringLiteral("Zemwork")))
        return;
    platform::win::MsgBox(RenamedText, platform::win::vbInformation, MessageTitle);
}

} // namespace zemmigrate
