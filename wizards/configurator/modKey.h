#pragma once

#include <QString>

// Keys of list rows and keyed entries: "K" followed by the name.
namespace zemconfigurator::modKey {

// The key without its first character: the name.
inline QString KeyName(const QString &key)
{
    return key.mid(1);
}

} // namespace zemconfigurator::modKey
