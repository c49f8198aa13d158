/*
 * Drives the database trace view against a simulated server and checks three things: the rows and
 * captions it shows, which commands are enabled or visible, and the command lines that reach the
 * server. The fixtures differ in the release and state they write into the simulator profile, so
 * the same view is seen online, on an older release in ADMIN state, and offline. Steps within a
 * test build on each other, since switched options stay switched between clicks, and the record of
 * sent lines has to be emptied before the click under test. The last two tests do without the
 * fixture: one has no database, the other calls the plain text functions.
 */
#include "views/diagnosis/ZEMDocKernelTrace.h"

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "objects/configuration/File.h"
#include "objects/configuration/Files.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TabStrip.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/diagnosis/CatalogViewTesting_p.h"
#include "views/diagnosis/DiagnosisTestHost.h"
#include "views/diagnosis/DrawText.h"
#include "views/diagnosis/ZEMDocKernelTrace_p.h"
#include "views/diagnosis/frmKernelTraceLevel.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;
using platform::controls::ListItem;

// The profile starts with the LOCK trace on, so a test finds one active option before it has
// switched anything. Derived fixtures change just the release and the state.
class KernelTraceViewTest : public testing::CatalogViewTest<ZEMDocKernelTrace>
{
protected:
    KernelTraceViewTest() : CatalogViewTest(true) {}

    QString Profile() const override
    {
        // The two-argument arg() fills %1 and %2 in one pass. The members are read at the time of
        // the call, which is why a derived fixture can set them in its constructor.
        return uR"(<zemsim>
  <server name="localhost" release="%1">
    <instance name="DEMO" state="%2" traceOn="LOCK"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)"_s.arg(m_release, m_state);
    }
    // The option name is the row's key. The result is a reference into the view's own list, so
    // SetChecked() on it acts like a mark set in the view.
    ListItem &Option(const QString &name) { return view.lvwOptions()->ListItems().Item(name); }
    // Name, level cell and state tag (1 on, 2 off, 3 undetermined) of a row.
    QString Row(const QString &name)
    {
        // "INDEX:1:2" reads as option INDEX, level 1, off. An option without a level leaves the
        // middle part empty, as in "LOCK::1".
        ListItem &row = Option(name);
        return row.Text() + u':' + row.SubItems(1) + u':' + row.Tag().toString();
    }
    // The states come back in the order of the keys, so one comparison covers a whole group of
    // commands.
    std::vector<bool> Enabled(std::initializer_list<qint32> keys)
    {
        std::vector<bool> states;
        for (qint32 key : keys)
            states.push_back(host.ItemEnabled(key));
        return states;
    }
    void SelectTab(int index)
    {
        // Tabs count from 1 but picTab() counts from 0: SelectTab(2) brings up picTab(1).
        view.tabKernelTrace()->SetSelectedItem(&view.tabKernelTrace()->Tabs().Item(index));
    }
    // The commands of the word sent since the last call; keep leaves them for the next call.
    QStringList Sent(const QString &word, bool keep = false)
    {
        // The lines are copied before the record is emptied. Clear() drops the lines of all words,
        // not just the one asked for, so a test that checks two words after one click must pass
        // keep with the first.
        const QStringList lines = sent->Sent(word);
        if (!keep)
            sent->Clear();
        return lines;
    }

    QString m_release = u"7.6.00.12"_s;
    QString m_state = u"ONLINE"_s;
    // As a member it exists before SetUp() runs and so also catches a box raised while the view is
    // first filled, which the offline test relies on.
    platform::win::ScriptedDialogs boxes; // error boxes of the fill
};

