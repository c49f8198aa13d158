#pragma once

#include <QString>

namespace zemobjects {
class Database;
}

// The figures of the information pages as text: shares of a total, sizes in the preferred
// unit and counts. A figure that is not known (negative) gives the empty text, never a
// negative size or share.
namespace zempages::modPageFormat {

// part per cent of total (single precision); 100 for a total of 0. Both known (not negative).
float Percent(double total, double part);
// "0.00%" with the locale's decimal symbol; empty when part or total is unknown.
QString PercentText(double total, double part);
// The same share rounded to a whole number first (halves to the even neighbour): "37.00%".
QString RoundedPercentText(double total, double part);
// A share already computed, as "0.00%".
QString PercentValueText(double percent);

// The count in the locale's grouping without decimals; empty when unknown.
QString FormatCount(double count);

// n pages in the preferred unit of the Browser (0 KB, 1 MB, 2 GB, 3 pages) with its unit word
// ("1,024 KB", "8.00 MB", "12 Pages"); empty when unknown.
QString SizeText(double pages, qint32 pageBytes, qint32 preferredUnit);

// The error box of a failed object-library call: "<number> <text>", titled "Error".
// The last error of the database in a box titled "Error". Where a failed command left it
// untouched (number 0), the box names the action and gives the session's reason instead.
void ShowLastError(zemobjects::Database *database, const QString &action = QString());

} // namespace zempages::modPageFormat
