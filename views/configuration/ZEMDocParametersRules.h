#pragma once

// The widget-free rules of the parameter view and its page: which parameters a tab lists,
// what the value columns show, the pictures, and when the page's OK may be pressed.

#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"

#include <QString>

namespace zemviews {

enum ZEMParametersModeConstants : qint32 {
    zemParametersModeDefault = 0,
    zemParametersModeInit = 1,
};

enum ZEMParametersViewConstants : qint32 {
    zemParametersViewGeneral = 0,
    zemParametersViewExtended = 1,
    zemParamatersViewSupport = 2,
};

namespace parameterrules {

struct ListFilter
{
    qint32 mode = zemParametersModeDefault;
    qint32 view = zemParametersViewGeneral;
    bool showLocked = true;
};

bool ParameterListed(const ListFilter &filter, const QString &name,
                     zemobjects::ZEMParameterGroupsConstants group, bool changeable);

// Columns 2 and 3 of a row. online: the instance is ONLINE; activeShown: the value in force is
// the active value (online on 7.6.00.12 or later), else the last known good one.
struct ValueColumns
{
    QString inForce;
    QString pending;
};
ValueColumns ParameterValueColumns(const zemobjects::Parameter &parameter, bool online,
                                   bool activeShown);

// The 16-pixel image of a row and the 32-pixel picture of the page.
int ParameterImage16(zemobjects::ZEMParameterGroupsConstants group, bool changeable);
int ParameterImage32(zemobjects::ZEMParameterGroupsConstants group, bool changeable);

// How the page takes the new value.
enum EditKind { EditNone = 0, EditText = 1, EditList = 2 };

struct PageEntry
{
    bool changeable = false;
    QString newValue; // the text box, or the list's text for a value set
    QString oldValue;
    QString comment;
    QString oldComment;
    bool permanent = true;
    bool running = false;
};

// The frame's OK-button state: 2 usable, 1 shown but not usable.
int ParameterOKState(const PageEntry &entry);

} // namespace parameterrules
} // namespace zemviews
