/*
 * Drives the wizard frame with clicks, keys, state changes and page changes, and checks the
 * signals it raises, the placing of its parts and which button is the default. The shared fixture
 * turns signals into an ordered list of strings, and a test empties that list before the step it
 * wants to judge. The test of changes builds a new frame for each pair of change and key, so that
 * no state carries over. Tests that depend on focus or on a finished layout show the frame and
 * wait for the window first. The last test saves pictures instead of comparing them.
 */
#include "controls/pagehost/Framework.h"

#include "assets/Resource.h"
#include "platform/com/PropertyBag.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <functional>
#include <string>

namespace zempagehost {
namespace {

// A frame at its default size with its events recorded in order.
class FrameworkTest : public ::testing::Test
{
protected:
    FrameworkTest()
    {
        // At 15 twips per pixel this is 7380 x 5415 twips, the size from which the expected page
        // geometry is worked out.
        frame.resize(492, 361);
        // The direct connection runs the receiver inside the emit, so the frame sees the value of
        // refuseShow as soon as the signal returns. The flag is written on every call, so a test
        // can switch the refusal on at any point before the page change.
        QObject::connect(&frame, &Framework::ShowPageBefore, &frame, [this](qint32 index, bool &cancel) {
            events << QStringLiteral("ShowPageBefore(%1)").arg(index);
            cancel = refuseShow;
        }, Qt::DirectConnection);
        QObject::connect(&frame, &Framework::ShowPage_, &frame,
                         [this](qint32 index) { events << QStringLiteral("ShowPage(%1)").arg(index); });
        // The returned lambda keeps only the pointer to the name, which is enough because the
        // names passed in are string literals and live as long as the program.
        const auto record = [this](const char *name) {
            return [this, name] { events << QString::fromLatin1(name); };
        };
        // For signals with a Cancel argument. The flag is left alone, so recording such a signal
        // never stops the click.
        const auto before = [this](const char *name) {
            return [this, name](bool &) { events << QString::fromLatin1(name); };
        };
        QObject::connect(&frame, &Framework::BackClickBefore, &frame, before("BackClickBefore"));
        QObject::connect(&frame, &Framework::BackClick, &frame, record("BackClick"));
        QObject::connect(&frame, &Framework::NextClickBefore, &frame, before("NextClickBefore"));
        QObject::connect(&frame, &Framework::NextClick, &frame, record("NextClick"));
        // From here on only the signal after the click is recorded, so expected lists for Finish,
        // User, User2, Cancel and Close hold one entry where Back and Next have two.
        QObject::connect(&frame, &Framework::FinishClick, &frame, record("FinishClick"));
        QObject::connect(&frame, &Framework::UserClick, &frame, record("UserClick"));
        QObject::connect(&frame, &Framework::User2Click, &frame, record("User2Click"));
        QObject::connect(&frame, &Framework::CancelClick, &frame, record("CancelClick"));
        QObject::connect(&frame, &Framework::CloseClick, &frame, record("CloseClick"));
    }
    // Runs before the members are destroyed, so the frame lets go of its pages while their
    // controls, which are its children, still exist. A test may have called CleanUp already, so a
    // second call has to be harmless.
    ~FrameworkTest() override { frame.CleanUp(); }

    // The parent owns the control, so tests never delete it themselves.
    QWidget *NewPage()
    {
        auto *page = new QWidget(&frame);
        return page;
    }
    // Hands over the events and leaves the list empty, so the next check sees only what happened
    // since.
    QStringList Take() { return std::exchange(events, {}); }
    // Returns the lowest button number that carries the default look, or -1 when none does.
    int DefaultButton() const
    {
        for (int button = 0; button < 8; ++button)
            if (frame.Button(button)->isDefault())
                return button;
        return -1;
    }
    // Drops older events, then sends the key to the frame itself and not to the widget with the
    // focus, so the result shows how the frame alone treats the key.
    QStringList Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Take();
        QTest::keyClick(&frame, key, modifiers);
        return Take();
    }

