// The restore-result driver's decision for each answer of the server at each kind of step, its
// follow-up conversations, and its limits: Cancel between commands and a server that never ends.

#include "wizards/recovery/RestoreDriver.h"

#include "objects/session/ZEMDatabaseStateConstants.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace zemrecovery {
namespace {

using namespace zemobjects;

// Answers the driver from a script of results, one per command, and writes down what it did.
class ScriptedSteps final : public RestoreSteps
{
public:
    // The front entry is the answer the driver reads now, at first the one to the command the page
    // sent before Run. A test must put in at least one, since ResultType reads the front
    // unchecked. The last entry stays and answers all later commands.
    std::deque<ZEMBackupResultTypeConstants> results;
    // A history plan moves along stepTypes with NextStep, while a medium plan stays at its one
    // step and counts up file instead.
    ZEMRestoreItemTypeConstants plan = zemRITHistory;
    // The step types of the plan, from the active step on; NextStep moves along.
    std::deque<ZEMBackupTypeConstants> stepTypes{zemBackupTypeComplete};
    // Serves as both the medium's device and the device in use, so the two cannot differ in these
    // tests.
    ZEMDeviceTypeConstants device = zemDTFile;
    // How many recorded replacement volumes are left; each successful NextRecordedReplacement uses
    // up one. With 0 the driver has to send ignore instead of replace.
    qint32 replacements = 0;
    // Admin keeps the plan going after a restore. The online value ends it even when steps remain,
    // except in check mode, where the state is not refreshed.
    qint32 state = zemDBStateAdmin;
    bool stateFails = false;
    // Tells that the answered command itself was canceled, which turns an error answer into page
    // 17 instead of 16. cancelRequested below is the wish to stop before the next command.
    bool canceled = false;
    bool cancelRequested = false;
    bool restoreFails = false;
    // The most passes the driver may make. The default is well above what the table cases need, so
    // that it cannot end one of them by itself.
    qint32 bound = 50;
    // The medium's file number, reported both as the medium's own and as the one in use.
    // RecordNextFile and SkipFile each raise it by one.
    qint32 file = 1;
    // Calls in the order the driver made them. The tests join the entries with blanks and compare
    // the whole text, so an extra, absent or swapped call fails the case.
    QStringList log;
    // The history labels of the steps, from the active step on (none: a medium's step), and
    // of the steps passed; the labels the answers name, one per command (none: the step's own,
    // else a label of its kind).
    std::deque<QString> ownLabels;
    // Filled by NextStep in plan order, so the last entry is the step just before the active one.
    std::vector<QString> passedLabels;
    // Runs in step with results: Answered moves both on. An entry without a value stands for the
    // step's own label, while an entry with an empty string is an answer that names no label.
    std::deque<std::optional<QString>> answerLabels;
    QString stoppedText;

