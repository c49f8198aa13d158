#pragma once

#include "objects/backup/BackupConstants.h"

#include <QString>

#include <memory>

namespace zemobjects {

class Database;
class HistoryItem;
class Medium;
class RestorePlanner;

// One step of a restore plan: a save of the history with the medium chosen among its media,
// or a medium the user named. Made by the planners; planner, history entry and medium are not
// owned (the entry and its media belong to the planner's history), and CleanUp drops them.
class RestoreItem final
{
public:
    zemobjects::RestorePlanner *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    bool Selected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    ZEMRestoreItemTypeConstants ItemType() const { return m_itemType; }
    std::shared_ptr<zemobjects::HistoryItem> HistoryItem() const { return m_historyItem.lock(); }
    // 1-based position of the chosen medium among the entry's media; 0 for a medium step.
    qint32 MediumIndex() const { return m_itemType == zemRITMedium ? 0 : m_mediumIndex; }
    void SetMediumIndex(qint32 index) { m_mediumIndex = m_itemType == zemRITHistory ? index : 0; }
    // The step's medium; null for a history step without media or with an index beyond them.
    std::shared_ptr<zemobjects::Medium> Medium() const;
    qint32 Index() const { return m_index; }
    qint32 SelectedIndex() const { return m_selectedIndex; }
    qint32 PagesSet() const { return m_pagesSet; }
    bool Replace(const QString &sNewName = QString(), const QString &sLocation = QString(),
                 ZEMDeviceTypeConstants lDevicetype = zemDTUnknown, qint32 lFileNumber = 0,
                 const QString &sExtID = QString(),
                 ZEMExternelIDStateConstants lExtIDState = zemEBIDUnknown);
    bool Change(const QString &sNewName, const QString &sLocation = QString(),
                ZEMDeviceTypeConstants lDevicetype = zemDTUnknown, qint32 lFileNumber = 0,
                const QString &sExtID = QString(),
                ZEMExternelIDStateConstants lExtIDState = zemEBIDUnknown);
    // Compares the step's medium with the server's definition of that name (from the media
    // list last read); true when nothing differs. All arguments go out.
    bool CheckMedium(std::shared_ptr<zemobjects::Medium> &oMedium1,
                     std::shared_ptr<zemobjects::Medium> &oMedium2, bool &bNotExists,
                     bool &bWrongType, bool &bWrongParallel, bool &bWrongLocation,
                     bool &bWrongBackupType, bool &bWrongDeviceType, bool &bWrongToolType);
    void CleanUp();

    // Library-internal.
    void SetParent(zemobjects::RestorePlanner *parent) { m_parent = parent; }
    void SetItemType(ZEMRestoreItemTypeConstants itemType) { m_itemType = itemType; }
    // Chooses the entry's first medium when it has any.
    void SetHistoryItem(const std::shared_ptr<zemobjects::HistoryItem> &item);
    void SetMedium(const std::shared_ptr<zemobjects::Medium> &medium) { m_medium = medium; }
    void SetIndex(qint32 index) { m_index = index; }
    void SetSelectedIndex(qint32 index) { m_selectedIndex = index; }
    void SetPagesSet(qint32 pagesSet) { m_pagesSet = pagesSet; }

private:
    zemobjects::RestorePlanner *m_parent = nullptr;
    bool m_selected = false;
    ZEMRestoreItemTypeConstants m_itemType = zemRITHistory;
    std::weak_ptr<zemobjects::HistoryItem> m_historyItem;
    std::weak_ptr<zemobjects::Medium> m_medium;
    qint32 m_mediumIndex = 0;
    qint32 m_index = 0;
    qint32 m_selectedIndex = 0;
    qint32 m_pagesSet = 0;
};

} // namespace zemobjects