    Framework frame;
    QStringList events;
    bool refuseShow = false;
};

TEST_F(FrameworkTest, StartsWithItsCaptionsStatesAndSizes)
{
    // Both arrays are indexed by button number: Back, Next, Finish, User, Cancel, Close, Help,
    // User2.
    const char *captions[] = {"< &Back", "&Next >", "Finish", "", "Cancel", "Close", "Help", ""};
    const int states[] = {1, 2, 0, 0, 2, 0, 0, 0};
    for (int button = 0; button < 8; ++button) {
        SCOPED_TRACE(button);
        EXPECT_EQ(frame.Button(button)->text(), captions[button]);
        EXPECT_EQ(frame.ButtonState(button), states[button]);
        EXPECT_EQ(frame.Button(button)->isHidden(), states[button] == 0);
        // A hidden button's enabled flag is not part of what is promised, so it is checked for
        // shown buttons only.
        if (states[button] != 0) {
            EXPECT_EQ(frame.Button(button)->isEnabled(), states[button] == 2);
        }
    }
    // One past the last button: the state reads as 0 instead of reaching beyond the array.
    EXPECT_EQ(frame.ButtonState(8), 0);
    EXPECT_EQ(frame.HeaderTitle(), "Header Title");
    EXPECT_EQ(frame.HeaderSubtitle(), "Header Subtitle");
    EXPECT_EQ(frame.DefaultWidth(), 7380);
    EXPECT_EQ(frame.DefaultHeight(), 5415);
    // Next is enabled from the start, yet no button has the default look until something makes the
    // frame choose one.
    EXPECT_EQ(DefaultButton(), -1);
    EXPECT_EQ(frame.SelectedPage(), 0);
}

TEST_F(FrameworkTest, FirstPageIsShownInsideAddAndPlacedInTheInterior)
{
    QWidget *first = NewPage();
    QWidget *second = NewPage();
    // No call to ShowPage is needed for the first page: Add raises both events itself. The page
    // then lies at 27, 72 with 459 x 236 pixels, for example (7380 - 495) / 15 = 459.
    frame.Pages()->Add(first, wptInterior);
    EXPECT_EQ(Take(), (QStringList{"ShowPageBefore(1)", "ShowPage(1)"}));
    frame.Pages()->Add(second, wptInterior);
    EXPECT_TRUE(Take().isEmpty());
    EXPECT_FALSE(first->isHidden());
    EXPECT_TRUE(second->isHidden());
    // (405, 1080, W - 495, Y(linSepBottom(0)) - 900 - 270) in twips
    EXPECT_EQ(first->geometry(), QRect(405 / 15, 1080 / 15, (7380 - 495) / 15,
                                       (5415 - 705 - 900 - 270) / 15));
    // Page 1 is already on screen, so the question is asked but no change is reported.
    frame.ShowPage(1);
    EXPECT_EQ(Take(), (QStringList{"ShowPageBefore(1)"}));
    frame.ShowPage(2);
    EXPECT_TRUE(first->isHidden());
    EXPECT_FALSE(second->isHidden());
    EXPECT_EQ(frame.SelectedPage(), 2);
}

TEST_F(FrameworkTest, RefusedFirstPageStaysHidden)
{
    // Has to be set before Add, because the first page is offered for showing inside that call.
    refuseShow = true;
    QWidget *page = NewPage();
    frame.Pages()->Add(page, wptWelcome);
    EXPECT_EQ(frame.SelectedPage(), 0);
    EXPECT_TRUE(page->isHidden());
}

TEST_F(FrameworkTest, CompletionPageForcesBackNextAndFinish)
{
    frame.Pages()->Add(NewPage(), wptWelcome);
    frame.Pages()->Add(NewPage(), wptCompletion);
    // Sets the buttons against what the completion page needs: Back hidden and Finish disabled,
    // with Next still enabled from the start. ShowPage must overrule all three and end with 2, 0
    // and 2.
    frame.SetButtonBackState(0);
    frame.SetButtonFinishState(1);
    frame.ShowPage(2);
    EXPECT_EQ(frame.ButtonBackState(), 2);
    EXPECT_EQ(frame.ButtonNextState(), 0);
    EXPECT_EQ(frame.ButtonFinishState(), 2);
}

TEST_F(FrameworkTest, AutoPageMovesAndStillRaisesTheAfterEvent)
{
    frame.SetAutoPage(true);
    frame.Pages()->Add(NewPage(), wptWelcome);
    frame.Pages()->Add(NewPage(), wptInterior);
    // Back starts disabled, and a click on it further down would otherwise do nothing.
    frame.SetButtonBackState(2);
    Take();
    frame.ClickButton(wbtNext);
    EXPECT_EQ(Take(), (QStringList{"NextClickBefore", "ShowPageBefore(2)", "ShowPage(2)", "NextClick"}));
    // There is no page 3. The frame asks about it and still raises NextClick, but stays on page 2,
    // which is why the Back click below leads to page 1.
    frame.ClickButton(wbtNext);
    EXPECT_EQ(Take(), (QStringList{"NextClickBefore", "ShowPageBefore(3)", "NextClick"}));
    // A real mouse click must take the same path as ClickButton, with the same events in the same
    // order.
    QTest::mouseClick(frame.Button(wbtBack), Qt::LeftButton);
    EXPECT_EQ(Take(), (QStringList{"BackClickBefore", "ShowPageBefore(1)", "ShowPage(1)", "BackClick"}));
}

TEST_F(FrameworkTest, KeysActOnTheirButtons)
{
    // Back starts disabled and Close hidden; Next and Cancel are already enabled, so their keys
    // work without any preparation.
    frame.SetButtonBackState(2);
    frame.SetButtonCloseState(2);
    EXPECT_EQ(Key(Qt::Key_B, Qt::AltModifier), (QStringList{"BackClickBefore", "BackClick"}));
    EXPECT_EQ(Key(Qt::Key_N, Qt::AltModifier), (QStringList{"NextClickBefore", "NextClick"}));
    // The letters need Alt and nothing else: Ctrl does not replace it, and a Shift held as well
    // spoils the match. Shift+Enter is more tolerant and still means Back with Ctrl held.
    EXPECT_TRUE(Key(Qt::Key_B, Qt::ControlModifier).isEmpty());
    EXPECT_TRUE(Key(Qt::Key_N, Qt::ControlModifier).isEmpty());
    EXPECT_TRUE(Key(Qt::Key_N, Qt::AltModifier | Qt::ShiftModifier).isEmpty());
    EXPECT_EQ(Key(Qt::Key_Return, Qt::ShiftModifier), (QStringList{"BackClickBefore", "BackClick"}));
    EXPECT_EQ(Key(Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier),
              (QStringList{"BackClickBefore", "BackClick"}));
    EXPECT_EQ(Key(Qt::Key_Return), (QStringList{"NextClickBefore", "NextClick"}));
    EXPECT_EQ(Key(Qt::Key_Escape), (QStringList{"CancelClick"}));
    // Esc goes to Cancel first and falls to Close only when Cancel cannot act.
    frame.SetButtonCancelState(0);
    EXPECT_EQ(Key(Qt::Key_Escape), (QStringList{"CloseClick"}));
    frame.SetButtonCloseState(1);
    // Key code 27 is Esc. Cancel is hidden and Close disabled by now, so no button can use it.
    int code = 27;
    int shift = 0;
    frame.KeyDown(code, shift);
    EXPECT_EQ(code, 27); // not consumed
    // 66 is the letter B and shift 4 means Alt. Back is enabled, so the key is used and both
    // values are cleared for the host.
    code = 66;
    shift = 4;
    frame.KeyDown(code, shift);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(shift, 0);
}

TEST_F(FrameworkTest, DefaultLookFollowsTheOrderOfCandidates)
{
    // States are listed by button number. Row by row the leading candidate is taken out, which
    // gives the order Next, User, User2, Finish, Close, Back. The last row leaves only Cancel and
    // Help enabled, and neither takes the look.
    const struct
    {
        int states[8];
        int expected;
    } cases[] = {
        {{2, 2, 2, 2, 2, 2, 0, 2}, wbtNext},
        {{2, 1, 2, 2, 2, 2, 0, 2}, wbtUser},
        {{2, 1, 2, 1, 2, 2, 0, 2}, wbtUser2},
        {{2, 1, 2, 1, 2, 2, 0, 0}, wbtFinish},
        {{2, 1, 1, 1, 2, 2, 0, 0}, wbtClose},
        {{2, 0, 0, 0, 2, 0, 2, 0}, wbtBack},
        {{1, 0, 0, 0, 2, 0, 2, 0}, -1},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.expected);
        // All eight states are set before the check, so nothing of the row before remains and the
        // steps in between do not count.
        for (int button = 0; button < 8; ++button)
            frame.SetButtonState(button, test.states[button]);
        EXPECT_EQ(DefaultButton(), test.expected);
    }
}

