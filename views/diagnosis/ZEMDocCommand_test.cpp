/*
 * Drives the command line view with key presses and mouse clicks against a simulated server and
 * checks what the user would see. The fixture connects a test host, gives the view a history of
 * two commands and binds it. Each test then reads back the protocol, its colours, the combo list,
 * the history or the host's recorded events. Expected protocols start with the prompt, the
 * database name followed by "> ". An empty event list after an input means that the view answered
 * by itself and no action was begun.
 */
#include "views/diagnosis/ZEMDocCommand.h"

#include "commands/Button.h"
#include "commands/Popup.h"
#include "platform/basic/Basic.h"
#include "platform/controls/RichTextBox.h"
#include "platform/win/MsgBox.h"
#include "platform/win/SysColors.h"
#include "settings/Commands.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/diagnosis/CommandHistory.h"
#include "views/diagnosis/DiagnosisTestHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <utility>

namespace zemviews {
namespace {

using platform::controls::RichTextBox;

// One coloured run of the protocol, read back from the box.
QColor ColourAt(RichTextBox *box, int position)
{
    // SelColor reports on the selection, so the one character at this zero-based position is
    // selected first.
    box->SetSelStart(position);
    box->SetSelLength(1);
    const QColor colour = box->SelColor();
    // Moves the selection to the end again, so that a probe does not leave the box standing in the
    // middle of the protocol.
    box->SetSelStart(box->TextLength());
    return colour;
}

class CommandViewTest : public zemsim::testing::SimulatorTest
{
protected:
    void SetUp() override
    {
        // The simulator must run before the host connects to its address. If the connection fails,
        // the ASSERT leaves SetUp at once; gtest then skips the test body but still calls
        // TearDown.
        SimulatorTest::SetUp();
        ASSERT_TRUE(host.Connect(Sim().Address())) << host.error.toStdString();
        history = std::make_shared<zemsettings::Commands>();
        // Added oldest first, so the history reads db_state, zem_version while the combo box lists
        // them the other way round.
        history->Add(QStringLiteral("db_state"));
        history->Add(QStringLiteral("zem_version"));
        // The view sees only this wrapper; the fixture keeps the wrapped store itself, so tests
        // can compare the history with what the combo box shows.
        view.SetCommandHistory(std::make_shared<CommandHistoryOf<zemsettings::Commands>>(history));
        host.Place(view);
        host.Bind(view);
        // Drops whatever placing and binding recorded, so that a test finds only the events of its
        // own commands.
        host.events.clear();
    }
    void TearDown() override
    {
        // Undoes SetUp backwards: the view leaves the host and cleans up while the simulator is
        // still there, and the simulator goes last.
        host.Leave(view);
        view.CleanUp();
        SimulatorTest::TearDown();
    }

    // Replaces the whole input at once and sends only Return as a key event. The text goes in as
    // given, outer blanks included, so any trimming seen later is the view's own work.
    void Type(const QString &text)
    {
        view.cmbCommand()->setFocus();
        view.cmbCommand()->setEditText(text);
        QTest::keyClick(view.cmbCommand(), Qt::Key_Return);
    }
    QString Protocol() const { return view.txtResult()->Text(); }
    // In the order shown, newest first, which is the reverse of HistoryList.
    QStringList ComboList() const
    {
        QStringList entries;
        for (int i = 0; i < view.cmbCommand()->count(); ++i)
            entries << view.cmbCommand()->itemText(i);
        return entries;
    }
    // Oldest first; the collection counts from 1, so the loop runs up to and including Count.
    QStringList HistoryList() const
    {
        QStringList entries;
        for (qint32 i = 1; i <= history->Count(); ++i)
            entries << history->Item(i)->Command_();
        return entries;
    }

