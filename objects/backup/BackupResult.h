#pragma once

#include "objects/backup/BackupConstants.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <array>

namespace zemobjects {

class Database;
class DatabaseOwner;
class ZEMServer;

// The reply block of a save, a restore, a progress query or a label read: one "key<TAB>value"
// line per value. Keeps the value texts and converts them on every read. The owner (a Backup,
// the progress poller or a Medium) is not owned; CleanUp clears it.
class BackupResult final
{
public:
    zemobjects::DatabaseOwner *Parent() const { return m_parent; }
    // The owner's database; null after CleanUp.
    zemobjects::Database *Database() const;
    ZEMBackupResultTypeConstants ResultType() const;
    qint32 ReturnCode() const { return ParseLong(Text(Key::Returncode)); }
    QDateTime DateVal() const;
    QString Servername() const { return Text(Key::Server); }
    QString DatabaseName() const { return Text(Key::Database); }
    QString KernelVersion() const { return Text(Key::KernelVersion); }
    qint32 TransferredPages() const { return ParseLong(Text(Key::PagesTransferred)); }
    // The KB figures are 64-bit: pages times the page size overflow 32 bits from 2 TB on.
    // 0 after CleanUp.
    qint64 TransferredKB() const { return KB(TransferredPages()); }
    qint32 LeftPages() const { return ParseLong(Text(Key::PagesLeft)); }
    qint64 LeftKB() const { return KB(LeftPages()); }
    qint32 MaxPages() const { return PageCount(); }
    qint64 MaxKB() const { return KB(MaxPages()); }
    qint16 Percent() const;
    qint32 Volumes() const { return ParseLong(Text(Key::Volumes)); }
    QString MediaName() const { return Text(Key::Medianame); }
    QString Location() const { return Text(Key::Location); }
    QString Label() const { return Text(Key::Label); }
    qint32 LabelNum() const;
    QString ErrorText() const { return Text(Key::Errortext); }
    bool IsConsistent() const { return ParseBoolean(Text(Key::IsConsistent)); }
    qint32 FirstLogPage() const { return ParseLong(Text(Key::FirstLogPage)); }
    qint32 LastLogPage() const { return ParseLong(Text(Key::LastLogPage)); }
    // Empty when the text gives no value, else a QDateTime.
    QVariant DBStamp1Date() const { return DateVariant(Text(Key::Stamp1Date), true); }
    QVariant DBStamp1Time() const { return DateVariant(Text(Key::Stamp1Time), false); }
    QVariant DBStamp2Date() const { return DateVariant(Text(Key::Stamp2Date), true); }
    QVariant DBStamp2Time() const { return DateVariant(Text(Key::Stamp2Time), false); }
    QDateTime DBStamp1() const { return Stamp(Key::Stamp1Date, Key::Stamp1Time); }
    QDateTime DBStamp2() const { return Stamp(Key::Stamp2Date, Key::Stamp2Time); }
    qint32 PageCount() const { return ParseLong(Text(Key::PageCount)); }
    qint64 PageCountKB() const { return KB(PageCount()); }
    qint32 DevicesUsed() const { return ParseLong(Text(Key::DevicesUsed)); }
    QString DatabaseID() const { return Text(Key::DatabaseID); }
    qint32 MaxUsedDataPage() const { return ParseLong(Text(Key::MaxUsedDataPage)); }
    qint32 RedoTransRead() const { return ParseLong(Text(Key::RedoTransRead)); }
    qint32 RedoTransDone() const { return ParseLong(Text(Key::RedoTransDone)); }
    ZEMBackupTypeConstants BackupType() const;
    // Parses a reply block; replaces every value.
    void SetData(const QString &data);
    void Clear();
    void CleanUp() { m_parent = nullptr; }

    // Number text rounded to 32 bits; 0 for an empty, non-numeric or out-of-range text.
    static qint32 ParseLong(const QString &text);
    static bool ParseBoolean(const QString &text);

    // Library-internal.
    void SetParent(zemobjects::DatabaseOwner *parent) { m_parent = parent; }
    // After a failed command: only the return code of the session (its SQL error when set).
    void SetError(const ZEMServer &session);
    // After a step the library refused or could not read: only that return code.
    void SetReturnCode(qint32 code);
    // The block carries a return code, a whole number, as every answer to a backup command does.
    bool HasReturnCode() const;

private:
    enum class Key {
        Returncode,
        Date,
        Time,
        Database,
        Server,
        KernelVersion,
        PagesTransferred,
        PagesLeft,
        Volumes,
        Medianame,
        Location,
        Errortext,
        Label,
        IsConsistent,
        FirstLogPage,
        LastLogPage,
        Stamp1Date,
        Stamp1Time,
        Stamp2Date,
        Stamp2Time,
        PageCount,
        DevicesUsed,
        DatabaseID,
        MaxUsedDataPage,
        RedoTransRead,
        RedoTransDone,
        Count
    };

    const QString &Text(Key key) const { return m_values[size_t(key)]; }
    qint64 KB(qint32 pages) const;
    QDateTime Stamp(Key date, Key time) const;
    static QVariant DateVariant(const QString &text, bool date);

    zemobjects::DatabaseOwner *m_parent = nullptr;
    std::array<QString, size_t(Key::Count)> m_values;
};

} // namespace zemobjects