TEST_F(FrameworkTest, EnterActsOnlyOnAButtonThatCanAct)
{
    frame.SetButtonNextState(1); // no other candidate: the look goes, Enter does nothing
    EXPECT_EQ(DefaultButton(), -1);
    EXPECT_TRUE(Key(Qt::Key_Return).isEmpty());
    // User2 was hidden until now; as the only enabled candidate it takes the look, and Enter
    // follows the look to it.
    frame.SetButtonUser2State(2);
    EXPECT_EQ(DefaultButton(), wbtUser2);
    EXPECT_EQ(Key(Qt::Key_Return), (QStringList{"User2Click"}));
}

TEST_F(FrameworkTest, DisabledFrameIgnoresKeysAndClicksUntilEnabled)
{
    frame.SetEnabled(false);
    // The state is stored as 2, but the button must stay disabled for as long as the frame is.
    frame.SetButtonFinishState(2); // set while disabled
    EXPECT_FALSE(frame.Button(wbtFinish)->isEnabled());
    EXPECT_TRUE(Key(Qt::Key_Return).isEmpty());
    EXPECT_TRUE(Key(Qt::Key_Escape).isEmpty());
    // Alt+N as the host passes it. The code stays 78, which tells the host that the frame did not
    // use the key.
    int code = 78;
    int shift = 4;
    frame.KeyDown(code, shift);
    EXPECT_EQ(code, 78);
    // Calls from code are ignored as well, not only keys and mouse.
    frame.ClickButton(wbtNext);
    frame.ClickButton(wbtCancel);
    EXPECT_TRUE(Take().isEmpty());
    frame.SetEnabled(true);
    EXPECT_TRUE(frame.Button(wbtFinish)->isEnabled());
    EXPECT_TRUE(frame.Button(wbtNext)->isEnabled());
    // Enabling the frame restores each button's own state and does not simply enable them all:
    // Back is still at 1.
    EXPECT_FALSE(frame.Button(wbtBack)->isEnabled());
    frame.ClickButton(wbtFinish);
    EXPECT_EQ(Take(), (QStringList{"FinishClick"}));
}

