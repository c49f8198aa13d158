#pragma once

#include "common/clsSize.h"
#include "views/configuration/frmPPGVolumeRules.h"
#include "views/configuration/TabbedListView_p.h"

#include <memory>

namespace platform::com {
class PropertyBag;
}
namespace platform::controls {
class ListItem;
}
namespace zemobjects {
class Volume;
}

namespace zemviews {

enum ZEMVolumesViewConstants : qint32 {
    zemVolumesViewData = 0,
    zemVolumesViewLog = 1,
    zemVolumesViewSystem = 2,
};

enum ZEMDocVolumesCommands {
    cmdVolumeNew = 0,
    cmdVolumePropertiesSep = 1,
    cmdVolumeProperties = 2,
    cmdVolumeDelete = 3,
};

// The data and log volumes (and the system volume of older servers) of one instance, used
// slots and, in some modes, free ones, with the commands that add, change and delete a volume
// through the volume page. The mode is the host's: main window, installation wizard or the
// mirrored-log page of the configuration wizard.
class ZEMDocDevSpaces final : public TabbedListView
{
    Q_OBJECT

public:
    explicit ZEMDocDevSpaces(QWidget *parent = nullptr);
    ~ZEMDocDevSpaces() override;

    QPixmap Picture() const override;
    QString Caption() const override;

    qint32 Mode() const { return m_mode; }
    void SetMode(qint32 value);
    qint32 View() const { return m_view; }
    void SetView(qint32 value);
    // 0 KB, 1 MB, 2 GB, 3 pages.
    qint32 PreferredUnit() const { return m_preferredUnit; }
    void SetPreferredUnit(qint32 value);
    bool Complete() const;
    bool CompleteMirroredLog() const;

    void Init() override;
    void Refresh() override { RefreshVolumes(); }
    bool RefreshVolumes();
    void Show() override;
    bool Command(qint32 VolumesCommand);
    void Reset() override;

    void ReadProperties(const platform::com::PropertyBag &bag);
    void WriteProperties(platform::com::PropertyBag &bag) const;

    // Library-internal, for tests and renderings.
    platform::controls::ListItem *SelectedRow() const { return m_selectedRow; }

signals:
    void DevSpaceClick(std::shared_ptr<zemobjects::Volume> DevSpace);
    void DevSpaceAdd(const QString &DevSpace);
    void DevSpaceDeleted(const QString &DevSpace);
    void DevSpacePropertiesOpen();
    void DevSpacePropertiesClose();

protected:
    std::vector<ViewCommand> CommandTable() const override;
    std::vector<std::vector<qint32>> PopupTable() const override;
    void UpdateCommands() override;
    void DispatchCommand(qint32 key) override;

private:
    void FillVolumeList();
    void BuildVolumeColumns();
    bool MirrorColumns() const;
    bool Listed(const zemobjects::Volume &volume) const;
    void FillVolumeRow(platform::controls::ListItem &row, const zemobjects::Volume &volume);
    void SelectVolumeRow(platform::controls::ListItem *row, bool fromList);
    std::shared_ptr<zemobjects::Volume> VolumeOfRow(const platform::controls::ListItem *row) const;
    void ReadFreeSlots();
    void UpdateVolumeCommands(bool busy) { SetBusy(busy); }
    void SetVolumeCommandVisibility();
    void NewVolume(zemobjects::ZEMVolumeClassConstans deviceClass);
    void EditVolumeProperties();
    void DeleteSelectedVolume();
    bool CheckParamFileChanged();
    void RunDefaultCommand();
    void OnTabClick();
    void LayoutControls() override;

    qint32 m_mode = zemVolumesModeDefault;
    qint32 m_view = zemVolumesViewData;
    qint32 m_preferredUnit = 0;
    bool m_tabsShown = true;
    bool m_selectingTab = false;
    bool m_mouseDownHit = false;
    platform::controls::ListItem *m_selectedRow = nullptr; // owned by the list
    std::shared_ptr<zemobjects::Volume> m_nextData;
    std::shared_ptr<zemobjects::Volume> m_nextLog;
    zemcommon::clsSize m_size;
};

} // namespace zemviews
