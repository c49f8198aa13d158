#pragma once

// The backup objects of a wizard's state for automation clients: a medium with its parts,
// replacements and replies, and a backup history entry with its media. Each object stands
// for the library object it was made for and keeps it.

#include "platform/com/AutomationError.h"
#include "platform/com/MemberTable.h"

#include <QString>

#include <functional>
#include <memory>

namespace zemobjects {
class HistoryItem;
class Medium;
} // namespace zemobjects

namespace zemwizcommon {

// Index, Name (get, let), the parts' FullName, Location, DeviceType(Text), BackupType(Text),
// ToolType, SizeKB, Overwrite, ExtID, ExtIDState(Text), ExtIDIndex (each with the part's
// index, 0 when left out), IsParallel, ParallelCount, ParallelIndexByLocation, CanIgnore,
// FileNumber (get, let), Label, Result, ToReplace, ReplaceCount, ReplaceIndex, the
// replacements' Replace… members, Replace, Change, ReadLabel, Save and Delete.
platform::com::DispatchPtr MediumObject(std::shared_ptr<zemobjects::Medium> medium);
// SysKey, Label, BackupType, LastSavePoint, StartDate, MediaName, Volumes, SizePages, LogPage,
// FromPage, ToPage, Text(Index) and HistoryMedia (Count, Item(Index) from 1).
platform::com::DispatchPtr HistoryItemObject(std::shared_ptr<zemobjects::HistoryItem> item);

// The library object an object argument stands for, when this program handed it out; null
// for any other object or none.
std::shared_ptr<zemobjects::Medium> MediumOf(const QVariant &argument);
std::shared_ptr<zemobjects::HistoryItem> HistoryItemOf(const QVariant &argument);

// Whether the value is Nothing (an empty object reference).
bool IsNothing(const QVariant &value);

// A property holding an object of the state (get and set): the client sets an object of the
// kind this program handed out, or Nothing; any other value is refused as object required.
template <typename Object>
void AddObjectProperty(platform::com::MemberTable &table, const QString &name,
                       std::function<std::shared_ptr<Object>()> get,
                       std::function<void(std::shared_ptr<Object>)> set,
                       platform::com::DispatchPtr (*object)(std::shared_ptr<Object>),
                       std::shared_ptr<Object> (*of)(const QVariant &))
{
    table.AddProperty(
        name, [get, object] { return platform::com::ObjectValue(object(get())); },
        [set, of](const QVariant &value) {
            std::shared_ptr<Object> given = of(value);
            if (!given && !IsNothing(value))
                throw platform::com::AutomationError::ObjectRequired();
            set(std::move(given));
        });
}

} // namespace zemwizcommon