TEST_F(FrameworkTest, OneControlUnderTwoNumbersStaysVisible)
{
    QWidget *shared = NewPage();
    frame.Pages()->Add(NewPage(), wptWelcome);
    // Pages 2 and 3 are the same widget. Going from one to the other must not hide the old page's
    // control after showing the new one, or the shared control would vanish.
    frame.Pages()->Add(shared, wptInterior);
    frame.Pages()->Add(shared, wptInterior);
    frame.ShowPage(2);
    frame.ShowPage(3);
    EXPECT_FALSE(shared->isHidden());
    EXPECT_EQ(frame.SelectedPage(), 3);
}

TEST_F(FrameworkTest, GeometryBeyondSixteenBitsIsKept)
{
    QWidget *page = NewPage();
    frame.Pages()->Add(page, wptInterior);
    // Both sizes exceed 32767, the largest signed 16-bit value. In pixels the page should measure
    // 2967 x 2375, and Cancel should start at (45000 - 1260) / 15 = 2916.
    frame.resize(3000, 2500); // 45000 x 37500 twips
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(page->width(), (45000 - 495) / 15);
    EXPECT_EQ(page->height(), (37500 - 705 - 900 - 270) / 15);
    EXPECT_EQ(frame.Button(wbtCancel)->x(), (45000 - 1125 - 135) / 15);
}

TEST_F(FrameworkTest, KeysAndDuplicateKeysOfPages)
{
    frame.Pages()->Add(NewPage(), wptWelcome, "welcome");
    // Keys are compared without regard to case, and the index counts from 1.
    EXPECT_EQ(frame.Pages()->Item("WELCOME").Index(), 1);
    QWidget *page = NewPage();
    // A key already in use makes Add throw. The list keeps its single page, and the rejected
    // control is left hidden.
    EXPECT_ANY_THROW(frame.Pages()->Add(page, wptInterior, "welcome"));
    EXPECT_TRUE(page->isHidden());
    EXPECT_EQ(frame.Pages()->Count(), 1);
    EXPECT_ANY_THROW(frame.Pages()->Item(2));
    // CleanUp is final: the selection returns to 0 and a later Add throws.
    frame.CleanUp();
    EXPECT_EQ(frame.SelectedPage(), 0);
    EXPECT_ANY_THROW(frame.Pages()->Add(NewPage(), wptInterior));
}