// One pass over the options page: switch two options on, one off, then all the rest. LOCK stays on
// from the profile until the last step, so it turns up in the final trace_off line though the test
// never marked it.
TEST_F(KernelTraceViewTest, SwitchesMarkedOptionsOnWithALevelAndOffAgain)
{
    EXPECT_EQ(view.Caption(), u"Check - Database Trace"_s);
    EXPECT_EQ(Row(u"INDEX"_s), u"INDEX:1:2"_s);
    EXPECT_EQ(Row(u"LOCK"_s), u"LOCK::1"_s); // no level: an empty cell
    EXPECT_EQ(view.lvwOptions()->ColumnHeaders().Item(2).Alignment(),
              platform::controls::lvwColumnRight); // the level is a figure
    EXPECT_EQ(view.drtInfo()->Caption(),
              u"Mark the database trace options and switch them ON/OFF. "_s);
    using K = ZEMDocKernelTraceCommands;
    // With no row marked, the three commands that work on marks are off. Switching all off is
    // possible because LOCK is active; flush and clear need no mark.
    EXPECT_EQ(Enabled({cmdKernelTraceOn, cmdKernelTraceOnLevel, cmdKernelTraceOff,
                       cmdKernelTraceAllOff, cmdKernelTraceFlush, cmdKernelTraceClear}),
              (std::vector<bool>{false, false, false, true, true, true}));
    // Visibility follows the selected page: the commands of the advanced and protocol pages stay
    // hidden while the options page is up.
    EXPECT_TRUE(Visible(K::cmdKernelTraceOn));
    EXPECT_FALSE(Visible(K::cmdKernelTraceAdvanced));
    EXPECT_FALSE(Visible(K::cmdKernelTraceProtocol));

    // One option with a level and one without, so that the level command has to treat them
    // differently.
    Option(u"INDEX"_s).SetChecked(true);
    Option(u"TABLE"_s).SetChecked(true);
    EXPECT_EQ(view.drtOptions()->Caption(), u"INDEX, TABLE"_s);
    EXPECT_EQ(view.CheckedCount(), 2);
    EXPECT_EQ(Enabled({cmdKernelTraceOn, cmdKernelTraceOnLevel, cmdKernelTraceOff}),
              (std::vector<bool>{true, true, true}));

    QString prompt;
    // The handler must be in place before the click, because the click does not return until the
    // modal dialog is closed. optLevel() counts from 0, so index 6 stands for level 7.
    testing::WhenModalOpens<frmKernelTraceLevel>([&prompt](frmKernelTraceLevel *form) {
        prompt = form->drtInfo()->Caption();
        QTest::mouseClick(form->optLevel(6), Qt::LeftButton);
        QTest::mouseClick(form->cmdOK(), Qt::LeftButton);
    });
    // Both records already hold entries from filling the view; emptied here, they show only what
    // the click causes.
    sent->Clear();
    host.events.clear();
    host.Click(cmdKernelTraceOnLevel);
    EXPECT_EQ(prompt, u"Please specify for the Option INDEX a trace level."_s);
    // The option without a level goes along without one.
    EXPECT_EQ(Sent(u"trace_on"_s), QStringList{u"trace_on INDEX 7 TABLE"_s});
    // The read after the switch has its own bracket inside the action's.
    EXPECT_EQ(host.events, (QStringList{u"ActionBegin"_s, u"ActionBegin"_s,
                                        u"ActionComplete(False)"_s, u"ActionComplete(False)"_s}));
    // These rows were read back from the server after the switch: INDEX carries the chosen level 7
    // and state 1, and the new fill has dropped the marks.
    EXPECT_EQ(Row(u"INDEX"_s), u"INDEX:7:1"_s);
    EXPECT_EQ(Row(u"TABLE"_s), u"TABLE::1"_s);
    EXPECT_EQ(view.CheckedCount(), 0);
    EXPECT_EQ(view.drtOptions()->Caption(), QString());
    EXPECT_TRUE(view.drtSelected()->isVisibleTo(&view));

    Option(u"TABLE"_s).SetChecked(true);
    host.Click(cmdKernelTraceOff);
    EXPECT_EQ(Sent(u"trace_off"_s), QStringList{u"trace_off TABLE"_s});
    EXPECT_EQ(Row(u"TABLE"_s), u"TABLE::2"_s);

    // Needs no marks, as it takes the options that are still active. TABLE was switched off just
    // before, which leaves INDEX and LOCK; afterwards nothing is active and the command goes off.
    host.Click(cmdKernelTraceAllOff);
    EXPECT_EQ(Sent(u"trace_off"_s), QStringList{u"trace_off INDEX LOCK"_s});
    EXPECT_EQ(Row(u"LOCK"_s), u"LOCK::2"_s);
    EXPECT_FALSE(host.ItemEnabled(cmdKernelTraceAllOff));
}

