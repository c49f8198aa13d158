#pragma once

#include "views/core/ZEMDocView.h"

#include <memory>

namespace zemobjects {
class MapcharSet;
}

namespace zemviews {

enum ZEMDocMapcharSetsCommands {
    cmdMapcharSetNew = 0,
    cmdMapcharSetSep = 1,
    cmdMapcharSetProperties = 2,
    cmdMapcharSetCopy = 3,
    cmdMapcharSetDelete = 4,
};

// Lists the mapping character sets of an instance and creates, edits, copies and deletes
// them through their property dialog. Every showing reloads the sets from the server.
class ZEMDocMapcharSets final : public ZEMDocView
{
    Q_OBJECT

public:
    explicit ZEMDocMapcharSets(QWidget *parent = nullptr);
    ~ZEMDocMapcharSets() override;

    QPixmap Picture() const override;
    QString Caption() const override;
    void Init() override;
    void Refresh() override;
    void Show() override;
    void FitColumnSize() override;
    void Reset() override;

    platform::controls::ListView *lvwMapcharSets() const { return m_list; }
    // The row that Properties, Copy and Delete act on; nullptr for none.
    platform::controls::ListItem *RememberedRow() const { return m_row; }

signals:
    void MapcharSetClick(std::shared_ptr<zemobjects::MapcharSet> MapcharSet);

protected:
    std::vector<ViewCommand> CommandTable() const override;
    std::vector<std::vector<qint32>> PopupTable() const override;
    void UpdateCommands() override;
    void DispatchCommand(qint32 key) override;
    qint32 PropertiesCommandKey() const override { return cmdMapcharSetProperties; }
    qint32 DeleteCommandKey() const override { return cmdMapcharSetDelete; }
    void ListItemClick(platform::controls::ListItem *item) override;
    bool SelectionEnablesCommands() const override { return true; }

private:
    void ReloadSets();
    void FillSetList();
    platform::controls::ListItem &AddSetRow(const zemobjects::MapcharSet &set);
    void FillSetRow(platform::controls::ListItem &row, const zemobjects::MapcharSet &set);
    void SelectSetRow(platform::controls::ListItem *row);
    std::shared_ptr<zemobjects::MapcharSet> SetOfRow(const platform::controls::ListItem *row) const;
    void CreateSet();
    void EditSelectedSet();
    void CopySelectedSet();
    void DeleteSelectedSet();
    void ShowNewSet(const std::shared_ptr<zemobjects::MapcharSet> &set);

    platform::controls::ListView *m_list = nullptr; // child
    platform::controls::ListItem *m_row = nullptr;  // owned by the list
    bool m_firstFill = true;
};

} // namespace zemviews