// However the focus reaches a button, that button carries the default look and Enter clicks it,
// and no other; back in a field, the first candidate takes the look and Enter again.
TEST_F(FrameworkTest, EnterClicksTheFocusedButtonHoweverTheFocusCameThere)
{
    // The fixture does not record these two signals, and the expected lists below contain them.
    QObject::connect(&frame, &Framework::HelpClick, &frame, [this] { events << "HelpClick"; });
    QObject::connect(&frame, &Framework::CancelClickBefore, &frame,
                     [this](bool &) { events << "CancelClickBefore"; });
    QWidget *page = NewPage();
    // Two fields let the focus leave the page at either end: forwards from the last one and
    // backwards from the first.
    auto *first = new QLineEdit(page);
    auto *last = new QLineEdit(page);
    last->move(0, 30);
    frame.Pages()->Add(page, wptInterior);
    frame.SetButtonBackState(2);
    frame.SetButtonHelpState(2);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // Each press goes to the widget that has the focus at that moment. The limit of 12 turns a
    // target that Tab cannot reach into a failed check instead of an endless loop.
    const auto focusBy = [this](Qt::KeyboardModifiers modifiers, QWidget *target) {
        for (int press = 0; press < 12 && QApplication::focusWidget() != target; ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        return QApplication::focusWidget() == target;
    };
    const struct
    {
        const char *road;
        std::function<bool(QWidget *)> reach;
    } roads[] = {
        {"Tab from a field", [&](QWidget *target) {
             last->setFocus();
             return focusBy(Qt::NoModifier, target);
         }},
        {"click on Next, then Tab", [&](QWidget *target) {
             // The click raises events of its own; Key drops them before it sends Enter.
             QTest::mouseClick(frame.Button(wbtNext), Qt::LeftButton);
             return focusBy(Qt::NoModifier, target);
         }},
        {"Shift+Tab from a field", [&](QWidget *target) {
             first->setFocus();
             return focusBy(Qt::ShiftModifier, target);
         }},
    };
    const struct
    {
        int button;
        QStringList clicked;
    } buttons[] = {
        {wbtBack, {"BackClickBefore", "BackClick"}},
        {wbtNext, {"NextClickBefore", "NextClick"}},
        {wbtCancel, {"CancelClickBefore", "CancelClick"}},
        {wbtHelp, {"HelpClick"}},
    };
    for (const auto &road : roads) {
        for (const auto &button : buttons) {
            SCOPED_TRACE(std::string(road.road) + ", button " + std::to_string(button.button));
            // Without the focus on the target the checks below would say nothing, so the test
            // stops here.
            ASSERT_TRUE(road.reach(frame.Button(button.button)));
            EXPECT_TRUE(frame.HasFocus());
            EXPECT_EQ(DefaultButton(), button.button);
            EXPECT_EQ(Key(Qt::Key_Return), button.clicked);
            // Leaving for a field must take the look off the button just tested and give it back
            // to Next, the first enabled candidate.
            last->setFocus();
            EXPECT_FALSE(frame.HasFocus());
            EXPECT_EQ(DefaultButton(), wbtNext);
            EXPECT_EQ(Key(Qt::Key_Return), (QStringList{"NextClickBefore", "NextClick"}));
        }
    }
    frame.Button(wbtBack)->setFocus();
    frame.SetDefaultButton(); // with the focus inside: moves it, and the look, to the first candidate
    EXPECT_EQ(QApplication::focusWidget(), frame.Button(wbtNext));
    EXPECT_EQ(DefaultButton(), wbtNext);
}

// The default look and the shown page follow every change of the buttons and pages: after each
// change, Enter clicks the button that carries the look on screen (a shown, enabled one) or
// nothing, and Esc and the Alt keys act on enabled buttons only.
TEST(FrameworkChangeTest, KeysAfterButtonsOrPagesChangeActOnWhatIsOnScreen)
{
    const char *const names[8] = {"Back", "Next", "Finish", "User", "Cancel", "Close", "Help",
                                  "User2"};
    struct Fixture
    {
        // Members are built in the order of declaration: the interior page needs the frame as its
        // parent, and the field needs the page.
        Framework frame;
        QWidget *interior = new QWidget(&frame);
        QLineEdit *field = new QLineEdit(interior);
        QStringList events;
    };
    const struct
    {
        const char *change;
        std::function<void(Fixture &)> apply;
    } changes[] = {
        {"focused Next disabled",
         [](Fixture &f) {
             f.frame.Button(wbtNext)->setFocus();
             f.frame.SetButtonNextState(1);
         }},
        {"focused Cancel hidden",
         [](Fixture &f) {
             f.frame.Button(wbtCancel)->setFocus();
             f.frame.SetButtonCancelState(0);
         }},
        {"default Next disabled, focus in a field",
         [](Fixture &f) { f.frame.SetButtonNextState(1); }},
        {"completion page shown", [](Fixture &f) { f.frame.ShowPage(3); }},
        {"frame disabled and enabled again",
         [](Fixture &f) {
             f.frame.SetEnabled(false);
             f.frame.SetButtonFinishState(2);
             f.frame.SetEnabled(true);
         }},
        {"shown page's control deleted", [](Fixture &f) { delete f.interior; }},
        {"pages cleaned up", [](Fixture &f) { f.frame.CleanUp(); }},
    };
    const struct
    {
        const char *key;
        Qt::Key code;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Enter", Qt::Key_Return, Qt::NoModifier},
                {"Esc", Qt::Key_Escape, Qt::NoModifier},
                {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier},
                {"Alt+N", Qt::Key_N, Qt::AltModifier},
                {"Alt+B", Qt::Key_B, Qt::AltModifier}};
    // Seven changes times five keys give 35 runs, each with its own frame.
    for (const auto &change : changes) {
        for (const auto &key : keys) {
            SCOPED_TRACE(std::string(change.change) + ", " + key.key);
            Fixture f;
            Framework &frame = f.frame;
            const auto record = [&f](const char *name) {
                return [&f, name] { f.events << QString::fromLatin1(name); };
            };
            const auto before = [&f](const char *name) {
                return [&f, name](bool &) { f.events << QString::fromLatin1(name); };
            };
            // The recorded names match the names array, so the event list can be compared directly
            // with the expected name. Help has no signal before its click and is recorded from
            // HelpClick.
            QObject::connect(&frame, &Framework::BackClickBefore, &frame, before("Back"));
            QObject::connect(&frame, &Framework::NextClickBefore, &frame, before("Next"));
            QObject::connect(&frame, &Framework::FinishClickBefore, &frame, before("Finish"));
            QObject::connect(&frame, &Framework::UserClickBefore, &frame, before("User"));
            QObject::connect(&frame, &Framework::User2ClickBefore, &frame, before("User2"));
            QObject::connect(&frame, &Framework::CancelClickBefore, &frame, before("Cancel"));
            QObject::connect(&frame, &Framework::CloseClickBefore, &frame, before("Close"));
            QObject::connect(&frame, &Framework::HelpClick, &frame, record("Help"));
            frame.resize(492, 361);
            frame.Pages()->Add(new QWidget(&frame), wptWelcome);
            frame.Pages()->Add(f.interior, wptInterior);
            frame.Pages()->Add(new QWidget(&frame), wptCompletion);
            frame.ShowPage(2);
            // Back, Next and Cancel can act, Close is shown but disabled, and the rest are hidden.
            // Once Cancel is hidden too, Esc therefore has nothing to click.
            const int states[8] = {2, 2, 0, 0, 2, 1, 0, 0};
            for (int button = 0; button < 8; ++button)
                frame.SetButtonState(button, states[button]);
            frame.show();
            frame.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
            // Every change starts from a field on the page; those about a focused button move the
            // focus themselves.
            f.field->setFocus();
            change.apply(f);
            // Counting down leaves the lowest number with the look, and -1 if no button has it.
            int look = -1;
            for (int button = 7; button >= 0; --button)
                if (frame.Button(button)->isDefault())
                    look = button;
            if (look >= 0) {
                EXPECT_EQ(frame.ButtonState(look), wbsEnabled);
                EXPECT_TRUE(frame.Button(look)->isVisible());
            }
            const auto enabled = [&frame](int button) {
                return frame.ButtonState(button) == wbsEnabled;
            };
            // Worked out from the states as they are after the change, and left empty when no
            // button may act. After the completion page, for example, Next is hidden, so Alt+N
            // expects nothing, while Enter expects the button with the look.
            QString expected;
            if (key.code == Qt::Key_Return && key.modifiers == Qt::NoModifier && look >= 0)
                expected = names[look];
            else if (key.code == Qt::Key_Escape && (enabled(wbtCancel) || enabled(wbtClose)))
                expected = names[enabled(wbtCancel) ? wbtCancel : wbtClose];
            else if ((key.code == Qt::Key_B || key.modifiers == Qt::ShiftModifier)
                     && enabled(wbtBack))
                expected = names[wbtBack];
            else if (key.code == Qt::Key_N && enabled(wbtNext))
                expected = names[wbtNext];
            if (key.modifiers == Qt::AltModifier) {
                // as the host hands them over, ahead of the buttons' own access keys
                int code = key.code == Qt::Key_N ? 78 : 66;
                int shift = 4;
                frame.KeyDown(code, shift);
            } else {
                // There may be no focused widget left, for example when the field was deleted with
                // its page; the key then goes to the frame.
                QWidget *focused = QApplication::focusWidget();
                QTest::keyClick(focused ? focused : &frame, key.code, key.modifiers);
            }
            // The list was not emptied after the change, so a click raised by the change itself
            // also fails here, as does a double one, which would read "Next, Next".
            EXPECT_EQ(f.events.join(", ").toStdString(), expected.toStdString());
        }
    }
}

TEST_F(FrameworkTest, StoredSettingsGoThroughTheStateProperties)
{
    // The states of Back and User and the subtitle are left out on purpose, to show what a missing
    // entry becomes.
    platform::com::PropertyBag bag;
    bag.WriteProperty("HeaderTitle", "Header Title");
    bag.WriteProperty("ButtonHelpState", 0);
    bag.WriteProperty("ButtonNextState", 2);
    bag.WriteProperty("ButtonFinishState", 0);
    bag.WriteProperty("ButtonCancelState", 2);
    bag.WriteProperty("ButtonUserCaption", "&OK");
    bag.WriteProperty("InfoVisible", true);
    Framework loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.ButtonBackState(), 1); // missing: the default
    // A missing entry gives the default for loading, not the starting value of a new frame: User
    // starts at 0 but loads as 1, and the subtitle loads empty.
    EXPECT_EQ(loaded.ButtonUserState(), 1);
    EXPECT_EQ(loaded.ButtonUserCaption(), "&OK");
    EXPECT_EQ(loaded.HeaderSubtitle(), "");
    EXPECT_TRUE(loaded.InfoVisible());
    EXPECT_TRUE(loaded.Button(wbtNext)->isDefault());
    platform::com::PropertyBag saved;
    loaded.WriteProperties(saved);
    // Values equal to their default are not written: Back is at 1 and AutoPage is off. Next at 2
    // differs from its default and is saved.
    EXPECT_FALSE(saved.Contains("ButtonBackState"));
    EXPECT_FALSE(saved.Contains("AutoPage"));
    EXPECT_EQ(saved.ReadProperty("ButtonNextState").toInt(), 2);
    EXPECT_TRUE(saved.Contains("HeaderSubTitle"));
}