    // Declared before the view and so destroyed after it, as members go in reverse order.
    testing::DiagnosisTestHost host;
    ZEMDocCommand view;
    std::shared_ptr<zemsettings::Commands> history;
};

TEST_F(CommandViewTest, TheViewGivesItsFocusToTheInputSoTypedKeysArrive)
{
    view.setFocus(); // as the main window does when it shows a view
    ASSERT_TRUE(view.cmbCommand()->hasFocus());
    // The keys go to whichever widget has the application's focus, not straight to the combo box;
    // otherwise the text would arrive even if the view had kept the focus for itself.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("util_c"));
    EXPECT_EQ(view.cmbCommand()->currentText(), QStringLiteral("util_c"));
    // Now the plain box is the visible input, so the same setFocus on the view has to end there.
    view.SwitchInput();
    view.setFocus();
    EXPECT_TRUE(view.txtCommand()->hasFocus());
}

TEST_F(CommandViewTest, SuccessAndFailureAreWrittenInTheProtocolColoursAndOnlySuccessEntersHistory)
{
    EXPECT_EQ(ComboList(), (QStringList{"zem_version", "db_state"})); // newest first
    const QString prompt = host.database->Name() + QStringLiteral("> ");

    // The blanks around the command are missing from the echo but stay in the combo box, as the
    // last check of this block shows.
    Type(QStringLiteral("  db_state  "));
    const QString afterFirst = Protocol();
    ASSERT_TRUE(afterFirst.startsWith(prompt + QStringLiteral("db_state\nOK\n")))
        << afterFirst.toStdString();
    EXPECT_TRUE(afterFirst.contains(QStringLiteral("ONLINE")));
    EXPECT_EQ(ColourAt(view.txtResult(), 0), EchoColor);
    // "db_state" and its line break take 9 characters, so offset 9 after the prompt is the O of
    // "OK"; "OK" and its break take 3 more, so offset 12 is the first character of the reply.
    EXPECT_EQ(ColourAt(view.txtResult(), prompt.size() + 9), OkColor);
    EXPECT_EQ(ColourAt(view.txtResult(), prompt.size() + 12),
              platform::win::GetSysColor(platform::win::COLOR_WINDOWTEXT));
    EXPECT_EQ(host.events, (QStringList{"ActionBegin", "ActionComplete(False)"}));
    EXPECT_EQ(view.cmbCommand()->currentText(), QStringLiteral("  db_state  ")); // kept

    Type(QStringLiteral("no_such_command 1"));
    // The protocol only grows here, so cutting off the first command's part leaves the output of
    // the second.
    const QString failed = Protocol().mid(afterFirst.size());
    ASSERT_TRUE(failed.startsWith(prompt + QStringLiteral("no_such_command 1\nERR\n")))
        << failed.toStdString();
    // "no_such_command 1" has 17 characters and the line break makes 18, which leads to the E of
    // "ERR".
    EXPECT_EQ(ColourAt(view.txtResult(), afterFirst.size() + prompt.size() + 18), FailureColor);

    // The failed command is absent, while the repeated db_state is a new entry next to the old
    // one: duplicates are kept.
    EXPECT_EQ(HistoryList(), (QStringList{"db_state", "zem_version", "db_state"}));
    EXPECT_EQ(ComboList(), (QStringList{"db_state", "zem_version", "db_state"}));
    EXPECT_TRUE(view.isEnabled());
    EXPECT_TRUE(view.txtResult()->Locked());
    // The view is disabled during a run, which takes the focus from its input; afterwards it must
    // be back there, whether Qt reports it on the combo box or on its line edit.
    EXPECT_TRUE(view.cmbCommand()->lineEdit()->hasFocus() || view.cmbCommand()->hasFocus());
}

// The contrast of two colours as the accessibility guidelines measure it.
double Contrast(const QColor &one, const QColor &other)
{
    // Each channel is first turned from its stored value into linear light, then weighted by how
    // bright the eye sees it. The weights add up to 1, so black gives 0 and white gives 1.
    const auto luminance = [](const QColor &colour) {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
               + 0.0722 * channel(colour.blueF());
    };
    // The 0.05 keeps the divisor above zero for black: white against black is 1.05 / 0.05 = 21,
    // the largest possible value.
    const double a = luminance(one) + 0.05;
    const double b = luminance(other) + 0.05;
    // Divides the lighter by the darker, so the order of the arguments does not matter and the
    // result is at least 1.
    return a > b ? a / b : b / a;
}

TEST_F(CommandViewTest, TheProtocolIsReadableOnWhiteAndThePictureButtonsNameTheirCommand)
{
    const QColor background = view.txtResult()->BackColor();
    EXPECT_EQ(background, platform::win::GetSysColor(platform::win::COLOR_WINDOW));
    const std::pair<const char *, QColor> colours[] = {
        {"echo", EchoColor},
        {"OK", OkColor},
        {"failure", FailureColor},
        {"reply", platform::win::GetSysColor(platform::win::COLOR_WINDOWTEXT)}};
    // A bright green such as (0, 255, 0) would fail on white with 1.05 / 0.7652, about 1.4, which
    // is why the colours have to stay dark.
    for (const auto &[name, colour] : colours)
        EXPECT_GE(Contrast(colour, background), 4.5) << name;
    // For (0, 128, 0) this is 128 > 0. It stops a change that gains contrast by mixing in red or
    // blue: (70, 128, 0) would give 128 > 140 and fail.
    EXPECT_GT(OkColor.green(), 2 * (OkColor.red() + OkColor.blue())); // still reads as green
    EXPECT_EQ(view.btnExecute()->toolTip(), QStringLiteral("Execute"));
    EXPECT_EQ(view.btnHelp()->toolTip(), QStringLiteral("Help"));
}

// Everything after the command word becomes "...", the user name too, in the echo as well as in
// the history. The OK shows that the command nevertheless ran.
TEST_F(CommandViewTest, APasswordNeverEntersTheHistoryOrTheProtocolInClear)
{
    Type(QStringLiteral("util_connect dbm,Secret7"));
    EXPECT_FALSE(Protocol().contains(QStringLiteral("Secret7"))) << Protocol().toStdString();
    EXPECT_TRUE(Protocol().contains(QStringLiteral("> util_connect ...\nOK\n")));
    // The newest entry is the last one of the history but the first one of the combo box.
    EXPECT_EQ(HistoryList().constLast(), QStringLiteral("util_connect ..."));
    EXPECT_EQ(ComboList().constFirst(), QStringLiteral("util_connect ..."));
}

// The words are compared without outer blanks and without regard to case, and only as the whole
// input: "QUIT NOW" goes to the server, which answers it with ERR.
TEST_F(CommandViewTest, RefusedWordsAreNotSentButLongerTextsAre)
{
    for (const QString &word : {QStringLiteral("quit"), QStringLiteral("  Exit "),
                                QStringLiteral("BYE"), QStringLiteral("rElEaSe")}) {
        SCOPED_TRACE(word.toStdString());
        // Emptied for each word, so that the comparison below can cover the complete protocol.
        view.txtResult()->SetText(QString());
        host.events.clear();
        Type(word);
        // The echo is trimmed but keeps the case as typed.
        EXPECT_EQ(Protocol(), host.database->Name() + QStringLiteral("> ")
                                  + platform::basic::Trim(word)
                                  + QStringLiteral("\nERROR - Command not allowed.\n"));
        EXPECT_EQ(ColourAt(view.txtResult(), Protocol().indexOf(QStringLiteral("ERROR"))),
                  FailureColor);
        // The refusal is written without beginning an action, so the host hears nothing of it.
        EXPECT_TRUE(host.events.isEmpty());
    }
    EXPECT_TRUE(host.database->Connected());
    view.txtResult()->SetText(QString());
    Type(QStringLiteral("QUIT NOW"));
    EXPECT_TRUE(Protocol().contains(QStringLiteral("QUIT NOW\nERR\n"))) << Protocol().toStdString();
    EXPECT_EQ(host.events, (QStringList{"ActionBegin", "ActionComplete(False)"}));
    // Still the two entries from SetUp: neither the refused words nor the failed command were
    // added.
    EXPECT_EQ(history->Count(), 2);
}

TEST_F(CommandViewTest, HelpAsksTheServerAboutTheComboTextWithoutTouchingTheHistory)
{
    // The text is trimmed and put behind "help "; the server answers the incomplete "db_stat" with
    // the name that it begins.
    view.cmbCommand()->setEditText(QStringLiteral(" db_stat "));
    host.Click(cmdCommandHelp);
    EXPECT_TRUE(Protocol().endsWith(QStringLiteral("> help db_stat\nOK\ndb_state\n")))
        << Protocol().toStdString();

    view.txtResult()->SetText(QString());
    // Without a text the echo is "help " with its trailing blank, and the reply lists db_state
    // without having been asked for it. This time the request comes from the button instead of the
    // menu item.
    view.cmbCommand()->setEditText(QString());
    QTest::mouseClick(view.btnHelp(), Qt::LeftButton);
    EXPECT_TRUE(Protocol().startsWith(host.database->Name() + QStringLiteral("> help \nOK\n")));
    EXPECT_TRUE(Protocol().contains(QStringLiteral("\ndb_state\n")));
    // Help succeeded twice, yet neither the request nor the combo text became a history entry.
    EXPECT_EQ(history->Count(), 2);

    view.txtResult()->SetText(QString());
    view.cmbCommand()->setEditText(QStringLiteral("quit"));
    host.Click(cmdCommandHelp); // the refused words are not checked for help
    EXPECT_TRUE(Protocol().contains(QStringLiteral("> help quit\nERR\n"))) << Protocol().toStdString();
}

// Blank input is ignored without an echo, whereas a masked command is echoed and answered with an
// error. Both happen inside the view, through Enter and through the Execute button alike.
TEST_F(CommandViewTest, InputsThatCannotRunReachNoServer)
{
    Type(QStringLiteral("util_connect dbm,dbm")); // enters the history masked
    const QString masked = QStringLiteral("util_connect ...");
    ASSERT_EQ(ComboList().constFirst(), masked);
    const qint32 historyCount = history->Count();
    const QString prompt = host.database->Name() + QStringLiteral("> ");
    const QString maskedAnswer = prompt + masked
                                 + QStringLiteral("\nERROR - The hidden part (...) of this "
                                                  "command must be typed again.\n");
    // The protocol field is the whole expected text, so an empty one demands that not even the
    // prompt is written.
    struct Case
    {
        const char *name;
        QString input;
        bool fromHistory;
        bool byButton;
        QString protocol;
    };
    const Case cases[] = {
        {"empty, Enter", QString(), false, false, QString()},
        {"blanks, Enter", QStringLiteral("   "), false, false, QString()},
        {"empty, Execute", QString(), false, true, QString()},
        {"masked from the history, Enter", masked, true, false, maskedAnswer},
        {"masked from the history, Execute", masked, true, true, maskedAnswer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view.txtResult()->SetText(QString());
        host.events.clear();
        view.cmbCommand()->setFocus();
        // Choosing the entry from the list, as a user would, is kept apart from setting an equal
        // text by hand.
        if (c.fromHistory)
            view.cmbCommand()->setCurrentIndex(view.cmbCommand()->findText(c.input));
        else
            view.cmbCommand()->setEditText(c.input);
        if (c.byButton)
            QTest::mouseClick(view.btnExecute(), Qt::LeftButton);
        else
            QTest::keyClick(view.cmbCommand(), Qt::Key_Return);
        EXPECT_EQ(Protocol().toStdString(), c.protocol.toStdString());
        EXPECT_TRUE(host.events.isEmpty()) << host.events.join(u' ').toStdString();
        EXPECT_EQ(history->Count(), historyCount);
    }
    // Typed afresh, the same command runs.
    Type(QStringLiteral("util_connect dbm,dbm"));
    // Only the end is compared, because the answer to the last case is still in the box.
    EXPECT_TRUE(Protocol().endsWith(QStringLiteral("OK\n"))) << Protocol().toStdString();
}

TEST_F(CommandViewTest, TheProtocolTakesNoTypingAndOpeningTheViewFocusesTheInput)
{
    // A child of the host's window on the stack. It is destroyed before that window, which makes
    // Qt take it out of the parent's children, so it is not deleted twice.
    QLineEdit elsewhere(&host.window); // the host's tree or sidebar
    elsewhere.show();
    Type(QStringLiteral("db_state"));
    const QString before = Protocol();
    // The second pass runs one more command first, so the lock is also checked after the protocol
    // has been written again.
    for (const bool afterCommand : {false, true}) {
        SCOPED_TRACE(afterCommand);
        if (afterCommand)
            Type(QStringLiteral("zem_version"));
        const QString shown = Protocol();
        // A scrolling widget receives its mouse events on the viewport, but its key events on the
        // widget itself.
        QTest::mouseClick(view.txtResult()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClicks(view.txtResult(), QStringLiteral("typed"));
        QTest::keyClick(view.txtResult(), Qt::Key_Backspace);
        QTest::keyClick(view.txtResult(), Qt::Key_Delete);
        EXPECT_EQ(Protocol().toStdString(), shown.toStdString());
        EXPECT_TRUE(view.txtResult()->Locked());
    }
    EXPECT_TRUE(Protocol().startsWith(before));

    // The host binds the view, gives it the focus and then back to what had it before.
    host.Leave(view);
    elsewhere.setFocus();
    host.Bind(view);
    view.setFocus();
    elsewhere.setFocus();
    // The last call gave the focus to the other field, so the input can only win it back later,
    // from the event loop. Hence a wait of up to 2 seconds instead of an immediate check.
    EXPECT_TRUE(QTest::qWaitFor([this] { return view.cmbCommand()->hasFocus(); }, 2000));
}

TEST_F(CommandViewTest, TheViewItsItemsAndTheProtocolAreLockedWhileACommandRuns)
{
    bool checked = false;
    // Type returns only when the command has finished. The timer therefore has to fire from the
    // events handled during the wait, which is the moment the lock can be observed.
    QTimer::singleShot(0, &view, [&] {
        checked = true;
        EXPECT_FALSE(view.isEnabled());
        EXPECT_TRUE(view.txtResult()->Locked());
        // The keys of the real commands; 1, 3, 7 and 9 are separators.
        for (const qint32 key : {0, 2, 4, 5, 6, 8, 10})
            EXPECT_FALSE(host.ItemEnabled(key)) << key;
    });
    Type(QStringLiteral("sim_sleep 300"));
    // Without this check the test would pass unnoticed if the timer never fired and its
    // expectations never ran.
    EXPECT_TRUE(checked);
    EXPECT_TRUE(view.isEnabled());
    EXPECT_TRUE(view.txtResult()->Locked());
    for (const qint32 key : {0, 2, 4, 5, 6, 8, 10})
        EXPECT_TRUE(host.ItemEnabled(key)) << key;
}

TEST_F(CommandViewTest, RefreshListsEachHistoryEntryOnceAndResetEmptiesTheView)
{
    view.cmbCommand()->setEditText(QStringLiteral("typed"));
    // Twice, because a Refresh must replace the list and not append to it, and must leave a
    // half-typed text alone.
    view.Refresh();
    view.Refresh();
    EXPECT_EQ(ComboList(), (QStringList{"zem_version", "db_state"}));
    EXPECT_EQ(view.cmbCommand()->currentText(), QStringLiteral("typed"));

    Type(QStringLiteral("db_state"));
    // Leaving the host resets the view, which also takes away the popup's menu.
    host.Leave(view);
    EXPECT_TRUE(Protocol().isEmpty());
    EXPECT_EQ(view.cmbCommand()->count(), 0);
    EXPECT_TRUE(view.cmbCommand()->currentText().isEmpty());
    EXPECT_EQ(view.POP()->PopupMenus()->Count(), 0);
    QTest::keyClick(view.cmbCommand(), Qt::Key_Return); // no Database: nothing at all
    EXPECT_TRUE(Protocol().isEmpty());
    // TearDown leaves the view once more, so it is bound again first.
    host.Bind(view);
}

TEST_F(CommandViewTest, F2SwitchesInputsKeepingTheFullTextOnlyInThePlainBox)
{
    // 9 characters plus 300 make 309, more than the 256 that the combo box takes over.
    const QString longText = QStringLiteral("sim_echo ") + QString(300, u'x');
    view.cmbCommand()->setFocus();
    view.cmbCommand()->setEditText(longText);
    QTest::keyClick(view.cmbCommand(), Qt::Key_F2);
    // isHidden asks whether the widget itself was hidden, so the answer does not depend on the
    // window being on screen.
    ASSERT_TRUE(view.cmbCommand()->isHidden());
    ASSERT_FALSE(view.txtCommand()->isHidden());
    EXPECT_EQ(view.txtCommand()->text(), longText);

    host.Click(cmdCommandClear); // leaves the plain box alone
    EXPECT_EQ(view.txtCommand()->text(), longText);

    QTest::keyClick(view.txtCommand(), Qt::Key_Return);
    // All 300 characters come back, so the text was sent in full from the plain box.
    EXPECT_TRUE(Protocol().contains(QStringLiteral("OK\n") + QString(300, u'x')));

    QTest::keyClick(view.txtCommand(), Qt::Key_F2);
    EXPECT_FALSE(view.cmbCommand()->isHidden());
    // Switching back cuts the text to 256 characters: "sim_echo " and the first 247 of the 300.
    EXPECT_EQ(view.cmbCommand()->currentText(), longText.left(256));
}

TEST_F(CommandViewTest, ClearEmptiesProtocolAndInputButNotTheList)
{
    Type(QStringLiteral("db_state"));
    host.Click(cmdCommandClear);
    EXPECT_TRUE(Protocol().isEmpty());
    EXPECT_TRUE(view.cmbCommand()->currentText().isEmpty());
    // The two entries from SetUp and the command just run.
    EXPECT_EQ(view.cmbCommand()->count(), 3);
}

TEST_F(CommandViewTest, SaveAsWritesThePlainProtocolAndCancelOrAFailureLosesNothing)
{
    // Stands in for the real dialogs: answers are set before the click that needs them, and file
    // dialogs and message boxes are recorded separately.
    platform::win::ScriptedDialogs dialogs;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("protocol.log"));
    Type(QStringLiteral("db_state"));

    dialogs.AnswerFileCancel();
    host.Click(cmdCommandSaveAs);
    EXPECT_FALSE(QFile::exists(path));

    dialogs.AnswerFile(path);
    host.Click(cmdCommandSaveAs);
    // The cancelled dialog counts as a call, too.
    ASSERT_EQ(dialogs.FileCalls().size(), 2u);
    const platform::win::FileDialogRequest &shown = dialogs.FileCalls().back();
    EXPECT_EQ(shown.title, QStringLiteral("Save \"Command Line\""));
    EXPECT_EQ(shown.filter, QStringLiteral("Text Commands(*.txt)|*.txt|All Commands|*.*"));
    EXPECT_EQ(shown.filterIndex, 1);
    EXPECT_EQ(shown.flags, 4);
    EXPECT_TRUE(shown.fileName.isEmpty());
    QFile file(path); // no extension added
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), Protocol());
    file.close();
    // Neither the cancelled nor the successful save showed a message box.
    EXPECT_TRUE(dialogs.Calls().empty());

