/*
 * Carries out the user's decision about a restore medium that differs from the server's
 * definition. SettleMediumDifference asks through the dialog callback, then saves the medium,
 * saves it under a temporary name or leaves the server alone. Its result tells the caller whether
 * to go on.
 */
#include "wizards/recovery/RecoveryMediumCheck.h"

#include "objects/backup/Medium.h"
#include "objects/backup/ZEMSRVMedia.h"
#include "objects/session/Database.h"
#include "wizards/recovery/RecoveryPage_p.h"
#include "wizards/recovery/WizardData.h"

#include <QStringList>

namespace zemrecovery {

using namespace zemobjects;

QString TemporaryMediumName(const QString &name, const QTime &time)
{
    // A name such as "Nightly" at 14:05:09 becomes "Nigh140509"; a name shorter than four
    // characters is kept whole.
    return name.left(4) + time.toString(QStringLiteral("HHmmss"));
}

namespace {
bool SaveOrSay(WizardData &data, Medium &medium)
{
    if (medium.Save())
        return true;
    RecoveryPage::ShowLastError(data);
    return false;
}

// The server's names of the existing medium that the saved one did not write over.
QStringList NamesLeftOver(const Medium &existing, const Medium &saved)
{
    QStringList written;
    for (qint32 i = 0; i < saved.ParallelCount(); ++i)
        written.append(saved.FullName(i));
    QStringList left;
    for (qint32 i = 0; i < existing.ParallelCount(); ++i) {
        const QString name = existing.FullName(i);
        // Names that differ only in case count as the same part, so a part just written is not
        // listed for deletion. With A, B and C existing and a and B saved, only C is left over.
        if (!written.contains(name, Qt::CaseInsensitive))
            left.append(name);
    }
    return left;
}
} // namespace

bool SettleMediumDifference(WizardData &data, const MediumDifference &difference,
                            const MediumCheckDialog &dialog)
{
    if (!difference.medium)
        return false;
    MediumChoice choice;
    if (!dialog || !dialog(difference, choice))
        return false;
    Medium &medium = *difference.medium;
    // With no definition on the server there is nothing to choose between: the dialog must still
    // be accepted, but its choice is not read.
    if (difference.notExists || !difference.existing)
        return SaveOrSay(data, medium);
    // The flags are tested in the order nothing, create, change. Since create starts out true, a
    // dialog that wants change must also clear create.
    if (choice.nothing)
        return true;
    if (choice.create) {
        medium.SetName(TemporaryMediumName(medium.Name(), QTime::currentTime()));
        return SaveOrSay(data, medium);
    }
    if (choice.change) {
        const QStringList left = NamesLeftOver(*difference.existing, medium);
        if (!SaveOrSay(data, medium))
            return false;
        return left.isEmpty() || ZEMSRVMedia::DeleteNames(*data.Database(), left);
    }
    // Reached when the dialog was accepted with no flag set; nothing is saved and the restore does
    // not go on.
    return false;
}

} // namespace zemrecovery
