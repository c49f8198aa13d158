// The restore-result driver's decision for each answer of the server at each kind of step, its
// follow-up conversations, and its limits: Cancel between commands and a server that never ends.

#include "wizards/recovery/RestoreDriver.h"

#include "objects/session/ZEMDatabaseStateConstants.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <deque>
#include <vector>

namespace zemrecovery {
namespace {

using namespace zemobjects;

// Answers the driver from a script of results, one per command, and writes down what it did.
class ScriptedSteps final : public RestoreSteps
{
public:
    std::deque<ZEMBackupResultTypeConstants> results;
    ZEMRestoreItemTypeConstants plan = zemRITHistory;
    // The step types of the plan, from the active step on; NextStep moves along.
    std::deque<ZEMBackupTypeConstants> stepTypes{zemBackupTypeComplete};
    ZEMDeviceTypeConstants device = zemDTFile;
    qint32 replacements = 0;
    qint32 state = zemDBStateAdmin;
    bool stateFails = false;
    bool canceled = false;
    bool cancelRequested = false;
    bool restoreFails = false;
    qint32 bound = 50;
    qint32 file = 1;
    QStringList log;

    ZEMBackupResultTypeConstants ResultType() override { return results.front(); }
    QString ResultLabel() override { return QStringLiteral("L"); }
    bool Canceled() override { return canceled; }
    bool CancelRequested() override { return cancelRequested; }
    ZEMRestoreItemTypeConstants PlanType() override { return plan; }
    ZEMBackupTypeConstants StepBackupType() override { return stepTypes.front(); }
    ZEMDeviceTypeConstants MediumDeviceType() override { return device; }
    ZEMDeviceTypeConstants DeviceInUse() override { return device; }
    qint32 MediumFileNumber() override { return file; }
    qint32 FileNumberInUse() override { return file; }
    bool NextStep() override
    {
        log << QStringLiteral("next");
        if (stepTypes.size() < 2)
            return false;
        stepTypes.pop_front();
        return true;
    }
    bool HaveMoreSteps() override { return stepTypes.size() > 1; }
    bool NextRecordedReplacement() override
    {
        if (replacements == 0)
            return false;
        --replacements;
        return true;
    }
    void StoreLabelNumber() override { log << QStringLiteral("labelnum"); }
    void RecordNextFile() override
    {
        log << QStringLiteral("nextfile");
        ++file;
    }
    void SkipFile() override
    {
        log << QStringLiteral("skipfile");
        ++file;
    }
    void ShowReplaceTape() override { log << QStringLiteral("tape"); }
    bool RefreshState() override
    {
        log << QStringLiteral("state");
        return !stateFails;
    }
    qint32 StateValue() override { return state; }
    bool RefreshRestartInfo() override
    {
        log << QStringLiteral("restartinfo");
        return true;
    }
    void ShowLastError() override { log << QStringLiteral("error box"); }
    void SetSkippedError() override { log << QStringLiteral("-7075"); }
    void SetStoppedError(const QString &) override { log << QStringLiteral("stopped"); }
    void SetActItemStatus(qint32 status, const QString &, const QString &text) override
    {
        log << (text.isEmpty() ? QString::number(status) : text);
    }
    void RefreshProgress() override {}
    void SetCaption() override { log << QStringLiteral("caption"); }
    bool Restore() override
    {
        log << QStringLiteral("restore");
        Answered();
        return !restoreFails;
    }
    void RestoreReplace() override
    {
        log << QStringLiteral("replace");
        Answered();
    }
    void RestoreIgnore() override
    {
        log << QStringLiteral("ignore");
        Answered();
    }
    qint32 PassBound() override { return bound; }

private:
    void Answered()
    {
        if (results.size() > 1)
            results.pop_front();
    }
};

struct Case
{
    const char *name;
    std::function<void(ScriptedSteps &, WizardData &)> setUp;
    qint32 page;
    const char *log;
};

TEST(RestoreDriverTest, DecidesTheNextCommandOrPageForEachAnswer)
{
    using R = ZEMBackupResultTypeConstants;
    const auto answers = [](std::initializer_list<R> list) {
        // The list's array ends with the call: the step keeps a copy.
        return [values = std::vector<R>(list)](ScriptedSteps &steps, WizardData &) {
            steps.results.assign(values.begin(), values.end());
        };
    };
    const auto logs = [](std::initializer_list<ZEMBackupTypeConstants> types) {
        return std::deque<ZEMBackupTypeConstants>(types);
    };
    const Case cases[] = {
        {"OK, history, more steps", [&](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeOK};
             s.stepTypes = logs({zemBackupTypeComplete, zemBackupTypeLog});
         }, 13, "Restored state restartinfo"},
        {"OK, history, last step", answers({zemBackupResultTypeOK}), 15,
         "Restored state restartinfo"},
        {"OK, instance ONLINE", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeOK};
             s.state = zemDBStateOnline;
             s.stepTypes = {zemBackupTypeComplete, zemBackupTypeLog};
         }, 15, "Restored state"},
        {"OK, medium plan", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeOK};
             s.plan = zemRITMedium;
         }, 15, "Restored state restartinfo"},
        {"OK, state refresh fails: shown, goes on", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeOK};
             s.stateFails = true;
         }, 15, "Restored state error box"},
        {"OK, check mode: no state, ONLINE does not end", [](ScriptedSteps &s, WizardData &d) {
             d.RecoveryMode = remCheckBackup;
             s.results = {zemBackupResultTypeOK};
             s.state = zemDBStateOnline;
             s.stepTypes = {zemBackupTypeComplete, zemBackupTypeLog};
         }, 13, "Checked"},
        {"OK, initialization becomes a recovery", [](ScriptedSteps &s, WizardData &d) {
             d.RecoveryMode = remInitialize;
             s.results = {zemBackupResultTypeOK};
         }, 15, "Restored state restartinfo caption"},
        {"skipped, history log step, next step restored", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeSkipped, zemBackupResultTypeOK};
             s.stepTypes = {zemBackupTypeLog, zemBackupTypeLog};
         }, 15, "Skipped next 2 restore Restored state restartinfo"},
        {"skipped, history log step, no next step", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeSkipped};
             s.stepTypes = {zemBackupTypeLog};
         }, 15, "Skipped next"},
        {"skipped, history data step: stopped with a reason", answers({zemBackupResultTypeSkipped}),
         16, "Skipped stopped"},
        {"skipped, log file medium: next file", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeSkipped, zemBackupResultTypeOK};
             s.plan = zemRITMedium;
             s.stepTypes = {zemBackupTypeLog};
         }, 15, "Skipped skipfile 2 restore Restored state restartinfo"},
        {"skipped, log tape medium", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeSkipped};
             s.plan = zemRITMedium;
             s.stepTypes = {zemBackupTypeLog};
             s.device = zemDTTape;
         }, 16, "Skipped -7075"},
        {"skipped, data medium: stopped", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeSkipped};
             s.plan = zemRITMedium;
         }, 16, "Skipped stopped"},
        {"next volume, three logs, then ignore", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeNextVolume, zemBackupResultTypeNextVolume,
                          zemBackupResultTypeNextVolume, zemBackupResultTypeOK};
             s.stepTypes = {zemBackupTypeLog, zemBackupTypeLog, zemBackupTypeLog};
         }, 15,
         "Restored next 2 replace Restored next 2 replace Restored next 2 ignore Restored state "
         "restartinfo"},
        {"next volume, data on tape with a replacement", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeNextVolume, zemBackupResultTypeOK};
             s.device = zemDTTape;
             s.replacements = 1;
         }, 15, "Restored 2 tape replace Restored state restartinfo"},
        {"next volume, data on a file with a replacement: no tape box",
         [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeNextVolume, zemBackupResultTypeOK};
             s.replacements = 1;
         }, 15, "Restored 2 replace Restored state restartinfo"},
        {"next volume, data without replacement", answers({zemBackupResultTypeNextVolume,
                                                           zemBackupResultTypeOK}),
         15, "Restored 2 ignore Restored state restartinfo"},
        {"next volume, log file medium: next file", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeNextVolume, zemBackupResultTypeOK};
             s.plan = zemRITMedium;
             s.stepTypes = {zemBackupTypeLog};
         }, 15, "Restored labelnum nextfile 2 replace Restored state restartinfo"},
        {"next volume, log tape medium", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeNextVolume};
             s.plan = zemRITMedium;
             s.stepTypes = {zemBackupTypeLog};
             s.device = zemDTTape;
         }, 14, "Restored labelnum"},
        {"next volume, data medium", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeNextVolume};
             s.plan = zemRITMedium;
         }, 14, "Restored"},
        {"error", answers({zemBackupResultTypeIOError}), 16, ""},
        {"error of a canceled command", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeError};
             s.canceled = true;
         }, 17, ""},
        {"error after a follow-up", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeNextVolume, zemBackupResultTypeWrongLog};
             s.stepTypes = {zemBackupTypeLog, zemBackupTypeLog};
         }, 16, "Restored next 2 replace"},
        {"a refused restore is marked and shown", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeSkipped, zemBackupResultTypeError};
             s.stepTypes = {zemBackupTypeLog, zemBackupTypeLog};
             s.restoreFails = true;
         }, 16, "Skipped next 2 restore 1 error box"},
        {"Cancel between commands", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeNextVolume};
             s.stepTypes = {zemBackupTypeLog, zemBackupTypeLog};
             s.cancelRequested = true;
         }, 17, "Restored"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSteps steps;
        WizardData data;
        c.setUp(steps, data);
        EXPECT_EQ(RestoreDriver(steps, data).Run(), c.page);
        EXPECT_EQ(steps.log.join(u' ').toStdString(), c.log);
    }
}

