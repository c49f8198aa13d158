/*
 * Checks which boxes an escaped error leads to: for direct calls, for a failure inside the box
 * itself and for a window timer in this process, then for a whole guarded application in a
 * separate one. ScriptedDialogs records the box calls, and the tests compare that record. The
 * separate process prints its boxes, so an abort there shows up as a failed expectation and does
 * not end the test run.
 */
#include "platform/win/EventGuard.h"

#include "platform/com/AutomationError.h"
#include "platform/win/MsgBox.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <stdexcept>

namespace platform::win {
namespace {

TEST(EventGuardTest, AnEscapedErrorShowsTheInternalErrorBoxWithItsNumberAndText)
{
    ScriptedDialogs dialogs;
    // A call that returns normally adds no box, so the two failures below account for both
    // recorded calls.
    EXPECT_TRUE(RunGuarded([] {}));
    EXPECT_FALSE(RunGuarded([] { throw com::AutomationError::Overflow(); }, u"Filling"_qs));
    EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("broken"); }));
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Internal Error"_qs);
    EXPECT_EQ(dialogs.Calls()[0].buttons, vbOKOnly | vbExclamation);
    EXPECT_EQ(dialogs.Calls()[0].prompt, u"Internal Error in Filling\r\n\r\n6: Overflow"_qs);
    EXPECT_EQ(dialogs.Calls()[1].prompt, u"Internal Error\r\n\r\n0: broken"_qs);
}

// A box that fails again while the first one is open adds no second box.
class FailingAgainDialogs final : public DialogService
{
public:
    // The object is the dialog service for as long as it lives, so the box that RunGuarded asks
    // for arrives in MsgBox below.
    FailingAgainDialogs() { SetDialogService(this); }
    ~FailingAgainDialogs() override { SetDialogService(nullptr); }
    int MsgBox(const QString &, int buttons, const QString &) override
    {
        ++shown;
        // ShowInternalError still has its flag set here, so this error is logged. Without the
        // flag, the box and this call would call each other without end.
        RunGuarded([] { throw com::AutomationError::ObjectNotSet(); });
        return DefaultButtonResult(buttons);
    }
    int shown = 0;
};

TEST(EventGuardTest, AnErrorWhileTheBoxIsOpenIsOnlyLogged)
{
    FailingAgainDialogs dialogs;
    EXPECT_FALSE(RunGuarded([] { throw com::AutomationError::Overflow(); }));
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_FALSE(RunGuarded([] { throw com::AutomationError::Overflow(); }));
    EXPECT_EQ(dialogs.shown, 2); // the next error has its box again
}

TEST(EventGuardTest, AWindowTimerThatThrowsShowsTheBoxAndKeepsRunning)
{
    ScriptedDialogs dialogs;
    int ticks = 0;
    const uintptr_t id = SetTimer(10, [&ticks](uintptr_t) {
        if (++ticks == 1)
            throw com::AutomationError::Overflow();
    });
    // Only the first tick throws, so reaching a third one proves that the timer outlived the
    // error.
    EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 3; }, 5000));
    KillTimer(id);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.endsWith(u"6: Overflow"_qs));
}

TEST(EventGuardTest, TheGuardedApplicationSurvivesThrowingSlotsHandlersAndTimers)
{
    QProcess probe;
    probe.start(QCoreApplication::applicationDirPath() + u"/platform_win_guardprobe"_qs);
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString output = QString::fromLocal8Bit(probe.readAllStandardOutput());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(probe.exitCode(), 0);
    const QStringList boxes = output.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(boxes.size(), 3) << output.toStdString();
    // The helper prints each line break as a bar, so the empty line before the number shows up as
    // two bars.
    const QString endings[] = {u"||6: Overflow"_qs, u"||0: handler failed"_qs,
                               u"||91: Object variable not set"_qs};
    for (const QString &ending : endings) {
        SCOPED_TRACE(ending.toStdString());
        // Searched by ending, so the order in which the three errors fired does not matter.
        const auto box = std::find_if(boxes.begin(), boxes.end(),
                                      [&ending](const QString &line) { return line.endsWith(ending); });
        ASSERT_NE(box, boxes.end()) << output.toStdString();
        // Title, buttons and prompt are joined by bars; 48 is vbOKOnly (0) combined with
        // vbExclamation (48).
        EXPECT_TRUE(box->startsWith(u"Internal Error|48|Internal Error"_qs)) << box->toStdString();
    }
}

} // namespace
} // namespace platform::win