// Covers the ways out of the level dialog: not opened at all, closed by its close box, confirmed
// with Return and cancelled with Escape. Only a confirmed dialog yields a level.
TEST_F(KernelTraceViewTest, TheLevelDialogAsksOnlyForOptionsWithALevel)
{
    Option(u"LOCK"_s).SetChecked(true);
    sent->Clear();
    host.Click(cmdKernelTraceOnLevel); // no dialog would open: nothing to ask
    EXPECT_EQ(Sent(u"trace_on"_s), QStringList());

    // LOCK is still marked from the step above, yet the prompt names only the two options whose
    // level cell is filled.
    Option(u"INDEX"_s).SetChecked(true);
    Option(u"OPTIMIZER"_s).SetChecked(true);
    QString prompt;
    testing::WhenModalOpens<frmKernelTraceLevel>([&prompt](frmKernelTraceLevel *form) {
        prompt = form->drtInfo()->Caption();
        form->close(); // the close box
    });
    host.Click(cmdKernelTraceOnLevel);
    EXPECT_EQ(prompt, u"Please specify for the Options INDEX OPTIMIZER a trace level."_s);
    // Closing the dialog cancels the whole action: no line is sent, not even for LOCK, which needs
    // no level, and INDEX keeps its old level and state.
    EXPECT_EQ(Sent(u"trace_on"_s), QStringList());
    EXPECT_EQ(Row(u"INDEX"_s), u"INDEX:1:2"_s);

    // Starts with a text that is no level, so the "5" below can only come from the dialog, where
    // index 4 is preselected.
    QString level = u"x"_s;
    testing::WhenModalOpens<frmKernelTraceLevel>([](frmKernelTraceLevel *form) {
        EXPECT_EQ(form->windowTitle(), u"Select the Database Trace Level"_s);
        EXPECT_TRUE(form->optLevel(4)->isChecked());
        QTest::keyClick(form, Qt::Key_Return); // the default button
    });
    EXPECT_TRUE(frmKernelTraceLevel::TraceLevel(u"Level?"_s, level, &view));
    EXPECT_EQ(level, u"5"_s);
    testing::WhenModalOpens<frmKernelTraceLevel>(
        [](frmKernelTraceLevel *form) { QTest::keyClick(form, Qt::Key_Escape); });
    // Cancelling returns false and also empties the level, so the "5" from the call before does
    // not survive.
    EXPECT_FALSE(frmKernelTraceLevel::TraceLevel(u"Level?"_s, level, &view));
    EXPECT_EQ(level, QString());
}

