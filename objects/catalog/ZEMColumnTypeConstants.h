#pragma once

namespace zemobjects {

// How a reader of rows treats a column of its result.
enum ZEMColumnTypeConstants { cotCharacter = 0, cotNumber = 1, cotDate = 2 };

} // namespace zemobjects
