/*
 * Gives the pages their shared resource object, flag words, row colours, area warnings and
 * internal error box. Colours and warnings are decided from plain values, and thin wrappers read
 * those from the objects: ShowAreaFullWarning takes a State, asks AreaFullWarningFor and drives
 * the frame. The resource reference and the set of damaged templates are kept per thread, so what
 * one thread sets another does not see.
 */
#include "pages/modGlobal.h"

#include "assets/Resource.h"
#include "objects/backup/HistoryItem.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "pages/ZEMHTMLForm.h"
#include "platform/win/MsgBox.h"

#include <QSet>

namespace zempages::modGlobal {

namespace {
// The host's; expires with it.
thread_local std::weak_ptr<zemassets::Resource *const> t_resource;

constexpr qint32 CommandVolumes = 65;
constexpr qint32 CommandBackupWizard = 35;

QString CommandLink(qint32 command, const QString &caption)
{
    // The number is padded to five digits, so 65 becomes guicmd00065. The caption goes in as it
    // stands and is read as markup.
    return QStringLiteral("<a href=\"\" class=\"zemLnkFunction\" id=\"guicmd%1\">%2</a>")
        .arg(command, 5, 10, QLatin1Char('0'))
        .arg(caption);
}
} // namespace

zemassets::Resource *Resource()
{
    // The lock lasts only for this call. The returned pointer does not keep the resource alive, so
    // fetch it anew instead of storing it.
    const auto held = t_resource.lock();
    return held ? *held : nullptr;
}

void SetResource(zemassets::Resource *resource)
{
    t_resource = resource ? resource->Handle() : std::weak_ptr<zemassets::Resource *const>();
}

QString OnOffText(qint32 bValue)
{
    // The cast drops the upper half: 0x10000 becomes 0 and gives "Off", while -1 stays -1 and
    // gives "On".
    return qint16(bValue) != 0 ? QStringLiteral("On") : QStringLiteral("Off");
}

QString YesNoText(qint32 bValue)
{
    return qint16(bValue) != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString UnknownOffOnText(qint32 lValue)
{
    switch (lValue) {
    case 0: return QStringLiteral("Unknown");
    case 1: return QStringLiteral("Off");
    case 2: return QStringLiteral("On");
    default: return {};
    }
}

QString HistoryRowColor(qint32 returnCode, qint32 actionType, qint32 backupType)
{
    // Tested first, so a failed entry gets this colour whatever its kind.
    if (returnCode != 0)
        return QStringLiteral("#FB9191");
    if (actionType == 3)
        return QStringLiteral("#FBA643");
    static const char *const Colours[2][3] = {{"#90AEEE", "#AEC4F2", "#CCDAF6"},
                                              {"#FFFB8C", "#FFFDBF", "#FFFFDD"}};
    // The range checks guard the table access. Action 2 with backup type 1 reads Colours[1][1],
    // "#FFFDBF"; backup type 7 falls through to the empty string.
    if ((actionType == 1 || actionType == 2) && backupType >= 0 && backupType <= 2)
        return QString::fromLatin1(Colours[actionType - 1][backupType]);
    return {};
}

QString HistoryRowColor(const zemobjects::HistoryItem &item)
{
    return HistoryRowColor(item.ReturnCode(), item.ActionType(), item.BackupType());
}

AreaFullWarning AreaFullWarningFor(qint32 stateValue, bool isFull, bool databaseFull, bool logFull)
{
    AreaFullWarning warning;
    const bool up = stateValue == zemobjects::zemDBStateAdmin || stateValue == zemobjects::zemDBStateStandby
                    || stateValue == zemobjects::zemDBStateOnline;
    // Hiding comes before the texts, and the data area before the log area: with both full, only
    // the data area is reported.
    if (!up || !isFull) {
        warning.hide = true;
    } else if (databaseFull) {
        warning.text = QStringLiteral("Data Area Full");
        warning.info = QStringLiteral("To extend the data area add a data volume. (Instance->Configuration->")
                       + CommandLink(CommandVolumes, QStringLiteral("Volumes")) + u')';
    } else if (logFull) {
        warning.text = QStringLiteral("Log Area Full");
        warning.info
            = QStringLiteral("To empty the log area make a log backup or turn AutoLog on. (Instance->Backup->")
              + CommandLink(CommandBackupWizard, QStringLiteral("Backup Wizard")) + u')';
    }
    // An instance that is full with neither flag set gets here with hide false and no text;
    // ShowAreaFullWarning then leaves the strip as it is.
    return warning;
}

void ShowAreaFullWarning(zemobjects::Database *database, ZEMHTMLForm *frame)
{
    if (!database || !frame)
        return;
    const std::shared_ptr<zemobjects::State> state = database->State();
    if (!state)
        return;
    const AreaFullWarning warning = AreaFullWarningFor(state->Value(), state->IsFull(),
                                                       state->DatabaseFull(), state->LogFull());
    if (warning.hide)
        frame->HideTopWarning();
    else if (!warning.text.isEmpty())
        frame->ShowTopWarning(warning.text, warning.info);
}

QString InternalErrorText(const QString &sName, qint32 number, const QString &description)
{
    return QStringLiteral("Internal Error on page '") + sName + QStringLiteral("'\r\n\r\n")
           + QString::number(number) + QStringLiteral(": ") + description;
}

namespace {
QSet<QString> &DamagedTemplates()
{
    thread_local QSet<QString> names;
    return names;
}
} // namespace

void SetTemplateDamaged(const QString &sName, bool damaged)
{
    // A name stays in the set until it is passed with false; until then ShowInternalError is
    // silent for that page on this thread.
    if (damaged)
        DamagedTemplates().insert(sName);
    else
        DamagedTemplates().remove(sName);
}

void ShowInternalError(const QString &sName, qint32 number, const QString &description)
{
    if (DamagedTemplates().contains(sName))
        return;
    platform::win::MsgBox(InternalErrorText(sName, number, description),
                          platform::win::vbOKOnly | platform::win::vbExclamation,
                          QStringLiteral("Internal Error"));
}

} // namespace zempages::modGlobal
