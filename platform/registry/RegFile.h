#pragma once

// Registry export files (.reg): the "REGEDIT4" form (narrow text) and the UTF-16 "Windows
// Registry Editor Version 5.00" form, with string, dword, binary, expandable-string,
// multi-string and any other typed hex values, key and value deletions, comments and
// continued hex lines. A damaged file is refused whole, with the line and the reason.

#include "platform/registry/HiveStore.h"

#include <QByteArray>
#include <QString>

namespace platform::registry {

enum RegistryValueTypes : uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
};

enum class RegFileFormat { Regedit4, Version5 };

// Applies the file to roots (keys and values added, deletions carried out). On a damaged
// file roots are left as they were and error tells the line and what is wrong.
bool ReadRegFile(const QByteArray &bytes, HiveRoots &roots, RegFileFormat &format,
                 QString &error);

// Every key below the roots as a section, in tree order, with its values.
QByteArray WriteRegFile(const HiveRoots &roots, RegFileFormat format);

// True for the types whose data are text (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ).
bool IsTextType(uint32_t type);

} // namespace platform::registry