// Sets session and stop error twice, first to typed values and then back to all sessions and no
// stop, and checks each time both the lines sent and what the view shows afterwards.
TEST_F(KernelTraceViewTest, AdvancedOptionsSetTheTracedSessionAndTheStopError)
{
    SelectTab(2);
    EXPECT_TRUE(view.picTab(1)->isVisibleTo(&view));
    EXPECT_FALSE(view.picTab(0)->isVisibleTo(&view));
    EXPECT_TRUE(Visible(cmdKernelTraceAdvanced));
    EXPECT_FALSE(Visible(cmdKernelTraceOn));
    EXPECT_FALSE(view.drtSelected()->isVisibleTo(&view));
    EXPECT_EQ(view.drtInfo()->Caption(),
              u"Set the session to be traced.\n\nSet the error you want to stop tracing. "_s);
    // The choice of all sessions needs no input, so the field is read-only and the command is
    // enabled at once.
    EXPECT_TRUE(view.optSession(0)->isChecked());
    EXPECT_TRUE(view.txtSession()->isReadOnly());
    EXPECT_TRUE(host.ItemEnabled(cmdKernelTraceAdvanced));

    QTest::mouseClick(view.optSession(2), Qt::LeftButton);
    EXPECT_FALSE(view.txtSession()->isReadOnly());
    EXPECT_FALSE(host.ItemEnabled(cmdKernelTraceAdvanced)); // no session typed
    QTest::keyClicks(view.txtSession(), u"1a2b"_s);
    EXPECT_TRUE(host.ItemEnabled(cmdKernelTraceAdvanced));
    // Choosing a stop error makes a second field necessary. It is still empty, so the command goes
    // off again although the session is complete.
    QTest::mouseClick(view.optStopOnError(1), Qt::LeftButton);
    EXPECT_FALSE(host.ItemEnabled(cmdKernelTraceAdvanced));
    // The field drops characters that IsErrorCharacter() refuses: "a" and "x" vanish from "-9a03x"
    // and "-903" is left.
    QTest::keyClicks(view.txtError(), u"-9a03x"_s);
    EXPECT_EQ(view.txtError()->text(), u"-903"_s);

    sent->Clear();
    host.Click(cmdKernelTraceAdvanced);
    // One click sends two kinds of lines, so the record is kept here for the trace_on check that
    // follows. SessionValue() turns "1a2b" into upper case and pads it from 4 to 8 digits, giving
    // 00001A2B.
    EXPECT_EQ(Sent(u"util_execute"_s, true),
              QStringList{u"util_execute DIAGNOSE VTRACE SESSION x'00001A2B'"_s});
    EXPECT_EQ(Sent(u"trace_on"_s), QStringList{u"trace_on TRACE_STOP_ERRORCODE -903"_s});
    // What the server holds now.
    EXPECT_TRUE(view.optSession(2)->isChecked());
    // The field shows the session without the padding zeros that were sent.
    EXPECT_EQ(view.txtSession()->text(), u"1A2B"_s);
    EXPECT_TRUE(view.optStopOnError(1)->isChecked());
    EXPECT_EQ(view.txtError()->text(), u"-903"_s);

    // All sessions and no stop: "*" and the error value "0".
    QTest::mouseClick(view.optSession(0), Qt::LeftButton);
    QTest::mouseClick(view.optStopOnError(0), Qt::LeftButton);
    host.Click(cmdKernelTraceAdvanced);
    EXPECT_EQ(Sent(u"util_execute"_s, true),
              QStringList{u"util_execute DIAGNOSE VTRACE SESSION *"_s});
    EXPECT_EQ(Sent(u"trace_on"_s), QStringList{u"trace_on TRACE_STOP_ERRORCODE 0"_s});
    // Reads again, so the checks below see what the server stored rather than what was clicked. A
    // session of "*" selects the first choice and leaves the field empty.
    view.Refresh();
    EXPECT_TRUE(view.optSession(0)->isChecked());
    EXPECT_TRUE(view.txtSession()->text().isEmpty());
    EXPECT_TRUE(view.optStopOnError(0)->isChecked());
}

// The view does not judge the typed session itself. "xyz" is not hexadecimal, so SessionValue()
// only raises it to upper case and adds no zeros.
TEST_F(KernelTraceViewTest, ATypedSessionThatIsNoNumberIsLeftToTheServer)
{
    SelectTab(2);
    QTest::mouseClick(view.optSession(2), Qt::LeftButton);
    QTest::keyClicks(view.txtSession(), u"xyz"_s);
    sent->Clear();
    // The box list belongs to the fixture and may hold earlier entries, so the check counts from
    // here.
    const size_t shown = boxes.Calls().size();
    host.Click(cmdKernelTraceAdvanced);
    EXPECT_EQ(Sent(u"util_execute"_s),
              QStringList{u"util_execute DIAGNOSE VTRACE SESSION x'XYZ'"_s});
    // The server refuses it, and the view says so.
    ASSERT_EQ(boxes.Calls().size(), shown + 1);
    EXPECT_TRUE(boxes.Calls().back().prompt.contains(u"Invalid SQL statement"_s))
        << boxes.Calls().back().prompt.toStdString();
}

