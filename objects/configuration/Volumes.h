#pragma once

#include "objects/configuration/Volume.h"
#include "objects/session/StateValues.h"

#include "platform/com/Collection.h"

#include <QString>

#include <memory>

namespace zemobjects {

class Database;

// The volume slots of an instance: one Volume for every slot the parameters allow, used or
// not (the system slot of older servers, the data slots, then the log slots), with the limits
// and mirror settings of the parameters and the usage and I/O figures of an online instance.
// Every Refresh replaces all slots. The Database is not owned; CleanUp clears it.
class Volumes final
{
public:
    using const_iterator = platform::com::Collection<std::shared_ptr<Volume>>::const_iterator;

    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    qint16 Count() const { return qint16(m_list.Count()); }
    // A position or key that names no slot raises AutomationError.
    std::shared_ptr<Volume> Item(qint32 Index) const { return m_list.Item(Index); }
    std::shared_ptr<Volume> Item(const QString &Index) const { return m_list.Item(Index); }
    // Null when no slot has that location (compared without regard to case).
    std::shared_ptr<Volume> ItemByLocation(const QString &sLocation) const;
    std::shared_ptr<Volume> ItemByMirroredLocation(const QString &sLocation) const;
    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }
    qint32 MaxDataVolumes() const { return m_maxDataVolumes; }
    qint32 UsedDataVolumes() const;
    qint32 MinDataPages() const { return 2000; }
    qint32 DataPages() const;
    qint32 UsedDataPages() const;
    qint32 NewDataPages() const;
    qint32 MaxDataPages() const { return m_maxDataPages; }
    qint32 LeftDataPages() const;
    qint32 LeftNewDataPages() const;
    qint32 AfterRestartDataPages() const;
    qint32 MaxLogVolumes() const { return m_maxLogVolumes; }
    qint32 UsedLogVolumes() const;
    qint32 LogPages() const;
    qint32 NewLogPages() const;
    bool Dirty() const;
    bool Complete() const;
    bool CompleteMirroredLog() const;
    std::shared_ptr<Volume> NextUnUsedLogDevSpace() const;
    std::shared_ptr<Volume> NextUnUsedDataDevSpace() const;
    std::shared_ptr<Volume> LastUsedLogDevSpace() const;
    std::shared_ptr<Volume> LastUsedMirroredLogDevSpace() const;
    std::shared_ptr<Volume> LastUsedDataDevSpace() const;
    bool MirroredData() const { return m_mirroredData; }
    bool MirroredLog() const { return m_mirroredLog; }

    // The slot stays in the collection when its Refresh fails.
    bool Add(qint32 nNumber, ZEMVolumeClassConstans nClass, bool bMirrored);
    bool Exists(qint32 Index) const { return m_list.Exists(Index); }
    bool Exists(const QString &Index) const { return m_list.Exists(Index); }
    void Clear() { m_list.Clear(); }
    bool Refresh(bool bUsage = false, bool bIO = false);
    bool SetAutoExtendOn(qint32 lPercent);
    bool SetAutoExtendOff();
    bool CheckSysVolume();
    void CleanUp();

    // Library-internal.
    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    void SystemVolumeSize(qint32 &lPages) const;

private:
    // Sum of the sizes of the slots of a class that exist (or do not).
    qint32 SumPages(ZEMVolumeClassConstans deviceClass, bool existing, bool used = false) const;
    qint32 CountExisting(ZEMVolumeClassConstans deviceClass) const;
    std::shared_ptr<Volume> LastUsed(ZEMVolumeClassConstans deviceClass, bool withMirror) const;
    bool ReadLimits(bool &mirroredData, bool &mirroredLog, qint32 &maxLog, qint32 &maxData,
                    qint32 &maxDataPages);
    bool ReadDevsAll(bool &mirroredLog, qint32 &maxLog, qint32 &maxData, qint32 &maxDataPages);
    bool BuildSlots();
    bool ReadUsage();
    bool ReadIO();
    // The slot of a statistics row: by location, else by the number in a "DAT_"/"LOG_" name.
    std::shared_ptr<Volume> SlotOfRow(const QString &name, bool withLog) const;
    bool SendAutoExtend(const QString &command, ZEMBooleanConstants value);

    zemobjects::Database *m_parent = nullptr;
    platform::com::Collection<std::shared_ptr<Volume>> m_list;
    bool m_mirroredData = false;
    bool m_mirroredLog = false;
    qint32 m_systemVolumes = 0;
    qint32 m_maxLogVolumes = 0;
    qint32 m_maxDataVolumes = 0;
    qint32 m_maxDataPages = 0;
};

} // namespace zemobjects
