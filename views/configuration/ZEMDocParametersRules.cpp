/*
 * Decides what the parameter view and its page show from plain values alone, without touching a
 * widget. The functions keep no state between calls, so they can be called in any order; the two
 * picture functions share one group offset.
 */
#include "views/configuration/ZEMDocParametersRules.h"

#include "assets/ResourceConstants.h"

namespace zemviews::parameterrules {

using namespace Qt::StringLiterals;
using namespace zemobjects;

namespace {

// Groups other than Extended and Support count as General, so zemPGInfo gets offset 0.
int GroupOffset(ZEMParameterGroupsConstants group)
{
    if (group == zemPGExtended)
        return 1;
    if (group == zemPGSupport)
        return 2;
    return 0;
}

} // namespace

bool ParameterListed(const ListFilter &filter, const QString &name,
                     ZEMParameterGroupsConstants group, bool changeable)
{
    if (filter.mode != zemParametersModeDefault && name == u"LOG_SEGMENT_SIZE"_s)
        return false;
    // Compared by number, so the group and view constants must keep matching values.
    if (group != filter.view)
        return false;
    return filter.showLocked || changeable;
}

ValueColumns ParameterValueColumns(const Parameter &parameter, bool online, bool activeShown)
{
    ValueColumns columns;
    if (!online) {
        columns.inForce = parameter.Value();
        return columns;
    }
    columns.inForce = activeShown ? parameter.ActiveValue() : parameter.LastValue();
    // Pending stays empty when Value() is already in force.
    if (parameter.Value() != columns.inForce)
        columns.pending = parameter.Value();
    return columns;
}

int ParameterImage16(ZEMParameterGroupsConstants group, bool changeable)
{
    // Each set needs its three images in a row: locked Extended is 148 + 1 = 149.
    return (changeable ? zemassets::zemResImg16PARAM_GENERAL
                       : zemassets::zemResImg16PARAM_GENERAL_LOCKED)
           + GroupOffset(group);
}

int ParameterImage32(ZEMParameterGroupsConstants group, bool changeable)
{
    return (changeable ? zemassets::zemResImg32ParameterGeneral
                       : zemassets::zemResImg32ParameterGeneralLocked)
           + GroupOffset(group);
}

int ParameterOKState(const PageEntry &entry)
{
    if (!entry.changeable)
        return 1;
    const bool valueChanged
        = entry.newValue.trimmed().compare(entry.oldValue.trimmed(), Qt::CaseInsensitive) != 0;
    const bool commentChanged = entry.comment.trimmed() != entry.oldComment.trimmed();
    // || binds tighter than ?:, so any one reason gives 2.
    return valueChanged || commentChanged || entry.running || !entry.permanent ? 2 : 1;
}

} // namespace zemviews::parameterrules
