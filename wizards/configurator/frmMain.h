#pragma once

#include "wizards/common/WizardWindow.h"
#include "wizards/configurator/modRouter.h"

#include <memory>

namespace zemwizcommon {
class DatabaseConnect;
class ctlWPGConnect;
class ctlWPGDBState;
class ctlWPGType;
} // namespace zemwizcommon

namespace zemconfigurator {

class ConfigDBState;
class WizardData;
class ctlWPGFinish;
class ctlWPGLogMode1;
class ctlWPGLogMode2;
class ctlWPGLogOverwrite;
class ctlWPGLogSettings;
class ctlWPGLogWriter;
class ctlWPGHotStandby1;
class ctlWPGHotStandby2;
class ctlWPGHotStandby3;
class ctlWPGHotStandbySettings;
class ctlWPGSQLUser;
class ctlWPGStart;
class ctlWPGState;
class ctlWPGWelcome;

// The configuration wizard's window: the frame with its nineteen pages, the routing of Next and
// Back by task, choice and operational state, and the Start of the task. The state is not
// owned and outlives the window.
class frmMain final : public zemwizcommon::WizardWindow
{
    Q_OBJECT

public:
    frmMain(const zemwizcommon::WizardContext &context, WizardData *data,
            QWidget *parent = nullptr);
    ~frmMain() override;

    // The page that follows the state page once the instance is in the state it needs.
    qint32 StateTargetPage = 0;

    ctlWPGWelcome *pgcWelcome = nullptr;
    zemwizcommon::ctlWPGConnect *pgcConnect = nullptr;
    zemwizcommon::ctlWPGDBState *pgcDBState = nullptr;
    zemwizcommon::ctlWPGType *pgcType = nullptr;
    ctlWPGLogSettings *pgcLogSetting = nullptr;
    ctlWPGLogMode1 *pgcLogMode1 = nullptr;
    ctlWPGLogMode2 *pgcLogMode2 = nullptr;
    ctlWPGLogOverwrite *pgcLogOverwrite = nullptr;
    ctlWPGLogWriter *pgcLogWriter = nullptr;
    ctlWPGHotStandbySettings *pgcHotStandbySetting = nullptr;
    ctlWPGHotStandby1 *pgcHotStandby1 = nullptr;
    ctlWPGHotStandby2 *pgcHotStandby2 = nullptr;
    ctlWPGHotStandby3 *pgcHotStandby3 = nullptr;
    ctlWPGSQLUser *pgcSQLUser = nullptr;
    ctlWPGStart *pgcStart = nullptr;
    ctlWPGState *pgcState = nullptr;
    ctlWPGFinish *pgcFinish = nullptr;

    modRouter::RouteState RouteStateNow(qint32 pageTarget = 0) const;

protected:
    int LogoImage() const override;
    std::shared_ptr<zemobjects::Database> Database() const override;
    zemwizcommon::WizardRoute FirstRoute() override;
    zemwizcommon::WizardRoute NextRoute(qint32 current) override;
    zemwizcommon::WizardRoute BackRoute(qint32 current) override;
    bool RunAction(int action) override;
    void ShowPageOf(qint32 index, bool &Cancel) override;
    void NextClickOf(qint32 current, bool &Cancel) override;
    void BackClickOf(qint32 current, bool &Cancel) override;
    void UserClickOf(qint32 page, bool &Cancel) override;
    void CloseClickOf(qint32 page, bool &Cancel) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreatePages();
    // The route in the window's terms; keeps the state page's target.
    zemwizcommon::WizardRoute Take(const modRouter::Route &route);

    WizardData *m_data = nullptr;
    std::unique_ptr<zemwizcommon::DatabaseConnect> m_connect;
    std::unique_ptr<ConfigDBState> m_stateRule;
};

} // namespace zemconfigurator
