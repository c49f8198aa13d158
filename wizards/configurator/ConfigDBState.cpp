#include "wizards/configurator/ConfigDBState.h"

#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/tasks/LogSettings.h"

namespace zemconfigurator {

namespace {

const QString LogTitle = QStringLiteral("Log Settings");
const QString OverwriteSubtitle = QStringLiteral("Overwrite mode for the log area.");
const QString WriterSubtitle = QStringLiteral("Activate or deactivate redo log management.");

// One row of what a setting needs: the texts after the wrong-state line.
struct Requirement
{
    const char *lead;
    const char *requirement;
    const char *instruction;
};

constexpr Requirement OverwriteFrom7404 = {
    "To change the overwrite mode for the log area ",
    "the database instance must be in the operational state ADMIN or ONLINE.<br><ym 4>",
    "Choose 'Admin' or 'Online' to set the correct operational state."};
constexpr Requirement OverwriteBefore7404 = {
    "To change the overwrite mode for the log area ",
    "the database instance must be in the operational state ONLINE.<br><ym 4>",
    "Choose 'Online' to set the correct operational state."};
constexpr Requirement LogWriter = {
    "To activate or deactivate the redo log management ",
    "the database instance must be in the operational state ADMIN.<br><ym 4>",
    "Choose 'Admin' to set the correct operational state."};
constexpr Requirement EnableHotStandby = {
    "To enable the Hot Standby System ",
    "the database instance must be in the operational state OFFLINE.<br><ym 4>",
    "Choose 'Offline' to set the correct operational state."};
constexpr Requirement AddStandby = {
    "To add standby instances ",
    "the database instance must be in the operational state ONLINE.<br><ym 4>",
    "Choose 'Online' to set the correct operational state."};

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

modRouter::RouteState ConfigDBState::Route() const
{
    modRouter::RouteState state;
    const auto database = m_data->Database();
    state.configType = m_data->ConfigType;
    state.logSetting = m_data->LogSettings()->Setting;
    state.stateValue = database->State()->Value();
    state.version = database->Version()->Number();
    return state;
}

QString ConfigDBState::HeaderTitle() const
{
    return LogTitle;
}

QString ConfigDBState::HeaderSubtitle() const
{
    return m_data->LogSettings()->Setting == cgwLogSettingLogWriter ? WriterSubtitle
                                                                    : OverwriteSubtitle;
}

std::shared_ptr<zemobjects::Database> ConfigDBState::Database()
{
    return m_data->Database();
}

QString ConfigDBState::TextWrongState(const QString &name2, qint32 requiredStates)
{
    QStringList names;
    if (requiredStates & 1)
        names << QStringLiteral("OFFLINE");
    if (requiredStates & 2)
        names << QStringLiteral("ADMIN");
    if (requiredStates & 4)
        names << QStringLiteral("ONLINE");
    return QStringLiteral("<img 1><xm 12><ym 4><li><b>Database instance '") + name2
           + QStringLiteral("' is not in the operational state ")
           + names.join(QStringLiteral(" or ")) + QStringLiteral(".</b><br><ym 4>");
}

QString ConfigDBState::TextRightState(const QString &name2, const QString &stateText)
{
    return QStringLiteral("<img 2><xm 12><ym 4><li><b>Database instance '") + name2
           + QStringLiteral("' is in the operational state ") + stateText
           + QStringLiteral(".</b><br><ym 4>To continue, choose 'Next'.");
}

QString ConfigDBState::InfoTextFor(const modRouter::RouteState &state, const QString &name2,
                                   const QString &stateText)
{
    const qint32 required = modRouter::RequiredStates(state);
    if (modRouter::StateBit(state.stateValue) & required)
        return TextRightState(name2, stateText);
    const Requirement *row = RequirementOf(state);
    QString text = TextWrongState(name2, required);
    if (row)
        text += QString::fromUtf8(row->lead) + QString::fromUtf8(row->requirement)
                + QString::fromUtf8(row->instruction);
    return text;
}

QString ConfigDBState::InfoText()
{
    const auto database = m_data->Database();
    return InfoTextFor(Route(), database->Name2(), database->State()->Text());
}

bool ConfigDBState::NextEnabled()
{
    const modRouter::RouteState state = Route();
    return (modRouter::StateBit(state.stateValue) & modRouter::RequiredStates(state)) != 0;
}

void ConfigDBState::RefreshInstanceInfo()
{
    if (m_refresh)
        m_refresh();
}

} // namespace zemconfigurator
