#pragma once

// Registry export files (.reg): the "REGEDIT4" form (narrow text) and the UTF-16 "Windows
// Registry Editor Version 5.00" form, with string, dword, binary, expandable-string,
// multi-string and any other typed hex values, key and value deletions, comments and
// continued hex lines. The reader takes a file line by line as the registry editor imports
// it: a line it cannot take (or a value whose lines it cannot take) is skipped with a
// warning naming the line, and the rest is imported. Only a file without a registry header
// is refused. Narrow text is UTF-8 when it decodes as such (the writer writes it so), else
// Windows-1252; expandable and multi-string data of the old form get the terminating zero
// the registry stores. In quoted strings only \\ and \" are escapes. Reading takes time and
// memory linear in the file's size, whatever its shape.

#include "platform/registry/HiveStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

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

// A line the reader skipped (numbered from 1, the header being line 1) and why.
struct RegFileWarning
{
    int line = 0;
    QString reason;

    // "line 7: a dword has one to eight hex digits"
    QString Text() const;
};

// Lines the reader skipped, one key or value of the file with all the lines that continue
// it, as they stand. key is the key whose section they followed, as the tree names it
// ("HKEY_CURRENT_USER\Software\A"), "-" and the path for a key the file deleted, empty before
// the first key. besideKey: written again after that key's values they read just as skipped.
// continued: the last line asks for a line that continues it.
struct RegFileKeptLines
{
    QString key;
    bool besideKey = false;
    bool continued = false;
    QStringList lines;

    bool operator==(const RegFileKeptLines &other) const = default;
};

// Applies the file to roots (keys and values added, deletions carried out), and lists the
// skipped lines in warnings when given, and in kept, in file order. A file that is no
// registry file is refused: roots and format are left as they were and error says why. A
// UTF-16 file that ends in half a character has its last byte named in a warning.
bool ReadRegFile(const QByteArray &bytes, HiveRoots &roots, RegFileFormat &format,
                 QString &error, std::vector<RegFileWarning> *warnings = nullptr,
                 std::vector<RegFileKeptLines> *kept = nullptr);

// Every key below the roots as a section, in tree order, with its values; values set on a
// root itself come in a section of the root's name before its subkeys. Kept lines (of an
// earlier read) come after the values of their key when they may stand there and the key
// is still there; the others before the first section, under a comment line and, for each
// key they came from, a comment that names it. A reader skips every kept line again.
QByteArray WriteRegFile(const HiveRoots &roots, RegFileFormat format,
                        const std::vector<RegFileKeptLines> &kept = {});

// True for the types whose data are text (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ).
bool IsTextType(uint32_t type);

} // namespace platform::registry
