/*
 * Decides whether a database instance is in one of the wanted operational states and words the
 * answer for the page's label. The state's value is turned into one flag bit and tested against
 * the required flags; InfoText and the Next button both rest on that test. The Database is fetched
 * through the supplied function on every call, so a change of state or of Database shows at the
 * next query.
 */
#include "wizards/common/RequiredStateRule.h"

#include "controls/label/LabelMarkup.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"

#include <QStringList>

namespace zemwizcommon {

namespace {
const QString RightState = QStringLiteral("<img 2><xm 12><ym 4><li><b>Database instance '%1' is "
                                          "in the operational state %2.</b><br><ym 4>To "
                                          "continue, choose 'Next'.");
const QString WrongState = QStringLiteral("<img 1><xm 12><ym 4><li><b>Database instance '%1' is "
                                          "not in the operational state %2.</b><br><ym 4>");
} // namespace

RequiredStateRule::RequiredStateRule(DatabaseSource database, std::function<void()> refresh,
                                     int requiredStates)
    : m_database(std::move(database))
    , m_refresh(std::move(refresh))
    , m_required(requiredStates)
{}

void RequiredStateRule::SetHeader(const QString &title, const QString &subtitle)
{
    m_title = title;
    m_subtitle = subtitle;
}

std::shared_ptr<zemobjects::Database> RequiredStateRule::Database()
{
    return m_database ? m_database() : nullptr;
}

void RequiredStateRule::RefreshInstanceInfo()
{
    if (m_refresh)
        m_refresh();
}

// Maps the state values to this class's own bits, so the flags do not depend on how the states are
// numbered. A state outside the three gives 0 and so matches no set of flags.
int RequiredStateRule::StateBit(qint32 stateValue)
{
    switch (stateValue) {
    case zemobjects::zemDBStateOffline:
        return RequiredOffline;
    case zemobjects::zemDBStateAdmin:
        return RequiredAdmin;
    case zemobjects::zemDBStateOnline:
        return RequiredOnline;
    default:
        return 0;
    }
}

bool RequiredStateRule::InRequiredState()
{
    const auto database = Database();
    // With required flags 6 (ADMIN or ONLINE) an online instance gives 4 & 6 = 4, true, and an
    // offline one 1 & 6 = 0, false. Flags of 0 are met by no state.
    return database && (StateBit(database->State()->Value()) & m_required) != 0;
}

QString RequiredStateRule::RequiredStateNames(int flags)
{
    QStringList names;
    if (flags & RequiredOffline)
        names << QStringLiteral("OFFLINE");
    if (flags & RequiredAdmin)
        names << QStringLiteral("ADMIN");
    if (flags & RequiredOnline)
        names << QStringLiteral("ONLINE");
    return names.join(QStringLiteral(" or "));
}

QString RequiredStateRule::TextRightState()
{
    const auto database = Database();
    if (!database)
        return QString();
    // Both values go in with a single arg call, so a "%2" inside the instance name is not taken
    // for a placeholder. They pass through Literal because the template around them is label
    // markup.
    return RightState.arg(zemlabel::LabelMarkup::Literal(database->Name2()),
                          zemlabel::LabelMarkup::Literal(database->State()->Text()));
}

QString RequiredStateRule::TextWrongState()
{
    const auto database = Database();
    if (!database)
        return QString();
    // Names the states that are wanted, not the present one: flags 6 give "ADMIN or ONLINE".
    return WrongState.arg(zemlabel::LabelMarkup::Literal(database->Name2()),
                          RequiredStateNames(m_required));
}

QString RequiredStateRule::InfoText()
{
    // Without a Database the test is false and TextWrongState returns an empty text.
    return InRequiredState() ? TextRightState() : TextWrongState();
}

} // namespace zemwizcommon
