/*
 * Keeps the wording as inline constants, so the source files that include this header share one
 * QString object per text. The options pages pick their text through CheckOptionsPage's virtual
 * methods, except for Extended, which both of them show.
 */
#pragma once

// The explaining texts of the checks, shown on the check-type page and on the options pages.

#include <QString>

namespace zemmaintenance::CheckTexts {

// The compiler joins the adjacent pieces without adding anything, so the blank at the end of a
// piece has to stay: "LONG " and "columns" would otherwise run together.
inline const QString Online = QStringLiteral(
    "In the ONLINE operational state, the structural consistency of all tables, indexes, LONG "
    "columns etc. is checked.");
// Refers to the checks of the ONLINE state, so it has to stay in step with the text above.
inline const QString Admin = QStringLiteral(
    "In the ADMIN operational state, first the same checks as in the ONLINE operational state "
    "are executed. Using the results of these checks, the converter is updated: all the pages "
    "that the database system did not read during the checks (which means that they no longer "
    "contain any valid data) are deleted.");
inline const QString Table = QStringLiteral(
    "In the ONLINE operational state, you can also choose to check only one table. For this "
    "table, the system executes the same checks as when checking all data.");
inline const QString Extended
    = QStringLiteral("Additional checks, for example the ascending order of keys.");
// Hidden together with its box on releases before 7.4.03.
inline const QString ExceptIndex
    = QStringLiteral("Indexes are not checked. This option normally accelerates the checks.");
inline const QString Restart = QStringLiteral(
    "Restart the database instance when the checks are finished successfully");
inline const QString WithLongCheck = QStringLiteral(
    "If the base table that is to be checked contains LONG columns, then the system checks "
    "whether all the LONG values defined in the base table still exist. In order to ensure "
    "transaction consistency, an SQL read lock is set during the check.");
inline const QString Catalog = QStringLiteral("Checks the consistency of the database catalog.");

} // namespace zemmaintenance::CheckTexts
