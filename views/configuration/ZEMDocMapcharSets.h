#pragma once

#include "views/configuration/CharSetDoc_p.h"

#include <memory>

namespace zemobjects {
class MapcharSet;
class MapcharSets;
}

namespace zemviews {

enum ZEMDocMapcharSetsCommands {
    cmdMapcharSetNew = 0,
    cmdMapcharSetSep = 1,
    cmdMapcharSetProperties = 2,
    cmdMapcharSetCopy = 3,
    cmdMapcharSetDelete = 4,
};

using MapcharSetsDoc = CharSetDoc<zemobjects::MapcharSet, zemobjects::MapcharSets>;
extern template class CharSetDoc<zemobjects::MapcharSet, zemobjects::MapcharSets>;

// Lists the mapping character sets of an instance and creates, edits, copies and deletes
// them through their property dialog. Every showing reloads the sets from the server.
class ZEMDocMapcharSets final : public MapcharSetsDoc
{
    Q_OBJECT

public:
    explicit ZEMDocMapcharSets(QWidget *parent = nullptr);
    ~ZEMDocMapcharSets() override;

    platform::controls::ListView *lvwMapcharSets() const { return SetList(); }

signals:
    void MapcharSetClick(std::shared_ptr<zemobjects::MapcharSet> MapcharSet);

protected:
    std::shared_ptr<zemobjects::MapcharSets> DatabaseSets() const override;
    bool ReQuerySets(zemobjects::MapcharSets &sets) override;
    void FillSetRow(platform::controls::ListItem &row, const zemobjects::MapcharSet &set) override;
    bool RunPage(PageMode mode, std::shared_ptr<zemobjects::MapcharSet> &set) override;
    bool DeleteSet(zemobjects::MapcharSet &set) override;
    void SetClicked(const std::shared_ptr<zemobjects::MapcharSet> &set) override;
};

} // namespace zemviews
