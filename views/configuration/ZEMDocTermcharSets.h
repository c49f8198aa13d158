#pragma once

#include "views/configuration/CharSetDoc_p.h"

#include <memory>

namespace zemobjects {
class TermcharSet;
class TermcharSets;
}

namespace zemviews {

enum ZEMDocTermcharSetsCommands {
    cmdTermcharSetNew = 0,
    cmdTermcharSetSep = 1,
    cmdTermcharSetProperties = 2,
    cmdTermcharSetCopy = 3,
    cmdTermcharSetDelete = 4,
};

using TermcharSetsDoc = CharSetDoc<zemobjects::TermcharSet, zemobjects::TermcharSets>;
extern template class CharSetDoc<zemobjects::TermcharSet, zemobjects::TermcharSets>;

// Lists the terminal character sets of an instance and creates, edits, copies and deletes
// them through their property dialog. Every showing reloads the sets from the server.
class ZEMDocTermcharSets final : public TermcharSetsDoc
{
    Q_OBJECT

public:
    explicit ZEMDocTermcharSets(QWidget *parent = nullptr);
    ~ZEMDocTermcharSets() override;

    platform::controls::ListView *lvwTermcharSets() const { return SetList(); }

signals:
    void TermcharSetClick(std::shared_ptr<zemobjects::TermcharSet> TermcharSet);

protected:
    std::shared_ptr<zemobjects::TermcharSets> DatabaseSets() const override;
    bool ReQuerySets(zemobjects::TermcharSets &sets) override;
    void FillSetRow(platform::controls::ListItem &row, const zemobjects::TermcharSet &set) override;
    bool RunPage(PageMode mode, std::shared_ptr<zemobjects::TermcharSet> &set) override;
    // Marks the set for deletion and saves it; a failed drop leaves it unmarked.
    bool DeleteSet(zemobjects::TermcharSet &set) override;
    void SetClicked(const std::shared_ptr<zemobjects::TermcharSet> &set) override;
};

} // namespace zemviews
