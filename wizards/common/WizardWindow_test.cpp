// The window every wizard is, with pages of its own kinds: where the keyboard focus is after
// each page change, driven with the keys a user presses.

#include "wizards/common/WizardWindow.h"

#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "wizards/common/WizardPage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace zemwizcommon {
namespace {

using namespace Qt::StringLiterals;
using namespace zempagehost;

// Page 1: a disabled field, then a name and a check box; page 2: text only; page 3: two
// fields, of which the page chooses the second; Next on it refuses while told so.
class FieldsPage final : public WizardPage
{
public:
    FieldsPage(zempagehost::Framework *frame, int kind)
        : WizardPage(frame)
        , m_kind(kind)
    {
        if (kind == 2) {
            new QLabel(u"Nothing to type here."_s, this);
            return;
        }
        auto *disabled = new QLineEdit(this);
        disabled->setEnabled(false);
        first = new QLineEdit(this);
        first->move(0, 30);
        second = kind == 1 ? static_cast<QWidget *>(new QCheckBox(u"&Again"_s, this))
                           : new QLineEdit(this);
        second->move(0, 60);
    }
    void ShowPage(bool &Cancel) override
    {
        Cancel = false;
        SetButtons(m_kind == 1 ? Disabled : Enabled, Enabled, Hidden, Enabled);
        if (m_kind == 3)
            SetFocusTarget(second);
    }
    void NextClick(bool &Cancel) override { Cancel = refuseNext; }

    QWidget *first = nullptr;
    QWidget *second = nullptr;
    bool refuseNext = false;

private:
    int m_kind;
};

class FocusWindow final : public WizardWindow
{
public:
    FocusWindow()
        : WizardWindow(WizardContext{}, u"Focus"_s, 3)
    {
        for (int number = 1; number <= 3; ++number) {
            pages[number - 1] = new FieldsPage(Frame(), number);
            SetPage(number, pages[number - 1]);
        }
    }
    FieldsPage *pages[3] = {};

protected:
    WizardRoute RouteOf(WizardRouteEvent event, qint32 current) override
    {
        switch (event) {
        case routeFirst:
            return {1};
        case routeNext:
            return {current < 3 ? current + 1 : 0};
        case routeBack:
            return {current > 1 ? current - 1 : 0};
        default:
            return {};
        }
    }
};

// A key as the user presses it: to whatever holds the focus in the active window.
void Press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

TEST(WizardWindowTest, EveryPageChangeLeavesTheFocusOnTheFirstFieldOrTheDefaultButton)
{
    FocusWindow window;
    window.Load();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    FieldsPage *const *pages = window.pages;
    EXPECT_EQ(QApplication::focusWidget(), pages[0]->first);

    // A page with no field: the default button, so that Alt+B goes back at once.
    Press(&window, Qt::Key_N, Qt::AltModifier);
    ASSERT_EQ(window.SelectedPage(), 2);
    EXPECT_EQ(QApplication::focusWidget(), window.Frame()->Button(wbtNext));
    Press(&window, Qt::Key_B, Qt::AltModifier);
    ASSERT_EQ(window.SelectedPage(), 1);
    EXPECT_EQ(QApplication::focusWidget(), pages[0]->first);
    // Typing goes into the field without a click.
    for (const char typed : {'d', 'b', '1'})
        QTest::keyClick(window.windowHandle(), typed);
    EXPECT_EQ(static_cast<QLineEdit *>(pages[0]->first)->text(), u"db1"_s);

    // The page's own choice wins; a refused Next gives the focus back where it was.
    QTest::mouseClick(window.Frame()->Button(wbtNext), Qt::LeftButton);
    QTest::mouseClick(window.Frame()->Button(wbtNext), Qt::LeftButton);
    ASSERT_EQ(window.SelectedPage(), 3);
    EXPECT_EQ(QApplication::focusWidget(), pages[2]->second);
    pages[2]->refuseNext = true;
    pages[2]->first->setFocus();
    Press(&window, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(window.SelectedPage(), 3);
    EXPECT_EQ(QApplication::focusWidget(), pages[2]->first);
    Press(&window, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(window.SelectedPage(), 2);
    window.Unload();
}

} // namespace
} // namespace zemwizcommon
