/*
 * Supplies the numeric codes that the registry classes and their callers pass around: root keys,
 * value types, access rights, results, create options and dispositions. The enumerations are
 * unscoped, so the names convert to integers by themselves. Access rights are single bits that
 * combine with OR, while the other groups are plain codes.
 */
#pragma once

// The enumerations of the registry library; names and values are its interface.

#include <cstdint>

namespace zemhive {

enum RegistryHKeyConstants : uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
    HKEY_PERFORMANCE_DATA = 0x80000004u,
    HKEY_CURRENT_CONFIG = 0x80000005u,
    HKEY_DYN_DATA = 0x80000006u,
};

enum RegistryTypeConstants { REG_NONE = 0, REG_SZ = 1, REG_EXPAND_SZ = 2, REG_DWORD = 4 };

enum RegistryAccessConstants {
    KEY_QUERY_VALUE = 1,
    KEY_SET_VALUE = 2,
    KEY_CREATE_SUB_KEY = 4,
    KEY_ENUMERATE_SUB_KEYS = 8,
    KEY_NOTIFY = 16,
    KEY_CREATE_LINK = 32,
    // The OR of the six bits above: 1 + 2 + 4 + 8 + 16 + 32 = 63.
    KEY_ALL_ACCESS = 63,
};

enum RegistryErrorConstants {
    ERROR_SUCCESS = 0,
    ERROR_BADDB = 1,
    ERROR_BADKEY = 2,
    ERROR_CANTOPEN = 3,
    ERROR_CANTREAD = 4,
    ERROR_CANTWRITE = 5,
    ERROR_OUTOFMEMORY = 6,
    ERROR_INVALID_PARAMETER = 7,
    ERROR_ACCESS_DENIED = 8,
    ERROR_INVALID_PARAMETERS = 87,
    ERROR_MORE_DATA = 234,
    ERROR_NO_MORE_ITEMS = 259,
};

enum RegistryVolatileConstants { REG_OPTION_NON_VOLATILE = 0, REG_OPTION_VOLATILE = 1 };

enum RegistryDispositionConstants { REG_CREATED_NEW_KEY = 1, REG_OPENED_EXISTING_KEY = 2 };

} // namespace zemhive