    // Reads without removing, so that the driver can ask several times about the same answer; only
    // a new command moves the script on.
    ZEMBackupResultTypeConstants ResultType() override { return results.front(); }
    QString ResultLabel() override
    {
        // Tests whether the entry holds a value, not whether the text is empty: an empty string
        // has to reach the driver as a missing label.
        if (!answerLabels.empty() && answerLabels.front())
            return *answerLabels.front();
        if (!ownLabels.empty())
            return ownLabels.front();
        // With no history labels the answer gets a label of the step's kind. A medium's step is
        // checked for the kind, so a data label on a log step would stop the driver in cases that
        // are not about labels.
        switch (stepTypes.front()) {
        case zemBackupTypeLog:
            return QStringLiteral("LOG_000000002");
        case zemBackupTypeIncremental:
            return QStringLiteral("PAG_000000002");
        default:
            return QStringLiteral("DAT_000000001");
        }
    }
    QString StepLabel() override { return ownLabels.empty() ? QString() : ownLabels.front(); }
    // Gives the distance from the active step: 0 is the step itself, 1 the next one, -1 the one
    // just passed. No value means that the label is not in the plan.
    std::optional<qint32> StepOfLabel(const QString &label) override
    {
        for (size_t at = 0; at < ownLabels.size(); ++at) {
            if (ownLabels[at] == label)
                return qint32(at);
        }
        // With two passed labels the first gives 0 - 2 = -2 and the second 1 - 2 = -1. The size is
        // converted to a signed number first, as an unsigned difference would wrap around.
        for (size_t at = 0; at < passedLabels.size(); ++at) {
            if (passedLabels[at] == label)
                return qint32(at) - qint32(passedLabels.size());
        }
        return std::nullopt;
    }
    bool Canceled() override { return canceled; }
    bool CancelRequested() override { return cancelRequested; }
    ZEMRestoreItemTypeConstants PlanType() override { return plan; }
    ZEMBackupTypeConstants StepBackupType() override { return stepTypes.front(); }
    ZEMDeviceTypeConstants MediumDeviceType() override { return device; }
    ZEMDeviceTypeConstants DeviceInUse() override { return device; }
    qint32 MediumFileNumber() override { return file; }
    qint32 FileNumberInUse() override { return file; }
    // The call is logged even when there is no further step, so "next" in an expected log does not
    // prove a move. The last step stays active then, which keeps the front of stepTypes readable.
    bool NextStep() override
    {
        log << QStringLiteral("next");
        if (stepTypes.size() < 2)
            return false;
        stepTypes.pop_front();
        // The last label stays, like the last step type. A test without labels passes through here
        // with nothing to move.
        if (ownLabels.size() > 1) {
            passedLabels.push_back(ownLabels.front());
            ownLabels.pop_front();
        }
        return true;
    }
    bool HaveMoreSteps() override { return stepTypes.size() > 1; }
    // Leaves no entry in the log; a replacement shows itself by the replace command, and on a tape
    // by the tape box, that follows.
    bool NextRecordedReplacement() override
    {
        if (replacements == 0)
            return false;
        --replacements;
        return true;
    }
    void StoreLabelNumber() override { log << QStringLiteral("labelnum"); }
    // Has the same effect on the number as SkipFile but its own log word, so the tests can tell a
    // file that was restored from one that was skipped.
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
    // The call is logged before it fails, so a failed refresh reads "state error box".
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
    void SetStoppedError(const QString &text) override
    {
        log << QStringLiteral("stopped");
        stoppedText = text;
    }
    void SetActItemStatus(qint32 status, const QString &, const QString &text) override
    {
        // A status with a text is logged as the text, one without as its number. That is where the
        // bare 2 before a follow-up command and the 1 after a refused restore come from. The label
        // argument is not checked.
        log << (text.isEmpty() ? QString::number(status) : text);
    }
    void RefreshProgress() override {}
    void SetCaption() override { log << QStringLiteral("caption"); }
    // The script moves on even when the call reports failure, just as for a command that was
    // answered.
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
    // Called once for each command the driver sends. Both scripts keep their last entry: with the
    // results {NextVolume, OK} the first command brings OK, and so does each one after it.
    void Answered()
    {
        if (results.size() > 1)
            results.pop_front();
        if (answerLabels.size() > 1)
            answerLabels.pop_front();
    }
};

// One row of the decision table: setUp changes a fresh ScriptedSteps and WizardData, page is the
// value Run must return, and log is the call log joined with blanks.
struct Case
{
    const char *name;
    std::function<void(ScriptedSteps &, WizardData &)> setUp;
    qint32 page;
    const char *log;
};

// The pages appear as plain numbers: 13 when steps remain after a restore, 14 when a medium plan
// needs its next volume and the driver cannot go on alone, 15 when the plan is done, 16 for an
// error or a stop, and 17 for Cancel.
TEST(RestoreDriverTest, DecidesTheNextCommandOrPageForEachAnswer)
{
    using R = ZEMBackupResultTypeConstants;
    // For rows that differ from the defaults only in their answers: a history plan with a single
    // complete data step on a file.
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
             // An online instance can take no further logs here: page 15 comes although a log step
             // remains, and the restart info is not read.
             s.results = {zemBackupResultTypeOK};
             s.state = zemDBStateOnline;
             s.stepTypes = {zemBackupTypeComplete, zemBackupTypeLog};
         }, 15, "Restored state"},
        {"OK, medium plan", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeOK};
             s.plan = zemRITMedium;
         }, 15, "Restored state restartinfo"},
        {"OK, state refresh fails: shown, goes on", [](ScriptedSteps &s, WizardData &) {
             // A failed state refresh does not undo the restore. The error box takes the place of
             // the restart info, and the plan still ends on page 15.
             s.results = {zemBackupResultTypeOK};
             s.stateFails = true;
         }, 15, "Restored state error box"},
        {"OK, check mode: no state, ONLINE does not end", [](ScriptedSteps &s, WizardData &d) {
             // The state is set to online on purpose: a check must not look at it, so the
             // remaining log step leads to page 13 and not to 15.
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
             // NextStep finds nothing and returns false. A skipped last log is no error, so the
             // plan counts as done.
             s.results = {zemBackupResultTypeSkipped};
             s.stepTypes = {zemBackupTypeLog};
         }, 15, "Skipped next"},
        {"skipped, history data step: stopped with a reason", answers({zemBackupResultTypeSkipped}),
         16, "Skipped stopped"},
        {"skipped, log file medium: next file", [](ScriptedSteps &s, WizardData &) {
             // The medium has one step, so instead of "next" the driver raises the file number
             // from 1 to 2 and sends the restore again.
             s.results = {zemBackupResultTypeSkipped, zemBackupResultTypeOK};
             s.plan = zemRITMedium;
             s.stepTypes = {zemBackupTypeLog};
         }, 15, "Skipped skipfile 2 restore Restored state restartinfo"},
        {"skipped, log tape medium", [](ScriptedSteps &s, WizardData &) {
             // A tape has no next file to try, so the skipped error is set and no further command
             // is sent.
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
             // The first two moves succeed (three steps to two, two to one) and each sends a
             // replace. The third NextStep returns false, and that, not the last step becoming
             // active, is what makes the driver send ignore.
             s.results = {zemBackupResultTypeNextVolume, zemBackupResultTypeNextVolume,
                          zemBackupResultTypeNextVolume, zemBackupResultTypeOK};
             s.stepTypes = {zemBackupTypeLog, zemBackupTypeLog, zemBackupTypeLog};
         }, 15,
         "Restored next 2 replace Restored next 2 replace Restored next 2 ignore Restored state "
         "restartinfo"},
        {"next volume, data on tape with a replacement", [](ScriptedSteps &s, WizardData &) {
             // The data backup goes on with its next volume, so the step stays active and no
             // "next" is logged. The tape box has to come before the replace command, while the
             // tape can still be changed.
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
             // The label number is stored before the file number moves on, then the next file is
             // read with replace, not with a new restore.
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
             // Only the canceled flag differs from a plain error; it changes the page from 16 to
             // 17 and nothing is marked in either case.
             s.results = {zemBackupResultTypeError};
             s.canceled = true;
         }, 17, ""},
        {"error after a follow-up", [](ScriptedSteps &s, WizardData &) {
             s.results = {zemBackupResultTypeNextVolume, zemBackupResultTypeWrongLog};
             s.stepTypes = {zemBackupTypeLog, zemBackupTypeLog};
         }, 16, "Restored next 2 replace"},
        {"a refused restore is marked and shown", [](ScriptedSteps &s, WizardData &) {
             // The first answer leads to a new restore, which returns false. The driver then sets
             // status 1 on the step and shows the error itself.
             s.results = {zemBackupResultTypeSkipped, zemBackupResultTypeError};
             s.stepTypes = {zemBackupTypeLog, zemBackupTypeLog};
             s.restoreFails = true;
         }, 16, "Skipped next 2 restore 1 error box"},
        {"Cancel between commands", [](ScriptedSteps &s, WizardData &) {
             // The answer already received is still marked as restored; the wish to cancel is
             // honored before the plan moves on, so neither "next" nor a command follows.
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
        // Run begins with reading an answer, as the page has already sent the first command. An
        // expected log therefore starts with a mark or a stop, not with that command.
        EXPECT_EQ(RestoreDriver(steps, data).Run(), c.page);
        EXPECT_EQ(steps.log.join(u' ').toStdString(), c.log);
    }
}