    // The folder "missing" does not exist, so the file cannot be opened for writing, and the
    // message has to name the path.
    dialogs.AnswerFile(folder.filePath(QStringLiteral("missing/protocol.txt")));
    host.Click(cmdCommandSaveAs);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(QStringLiteral("missing/protocol.txt")));
}

TEST_F(CommandViewTest, FindKeysWorkOnlyWithACommandListAndRightClickOffersThePopup)
{
    Type(QStringLiteral("db_state"));
    // The flags are whole word off and match case on; the dialog below must open with the latter.
    view.Search().SetSearch(QStringLiteral("OK"), false, true);
    // Puts the start of the search at the beginning, as the box stands at its end after a command.
    view.txtResult()->SetSelStart(0);
    // The key is pressed in the input but searches the protocol.
    QTest::keyClick(view.cmbCommand(), Qt::Key_F3);
    EXPECT_EQ(view.txtResult()->SelText(), QStringLiteral("OK"));

    // Set up before Ctrl+F, because the key press does not return until the dialog has been dealt
    // with.
    testing::WhenFindOpens([](frmFind *dialog) {
        EXPECT_TRUE(dialog->chkMatchCase->isChecked()); // the last confirmed options
        dialog->txtFind->setText(QStringLiteral("online"));
        // With case ignored, "online" finds the "ONLINE" of the reply.
        dialog->chkMatchCase->setChecked(false);
        QTest::mouseClick(dialog->cmdFind, Qt::LeftButton);
    });
    QTest::keyClick(view.cmbCommand(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(view.txtResult()->SelText(), QStringLiteral("ONLINE"));

    const auto menus = view.POP()->PopupMenus();
    ASSERT_EQ(menus->Count(), 1);
    EXPECT_EQ(menus->Item(1)->MenuItems()->Count(), 7);

    // Taking the command list away disables the find keys and empties the popup; the menus object
    // fetched above is still held here and shows the change.
    view.SetCommandList(nullptr);
    view.txtResult()->SetSelStart(0);
    QTest::keyClick(view.cmbCommand(), Qt::Key_F3);
    QTest::keyClick(view.cmbCommand(), Qt::Key_F, Qt::ControlModifier); // no dialog either
    EXPECT_EQ(view.txtResult()->SelLength(), 0);
    EXPECT_EQ(menus->Count(), 0);
}

} // namespace
} // namespace zemviews
