/*
 * Shows the termchar sets of a database in a three-column list and lets the user create, edit,
 * copy or delete one. The shared base class drives the work and calls the overrides here to get
 * the sets, fill a row, open the dialog or drop a set. Caption, columns, icon and question texts
 * are handed to that base once, in the constructor.
 */
#include "views/configuration/ZEMDocTermcharSets.h"

#include "assets/ResourceConstants.h"
#include "objects/configuration/TermcharSet.h"
#include "objects/configuration/TermcharSets.h"
#include "objects/session/Database.h"
#include "platform/controls/ListView.h"
#include "views/configuration/frmPPGTermcharSet.h"

namespace zemviews {

namespace {

const QString ViewCaption = QStringLiteral("Configuration - Termchar Sets");
const QString ColumnName = QStringLiteral("Name");
const QString ColumnCodeType = QStringLiteral("Code Type");
const QString ColumnEnabled = QStringLiteral("Enabled");
const QString EnabledYes = QStringLiteral("YES");
const QString EnabledNo = QStringLiteral("NO");
const QString DeleteQuestion = QStringLiteral("Are you sure you want to delete the termcharset '");
const QString DeleteQuestionEnd = QStringLiteral("'?");
const QString DeleteTitle = QStringLiteral("Confirm Termcharset Delete");

// The base class has its own command numbers, so the public enumerators must have the same values;
// a mismatch stops the build.
static_assert(cmdTermcharSetNew == TermcharSetsDoc::CommandNew
              && cmdTermcharSetSep == TermcharSetsDoc::CommandSep
              && cmdTermcharSetProperties == TermcharSetsDoc::CommandProperties
              && cmdTermcharSetCopy == TermcharSetsDoc::CommandCopy
              && cmdTermcharSetDelete == TermcharSetsDoc::CommandDelete);

} // namespace

ZEMDocTermcharSets::ZEMDocTermcharSets(QWidget *parent)
    : TermcharSetsDoc({QStringLiteral("ZEMDocTermcharSets"), QStringLiteral("lvwTermcharSets"),
                       ViewCaption, {ColumnName, ColumnCodeType, ColumnEnabled},
                       zemassets::zemResImg16TERMCHARSETS, DeleteQuestion, DeleteQuestionEnd,
                       DeleteTitle, true},
                      parent)
{}

ZEMDocTermcharSets::~ZEMDocTermcharSets() = default;

std::shared_ptr<zemobjects::TermcharSets> ZEMDocTermcharSets::DatabaseSets() const
{
    return Database()->TermcharSets();
}

bool ZEMDocTermcharSets::ReQuerySets(zemobjects::TermcharSets &sets)
{
    return sets.Refresh();
}

void ZEMDocTermcharSets::FillSetRow(platform::controls::ListItem &row,
                                    const zemobjects::TermcharSet &set)
{
    // SubItems(1) is the second column, Code Type; the name column is not set here.
    row.SetSubItems(1, set.CodeTypeStr());
    row.SetSubItems(2, set.Enabled() ? EnabledYes : EnabledNo);
}

bool ZEMDocTermcharSets::RunPage(PageMode mode, std::shared_ptr<zemobjects::TermcharSet> &set)
{
    frmPPGTermcharSet page(this);
    switch (mode) {
    case PageMode::New:
        return page.NewTermcharSet(Database(), set);
    case PageMode::Edit:
        return page.EditTermcharSet(Database(), set);
    case PageMode::Copy:
        return page.CopyTermcharSet(Database(), set);
    }
    // Reached only for a mode outside the three cases; it counts as nothing saved.
    return false;
}

bool ZEMDocTermcharSets::DeleteSet(zemobjects::TermcharSet &set)
{
    set.SetToDelete(true);
    if (set.Save())
        return true;
    // The object outlives the failed drop, so a mark left on it would turn its next Save into
    // another deletion.
    set.SetToDelete(false);
    return false;
}

void ZEMDocTermcharSets::SetClicked(const std::shared_ptr<zemobjects::TermcharSet> &set)
{
    emit TermcharSetClick(set);
}

} // namespace zemviews