// The label decides before anything is marked: in the rows that end in "stopped" the refused
// answer leaves no "Restored" in the log. A history step needs its own label, while a medium's
// step, which has no planned label, needs one of the right kind.
TEST(RestoreDriverTest, AStepIsRestoredOnlyByAnAnswerThatNamesItsOwnBackup)
{
    using R = ZEMBackupResultTypeConstants;
    using Labels = std::deque<std::optional<QString>>;
    const QString data = QStringLiteral("DAT_000000001");
    const QString log2 = QStringLiteral("LOG_000000002");
    const QString log3 = QStringLiteral("LOG_000000003");
    const QString log4 = QStringLiteral("LOG_000000004");
    const QString other = QStringLiteral("DAT_000000009");
    // No value: ResultLabel looks up the active step's label when it is asked, so the same entry
    // gives log2 at first and log3 after a move.
    const std::optional<QString> own;
    // An empty label inside an answer, which differs from own: the server named no backup.
    const QString none;
    struct LabelCase
    {
        const char *name;
        ZEMRestoreItemTypeConstants plan;
        // It matters because only an ignore may end without restoring the active step; a replace
        // with the same answer is refused.
        qint32 command; // the command the page sent
        std::deque<ZEMBackupTypeConstants> types;
        std::deque<QString> steps; // history labels from the active step on
        // Labels of the steps before the active one, in plan order; the last has the distance -1.
        std::vector<QString> passed;
        std::deque<R> results;
        Labels answers;
        qint32 page;
        const char *log;
        std::vector<QString> named; // the labels the error names
    };
    const std::deque<ZEMBackupTypeConstants> dataThenLogs{zemBackupTypeComplete, zemBackupTypeLog};
    const std::deque<ZEMBackupTypeConstants> logs{zemBackupTypeLog, zemBackupTypeLog,
                                                  zemBackupTypeLog};
    const std::deque<ZEMBackupTypeConstants> lastLogs{zemBackupTypeLog, zemBackupTypeLog};
    // In the ignore rows log3 is active, so log2, log3 and log4 have the distances -1, 0 and 1. At
    // -1 the step is marked ignored and stays, with log4 to come: page 13. At 0 it is restored. At
    // 1 log3 is ignored, the driver moves on and log4 is restored, which ends the plan: page 15.
    const LabelCase cases[] = {
        {"data step, its own label", zemRITHistory, recCmdStart, dataThenLogs, {data, log2}, {},
         {zemBackupResultTypeOK}, {own}, 13, "Restored state restartinfo", {}},
        {"data step, another backup's label", zemRITHistory, recCmdStart, dataThenLogs,
         {data, log2}, {}, {zemBackupResultTypeOK}, {other}, 16, "stopped", {other, data}},
        {"data step, a log label", zemRITHistory, recCmdStart, dataThenLogs, {data, log2}, {},
         {zemBackupResultTypeOK}, {log2}, 16, "stopped", {log2, data}},
        {"data step, no label with the next volume", zemRITHistory, recCmdStart, dataThenLogs,
         {data, log2}, {}, {zemBackupResultTypeNextVolume}, {none}, 16, "stopped", {data}},
        {"data step, a bare OK", zemRITHistory, recCmdStart, dataThenLogs, {data, log2}, {},
         {zemBackupResultTypeOK}, {none}, 16, "stopped", {data}},
        {"log step, its own label", zemRITHistory, recCmdStart, logs, {log2, log3, log4}, {},
         {zemBackupResultTypeNextVolume, zemBackupResultTypeOK}, {own, own}, 13,
         "Restored next 2 replace Restored state restartinfo", {}},
        {"log step, a data label", zemRITHistory, recCmdStart, logs, {log2, log3, log4}, {},
         {zemBackupResultTypeNextVolume}, {data}, 16, "stopped", {data, log2}},
        {"replace, another backup's label", zemRITHistory, recCmdStart, logs, {log2, log3, log4},
         {}, {zemBackupResultTypeNextVolume, zemBackupResultTypeNextVolume}, {own, log2}, 16,
         "Restored next 2 replace stopped", {log2, log3}},
        {"replace, no label", zemRITHistory, recCmdStart, logs, {log2, log3, log4}, {},
         {zemBackupResultTypeNextVolume, zemBackupResultTypeNextVolume}, {own, none}, 16,
         "Restored next 2 replace stopped", {log3}},
        {"ignore, its own label", zemRITHistory, recCmdIgnore, lastLogs, {log3, log4}, {log2},
         {zemBackupResultTypeOK}, {own}, 13, "Restored state restartinfo", {}},
        {"ignore, the next log's label", zemRITHistory, recCmdIgnore, lastLogs, {log3, log4},
         {log2}, {zemBackupResultTypeOK}, {log4}, 15, "Ignored next Restored state restartinfo",
         {}},
        {"ignore that ended after the log before", zemRITHistory, recCmdIgnore, lastLogs,
         {log3, log4}, {log2}, {zemBackupResultTypeOK}, {log2}, 13,
         "Ignored state restartinfo", {}},
        {"ignore, another backup's label", zemRITHistory, recCmdIgnore, lastLogs, {log3, log4},
         {log2}, {zemBackupResultTypeOK}, {other}, 16, "stopped", {other, log3}},
        {"replace never claims the log before", zemRITHistory, recCmdReplace, lastLogs,
         {log3, log4}, {log2}, {zemBackupResultTypeOK}, {log2}, 16, "stopped", {log2, log3}},
        {"medium's data step, a data label", zemRITMedium, recCmdStart, {zemBackupTypeComplete},
         {}, {}, {zemBackupResultTypeOK}, {other}, 15, "Restored state restartinfo", {}},
        {"medium's data step, a log label", zemRITMedium, recCmdStart, {zemBackupTypeComplete},
         {}, {}, {zemBackupResultTypeOK}, {log2}, 16, "stopped", {log2, "complete data"}},
        {"medium's data step, no label", zemRITMedium, recCmdStart, {zemBackupTypeComplete}, {},
         {}, {zemBackupResultTypeNextVolume}, {none}, 16, "stopped", {"no backup"}},
    };
    for (const LabelCase &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSteps steps;
        WizardData wizard;
        // Set before the driver is built, as the page would have done with its command; the driver
        // judges the first answer by it.
        wizard.RecoveryCommand = RecoveryCommandConstants(c.command);
        steps.plan = c.plan;
        steps.stepTypes = c.types;
        steps.ownLabels = c.steps;
        steps.passedLabels = c.passed;
        steps.results = c.results;
        steps.answerLabels = c.answers;
        EXPECT_EQ(RestoreDriver(steps, wizard).Run(), c.page);
        EXPECT_EQ(steps.log.join(u' ').toStdString(), c.log);
        // Rows that do not stop have an empty list here. The others check that the message names
        // both the label that came and what was expected, as far as there is one.
        for (const QString &label : c.named)
            EXPECT_TRUE(steps.stoppedText.contains(label)) << steps.stoppedText.toStdString();
    }
}