TEST(RestoreDriverTest, FollowUpsSetTheCommandTheLaterPagesRead)
{
    ScriptedSteps steps;
    WizardData data;
    data.RecoveryCommand = recCmdStart;
    steps.results = {zemBackupResultTypeNextVolume, zemBackupResultTypeNextVolume,
                     zemBackupResultTypeError};
    steps.stepTypes = {zemBackupTypeLog, zemBackupTypeLog};
    EXPECT_EQ(RestoreDriver(steps, data).Run(), 16);
    EXPECT_EQ(data.RecoveryCommand, recCmdIgnore); // replace for log 2, then ignore after it
}

TEST(RestoreDriverTest, AServerThatKeepsSkippingCannotHoldTheWizard)
{
    ScriptedSteps steps;
    WizardData data;
    steps.plan = zemRITMedium;
    steps.stepTypes = {zemBackupTypeLog};
    steps.results = {zemBackupResultTypeSkipped};
    steps.bound = 12;
    EXPECT_EQ(RestoreDriver(steps, data).Run(), 16);
    EXPECT_EQ(steps.log.count(QStringLiteral("restore")), 12);
    EXPECT_EQ(steps.log.back(), QStringLiteral("stopped"));
}

TEST(RestoreDriverTest, AFileMediumEndsAtTheLastFileACommandCanName)
{
    for (const auto answer : {zemBackupResultTypeSkipped, zemBackupResultTypeNextVolume}) {
        SCOPED_TRACE(int(answer));
        ScriptedSteps steps;
        WizardData data;
        steps.plan = zemRITMedium;
        steps.stepTypes = {zemBackupTypeLog};
        steps.results = {answer};
        steps.file = 990;
        steps.bound = 5000;
        EXPECT_EQ(RestoreDriver(steps, data).Run(), 16);
        EXPECT_EQ(steps.file, RestoreDriver::MaxFileNumber);
        EXPECT_EQ(steps.log.count(answer == zemBackupResultTypeSkipped ? QStringLiteral("restore")
                                                                       : QStringLiteral("replace")),
                  9);
        EXPECT_EQ(steps.log.back(), QStringLiteral("stopped"));
    }
}

} // namespace
} // namespace zemrecovery
