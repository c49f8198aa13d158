/*
 * Checks default button results, a scripted dialog service that records boxes and answers from a
 * script, and the standard service with real QMessageBox windows. For a real box a test first
 * calls OnMessageBox, which starts a polling timer, and then MsgBox, which returns once the box is
 * answered; the timer finds the modal box, and its action inspects and answers it. A scripted
 * service is in force while its object lives, so scopes decide which service a call reaches.
 */
#include "platform/win/MsgBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace platform::win {
namespace {

TEST(MsgBoxTest, DefaultButtonsFollowTheFlags)
{
    // For example, vbYesNoCancel with vbDefaultButton3 picks the third of Yes, No and Cancel, so
    // vbCancel; icon flags such as vbQuestion must not change the pick.
    const struct
    {
        int buttons;
        int expected;
    } cases[] = {
        {vbOKOnly, vbOK},
        {vbOKCancel | vbDefaultButton2, vbCancel},
        {vbYesNoCancel | vbQuestion, vbYes},
        {vbYesNoCancel | vbDefaultButton3, vbCancel},
        {vbYesNo | vbDefaultButton2 | vbExclamation, vbNo},
        {vbYesNo | vbDefaultButton3, vbYes}, // no third button: the first
        {vbAbortRetryIgnore | vbDefaultButton2, vbRetry},
        {vbRetryCancel | vbCritical, vbRetry},
        {vbOKOnly | vbDefaultButton2, vbOK},
    };
    for (const auto &[buttons, expected] : cases) {
        SCOPED_TRACE(buttons);
        EXPECT_EQ(DefaultButtonResult(buttons), expected);
    }
}

TEST(MsgBoxTest, ScriptedDialogsRecordEachBoxAndPlayTheirScriptThenDefaults)
{
    QCoreApplication::setApplicationName(QStringLiteral("Zemwork"));
    ScriptedDialogs dialogs;
    // One answer is queued for three boxes: the first takes vbNo, the second falls to its second
    // button, again vbNo, and the third to vbOK.
    dialogs.Answer(vbNo);
    EXPECT_EQ(MsgBox("Save changes?", vbYesNoCancel | vbQuestion, "Save"), vbNo);
    EXPECT_EQ(MsgBox("Really?", vbYesNo | vbDefaultButton2), vbNo);
    EXPECT_EQ(MsgBox("Done."), vbOK);
    ASSERT_EQ(dialogs.Calls().size(), 3u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, "Save changes?");
    EXPECT_EQ(dialogs.Calls()[0].buttons, vbYesNoCancel | vbQuestion);
    EXPECT_EQ(dialogs.Calls()[0].title, "Save");
    EXPECT_EQ(dialogs.Calls()[1].title, "Zemwork"); // empty title: the application's name
}

TEST(MsgBoxTest, ScriptedDialogsNestAndRestoreThePreviousService)
{
    DialogService *const standard = Dialogs();
    {
        ScriptedDialogs outer;
        {
            ScriptedDialogs inner;
            EXPECT_EQ(Dialogs(), &inner);
            MsgBox("inner");
            EXPECT_EQ(inner.Calls().size(), 1u);
        }
        EXPECT_EQ(Dialogs(), &outer);
        // The box raised in the inner scope must not reach the outer record.
        EXPECT_TRUE(outer.Calls().empty());
    }
    EXPECT_EQ(Dialogs(), standard);
}

// Runs the action on the message box once it is shown.
void OnMessageBox(const std::function<void(QMessageBox *)> &action)
{
    // The poll has to be started before the box opens, because the caller is then held inside
    // MsgBox and only events still run.
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Each poll serves one box. deleteLater leaves this lambda and its captured action
            // alive while the action runs, and stopping the timer first keeps a further tick from
            // running the action twice.
            poll->deleteLater();
            poll->stop();
            action(box);
        }
    });
    poll->start(10);
}

TEST(MsgBoxTest, TheStandardServiceShowsTheButtonsIconAndDefaultOfTheFlags)
{
    QList<QMessageBox::StandardButton> shown;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QString title;
    OnMessageBox([&](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons())
            shown.append(box->standardButton(button));
        defaultButton = box->standardButton(box->defaultButton());
        icon = box->icon();
        format = box->textFormat();
        title = box->windowTitle();
        box->button(QMessageBox::No)->click();
    });
    const int answer
        = MsgBox("Close <b>now</b>?", vbYesNoCancel | vbQuestion | vbDefaultButton2, "Close");
    EXPECT_EQ(answer, vbNo);
    // Sorted because the order of buttons() is not what is tested; by enum value Yes comes before
    // No, and No before Cancel.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, QList({QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}));
    EXPECT_EQ(defaultButton, QMessageBox::No);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(format, Qt::PlainText); // server texts are never read as mark-up
    EXPECT_EQ(title, "Close");
}

TEST(MsgBoxTest, EscapeOnTheStandardServiceAnswersCancelOrTheOnlyButton)
{
    for (const auto &[buttons, expected] :
         {std::pair{vbOKCancel, vbCancel}, std::pair{vbOKOnly, vbOK}}) {
        SCOPED_TRACE(buttons);
        // Dismisses the box without clicking a button, so the expected code must come from the
        // dismissal alone.
        OnMessageBox([](QMessageBox *box) { box->reject(); });
        EXPECT_EQ(MsgBox("Continue?", buttons, "Escape"), expected);
    }
}

TEST(MsgBoxTest, ABoxOpensOverItsWindowAlsoWhileNoWindowIsActive)
{
    QWidget window;
    window.setWindowTitle("Wizard");
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    std::vector<QWidget *> parents;
    const auto answer = [&parents](QMessageBox *box) {
        parents.push_back(box->parentWidget());
        box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click()
                                      : box->button(QMessageBox::Ok)->click();
    };
    OnMessageBox(answer);
    ASSERT_EQ(MsgBox("Do you want to cancel?", vbYesNo | vbQuestion, "Confirm"), vbYes);
    // The question has gone and no window is active yet, as right after a box closes.
    {
        // Activating a second window and destroying it at the end of the scope takes the active
        // state from the first and leaves none.
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    OnMessageBox(answer);
    MsgBox("It had finished already.", vbInformation, "Confirm");
    // Both boxes need the same parent, although the second opened with no active window to take it
    // from.
    EXPECT_EQ(parents, (std::vector<QWidget *>{&window, &window}));
}

} // namespace
} // namespace platform::win
