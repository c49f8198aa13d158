#pragma once

#include "views/configuration/CharSetPage_p.h"

#include <memory>

class QCheckBox;

namespace zemobjects {
class Database;
class TermcharSet;
}

namespace zemviews {

class ctlTermChar;

// The property dialog of a terminal character set: name, code type, enabled state and the
// grid of its entries on one page. A new object for each use; the opening methods show it
// modally and return true only after OK saved the set.
class frmPPGTermcharSet final : public CharSetPage
{
    Q_OBJECT

public:
    explicit frmPPGTermcharSet(QWidget *parent = nullptr);
    ~frmPPGTermcharSet() override;

    // set: nullptr in, the new set out (nullptr when no save was tried).
    bool NewTermcharSet(std::shared_ptr<zemobjects::Database> db,
                        std::shared_ptr<zemobjects::TermcharSet> &set);
    // set: the set to edit, unchanged on return.
    bool EditTermcharSet(std::shared_ptr<zemobjects::Database> db,
                         std::shared_ptr<zemobjects::TermcharSet> &set);
    // set: the source in, the new set out (nullptr when no save was tried).
    bool CopyTermcharSet(std::shared_ptr<zemobjects::Database> db,
                         std::shared_ptr<zemobjects::TermcharSet> &set);

    // Library-internal, for tests and renderings.
    QCheckBox *chkEnabled() const { return m_chkEnabled; }
    ctlTermChar *ctrTermChar() const { return m_ctrTermChar; }
    // Fills the page for a mode without showing it (renderings).
    void Prepare(std::shared_ptr<zemobjects::Database> db,
                 std::shared_ptr<zemobjects::TermcharSet> target,
                 std::shared_ptr<zemobjects::TermcharSet> source);

protected:
    bool OKClicked() override;

private:
    bool Run(std::shared_ptr<zemobjects::Database> db, std::shared_ptr<zemobjects::TermcharSet> target,
             std::shared_ptr<zemobjects::TermcharSet> source);
    void ClearPage();
    void FillPage();
    void cmbType_Click();
    bool SaveSet();
    // The collection's set for a name that is not on the server yet; nullptr after a message.
    std::shared_ptr<zemobjects::TermcharSet> NewSetNamed(const QString &name);

    QCheckBox *m_chkEnabled = nullptr; // children
    ctlTermChar *m_ctrTermChar = nullptr;
    std::shared_ptr<zemobjects::Database> m_database;
    std::shared_ptr<zemobjects::TermcharSet> m_target;
    std::shared_ptr<zemobjects::TermcharSet> m_source;
};

} // namespace zemviews
