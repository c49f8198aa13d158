#pragma once

// What the wizard does with the medium of a restore step that differs from the server's
// definition of that name, once the user chose how to go on.

#include <QString>
#include <QTime>

#include <functional>

namespace zemrecovery {

class WizardData;
struct MediumDifference;

struct MediumChoice
{
    bool create = true;   // a temporary medium from the history's definition
    bool change = false;  // the server's definition becomes the history's
    bool nothing = false; // the server's definition stays
};

// Asks the user; false when cancelled. The choice comes set to its defaults.
using MediumCheckDialog = std::function<bool(const MediumDifference &, MediumChoice &)>;

// The name of a temporary medium: the first four characters of the name and the time of day
// as six digits.
QString TemporaryMediumName(const QString &name, const QTime &time);

// True when the restore may be sent: a medium the server lacks is created from the history's
// definition; a changed definition is saved before the server's other parts are deleted, so
// that a failed save loses nothing. A failed save shows the error.
bool SettleMediumDifference(WizardData &data, const MediumDifference &difference,
                            const MediumCheckDialog &dialog);

} // namespace zemrecovery
