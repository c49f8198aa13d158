// The page table of the window: which control serves which page number.

#include "wizards/configurator/frmMain.h"

#include "controls/pagehost/Framework.h"
#include "wizards/common/DatabaseConnect.h"
#include "wizards/common/ctlWPGConnect.h"
#include "wizards/common/ctlWPGDBState.h"
#include "wizards/common/ctlWPGType.h"
#include "wizards/configurator/ConfigDBState.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/ctlWPGFinish.h"
#include "wizards/configurator/pages/ctlWPGHotStandby1.h"
#include "wizards/configurator/pages/ctlWPGHotStandby2.h"
#include "wizards/configurator/pages/ctlWPGHotStandby3.h"
#include "wizards/configurator/pages/ctlWPGHotStandbySettings.h"
#include "wizards/configurator/pages/ctlWPGLogMode1.h"
#include "wizards/configurator/pages/ctlWPGLogMode2.h"
#include "wizards/configurator/pages/ctlWPGLogOverwrite.h"
#include "wizards/configurator/pages/ctlWPGLogSettings.h"
#include "wizards/configurator/pages/ctlWPGLogWriter.h"
#include "wizards/configurator/pages/ctlWPGSQLUser.h"
#include "wizards/configurator/pages/ctlWPGSQLUserConnect.h"
#include "wizards/configurator/pages/ctlWPGStart.h"
#include "wizards/configurator/pages/ctlWPGState.h"
#include "wizards/configurator/pages/ctlWPGWelcome.h"
#include "wizards/configurator/pages/ctlWPGZEMUser.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"

#include <QRadioButton>

namespace zemconfigurator {

namespace {
const QString TypeTitle = QStringLiteral("Type of Configuration");
const QString TypeSubtitle = QStringLiteral("Select the type of configuration.");
// The type page's options from the top; their tasks are modRouter::TypePageOrder.
const QStringList TypeCaptions
    = {QStringLiteral("Change &Log Settings"), QStringLiteral("&Database User"),
       QStringLiteral("ZEM &Operator"), QStringLiteral("&Hot Standby System")};
} // namespace

void frmMain::CreatePages()
{
    zempagehost::Framework *frame = Frame();
    WizardData *data = m_data;
    const zemwizcommon::WizardContext &context = Context();
    m_connect
        = std::make_unique<zemwizcommon::DatabaseConnect>([data] { return data->Database(); });
    m_stateRule = std::make_unique<ConfigDBState>(data, [this] { RefreshInstanceInfo(); }, frame);

    pgcWelcome = new ctlWPGWelcome(frame, context.settings, frame);
    pgcConnect = new zemwizcommon::ctlWPGConnect(frame, m_connect.get(), frame);
    pgcDBState = new zemwizcommon::ctlWPGDBState(frame, m_stateRule.get(), context.resource,
                                                 context.notifier, frame);
    pgcType = new zemwizcommon::ctlWPGType(frame, TypeCaptions, frame);
    pgcType->SetTexts(QString(), TypeTitle, TypeSubtitle);
    pgcType->SetTypeAccess(
        [data] {
            for (int position = 0; position < int(std::size(modRouter::TypePageOrder));
                 ++position) {
                if (modRouter::TypePageOrder[position] == data->ConfigType)
                    return position;
            }
            return 0;
        },
        [data](int position) { data->ConfigType = modRouter::TypePageOrder[position]; });
    for (int position = 0; position < int(std::size(modRouter::TypePageOrder)); ++position)
        pgcType->optType[size_t(position)]->setEnabled(
            modRouter::TaskAvailable(modRouter::TypePageOrder[position]));
    pgcLogSetting = new ctlWPGLogSettings(frame, data, frame);
    pgcLogMode1 = new ctlWPGLogMode1(frame, data, frame);
    pgcLogMode2 = new ctlWPGLogMode2(frame, data, context.resource, frame);
    pgcLogOverwrite = new ctlWPGLogOverwrite(frame, data, frame);
    pgcLogWriter = new ctlWPGLogWriter(frame, data, frame);
    pgcHotStandbySetting = new ctlWPGHotStandbySettings(frame, data, frame);
    pgcHotStandby1 = new ctlWPGHotStandby1(frame, data, context.resource, frame);
    pgcHotStandby2 = new ctlWPGHotStandby2(frame, data, context.resource, frame);
    pgcHotStandby3 = new ctlWPGHotStandby3(frame, data, context.resource, frame);
    pgcSQLUser = new ctlWPGSQLUser(frame, data, context.resource, frame);
    pgcStart = new ctlWPGStart(frame, data, frame);
    pgcState = new ctlWPGState(frame, frame);
    data->HotStandby()->SetRunningText([this](const QString &text) { pgcState->SetText(text); });
    data->HotStandby()->SetNotifier(context.notifier);
    pgcFinish = new ctlWPGFinish(frame, data, context.resource, context.notifier, frame);

    SetPage(modRouter::pgWelcome, pgcWelcome);
    SetPage(modRouter::pgConnect, pgcConnect);
    SetPage(modRouter::pgDBState, pgcDBState);
    SetPage(modRouter::pgType, pgcType);
    SetPage(modRouter::pgLogSetting, pgcLogSetting);
    SetPage(modRouter::pgLogMode1, pgcLogMode1);
    SetPage(modRouter::pgLogMode2, pgcLogMode2);
    SetPage(modRouter::pgLogOverwrite, pgcLogOverwrite);
    SetPage(modRouter::pgLogWriter, pgcLogWriter);
    SetPage(modRouter::pgHotStandbySetting, pgcHotStandbySetting);
    SetPage(modRouter::pgHotStandby1, pgcHotStandby1);
    SetPage(modRouter::pgHotStandby2, pgcHotStandby2);
    SetPage(modRouter::pgHotStandby3, pgcHotStandby3);
    SetPage(modRouter::pgSQLUserConnect, new ctlWPGSQLUserConnect(frame, data, frame));
    SetPage(modRouter::pgSQLUser, pgcSQLUser);
    SetPage(modRouter::pgZEMUser,
            new ctlWPGZEMUser(frame, data, context.resource, context.notifier, frame));
    SetPage(modRouter::pgStart, pgcStart);
    SetPage(modRouter::pgState, pgcState);
    SetPage(modRouter::pgFinish, pgcFinish);
}

} // namespace zemconfigurator
