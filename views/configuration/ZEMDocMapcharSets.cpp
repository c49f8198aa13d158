/*
 * Fits the general character set view to mapchar sets. The constructor hands the base class its
 * texts, columns and picture, and the overrides supply the steps that depend on the type: getting
 * the sets from the database, reloading them, filling a row, running the property page and
 * deleting. A click on a set is passed on as a signal of this class.
 */
#include "views/configuration/ZEMDocMapcharSets.h"

#include "assets/ResourceConstants.h"
#include "objects/configuration/MapcharSet.h"
#include "objects/configuration/MapcharSets.h"
#include "objects/session/Database.h"
#include "platform/controls/ListView.h"
#include "views/configuration/frmPPGMapcharSet.h"

namespace zemviews {

namespace {

const QString ViewCaption = QStringLiteral("Configuration - Mapchar Sets");
const QString ColumnName = QStringLiteral("Name");
const QString ColumnCodeType = QStringLiteral("Code Type");
const QString DeleteQuestion = QStringLiteral("Are you sure you want to delete the mapcharset '");
const QString DeleteQuestionEnd = QStringLiteral("'?");
const QString DeleteTitle = QStringLiteral("Confirm Mapcharset Delete");

// The header numbers the commands anew, apart from the base class. A value changed on one side
// only stops the build here, instead of starting the wrong command.
static_assert(cmdMapcharSetNew == MapcharSetsDoc::CommandNew
              && cmdMapcharSetSep == MapcharSetsDoc::CommandSep
              && cmdMapcharSetProperties == MapcharSetsDoc::CommandProperties
              && cmdMapcharSetCopy == MapcharSetsDoc::CommandCopy
              && cmdMapcharSetDelete == MapcharSetsDoc::CommandDelete);

} // namespace

ZEMDocMapcharSets::ZEMDocMapcharSets(QWidget *parent)
    : MapcharSetsDoc({QStringLiteral("ZEMDocMapcharSets"), QStringLiteral("lvwMapcharSets"),
                      ViewCaption, {ColumnName, ColumnCodeType},
                      zemassets::zemResImg16MAPCHARSETS, DeleteQuestion, DeleteQuestionEnd,
                      DeleteTitle, false},
                     parent)
{}

ZEMDocMapcharSets::~ZEMDocMapcharSets() = default;

std::shared_ptr<zemobjects::MapcharSets> ZEMDocMapcharSets::DatabaseSets() const
{
    return Database()->MapcharSets();
}

bool ZEMDocMapcharSets::ReQuerySets(zemobjects::MapcharSets &sets)
{
    QString serverError; // the error box shows LastError instead
    return sets.ReQuery(serverError);
}

void ZEMDocMapcharSets::FillSetRow(platform::controls::ListItem &row,
                                   const zemobjects::MapcharSet &set)
{
    // Column 1 is the code type; the name is not written here.
    row.SetSubItems(1, set.CodeTypeStr());
}

bool ZEMDocMapcharSets::RunPage(PageMode mode, std::shared_ptr<zemobjects::MapcharSet> &set)
{
    // The page lives for one call only, and its result is returned unchanged.
    frmPPGMapcharSet page(this);
    switch (mode) {
    case PageMode::New:
        return page.NewMapcharSet(Database(), set);
    case PageMode::Edit:
        return page.EditMapcharSet(Database(), set);
    case PageMode::Copy:
        return page.CopyMapcharSet(Database(), set);
    }
    // Reached only by a value outside the three modes; no page is opened then.
    return false;
}

bool ZEMDocMapcharSets::DeleteSet(zemobjects::MapcharSet &set)
{
    return set.Delete();
}

void ZEMDocMapcharSets::SetClicked(const std::shared_ptr<zemobjects::MapcharSet> &set)
{
    emit MapcharSetClick(set);
}

} // namespace zemviews