TEST_F(KernelTraceViewTest, TheProtocolIsWrittenOnTheServerWithTheMarkedOptions)
{
    SelectTab(3);
    EXPECT_TRUE(Visible(cmdKernelTraceProtocol));
    EXPECT_FALSE(host.ItemEnabled(cmdKernelTraceProtocol));
    platform::controls::ListView *list = view.lvwProtOpt();
    // The list holds five protocol options, counted from 1. The command stays off until at least
    // one is marked.
    ASSERT_EQ(list->ListItems().Count(), 5);
    EXPECT_EQ(list->ListItems().Item(1).Text(), u"   [ a ]   "_s);
    EXPECT_EQ(list->ListItems().Item(1).SubItems(1), u"All entries"_s);
    list->ListItems().Item(1).SetChecked(true);
    // Marks the first and the last row; their keys, joined in row order, make the single argument
    // "as".
    list->ListItems().Item(5).SetChecked(true);
    EXPECT_TRUE(host.ItemEnabled(cmdKernelTraceProtocol));
    sent->Clear();
    host.Click(cmdKernelTraceProtocol);
    EXPECT_EQ(Sent(u"trace_prot"_s), QStringList{u"trace_prot as"_s});
    EXPECT_TRUE(view.drtInfo()->Caption().startsWith(
        u"Mark the options for generating the database trace file. "_s));

    // The file the server wrote, read as the file view reads it.
    const auto files = host.database->Files();
    // The order matters: the file list is opened before a file is taken from it, and the file
    // before it is read. Each successful ReadText() leaves the next piece in Text(), so the pieces
    // are joined until it returns false.
    ASSERT_TRUE(files->OpenFiles());
    const auto file = files->Item(u"KNLTRCPRT"_s);
    ASSERT_TRUE(file->OpenFile());
    QString text;
    while (file->ReadText())
        text += file->Text();
    EXPECT_TRUE(text.contains(u"options as"_s)) << text.toStdString();
    // LOCK is on from the profile but has no level, which the protocol shows as "-".
    EXPECT_TRUE(text.contains(u"LOCK level -"_s)) << text.toStdString();
}

TEST_F(KernelTraceViewTest, ClearAsksFirstAndFlushGoesStraightToTheServer)
{
    // A script of the test's own starts with an empty call list, so the question is Calls()[0].
    // Each answer is queued before the click that asks for it.
    platform::win::ScriptedDialogs dialogs;
    dialogs.Answer(platform::win::vbNo);
    sent->Clear();
    host.Click(cmdKernelTraceClear);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              u"Are you sure you want to clear the current database trace log?"_s);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Confirm Database Trace Clear"_s);
    EXPECT_EQ(dialogs.Calls()[0].buttons, platform::win::vbQuestion | platform::win::vbYesNo);
    // Answering No ends the action before anything goes to the server.
    EXPECT_EQ(Sent(u"trace_clear"_s), QStringList());
    dialogs.Answer(platform::win::vbYes);
    host.Click(cmdKernelTraceClear);
    EXPECT_EQ(Sent(u"trace_clear"_s), QStringList{u"trace_clear"_s});
    host.Click(cmdKernelTraceFlush);
    EXPECT_EQ(Sent(u"trace_flush"_s), QStringList{u"trace_flush"_s});

    // F5 in the option list reads again, Shift+F5 does not.
    QTest::keyClick(view.lvwOptions(), Qt::Key_F5, Qt::ShiftModifier);
    // The Sent() call for the flush emptied the record, so a trace_show line found here could only
    // come from the key. The shifted key is tried first, while the record is still empty.
    EXPECT_EQ(Sent(u"trace_show"_s), QStringList());
    QTest::keyClick(view.lvwOptions(), Qt::Key_F5);
    EXPECT_EQ(Sent(u"trace_show"_s), QStringList{u"trace_show verbose"_s});
}

// Leaves the view from the third tab and binds it again: page, list and visible commands must all
// be back at the start rather than where the user left off.
TEST_F(KernelTraceViewTest, ResetGoesBackToTheOptionsPage)
{
    SelectTab(3);
    host.Leave(view);
    EXPECT_EQ(view.SelectedPage(), ZEMDocKernelTrace::pageOptions);
    EXPECT_TRUE(view.picTab(0)->isVisibleTo(&view));
    EXPECT_EQ(view.lvwOptions()->ListItems().Count(), 0);
    host.Bind(view);
    EXPECT_TRUE(Visible(cmdKernelTraceOn));
    EXPECT_FALSE(Visible(cmdKernelTraceProtocol));
}

// An older release in ADMIN state, for which the view cannot tell whether an option is on or off.
class OldKernelTraceViewTest : public KernelTraceViewTest
{
protected:
    OldKernelTraceViewTest()
    {
        m_release = u"7.3.00.25"_s;
        m_state = u"ADMIN"_s;
    }
};

