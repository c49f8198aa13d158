#pragma once

#include <QString>

namespace zemobjects {

class Database;
class Volumes;

enum ZEMVolumeClassConstans {
    zemVolumeClassUnknown = 0,
    zemVolumeClassSys = 1,
    zemVolumeClassLog = 2,
    zemVolumeClassData = 3,
};
enum ZEMVolumeTypeConstants {
    zemVolumeTypeUnknown = 0,
    zemVolumeTypeFile = 1,
    zemVolumeTypeRaw = 2,
    zemVolumeTypeLink = 3,
    zemVolumeTypeArchive = 4,
};

// One volume slot of an instance (the system volume of older servers, a log or a data
// volume, each with an optional mirror): its definition in the parameters, what a caller
// changed in it, and the usage and I/O figures the collection fills in. Made and owned by
// Volumes, which is not owned here; CleanUp clears it.
class Volume final
{
public:
    zemobjects::Volumes *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    // The key of the slot: "SYS001", "LOG007", "DATA0012".
    QString Name() const;
    qint32 Number() const { return m_number; }
    ZEMVolumeClassConstans DeviceClass() const { return m_class; }
    QString DeviceClassName() const;
    ZEMVolumeTypeConstants DeviceType() const { return m_type; }
    void SetDeviceType(ZEMVolumeTypeConstants type) { m_type = type; }
    QString DeviceTypeName() const { return GetDeviceTypeName(m_type); }
    QString DeviceTypeShortName() const { return GetDeviceTypeShortName(m_type); }
    QString Location() const { return m_location; }
    void SetLocation(const QString &location) { m_location = location; }
    // Pages; the system slot's size is computed from the data limit of the collection.
    qint32 SizePages() const;
    void SetSizePages(qint32 pages);
    qint32 UsedPages() const { return m_usedPages; }
    qint32 FreePages() const;
    bool Mirrored() const { return m_mirrored; }
    void SetMirrored(bool mirrored) { m_mirrored = mirrored; }
    ZEMVolumeTypeConstants MirroredDeviceType() const { return m_mirroredType; }
    void SetMirroredDeviceType(ZEMVolumeTypeConstants type) { m_mirroredType = type; }
    QString MirroredDeviceTypeName() const { return GetDeviceTypeName(m_mirroredType); }
    QString MirroredDeviceTypeShortName() const { return GetDeviceTypeShortName(m_mirroredType); }
    QString MirroredLocation() const { return m_mirroredLocation; }
    void SetMirroredLocation(const QString &location) { m_mirroredLocation = location; }
    bool Reintegrate() const { return m_reintegrate; }
    void SetReintegrate(bool reintegrate) { m_reintegrate = reintegrate; }
    bool Exists() const { return m_exists; }
    bool MirroredExists() const { return m_mirroredExists; }
    bool Dirty() const;
    bool Complete() const;
    bool CompleteMirrored() const;
    qint32 Reads() const { return m_reads; }
    qint32 ReadPages() const { return m_readPages; }
    qint32 Writes() const { return m_writes; }
    qint32 WritePages() const { return m_writePages; }

    // Reads the definition from the parameters; does not touch LastError.
    bool Refresh();
    bool Save(bool ParametersOnly = false);
    bool Delete(bool bMirroredOnly = false);
    bool RealOnlineDelete();
    void CleanUp() { m_parent = nullptr; }
    static QString GetDeviceClassShortName(ZEMVolumeClassConstans lClass, bool bMirrored);
    static QString GetDeviceTypeName(ZEMVolumeTypeConstants lType);
    static QString GetDeviceTypeShortName(ZEMVolumeTypeConstants lType);

    // Library-internal.
    void SetParent(zemobjects::Volumes *parent) { m_parent = parent; }
    void SetNumber(qint32 number) { m_number = number; }
    void SetDeviceClass(ZEMVolumeClassConstans deviceClass) { m_class = deviceClass; }
    void SetUsedPages(qint32 pages) { m_usedPages = pages; }
    void SetReads(qint32 reads) { m_reads = reads; }
    void SetReadPages(qint32 pages) { m_readPages = pages; }
    void SetWrites(qint32 writes) { m_writes = writes; }
    void SetWritePages(qint32 pages) { m_writePages = pages; }

private:
    bool CompleteSlot() const;
    ZEMVolumeTypeConstants TypeFromLetter(const QString &letter) const;
    // The slot and, for a mirrored one, its mirror into the parameters.
    bool PutIntoParameters(zemobjects::Database &database);
    bool AddDevice(zemobjects::Database &database);
    bool AddDevspaceBelow7205(zemobjects::Database &database);
    bool SaveBelow7205(zemobjects::Database &database, bool parametersOnly);

    zemobjects::Volumes *m_parent = nullptr;
    qint32 m_number = 0;
    ZEMVolumeClassConstans m_class = zemVolumeClassUnknown;
    ZEMVolumeTypeConstants m_type = zemVolumeTypeUnknown;
    QString m_location;
    qint32 m_sizePages = 0;
    qint32 m_usedPages = 0;
    bool m_mirrored = false;
    ZEMVolumeTypeConstants m_mirroredType = zemVolumeTypeUnknown;
    QString m_mirroredLocation;
    ZEMVolumeTypeConstants m_loadedType = zemVolumeTypeUnknown;
    QString m_loadedLocation;
    qint32 m_loadedSizePages = 0;
    ZEMVolumeTypeConstants m_loadedMirroredType = zemVolumeTypeUnknown;
    QString m_loadedMirroredLocation;
    bool m_exists = false;
    bool m_mirroredExists = false;
    bool m_reintegrate = false;
    qint32 m_reads = 0;
    qint32 m_readPages = 0;
    qint32 m_writes = 0;
    qint32 m_writePages = 0;
};

} // namespace zemobjects
