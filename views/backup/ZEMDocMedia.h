#pragma once

#include "views/core/ZEMDocView.h"

#include <QPixmap>

#include <memory>

namespace platform::com {
class PropertyBag;
}
namespace platform::controls {
class ColumnHeader;
class ListItem;
class ListView;
}
namespace zemcommands {
class CommandList;
class Popup;
}
namespace zemcommon {
class clsSize;
}
namespace zemobjects {
class Database;
class Medium;
}

namespace zemviews {

enum ZEMMediaModeConstants {
    zemMediaModeDefault = 0,
    zemMediaModeComplete = 1,
    zemMediaModeIncremental = 2,
    zemMediaModeLog = 3
};
enum MediaCommands {
    cmdDummy = 0,
    cmdMediaNewParallel = 1,
    cmdMediaNewSingle = 2,
    cmdMediaPropertiesSep = 3,
    cmdMediaProperties = 4,
    cmdMediaCopy = 5,
    cmdMediaDelete = 6,
    cmdMediaRename = 7
};

// The backup media of an instance as a list: new single and parallel media, properties, copy,
// delete and rename in place, each through the object library. Holds the Database and the
// host's command list between setting them and Reset.
class ZEMDocMedia final : public ZEMDocView
{
    Q_OBJECT

public:
    explicit ZEMDocMedia(QWidget *parent = nullptr);
    ~ZEMDocMedia() override;

    QPixmap Picture() const override;
    QString Caption() const override;
    qint32 Mode() const { return m_mode; }
    void SetMode(qint32 mode);
    qint32 ItemCount() const;
    // Null without a current row or when its medium is gone.
    std::shared_ptr<zemobjects::Medium> SelectedMedium() const;
    void SetSelectedMedium(zemobjects::Medium *medium);
    bool EditOnDblClick() const { return m_editOnDblClick; }
    void SetEditOnDblClick(bool edit);
    // 0 KB, 1 MB, 2 GB, 3 pages.
    qint32 PreferredUnit() const { return m_preferredUnit; }
    void SetPreferredUnit(qint32 unit);

    void Init() override;
    void Refresh() override;
    void Show() override;
    void FitColumnSize() override;
    void Reset() override;
    void CleanUp() override;

    void ReadProperties(const platform::com::PropertyBag &bag);
    void WriteProperties(platform::com::PropertyBag &bag) const;

    platform::controls::ListView *lvwMedia() const { return m_list; }

signals:
    void MediaRefreshed();
    void NothingClick();
    void MediumClick(zemobjects::Medium *medium);
    void MediumDblClick(zemobjects::Medium *medium);
    void MediumNew(zemobjects::Medium *medium);
    void MediumEdit(zemobjects::Medium *medium);
    void MediumDeleted(zemobjects::Medium *medium);
    void MediumPropertiesOpen();
    void MediumPropertiesClose();

protected:
    std::vector<ViewCommand> CommandTable() const override;
    std::vector<std::vector<qint32>> PopupTable() const override;
    void UpdateCommands() override;
    void DispatchCommand(qint32 key) override;
    qint32 DeleteCommandKey() const override { return cmdMediaDelete; }
    void ListItemClick(platform::controls::ListItem *item) override;

private:
    platform::controls::ListItem *CurrentRow() const;
    void UpdateMediaCommands(bool busy) { SetBusy(busy); }
    void ReadLogBackupToPipe();
    void FillMediaList(const QString &selectKey);
    void FillMediumRow(zemobjects::Medium &medium, platform::controls::ListItem &row);
    void SelectMediumRow(platform::controls::ListItem *row, bool fromClick);
    void AddMediumRow(zemobjects::Medium &medium);
    void CreateNewMedium(bool parallel);
    void EditSelectedMedium();
    void CopySelectedMedium();
    bool ConfirmBackupType(zemobjects::Medium &medium);
    // The selected medium, its row filled afresh; none when there is none or its unknown
    // backup type is not confirmed.
    std::shared_ptr<zemobjects::Medium> ConfirmedSelection();
    // Lists a medium the page created and tells the host.
    void ListNewMedium(zemobjects::Medium &medium);
    void DeleteSelectedMedium();
    void StartRename();
    void OnBeforeLabelEdit(bool &cancel);
    void OnAfterLabelEdit(bool &cancel, QString &newString);
    // inEdit: called from the list's own label edit, which still holds the row.
    void RenameSelectedMedium(bool &cancel, const QString &newName, bool inEdit);
    void RekeyRow(const QString &oldKey);
    void FlushRekey();
    void OnKeyDown(int &keyCode, int shift);
    zemcommon::clsSize &SizeFormatter();

    platform::controls::ListView *m_list = nullptr;
    std::unique_ptr<zemcommon::clsSize> m_sizeFormatter;
    QString m_currentKey; // CurrentItem, by its row key; empty for none
    QString m_pendingRekey; // a renamed row whose key follows once the list's edit is over
    qint32 m_mode = zemMediaModeDefault;
    qint32 m_preferredUnit = 0;
    bool m_editOnDblClick = true;
    bool m_mouseDownOnItem = false;
    bool m_logBackupToPipe = false;
};

} // namespace zemviews
