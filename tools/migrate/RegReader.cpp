/*
 * Supplies what the branch readers have in common: key paths and key objects, one pass that reads
 * stored values or writes their defaults, and the conversion of stored content.
 * ReadOrWriteDefaults opens and closes the key itself, so a caller needs no open key of its own.
 * AsLong and AsBool both go through AsNumber and so reject the same content.
 */
#include "tools/migrate/RegReader_p.h"

#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"
#include "registry/Key.h"
#include "registry/Keys.h"
#include "registry/Registry.h"
#include "registry/Value.h"
#include "registry/Values.h"

namespace zemmigrate::detail {

namespace {

constexpr int ErrTypeMismatch = 13;

platform::com::AutomationError TypeMismatch()
{
    return platform::com::AutomationError(ErrTypeMismatch, QStringLiteral("Type mismatch"));
}

double AsNumber(const QVariant &value)
{
    // A value without content counts as 0, while text that is not a number raises the error before
    // Val sees it.
    if (!value.isValid())
        return 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (!platform::basic::IsNumeric(text))
            throw TypeMismatch();
        return platform::basic::Val(text);
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw TypeMismatch();
    return number;
}

} // namespace

QString BranchRoot()
{
    return OlderBranchParent() + QStringLiteral("\\Zemwork");
}

QString OlderBranchParent()
{
    return QStringLiteral("Software\\Varn\\Varn Quillon\\Applications");
}

std::shared_ptr<zemhive::Key> MakeKey(zemhive::Registry &registry, const QString &path,
                                      zemhive::RegistryHKeyConstants root)
{
    return registry.Keys()->Add(root, path);
}

ReadOutcome ReadOrWriteDefaults(zemhive::Key &key)
{
    if (!key.OpenKey())
        return ReadOutcome::NotOpened;
    const bool keeps = Keeps(key);
    for (const auto &value : *key.Values()) {
        // A missing value in a store that keeps nothing counts as done, and its default stays in
        // the list.
        const bool done = value->CheckValue(key.Key_()) ? value->QueryValue(key.Key_())
                                                        : !keeps || value->SetValue(key.Key_());
        if (!done) {
            key.CloseKey();
            return ReadOutcome::Failed;
        }
    }
    return key.CloseKey() ? ReadOutcome::Done : ReadOutcome::Failed;
}

bool Keeps(const zemhive::Key &key)
{
    return key.GetRegistry() && key.GetRegistry()->KeepsChanges(key.hKey());
}

qint32 AsLong(const QVariant &value)
{
    const double number = AsNumber(value);
    // The limits allow for rounding half to even: 2147483647.5 would round up out of range, while
    // -2147483648.5 still rounds to -2147483648.
    if (number < -2147483648.5 || number >= 2147483647.5)
        throw platform::com::AutomationError::Overflow();
    return platform::basic::CLng(number);
}

bool AsBool(const QVariant &value)
{
    return AsNumber(value) != 0;
}

QString AsText(const QVariant &value)
{
    return value.isValid() ? value.toString() : QString();
}

} // namespace zemmigrate::detail
