/*
 * Holds the recovery wizard's start entry and the small rules its pages share: turning the
 * recoverymode option into a mode, and choosing or building display texts. Entry keeps one object
 * per thread, made at the first call. ApplyRecoveryMode sets the RecoveryMode that ModeString
 * later reads to pick the wording.
 */
#include "wizards/recovery/modMain.h"

#include "common/clsSize.h"
#include "wizards/common/modDefaultConfig.h"
#include "wizards/common/WizardEntry.h"
#include "wizards/common/modWizardMain.h"
#include "wizards/recovery/Application.h"
#include "wizards/recovery/modResource.h"

namespace zemrecovery::modMain {

namespace {

constexpr int PagesUnit = 4;
constexpr int FirstSizeFormat = 1;

constexpr zemwizcommon::modWizardMain::Option ModeOption
    = {"recoverymode", "INIT|CHECK", "Indicate the recovery mode."};

} // namespace

zemwizcommon::WizardEntry &Entry()
{
    thread_local zemwizcommon::WizardEntry entry(zemwizcommon::RecoveryWizard, &ModeOption);
    return entry;
}

void ApplyRecoveryMode(WizardData &data, bool given, const QString &value)
{
    // INIT alone leaves this false; INITNOMSG selects the same mode with the flag set.
    data.NoInitializeMsg = false;
    const QString mode = value.toUpper();
    if (given && mode == u"INIT") {
        data.RecoveryMode = remInitialize;
        return;
    }
    data.NoInitializeMsg = true;
    if (given && mode == u"INITNOMSG")
        data.RecoveryMode = remInitialize;
    else if (given && mode == u"CHECK")
        data.RecoveryMode = remCheckBackup;
    else
        data.RecoveryMode = remNormal;
}

QString GetRecoveryTypeText(qint32 recoveryType)
{
    // The four texts stand at 2202 to 2205 in the order of the types. Without the check a value of
    // 8 would fetch 2210, "Type of Backup Check".
    if (recoveryType < retLast || recoveryType > retContinue)
        return QString();
    return modResource::LoadResString(2202 + recoveryType);
}

QString ModeString(const WizardData &data, int id)
{
    if (data.RecoveryMode == remCheckBackup) {
        // Title 2200 becomes 2210 here; 2300 has no 2310 and falls back to its own text.
        const QString check = modResource::LoadResString(id + 10);
        if (!check.isEmpty())
            return check;
    }
    return modResource::LoadResString(id);
}

QString TransferredText(const WizardData &data, qint32 selectedIndex, qint32 pageSize,
                        qint32 transferredPages)
{
    QString prefix;
    if (data.ItemCount > 1)
        prefix = QStringLiteral("Item %1 of %2: ").arg(selectedIndex).arg(data.ItemCount);
    // One size is written twice, in the preferred unit and in pages; the page size is what links
    // the two.
    zemcommon::clsSize size;
    size.SetPageBytes(pageSize);
    size.SetValue(PagesUnit, transferredPages);
    const qint32 format = zemwizcommon::modDefaultConfig::GetPreferredUnit() + FirstSizeFormat;
    return prefix + size.ValueStr(format, true) + QStringLiteral(" | ")
           + size.ValueStr(PagesUnit, true) + QStringLiteral(" transferred.");
}

} // namespace zemrecovery::modMain
