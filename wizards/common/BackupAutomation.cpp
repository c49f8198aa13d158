/*
 * Wraps the library's backup objects in member tables through which automation clients read and
 * change them. MediumObject and HistoryItemObject build a new wrapper on each call and note the
 * library object under its address in a registry for its kind. MediumOf and HistoryItemOf go the
 * other way, from a client's argument through its identity to the noted object. The wrapper owns a
 * share of the object, while the registry only watches it. Results and history media are wrapped
 * when a client reads them and are not registered.
 */
#include "wizards/common/BackupAutomation.h"

#include "objects/backup/BackupResult.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryMedia.h"
#include "objects/backup/Medium.h"

#include <QHash>

namespace zemwizcommon {

namespace {

using platform::com::DispatchPtr;
using platform::com::MemberTable;

// An object that stands for the library object it keeps.
template <typename Object> class Holder final : public MemberTable
{
public:
    // Takes a share of the library object, so the object lives at least as long as the wrapper.
    // The member functions stored in the wrapper rely on this, as they capture only a raw pointer.
    explicit Holder(std::shared_ptr<Object> object) : m_object(std::move(object)) {}
    // The address of the library object, not of the wrapper, so two wrappers made for one medium
    // answer with the same identity and both lead back to it.
    const void *Identity() const override { return m_object.get(); }
    Object *Raw() const { return m_object.get(); }

private:
    std::shared_ptr<Object> m_object;
};

// The objects of a kind this program handed out, by what they stand for; an argument comes
// back as the object the client holds (or a wrapper of it), which answers with that identity.
template <typename Object> class HandedOut
{
public:
    // Has to run for an object before a client can pass it back, or Of will not find it.
    void Add(const std::shared_ptr<Object> &object)
    {
        // Entries of destroyed objects are swept out only once there are more than 64, which
        // spares small registries the scan. 64 is no limit: entries of living objects stay,
        // however many there are.
        if (m_objects.size() > 64)
            m_objects.removeIf([](const auto &entry) { return entry.value().expired(); });
        // Adding the same object again replaces its entry. The same holds when a new object gets
        // the address of a destroyed one: the new entry takes the place of the expired one.
        m_objects.insert(object.get(), object);
    }
    // Gives null for an argument that is no object, for an identity not in the registry and for an
    // object that no longer exists.
    std::shared_ptr<Object> Of(const QVariant &argument) const
    {
        const DispatchPtr given = platform::com::ObjectOf(argument);
        // An unknown identity yields an empty weak pointer, and locking that gives null just as an
        // expired one does. On success the caller holds a share, so the object cannot vanish while
        // it is in use.
        return given ? m_objects.value(given->Identity()).lock() : nullptr;
    }

private:
    // Weak pointers, so that being registered does not keep an object alive after its last owner
    // has let go.
    QHash<const void *, std::weak_ptr<Object>> m_objects;
};

// One registry for the whole program, created at the first call, so it does not depend on the
// order in which static objects are set up.
HandedOut<zemobjects::Medium> &Media()
{
    static HandedOut<zemobjects::Medium> media;
    return media;
}

HandedOut<zemobjects::HistoryItem> &HistoryItems()
{
    static HandedOut<zemobjects::HistoryItem> items;
    return items;
}

// The part or replacement index a member was given, 0 when left out.
qint32 PartOf(const QVariantList &arguments, qsizetype position = 0)
{
    // The size is checked before the access, so a left-out argument at the end of the list is
    // never read.
    return arguments.size() > position ? MemberTable::Long(arguments[position]) : 0;
}

// Wraps the outcome of a backup or the label read from a medium; all its members are read-only.
// Each read asks the library object again, so the values follow it.
DispatchPtr ResultObject(std::shared_ptr<zemobjects::BackupResult> result)
{
    if (!result)
        return nullptr;
    auto object = std::make_shared<Holder<zemobjects::BackupResult>>(std::move(result));
    // Taken from the wrapper because the parameter is empty after the move above.
    zemobjects::BackupResult *raw = object->Raw();
    const auto add = [&](const char *name, std::function<QVariant()> get) {
        object->AddProperty(QLatin1StringView(name), std::move(get));
    };
    // Enumerations go out as plain 32-bit numbers, here and in the other wrappers, as clients do
    // not know the C++ types.
    add("ResultType", [raw] { return QVariant(qint32(raw->ResultType())); });
    add("Label", [raw] { return QVariant(raw->Label()); });
    add("LabelNum", [raw] { return QVariant(raw->LabelNum()); });
    add("DateVal", [raw] { return QVariant(raw->DateVal()); });
    add("MediaName", [raw] { return QVariant(raw->MediaName()); });
    add("Volumes", [raw] { return QVariant(raw->Volumes()); });
    add("IsConsistent", [raw] { return QVariant(raw->IsConsistent()); });
    add("FirstLogPage", [raw] { return QVariant(raw->FirstLogPage()); });
    add("LastLogPage", [raw] { return QVariant(raw->LastLogPage()); });
    add("DBStamp1", [raw] { return QVariant(raw->DBStamp1()); });
    add("DBStamp2", [raw] { return QVariant(raw->DBStamp2()); });
    add("BackupType", [raw] { return QVariant(qint32(raw->BackupType())); });
    add("TransferredPages", [raw] { return QVariant(raw->TransferredPages()); });
    add("TransferredKB", [raw] { return QVariant(qlonglong(raw->TransferredKB())); });
    add("Percent", [raw] { return QVariant(qint32(raw->Percent())); });
    return object;
}

// The media of a history entry: Count and Item(Index) from 1.
DispatchPtr HistoryMediaObject(std::shared_ptr<zemobjects::HistoryMedia> media)
{
    if (!media)
        return nullptr;
    auto object = std::make_shared<Holder<zemobjects::HistoryMedia>>(std::move(media));
    zemobjects::HistoryMedia *raw = object->Raw();
    object->AddProperty(QStringLiteral("Count"), [raw] { return QVariant(raw->Count()); });
    object->AddMethod(QStringLiteral("Item"), 1, [raw](const QVariantList &arguments) {
        const qint32 index = MemberTable::Long(arguments[0]);
        // Checked here so that the client gets an automation error instead of a call with a bad
        // index. With a Count of 2, the indexes 1 and 2 pass, while 0 and 3 are refused.
        if (index < 1 || index > raw->Count())
            throw platform::com::AutomationError::SubscriptOutOfRange();
        // MediumObject registers the medium too, so a client can pass a medium taken from the
        // history back to the program.
        return platform::com::ObjectValue(MediumObject(raw->Item(index)));
    });
    return object;
}

} // namespace

// Both tests are needed: the value must be of the object reference type and the reference must be
// empty. An empty QVariant or a number has another type and is not Nothing, which lets
// AddObjectProperty refuse it instead of clearing the property.
bool IsNothing(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<DispatchPtr>()
           && !platform::com::ObjectOf(value);
}

DispatchPtr MediumObject(std::shared_ptr<zemobjects::Medium> medium)
{
    using zemobjects::Medium;
    if (!medium)
        return nullptr;
    // Has to come before the next line, which moves the pointer away and leaves the parameter
    // empty.
    Media().Add(medium);
    auto object = std::make_shared<Holder<Medium>>(std::move(medium));
    Medium *raw = object->Raw();
    // Adds a member that takes one index. The 0 at the end makes the index optional, and PartOf
    // then supplies 0, so FullName and FullName(0) give the same answer.
    const auto part = [&](const char *name, std::function<QVariant(qint32)> get) {
        object->AddMethod(
            QLatin1StringView(name), 1,
            [get = std::move(get)](const QVariantList &arguments) {
                return get(PartOf(arguments));
            },
            0);
    };
    object->AddProperty(QStringLiteral("Index"), [raw] { return QVariant(raw->Index()); });
    // The second function makes the property writable; the client's value is converted to text
    // before it reaches the medium.
    object->AddProperty(
        QStringLiteral("Name"), [raw] { return QVariant(raw->Name()); },
        [raw](const QVariant &value) { raw->SetName(MemberTable::Text(value)); });
    part("FullName", [raw](qint32 i) { return QVariant(raw->FullName(i)); });
    part("Location", [raw](qint32 i) { return QVariant(raw->Location(i)); });
    part("DeviceType", [raw](qint32 i) { return QVariant(qint32(raw->DeviceType(i))); });
    part("DeviceTypeText", [raw](qint32 i) { return QVariant(raw->DeviceTypeText(i)); });
    part("BackupType", [raw](qint32 i) { return QVariant(qint32(raw->BackupType(i))); });
    part("BackupTypeText", [raw](qint32 i) { return QVariant(raw->BackupTypeText(i)); });
    part("ToolType", [raw](qint32 i) { return QVariant(raw->ToolType(i)); });
    part("SizeKB", [raw](qint32 i) { return QVariant(qlonglong(raw->SizeKB(i))); });
    part("Overwrite", [raw](qint32 i) { return QVariant(qint32(raw->Overwrite(i))); });
    part("ExtID", [raw](qint32 i) { return QVariant(raw->ExtID(i)); });
    part("ExtIDState", [raw](qint32 i) { return QVariant(qint32(raw->ExtIDState(i))); });
    part("ExtIDStateText", [raw](qint32 i) { return QVariant(raw->ExtIDStateText(i)); });
    part("ExtIDIndex", [raw](qint32 i) { return QVariant(raw->ExtIDIndex(i)); });
    object->AddProperty(QStringLiteral("IsParallel"),
                        [raw] { return QVariant(raw->IsParallel()); });
    object->AddProperty(QStringLiteral("ParallelCount"),
                        [raw] { return QVariant(raw->ParallelCount()); });
    object->AddMethod(
        QStringLiteral("ParallelIndexByLocation"), 1, [raw](const QVariantList &arguments) {
            // Reads its argument directly, since unlike the members added by part it has no
            // default for a missing one.
            return QVariant(raw->ParallelIndexByLocation(MemberTable::Text(arguments[0])));
        });
    object->AddProperty(QStringLiteral("CanIgnore"), [raw] { return QVariant(raw->CanIgnore()); });
    object->AddProperty(
        QStringLiteral("FileNumber"), [raw] { return QVariant(raw->FileNumber()); },
        [raw](const QVariant &value) { raw->SetFileNumber(MemberTable::Long(value)); });
    // Label and Result build a new wrapper at each read, and a medium without one hands out an
    // empty reference.
    object->AddProperty(QStringLiteral("Label"),
                        [raw] { return platform::com::ObjectValue(ResultObject(raw->Label())); });
    object->AddProperty(QStringLiteral("Result"),
                        [raw] { return platform::com::ObjectValue(ResultObject(raw->Result())); });
    object->AddProperty(QStringLiteral("ToReplace"), [raw] { return QVariant(raw->ToReplace()); });
    object->AddProperty(QStringLiteral("ReplaceCount"),
                        [raw] { return QVariant(raw->ReplaceCount()); });
    object->AddProperty(QStringLiteral("ReplaceIndex"),
                        [raw] { return QVariant(raw->ReplaceIndex()); });
    // The number here counts replacements, not parts; it is also 0 when left out.
    part("ReplaceName", [raw](qint32 n) { return QVariant(raw->ReplaceName(n)); });
    part("ReplaceLocation", [raw](qint32 n) { return QVariant(raw->ReplaceLocation(n)); });
    part("ReplaceDeviceType",
         [raw](qint32 n) { return QVariant(qint32(raw->ReplaceDeviceType(n))); });
    part("ReplaceFileNumber", [raw](qint32 n) { return QVariant(raw->ReplaceFileNumber(n)); });
    part("ReplaceExtID", [raw](qint32 n) { return QVariant(raw->ReplaceExtID(n)); });
    part("ReplaceExtIDState",
         [raw](qint32 n) { return QVariant(qint32(raw->ReplaceExtIDState(n))); });
    part("ReplaceExtIDIndex", [raw](qint32 n) { return QVariant(raw->ReplaceExtIDIndex(n)); });
    // Replace and Change: name, location, device type, file number, external id and its state.
    using Change
        = bool (Medium::*)(const QString &, const QString &, zemobjects::ZEMDeviceTypeConstants,
                           qint32, const QString &, zemobjects::ZEMExternelIDStateConstants);
    // Replace and Change have the same signature, so one function adds both and calls the one it
    // was given through a member pointer. They differ only in how many arguments the client must
    // give.
    const auto change = [&](const char *name, Change call, int required) {
        object->AddMethod(
            QLatin1StringView(name), 6,
            [raw, call](const QVariantList &a) {
                // Gives an empty string for a text argument beyond the end of the list.
                const auto text = [&](qsizetype i) {
                    return a.size() > i ? MemberTable::Text(a[i]) : QString();
                };
                // Fills in whatever the client left out. Change("A") arrives as name "A", an empty
                // location, zemDTUnknown, file number 0, an empty external id and zemEBIDUnknown.
                return QVariant((raw->*call)(
                    text(0), text(1),
                    zemobjects::ZEMDeviceTypeConstants(a.size() > 2 ? MemberTable::Long(a[2])
                                                                    : zemobjects::zemDTUnknown),
                    PartOf(a, 3), text(4),
                    zemobjects::ZEMExternelIDStateConstants(
                        a.size() > 5 ? MemberTable::Long(a[5]) : zemobjects::zemEBIDUnknown)));
            },
            required);
    };
    // Replace may be called without any argument, whereas Change needs at least the name.
    change("Replace", &Medium::Replace, 0);
    change("Change", &Medium::Change, 1);
    part("ReadLabel", [raw](qint32 i) { return QVariant(raw->ReadLabel(i)); });
    // Save and Delete act on the library object itself, so other wrappers of the same medium see
    // the effect; the library's return value goes back to the client.
    object->AddMethod(QStringLiteral("Save"), 0,
                      [raw](const QVariantList &) { return QVariant(raw->Save()); });
    object->AddMethod(QStringLiteral("Delete"), 0,
                      [raw](const QVariantList &) { return QVariant(raw->Delete()); });
    return object;
}

DispatchPtr HistoryItemObject(std::shared_ptr<zemobjects::HistoryItem> item)
{
    using zemobjects::HistoryItem;
    if (!item)
        return nullptr;
    // Registered while the pointer is still held here, as in MediumObject, because the next line
    // moves it away.
    HistoryItems().Add(item);
    auto object = std::make_shared<Holder<HistoryItem>>(std::move(item));
    HistoryItem *raw = object->Raw();
    const auto add = [&](const char *name, std::function<QVariant()> get) {
        object->AddProperty(QLatin1StringView(name), std::move(get));
    };
    add("SysKey", [raw] { return QVariant(raw->SysKey()); });
    add("Label", [raw] { return QVariant(raw->Label()); });
    add("BackupType", [raw] { return QVariant(qint32(raw->BackupType())); });
    // Handed on without a QVariant around it, as are LogPage, FromPage and ToPage below; the
    // library's value converts by itself.
    add("LastSavePoint", [raw] { return raw->LastSavePoint(); });
    add("StartDate", [raw] { return QVariant(raw->StartDate()); });
    add("MediaName", [raw] { return QVariant(raw->MediaName()); });
    add("Volumes", [raw] { return QVariant(raw->Volumes()); });
    add("SizePages", [raw] { return QVariant(raw->SizePages()); });
    add("LogPage", [raw] { return raw->LogPage(); });
    add("FromPage", [raw] { return raw->FromPage(); });
    add("ToPage", [raw] { return raw->ToPage(); });
    // The index goes to the library unchecked by this wrapper, unlike Item of the history media.
    object->AddMethod(QStringLiteral("Text"), 1, [raw](const QVariantList &arguments) {
        return QVariant(raw->Text(MemberTable::Long(arguments[0])));
    });
    // The media list is fetched and wrapped only when the client asks for it, and an entry without
    // one gives an empty reference.
    add("HistoryMedia",
        [raw] { return platform::com::ObjectValue(HistoryMediaObject(raw->HistoryMedia())); });
    return object;
}

// A null result covers both Nothing and a foreign object; a caller that has to tell them apart
// asks IsNothing as well.
std::shared_ptr<zemobjects::Medium> MediumOf(const QVariant &argument)
{
    return Media().Of(argument);
}

// Searches the history entries only, so a medium passed here is not found and gives null.
std::shared_ptr<zemobjects::HistoryItem> HistoryItemOf(const QVariant &argument)
{
    return HistoryItems().Of(argument);
}

} // namespace zemwizcommon