// A picture drawn for a high-resolution screen takes the room of its size in points, so the text
// beside it stands where it stands beside the same picture at scale 1.
TEST_F(FrameworkTest, TheInfoPictureTakesItsSizeInPointsAtAnyPixelRatio)
{
    frame.SetInfoText("The instance ZEMDB is online.");
    frame.SetInfoVisible(true);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QLabel *text = nullptr;
    // The labels are private to the frame, so the test finds this one by its text.
    for (QLabel *label : frame.findChildren<QLabel *>())
        if (label->text() == "The instance ZEMDB is online.")
            text = label;
    ASSERT_NE(text, nullptr);
    QLabel *picture = nullptr;
    std::vector<std::pair<QRect, int>> placed; // the picture, the left of the text
    // At ratio 2 the image has 32 x 32 pixels but still measures 16 x 16 points, so both rounds
    // must give the same layout.
    for (const qreal ratio : {1.0, 2.0}) {
        QImage image(QSize(16, 16) * ratio, QImage::Format_ARGB32);
        image.fill(Qt::darkGreen);
        image.setDevicePixelRatio(ratio);
        frame.SetInfoImage(image);
        frame.resize(frame.width() + 1, frame.height()); // lays the info line out again
        QApplication::processEvents();
        // The picture is the other label under the same parent as the text.
        for (QLabel *label : text->parentWidget()->findChildren<QLabel *>())
            if (label != text)
                picture = label;
        ASSERT_NE(picture, nullptr);
        placed.emplace_back(picture->geometry(), text->x());
    }
    EXPECT_EQ(placed[1].first.size(), QSize(16, 16));
    EXPECT_EQ(placed[1], placed[0]);
}

