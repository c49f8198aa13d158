#pragma once

// The enumerations of the maintenance wizard's type library.
namespace zemmaintenance {

enum KTXMaintenanceTypeConstants { ktxMaintenanceTypeCheckData = 0 };

enum KTXCheckDataConstants {
    ktxCheckDataOnline = 0,
    ktxCheckDataAdmin = 1,
    ktxCheckDataTable = 2,
};

} // namespace zemmaintenance