// The driver must write each follow-up into RecoveryCommand, since it judges the next answer by
// that value and it is what remains after Run.
TEST(RestoreDriverTest, FollowUpsSetTheCommandTheLaterPagesRead)
{
    ScriptedSteps steps;
    WizardData data;
    data.RecoveryCommand = recCmdStart;
    // The error ends the run right after the ignore, so the last command set is the one that is
    // checked.
    steps.results = {zemBackupResultTypeNextVolume, zemBackupResultTypeNextVolume,
                     zemBackupResultTypeError};
    steps.stepTypes = {zemBackupTypeLog, zemBackupTypeLog};
    EXPECT_EQ(RestoreDriver(steps, data).Run(), 16);
    EXPECT_EQ(data.RecoveryCommand, recCmdIgnore); // replace for log 2, then ignore after it
}

// The single Skipped answer repeats without end. The file number starts at 1 and stays far below
// its own limit within 12 commands, so it is the bound that ends the run.
TEST(RestoreDriverTest, AServerThatKeepsSkippingCannotHoldTheWizard)
{
    ScriptedSteps steps;
    WizardData data;
    steps.plan = zemRITMedium;
    steps.stepTypes = {zemBackupTypeLog};
    steps.results = {zemBackupResultTypeSkipped};
    steps.bound = 12;
    EXPECT_EQ(RestoreDriver(steps, data).Run(), 16);
    // Counts the commands sent by Run; the page's first one is not in the log.
    EXPECT_EQ(steps.log.count(QStringLiteral("restore")), 12);
    EXPECT_EQ(steps.log.back(), QStringLiteral("stopped"));
}

