/*
 * Registers the file type in two steps: the extension key that names the class, then the class key
 * with its icon and command below. Init builds the key objects with their wanted values and
 * creates them where Check does not find them complete. If the extension key cannot be created,
 * the class key is not touched.
 */
#include "tools/migrate/RegShell.h"

#include "platform/shell/Shell.h"
#include "registry/Key.h"
#include "registry/Keys.h"
#include "registry/Registry.h"
#include "registry/Value.h"
#include "registry/Values.h"
#include "tools/migrate/RegReader_p.h"

namespace zemmigrate {

using namespace detail;

namespace {

const QString ExtensionKey = QStringLiteral(".zem");
const QString ClassName = QStringLiteral("ZEMConfigFile");
const QString ClassText = QStringLiteral("ZEM Config File");
const QString MainProgram = QStringLiteral("zemclient");

// A value without a name is the default value of its key, where Windows looks for the class name,
// icon and command.
void SetDefault(zemhive::Key &key, const QString &content)
{
    key.Values()->Add(QString(), content, zemhive::REG_SZ);
}

} // namespace

QString RegShell::Program() const
{
    // Worked out at each call, so SetProgram has to come before Init to affect the keys.
    return m_program.isEmpty() ? platform::shell::ProgramFolder() + u'/' + MainProgram : m_program;
}

void RegShell::Init()
{
    zemhive::Registry registry(m_store);
    // The class keys are only written: a store that keeps nothing needs none.
    if (!registry.KeepsChanges(zemhive::HKEY_CLASSES_ROOT))
        return;
    const QString program = Program();

    const auto extension = MakeKey(registry, ExtensionKey, zemhive::HKEY_CLASSES_ROOT);
    SetDefault(*extension, ClassName);
    if (!extension->Check(false, true) && !extension->Create(false, true))
        return;

    const auto fileClass = MakeKey(registry, ClassName, zemhive::HKEY_CLASSES_ROOT);
    SetDefault(*fileClass, ClassText);
    const auto icon = fileClass->Keys()->Add(zemhive::HKEY_CLASSES_ROOT, QStringLiteral("DefaultIcon"));
    SetDefault(*icon, program + QStringLiteral(",0"));
    const auto command = fileClass->Keys()
                             ->Add(zemhive::HKEY_CLASSES_ROOT, QStringLiteral("Shell"))
                             ->Keys()
                             ->Add(zemhive::HKEY_CLASSES_ROOT, QStringLiteral("Open"))
                             ->Keys()
                             ->Add(zemhive::HKEY_CLASSES_ROOT, QStringLiteral("Command"));
    // The quotes keep paths with spaces in one piece: for /opt/my zem/zemclient the command is
    // "/opt/my zem/zemclient" -f "%1".
    SetDefault(*command, u'"' + program + QStringLiteral("\" -f \"%1\""));
    // One call on the class key covers the icon and command keys, which hang below it.
    if (!fileClass->Check(true, true))
        fileClass->Create(true, true);
}

} // namespace zemmigrate
