#pragma once

#include "objects/backup/BackupConstants.h"
#include "objects/backup/DatabaseOwner.h"
#include "objects/backup/HistoryColumns.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace zemobjects {

class History;
class HistoryMedia;

// One line of the backup history: a save, a restore or a history-lost mark. Only the line is
// kept; every property cuts its column out of it with the column layout of the read that
// brought the line, so entries of reads with other widths keep their own fields. Made by the
// history reader; the History is not owned and CleanUp clears it.
class HistoryItem final : public DatabaseOwner
{
public:
    HistoryItem();
    ~HistoryItem() override;

    zemobjects::History *Parent() const { return m_parent; }
    zemobjects::Database *Database() const override;
    qint32 LineNum() const { return m_lineNum; }
    QString SysKey() const { return Column(1).toString(); }
    QString Label() const { return Column(2).toString(); }
    qint32 LabelNum() const;
    QString Action() const { return Column(3).toString(); }
    QDateTime DBStamp1() const;
    QDateTime DBStamp2() const;
    // A date, or "" where the kind of entry has none.
    QVariant LastSavePoint() const;
    QVariant FirstCommit() const;
    QVariant LastCommit() const;
    QDateTime StartDate() const;
    QDateTime StopDate() const;
    // A qint32, or "" where the kind of entry has none or the column is no number.
    QVariant LogPage() const;
    QVariant FromPage() const;
    QVariant ToPage() const;
    QString LogRequired() const;
    QString MediaName() const;
    qint32 SizePages() const;
    qint32 Volumes() const;
    // "OK", or "Error: <text>(<code>)".
    QString Result() const;
    qint32 ReturnCode() const;
    QString ReturnText() const;
    QString Text(qint32 Index) const;
    ZEMBackupActionConstants ActionType() const;
    ZEMBackupTypeConstants BackupType() const;
    std::shared_ptr<zemobjects::HistoryMedia> HistoryMedia();
    // "K", the line number with at least five digits, the key and the label as cut.
    QString Key() const;
    qint32 Index() const { return m_index; }
    // Reads the entry again with its media (and external ids); the error goes to LastError.
    bool Refresh(bool bMedia = true, bool bExtIDs = false);
    void CleanUp() { m_parent = nullptr; }

    // Library-internal.
    void SetParent(zemobjects::History *parent) { m_parent = parent; }
    void SetLine(const QString &line) { m_line = line; }
    QString Line() const { return m_line; }
    void SetLineNum(qint32 lineNum) { m_lineNum = lineNum; }
    void SetIndex(qint32 index) { m_index = index; }
    void SetLayout(std::shared_ptr<const HistoryLineLayout> layout) { m_layout = std::move(layout); }
    // A page column as a number; nullopt when it is empty, no number or of no use for the
    // entry's kind.
    std::optional<qint32> LogPageNumber() const;
    std::optional<qint32> FromPageNumber() const;
    std::optional<qint32> ToPageNumber() const;

private:
    QStringView Column(int column) const;
    QString Trimmed(int column) const;
    std::optional<qint32> PageNumber(int column) const;

    zemobjects::History *m_parent = nullptr;
    QString m_line;
    qint32 m_lineNum = 0;
    qint32 m_index = 0;
    std::shared_ptr<const HistoryLineLayout> m_layout;
    std::shared_ptr<zemobjects::HistoryMedia> m_media;
};

} // namespace zemobjects