// Both ways to the next file, skipping one and going on after a restored one, must stop at the
// same limit.
TEST(RestoreDriverTest, AFileMediumEndsAtTheLastFileACommandCanName)
{
    for (const auto answer : {zemBackupResultTypeSkipped, zemBackupResultTypeNextVolume}) {
        SCOPED_TRACE(int(answer));
        ScriptedSteps steps;
        WizardData data;
        steps.plan = zemRITMedium;
        steps.stepTypes = {zemBackupTypeLog};
        steps.results = {answer};
        // Close enough to the limit to reach it soon: nine commands lead from file 990 to 999.
        steps.file = 990;
        // Far more passes than files remain, so that the file limit and not the bound stops the
        // driver.
        steps.bound = 5000;
        EXPECT_EQ(RestoreDriver(steps, data).Run(), 16);
        // The number must stand at the limit and not one past it: the driver has to check before
        // it raises the number.
        EXPECT_EQ(steps.file, RestoreDriver::MaxFileNumber);
        // A skipped file is followed by a restore and a restored one by a replace, so each answer
        // has its own command to count.
        EXPECT_EQ(steps.log.count(answer == zemBackupResultTypeSkipped ? QStringLiteral("restore")
                                                                       : QStringLiteral("replace")),
                  9);
        EXPECT_EQ(steps.log.back(), QStringLiteral("stopped"));
    }
}

} // namespace
} // namespace zemrecovery
