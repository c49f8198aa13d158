#pragma once

#include <QString>

namespace zemassets {
class Resource;
}
namespace zemobjects {
class Database;
class HistoryItem;
}

namespace zempages {

class ZEMHTMLForm;

// The library-wide resource object and the procedures the pages share; they keep no state.
namespace modGlobal {

// The host's resource object (not owned), shared by every Browser and page of the thread.
zemassets::Resource *Resource();
void SetResource(zemassets::Resource *resource);

QString OnOffText(qint32 bValue);        // "On" / "Off" by the low 16 bits
QString YesNoText(qint32 bValue);        // "Yes" / "No" by the low 16 bits
QString UnknownOffOnText(qint32 lValue); // 0 "Unknown", 1 "Off", 2 "On", else ""

// "#RRGGBB" by the outcome and kind of a history entry; "" keeps the template's colour.
QString HistoryRowColor(qint32 returnCode, qint32 actionType, qint32 backupType);
QString HistoryRowColor(const zemobjects::HistoryItem &item);

// The warning a page shows for an instance in state value stateValue: the text and the
// information mark-up with its command link; both empty when none is shown. hide tells
// whether a strip shown before goes away.
struct AreaFullWarning
{
    bool hide = false;
    QString text;
    QString info;
};
AreaFullWarning AreaFullWarningFor(qint32 stateValue, bool isFull, bool databaseFull, bool logFull);
// Shows or hides the strip of the page's frame by the database's last known state.
void ShowAreaFullWarning(zemobjects::Database *database, ZEMHTMLForm *frame);
inline void ShowFullWarning(zemobjects::Database *database, ZEMHTMLForm *frame)
{
    ShowAreaFullWarning(database, frame);
}

// The box about a run-time error while the page sName filled.
QString InternalErrorText(const QString &sName, qint32 number, const QString &description);
void ShowInternalError(const QString &sName, qint32 number, const QString &description);
// Whether the template of page sName could not be read: the browser has said so in a box of its
// own, and the errors of the page about the elements the template lacks show none.
void SetTemplateDamaged(const QString &sName, bool damaged);

} // namespace modGlobal
} // namespace zempages
