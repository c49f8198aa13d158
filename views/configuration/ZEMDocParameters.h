#pragma once

#include "views/configuration/ZEMDocParametersRules.h"
#include "views/configuration/TabbedListView_p.h"

#include <array>
#include <memory>

namespace platform::com {
class PropertyBag;
}
namespace platform::controls {
class ListItem;
}
namespace zemobjects {
class Parameter;
}

namespace zemviews {

enum ZEMDocParametersCommands { cmdParametersProperties = 0 };

// The kernel parameters of one instance, one group per tab (General, Extended, Support), with
// the page that changes one. Works within the parameter session of the Database's Parameters,
// which Refresh opens and Reset closes.
class ZEMDocParameters final : public TabbedListView
{
    Q_OBJECT

public:
    explicit ZEMDocParameters(QWidget *parent = nullptr);
    ~ZEMDocParameters() override;

    QPixmap Picture() const override;
    QString Caption() const override;

    qint32 Mode() const { return m_mode; }
    void SetMode(qint32 value);
    qint32 View() const { return m_view; }
    void SetView(qint32 value);
    bool ShowLocked() const { return m_showLocked; }
    void SetShowLocked(bool value);

    void Init() override;
    // Opens the parameter session (reading the General group) and lists it.
    void Refresh() override { RefreshParameters(); }
    bool RefreshParameters();
    // Lists what the host has read: 0 General, 1 also Extended, 2 all three groups.
    void Show(qint32 lNewGroups);
    void Show() override { Show(0); }
    bool Command(qint32 ParametersCommand);
    void Reset() override;

    void ReadProperties(const platform::com::PropertyBag &bag);
    void WriteProperties(platform::com::PropertyBag &bag) const;

signals:
    void ParameterClick(std::shared_ptr<zemobjects::Parameter> parameter);
    void ParameterChange(std::shared_ptr<zemobjects::Parameter> parameter);

protected:
    std::vector<ViewCommand> CommandTable() const override;
    std::vector<std::vector<qint32>> PopupTable() const override;
    void UpdateCommands() override;
    void DispatchCommand(qint32 key) override;

private:
    void ClearParameterList();
    void RebuildTabs(int count);
    void FillParameterList();
    void WidenColumns();
    void WriteValueColumns(platform::controls::ListItem &row,
                           const zemobjects::Parameter &parameter);
    void SelectParameterRow(platform::controls::ListItem *row, bool fromClick);
    void EditSelectedParameter();
    void OnTabClick();
    void OnColumnClick(int columnIndex);
    void OnKeyDown(int keyCode, int shift);
    void OnMouseUp(int button, double x, double y);

    qint32 m_mode = zemParametersModeDefault;
    qint32 m_view = zemParametersViewGeneral;
    bool m_showLocked = true;
    std::array<bool, 3> m_groupRead{};
    bool m_fillingList = false;
    bool m_columnsFitted = false;
    platform::controls::ListItem *m_currentItem = nullptr; // owned by the list
    bool m_mouseDownOnItem = false;
};

} // namespace zemviews
