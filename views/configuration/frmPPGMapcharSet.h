#pragma once

#include "views/configuration/CharSetPage_p.h"

#include <memory>

namespace zemobjects {
class Database;
class MapcharSet;
}

namespace zemviews {

class ctlMapChar;

// The property dialog of a mapping character set: name, code type and the grid of its
// entries on one page. A new object for each use; the opening methods show it
// modally and return true only after OK saved the set.
class frmPPGMapcharSet final : public CharSetPage
{
    Q_OBJECT

public:
    explicit frmPPGMapcharSet(QWidget *parent = nullptr);
    ~frmPPGMapcharSet() override;

    // set: nullptr in, the new set out (nullptr when no save was tried).
    bool NewMapcharSet(std::shared_ptr<zemobjects::Database> db,
                        std::shared_ptr<zemobjects::MapcharSet> &set);
    // set: the set to edit, unchanged on return.
    bool EditMapcharSet(std::shared_ptr<zemobjects::Database> db,
                         std::shared_ptr<zemobjects::MapcharSet> &set);
    // set: the source in, the new set out (nullptr when no save was tried).
    bool CopyMapcharSet(std::shared_ptr<zemobjects::Database> db,
                         std::shared_ptr<zemobjects::MapcharSet> &set);

    // Library-internal, for tests and renderings.
    ctlMapChar *ctrMapchar() const { return m_ctrMapchar; }
    // Fills the page for a mode without showing it (renderings).
    void Prepare(std::shared_ptr<zemobjects::Database> db,
                 std::shared_ptr<zemobjects::MapcharSet> target,
                 std::shared_ptr<zemobjects::MapcharSet> source);

protected:
    bool OKClicked() override;

private:
    bool Run(std::shared_ptr<zemobjects::Database> db, std::shared_ptr<zemobjects::MapcharSet> target,
             std::shared_ptr<zemobjects::MapcharSet> source);
    void ClearPage();
    void FillPage();
    void cmbType_Click();
    void SelectCodeType(const QString &text);
    bool SaveSet();

    ctlMapChar *m_ctrMapchar = nullptr; // child
    std::shared_ptr<zemobjects::Database> m_database;
    std::shared_ptr<zemobjects::MapcharSet> m_target; // the edited set
    std::shared_ptr<zemobjects::MapcharSet> m_newSet;
    std::shared_ptr<zemobjects::MapcharSet> m_source;
};

} // namespace zemviews
