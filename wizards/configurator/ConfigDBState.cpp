/*
 * Decides what the state page tells the user and whether the wizard may go on, depending on the
 * chosen task, its setting and the instance's state and release. TaskRouteState collects these
 * into one snapshot, RequirementOf picks the matching text row from it, and modRouter names the
 * states that count as right. InfoText and NextEnabled each take a new snapshot and hand those
 * states to the base class before asking it whether the instance is in one of them.
 */
#include "wizards/configurator/ConfigDBState.h"

#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"
#include "wizards/configurator/tasks/LogSettings.h"

namespace zemconfigurator {

namespace {

const QString LogTitle = QStringLiteral("Log Settings");
const QString OverwriteSubtitle = QStringLiteral("Overwrite mode for the log area.");
const QString WriterSubtitle = QStringLiteral("Activate or deactivate redo log management.");

// What a setting needs, after the wrong-state line: the lead, the requirement, the button.
struct Requirement
{
    // InfoText joins the three parts in this order with nothing in between. The lead therefore
    // ends with a blank, and the requirement ends with the markup that sets the instruction apart.
    const char *lead;
    const char *requirement;
    const char *instruction;
};

constexpr Requirement OverwriteFrom7404
    = {"To change the overwrite mode for the log area ",
       "the database instance must be in the operational state ADMIN or ONLINE.<br><ym 4>",
       "Choose 'Admin' or 'Online' to set the correct operational state."};
constexpr Requirement OverwriteBefore7404
    = {"To change the overwrite mode for the log area ",
       "the database instance must be in the operational state ONLINE.<br><ym 4>",
       "Choose 'Online' to set the correct operational state."};
constexpr Requirement LogWriter
    = {"To activate or deactivate the redo log management ",
       "the database instance must be in the operational state ADMIN.<br><ym 4>",
       "Choose 'Admin' to set the correct operational state."};
constexpr Requirement EnableHotStandby
    = {"To enable the Hot Standby System ",
       "the database instance must be in the operational state OFFLINE.<br><ym 4>",
       "Choose 'Offline' to set the correct operational state."};
constexpr Requirement AddStandby
    = {"To add standby instances ",
       "the database instance must be in the operational state ONLINE.<br><ym 4>",
       "Choose 'Online' to set the correct operational state."};

// Null means that the page has no text of its own for the choice: the log mode, the third hot
// standby setting and both user tasks. The release matters just for the overwrite mode, where
// zemVersion7404 itself already gets the row with ADMIN or ONLINE.
const Requirement *RequirementOf(const modRouter::RouteState &state)
{
    if (state.configType == cgwConfigTypeLogSettings) {
        if (state.logSetting == cgwLogSettingLogOverwrite)
            return state.version >= zemobjects::zemVersion7404 ? &OverwriteFrom7404
                                                               : &OverwriteBefore7404;
        if (state.logSetting == cgwLogSettingLogWriter)
            return &LogWriter;
    } else if (state.configType == cgwConfigTypeHotStandby) {
        if (state.hotStandbySetting == cgwHotStandbySetting1)
            return &EnableHotStandby;
        if (state.hotStandbySetting == cgwHotStandbySetting2)
            return &AddStandby;
    }
    return nullptr;
}

} // namespace

// The base class gets a function instead of a session, so it can ask for the one data holds at
// that moment. data has to outlive this object.
ConfigDBState::ConfigDBState(WizardData *data, std::function<void()> refresh,
                             const zempagehost::Framework *frame)
    : RequiredStateRule([data] { return data->Database(); }, std::move(refresh)), m_data(data),
      m_frame(frame)
{}

// The session must exist, as its state and version are read without a check. The result is a copy
// of the values and does not follow later changes.
modRouter::RouteState TaskRouteState(WizardData &data)
{
    modRouter::RouteState state;
    const auto database = data.Database();
    state.configType = data.ConfigType;
    state.logSetting = data.LogSettings()->Setting;
    state.hotStandbySetting = data.HotStandby()->Setting;
    state.stateValue = database->State()->Value();
    state.version = database->Version()->Number();
    return state;
}

QString ConfigDBState::HeaderTitle() const
{
    // Without a frame there is no earlier header to keep, and the title is empty.
    if (m_data->ConfigType != cgwConfigTypeLogSettings)
        return m_frame ? m_frame->HeaderTitle() : QString();
    return LogTitle;
}

QString ConfigDBState::HeaderSubtitle() const
{
    if (m_data->ConfigType != cgwConfigTypeLogSettings)
        return m_frame ? m_frame->HeaderSubtitle() : QString();
    // Every log setting other than the log writer gets the overwrite subtitle.
    return m_data->LogSettings()->Setting == cgwLogSettingLogWriter ? WriterSubtitle
                                                                    : OverwriteSubtitle;
}

QString ConfigDBState::InfoText()
{
    const modRouter::RouteState state = TaskRouteState(*m_data);
    const Requirement *row = RequirementOf(state);
    if (!row)
        return RequiredStateRule::InfoText();
    // The required states have to be set before InRequiredState is asked, or it would judge by
    // those of an earlier choice.
    SetRequiredStates(modRouter::RequiredStates(state));
    if (InRequiredState())
        return TextRightState();
    return TextWrongState() + QString::fromUtf8(row->lead) + QString::fromUtf8(row->requirement)
           + QString::fromUtf8(row->instruction);
}

bool ConfigDBState::NextEnabled()
{
    const modRouter::RouteState state = TaskRouteState(*m_data);
    // Without a row the required states stay as they were, and the answer below rests on them.
    if (RequirementOf(state))
        SetRequiredStates(modRouter::RequiredStates(state));
    return InRequiredState();
}

} // namespace zemconfigurator
