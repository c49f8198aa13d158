// The window every wizard is, with pages of its own kinds: where the keyboard focus is after
// each page change, driven with the keys a user presses.

#include "wizards/common/WizardWindow.h"

#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "platform/ipc/DBusInstanceNotifier.h"
#include "wizards/common/WizardApplication.h"
#include "wizards/common/WizardEntry.h"
#include "wizards/common/WizardPage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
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


// A page with a field and a push button of its own.
class ButtonPage final : public WizardPage
{
public:
    explicit ButtonPage(zempagehost::Framework *frame)
        : WizardPage(frame)
    {
        field = new QLineEdit(this);
        check = new QPushButton(u"&Check"_s, this);
        check->move(0, 30);
        QObject::connect(check, &QPushButton::clicked, this, [this] { ++checked; });
    }
    void ShowPage(bool &Cancel) override
    {
        Cancel = false;
        SetButtons(Enabled, Enabled, Hidden, Enabled);
    }
    QLineEdit *field = nullptr;
    QPushButton *check = nullptr;
    int checked = 0;
};

class ButtonWindow final : public WizardWindow
{
public:
    ButtonWindow()
        : WizardWindow(WizardContext{}, u"Buttons"_s, 1)
    {
        page = new ButtonPage(Frame());
        SetPage(1, page);
    }
    ButtonPage *page = nullptr;

protected:
    WizardRoute RouteOf(WizardRouteEvent event, qint32) override
    {
        return {event == routeFirst ? 1 : 0};
    }
};

// The page's own push button, reached with Tab or Shift+Tab, takes the default look from the
// frame and Enter clicks it; back in the field, Enter is Next's again.
TEST(WizardWindowTest, EnterClicksTheFocusedPageButtonAndThenTheFrameDefaultAgain)
{
    ButtonWindow window;
    window.Load();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ButtonPage *page = window.page;
    int nexts = 0;
    QObject::connect(window.Frame(), &Framework::NextClick, &window, [&nexts] { ++nexts; });
    for (const Qt::KeyboardModifiers tab : {Qt::NoModifier, Qt::ShiftModifier}) {
        SCOPED_TRACE(tab == Qt::NoModifier ? "Tab" : "Shift+Tab");
        page->field->setFocus();
        for (int press = 0; press < 12 && QApplication::focusWidget() != page->check; ++press)
            Press(&window, Qt::Key_Tab, tab);
        ASSERT_EQ(QApplication::focusWidget(), page->check);
        EXPECT_TRUE(page->check->isDefault());
        EXPECT_FALSE(window.Frame()->Button(wbtNext)->isDefault());
        const int checked = page->checked;
        Press(&window, Qt::Key_Return);
        EXPECT_EQ(page->checked, checked + 1);
        EXPECT_EQ(nexts, 0);
        page->field->setFocus();
        EXPECT_FALSE(page->check->isDefault());
        EXPECT_TRUE(window.Frame()->Button(wbtNext)->isDefault());
        Press(&window, Qt::Key_Return);
        EXPECT_EQ(page->checked, checked + 1);
        EXPECT_EQ(nexts, 1);
        nexts = 0;
    }
    window.Unload();
}


// A page whose button changes the instance and announces it, as the state page does.
class AnnouncingPage final : public WizardPage
{
public:
    AnnouncingPage(zempagehost::Framework *frame, platform::ipc::InstanceNotifier *notifier)
        : WizardPage(frame)
    {
        offline = new QPushButton(u"Set &Offline"_s, this);
        QObject::connect(offline, &QPushButton::clicked, this, [notifier] {
            if (notifier)
                notifier->AnnounceRefresh(u"dbhost:DB1"_s);
        });
    }
    void ShowPage(bool &Cancel) override
    {
        Cancel = false;
        SetButtons(Hidden, Disabled, Hidden, Enabled);
    }
    QPushButton *offline = nullptr;
};

class AnnouncingWindow final : public WizardWindow
{
public:
    explicit AnnouncingWindow(const WizardContext &context)
        : WizardWindow(context, u"Announcing"_s, 1)
    {
        SetLogoImage(5);
        page = new AnnouncingPage(Frame(), context.notifier);
        SetPage(1, page);
    }
    AnnouncingPage *page = nullptr;

protected:
    WizardRoute RouteOf(WizardRouteEvent event, qint32) override
    {
        return {event == routeFirst ? 1 : 0};
    }
};

class AnnouncingApplication final : public WizardApplication
{
public:
    AnnouncingApplication(WizardEntry &entry, const QString &folder)
        : WizardApplication(entry, u"announcing"_s, false, folder)
    {}
    AnnouncingWindow *window = nullptr;

protected:
    std::shared_ptr<zemobjects::Database> Database() const override { return nullptr; }
    void SetShowConnect() override {}
    std::unique_ptr<WizardWindow> CreateWindow(const WizardContext &context) override
    {
        auto made = std::make_unique<AnnouncingWindow>(context);
        window = made.get();
        return made;
    }
};

// With no session bus the wizard tells the user, once, in a box over its window, that the
// main program does not hear what it changes; the wizard goes on meanwhile.
TEST(WizardWindowTest, AWizardWithoutASessionBusSaysOnceThatItsChangesGoUnannounced)
{
    QDBusConnection none
        = QDBusConnection::connectToBus(u"unix:path=/nonexistent/bus"_s, u"nobus"_s);
    ASSERT_FALSE(none.isConnected());
    platform::ipc::SetAnnouncementBus(none);
    QTemporaryDir folder;
    {
        WizardEntry entry(4);
        AnnouncingApplication application(entry, folder.path());
        application.ShowForm();
        ASSERT_TRUE(application.window);
        AnnouncingWindow *window = application.window;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const auto boxes = [window] {
            QList<QMessageBox *> shown;
            for (QMessageBox *box : window->findChildren<QMessageBox *>())
                if (box->isVisible())
                    shown << box;
            return shown;
        };
        EXPECT_TRUE(boxes().isEmpty()); // nothing said before anything is announced

        QTest::mouseClick(window->page->offline, Qt::LeftButton);
        ASSERT_EQ(boxes().size(), 1);
        QMessageBox *box = boxes().front();
        EXPECT_EQ(box->windowTitle(), window->windowTitle());
        EXPECT_TRUE(box->text().startsWith(
            u"This wizard cannot tell the main program what it changes: there is no session "
            u"bus."_s))
            << box->text().toStdString();
        EXPECT_TRUE(box->text().contains(u"F5"_s));
        // Over its window, and the window still takes clicks.
        EXPECT_TRUE(window->geometry().contains(box->geometry().center()))
            << box->geometry().x() << "," << box->geometry().y();
        EXPECT_TRUE(window->page->offline->isEnabled());
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return boxes().isEmpty(); }, 2000));

        // Once per run: the next change goes unannounced without another box.
        QTest::mouseClick(window->page->offline, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes().isEmpty());
        window->close();
    }
    platform::ipc::SetNoBusHandler({});
    platform::ipc::SetAnnouncementBus(std::nullopt);
    QDBusConnection::disconnectFromBus(u"nobus"_s);
}

} // namespace
} // namespace zemwizcommon