// Pictures of a frame with a welcome page and an interior page, for looking at.
TEST_F(FrameworkTest, TheHeaderSubtitleIsNoLargerThanItsTitleAndTwoLinesFitTheBand)
{
    frame.SetHeaderTitle("Backup medium");
    // Long enough to need more than one line at the default width, which the check on wrapping
    // below relies on.
    frame.SetHeaderSubtitle("Choose the medium that the backup is written to, or define a new "
                            "medium for this instance before the backup starts.");
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const QLabel *title = nullptr;
    const QLabel *subtitle = nullptr;
    for (const QLabel *label : frame.findChildren<QLabel *>()) {
        if (label->text() == frame.HeaderTitle())
            title = label;
        else if (label->text() == frame.HeaderSubtitle())
            subtitle = label;
    }
    ASSERT_TRUE(title && subtitle);
    EXPECT_LE(QFontInfo(subtitle->font()).pixelSize(), QFontInfo(title->font()).pixelSize());
    EXPECT_GE(title->height(), QFontMetrics(title->font()).height());
    // The height that the wrapped text needs at the label's real width. It must exceed one line,
    // or the test would prove nothing about two, and must fit the label.
    const int needed = subtitle->heightForWidth(subtitle->width());
    EXPECT_GT(needed, QFontMetrics(subtitle->font()).height()); // it wraps
    EXPECT_LE(needed, subtitle->height());
}

