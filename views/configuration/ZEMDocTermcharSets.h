#pragma once

#include "views/core/ZEMDocView.h"

#include <memory>

namespace zemobjects {
class TermcharSet;
}

namespace zemviews {

enum ZEMDocTermcharSetsCommands {
    cmdTermcharSetNew = 0,
    cmdTermcharSetSep = 1,
    cmdTermcharSetProperties = 2,
    cmdTermcharSetCopy = 3,
    cmdTermcharSetDelete = 4,
};

// Lists the terminal character sets of an instance and creates, edits, copies and deletes
// them through their property dialog. Every showing reloads the sets from the server.
class ZEMDocTermcharSets final : public ZEMDocView
{
    Q_OBJECT

public:
    explicit ZEMDocTermcharSets(QWidget *parent = nullptr);
    ~ZEMDocTermcharSets() override;

    QPixmap Picture() const override;
    QString Caption() const override;
    void Init() override;
    void Refresh() override;
    void Show() override;
    void FitColumnSize() override;
    void Reset() override;

    platform::controls::ListView *lvwTermcharSets() const { return m_list; }
    // The row that Properties, Copy and Delete act on; nullptr for none.
    platform::controls::ListItem *RememberedRow() const { return m_row; }

signals:
    void TermcharSetClick(std::shared_ptr<zemobjects::TermcharSet> TermcharSet);

protected:
    std::vector<ViewCommand> CommandTable() const override;
    std::vector<std::vector<qint32>> PopupTable() const override;
    void UpdateCommands() override;
    void DispatchCommand(qint32 key) override;
    qint32 PropertiesCommandKey() const override { return cmdTermcharSetProperties; }
    qint32 DeleteCommandKey() const override { return cmdTermcharSetDelete; }
    void ListItemClick(platform::controls::ListItem *item) override;
    bool SelectionEnablesCommands() const override { return true; }

private:
    void ReloadSets();
    void FillSetList();
    platform::controls::ListItem &AddSetRow(const zemobjects::TermcharSet &set);
    void FillSetRow(platform::controls::ListItem &row, const zemobjects::TermcharSet &set);
    void SelectSetRow(platform::controls::ListItem *row);
    std::shared_ptr<zemobjects::TermcharSet> SetOfRow(const platform::controls::ListItem *row) const;
    void CreateSet();
    void EditSelectedSet();
    void CopySelectedSet();
    void DeleteSelectedSet();
    void ShowNewSet(const std::shared_ptr<zemobjects::TermcharSet> &set);

    platform::controls::ListView *m_list = nullptr; // child
    platform::controls::ListItem *m_row = nullptr;  // owned by the list
    bool m_firstFill = true;
};

} // namespace zemviews
