#pragma once

#include "objects/backup/BackupConstants.h"
#include "objects/backup/DatabaseOwner.h"
#include "objects/backup/HistoryColumns.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace zemobjects {

class HistoryItem;
class HistoryItems;

// The backup history of an instance as read in one mode: whole (Refresh) or in chunks
// (OpenHistory, ReadHistory). It keeps the column layouts of its own reads, which its entries
// share. The owner (Backup, BackupManager or a restore planner) is not owned; CleanUp clears it.
class History final : public DatabaseOwner
{
public:
    History();
    ~History() override;

    zemobjects::DatabaseOwner *Parent() const { return m_parent; }
    zemobjects::Database *Database() const override;
    std::shared_ptr<zemobjects::HistoryItems> HistoryItems();
    // The newest successful complete data save; null when none qualifies.
    std::shared_ptr<HistoryItem> LastSaveData(bool bHistLost = false, bool bUntilDate = false,
                                              const QDateTime &dUntilDate = QDateTime()) const;
    // The entry nearest the end with exactly this key and label (as cut); null when none.
    std::shared_ptr<HistoryItem> ItemBySysKeyAndLabel(const QString &SysKey,
                                                      const QString &Label) const;
    bool OpenHistory(qint32 lHistoryFor = zemHFView);
    bool ReadHistory();
    bool CloseHistory();
    bool EOF_() const { return !m_paging; }
    // Reads the whole history unless the server's history date shows that nothing changed
    // since the last read (bAlways reads in any case).
    bool Refresh(qint32 lHistoryFor = zemHFView, bool bAlways = false);
    // The server can list newest first.
    bool InvertedPossible() const;
    void CleanUp();

    // Library-internal, for the reader.
    void SetParent(zemobjects::DatabaseOwner *parent) { m_parent = parent; }
    // The history layout of the read in progress: a new one, which starts from the values of
    // the last, is made by StartLayout; entries read before keep theirs.
    std::shared_ptr<const HistoryLineLayout> Layout() const { return m_layout; }
    const HistoryLineLayout &StartLayout(QStringView firstLine);
    MediumLineLayout &MediumLayout() { return m_mediumLayout; }
    // Layouts of a chunked read still to be taken from its first line of each kind, in
    // whichever reply of the read it comes.
    struct PendingLayouts
    {
        bool history = false;
        bool medium = false;
    };
    PendingLayouts &ChunkLayouts() { return m_chunkLayouts; }

private:
    zemobjects::DatabaseOwner *m_parent = nullptr;
    std::shared_ptr<zemobjects::HistoryItems> m_items;
    std::shared_ptr<HistoryLineLayout> m_layout;
    MediumLineLayout m_mediumLayout;
    PendingLayouts m_chunkLayouts;
    qint32 m_mode = zemHFView;
    bool m_firstCall = false;
    bool m_paging = false;
    int m_parts = 0; // replies of the chunked read so far
    qint32 m_lineCounter = 0;
    QDateTime m_cachedDate; // invalid: nothing cached
};

} // namespace zemobjects