TEST_F(FrameworkTest, RendersBothHeaderStyles)
{
    const zemassets::Resource resource;
    frame.SetWatermark(resource.ImageWizard());
    frame.SetHeaderImage(resource.ImageHeader());
    frame.SetHeaderTitle("Backup medium");
    frame.SetHeaderSubtitle("Choose the medium that the backup is written to, or define a new "
                            "medium for this instance before the backup starts.");
    frame.SetInfoImage(resource.Message16(1).value<QPixmap>().toImage());
    frame.SetInfoText("The instance ZEMDB is online.");
    frame.SetInfoVisible(true);
    // Back is enabled so that the pictures show it in that state.
    frame.SetButtonBackState(2);
    auto *welcome = new QLabel("Welcome to the backup wizard.\n\nThis wizard saves the data of a "
                               "database instance to a backup medium.", &frame);
    welcome->setWordWrap(true);
    welcome->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *interior = new QLabel("Medium:  FILE_01\nLocation:  /var/backup/zemdb/data.bak", &frame);
    interior->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    frame.Pages()->Add(welcome, wptWelcome);
    frame.Pages()->Add(interior, wptInterior);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // The environment variable chooses the folder; without it the pictures go below the test home.
    // mkpath also creates missing parent folders.
    const QString folder = qEnvironmentVariable("ZEM_SCREENSHOT_DIR",
                                                platform::testing::TestHome() + "/screens");
    QDir().mkpath(folder);
    // Only the saving is checked; how the frame looks is left to the person who opens the
    // pictures.
    EXPECT_TRUE(frame.grab().save(folder + "/wizard-welcome.png"));
    frame.ShowPage(2);
    EXPECT_TRUE(frame.grab().save(folder + "/wizard-interior.png"));
}

} // namespace
} // namespace zempagehost