TEST_F(OldKernelTraceViewTest, StatesOfAnOldServerOutsideOnlineAreUndetermined)
{
    ASSERT_EQ(view.lvwOptions()->ListItems().Count(), 21);
    // Both rows get state 3, even LOCK, which the profile switches on.
    EXPECT_EQ(Row(u"DEFAULT"_s), u"DEFAULT::3"_s);
    EXPECT_EQ(Row(u"LOCK"_s), u"LOCK::3"_s);
    // Undetermined rows count as active.
    EXPECT_TRUE(host.ItemEnabled(cmdKernelTraceAllOff));
    sent->Clear();
    host.Click(cmdKernelTraceAllOff);
    const QStringList statements = Sent(u"util_execute"_s);
    // Here all options go off through one DIAGNOSE VTRACE statement instead of a trace_off line.
    // Only its beginning and end are compared, as it lists the options of the whole table.
    ASSERT_EQ(statements.size(), 1);
    EXPECT_TRUE(statements[0].startsWith(u"util_execute DIAGNOSE VTRACE DEFAULT INDEX LOCK"_s));
    EXPECT_TRUE(statements[0].endsWith(u" OFF"_s));
}

// An offline instance, where the first fill already fails and the option list stays empty.
class OfflineKernelTraceViewTest : public KernelTraceViewTest
{
protected:
    OfflineKernelTraceViewTest()
    {
        m_release = u"7.5.00.30"_s;
        m_state = u"OFFLINE"_s;
    }
};

TEST_F(OfflineKernelTraceViewTest, AnOfflineInstanceOffersNoSwitchingFlushOrClear)
{
    // The server lists no options while offline: the read fails and says so.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].title, u"Error"_s);
    EXPECT_EQ(view.lvwOptions()->ListItems().Count(), 0);
    EXPECT_EQ(Enabled({cmdKernelTraceOn, cmdKernelTraceOnLevel, cmdKernelTraceOff,
                       cmdKernelTraceAllOff, cmdKernelTraceFlush, cmdKernelTraceClear}),
              (std::vector<bool>(6, false)));
    SelectTab(2);
    QTest::mouseClick(view.optSession(2), Qt::LeftButton);
    // Online, the same choice with an empty session field switches the command off.
    EXPECT_TRUE(host.ItemEnabled(cmdKernelTraceAdvanced)); // not tested while offline
}

// Without a database Refresh() must return before it opens its action bracket. The events are
// cleared after the view is placed, so an ActionBegin would show up here.
TEST(KernelTraceViewOwnTest, WithoutADatabaseRefreshDoesNothing)
{
    testing::DiagnosisTestHost host;
    ZEMDocKernelTrace view;
    host.Place(view);
    view.SetCommandList(host.commandList);
    host.events.clear();
    view.Refresh();
    EXPECT_TRUE(host.events.isEmpty());
    EXPECT_EQ(view.lvwOptions()->ListItems().Count(), 0);
    host.Leave(view);
    view.CleanUp();
}

TEST(KernelTraceTextTest, SessionAndErrorValuesAndThePrompt)
{
    // " 1a2b " is trimmed and padded, "ABCDEF12" already has 8 digits, and "xyz" is not
    // hexadecimal. The empty text stays empty because IsHexText() refuses it; otherwise it would
    // be padded to eight zeros.
    const std::pair<const char16_t *, const char16_t *> sessions[] = {
        {u" 1a2b ", u"00001A2B"}, {u"ABCDEF12", u"ABCDEF12"}, {u"xyz", u"XYZ"}, {u"", u""},
        {u"7", u"00000007"},
    };
    for (const auto &[typed, expected] : sessions)
        EXPECT_EQ(KernelTraceText::SessionValue(u"2"_s, QString::fromUtf16(typed)),
                  QString::fromUtf16(expected));
    // For "0" and "1" the typed "12" is ignored; an unknown choice such as "9" gives an empty
    // text.
    EXPECT_EQ(KernelTraceText::SessionValue(u"0"_s, u"12"_s), u"*"_s);
    EXPECT_EQ(KernelTraceText::SessionValue(u"1"_s, u"12"_s), u"="_s);
    EXPECT_EQ(KernelTraceText::SessionValue(u"9"_s, u"12"_s), QString());
    EXPECT_EQ(KernelTraceText::ErrorValue(u"0"_s, u"-903"_s), u"0"_s);
    EXPECT_EQ(KernelTraceText::ErrorValue(u"1"_s, u" -903 "_s), u"-903"_s);
    EXPECT_EQ(KernelTraceText::LevelPrompt({u"INDEX"_s, u"LOCK"_s}),
              u"Please specify for the Options INDEX LOCK a trace level."_s);
}

} // namespace
} // namespace zemviews
