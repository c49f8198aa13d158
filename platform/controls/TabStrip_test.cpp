/*
 * Tests the tab strip, the date and time inputs and the separator line as live widgets. The tab
 * strip tests count Click signals or record the page a host would show, then compare that with
 * what the inner bar has selected. Mouse and key events go to the bar itself, after the window is
 * exposed.
 */
#include "platform/controls/DateInput.h"
#include "platform/controls/ListView.h"
#include "platform/controls/SepLine.h"
#include "platform/controls/TabStrip.h"
#include "platform/controls/TimeInput.h"

#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

namespace platform::controls {
namespace {

TEST(TabStripTest, ClickComesOncePerSelectionChangeAndNotWhileTabsAreAdded)
{
    TabStrip strip;
    strip.resize(300, 200);
    QSignalSpy clicks(&strip, &TabStrip::Click);
    EXPECT_EQ(strip.SelectedItem(), nullptr);
    // General is selected by the bar as its first tab, without a Click.
    strip.Tabs().Add(0, QStringLiteral("General"), QStringLiteral("&General "));
    strip.Tabs().Add(0, QStringLiteral("Extended"), QStringLiteral("&Extended "));
    // Inserted before position 1, so General moves to 2 and Extended to 3.
    Tab &first = strip.Tabs().Add(1, QStringLiteral("Support"), QStringLiteral("&Support "));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(first.Index(), 1);
    EXPECT_EQ(strip.Tabs().Item(QStringLiteral("general")).Index(), 2);
    EXPECT_EQ(strip.Bar()->tabText(0), u"&Support ");
    // Differs from an existing key only in case. The key is checked before the list or the bar
    // changes, so the count stays 3.
    EXPECT_THROW(strip.Tabs().Add(0, QStringLiteral("GENERAL"), QStringLiteral("again")),
                 platform::com::AutomationError);
    EXPECT_EQ(strip.Tabs().Count(), 3);

    Tab &extended = strip.Tabs().Item(QStringLiteral("Extended"));
    extended.SetTag(7);
    // The selection moves from General to Extended, which is the first real change and so the
    // first Click.
    strip.SetSelectedItem(&extended);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(extended.Selected());
    EXPECT_EQ(strip.SelectedItem()->Tag().toInt(), 7);
    extended.SetSelected(true); // already selected: no click
    EXPECT_EQ(clicks.count(), 1);

    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    // Bar position 1 is tab 2, General.
    QTest::mouseClick(strip.Bar(), Qt::LeftButton, {}, strip.Bar()->tabRect(1).center());
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(strip.SelectedItem()->Key(), u"General");

    // The client area lies under the tabs, inside the strip.
    const QRect client = strip.ClientRect();
    EXPECT_GE(client.top(), strip.Bar()->height());
    EXPECT_LE(client.bottom(), strip.height());
    EXPECT_GT(strip.ClientHeight(), 0);

    // Support is tab 1 and not selected, so General moves up to 1 and stays selected.
    strip.Tabs().Remove(QStringLiteral("Support"));
    EXPECT_EQ(strip.Tabs().Item(1).Key(), u"General");
    strip.Tabs().Clear();
    EXPECT_EQ(strip.SelectedItem(), nullptr);
}

// The host shows the page of the tab the strip reports on Click; after any change of the tabs
// and any key or click, that page is the one of the tab the bar shows selected.
TEST(TabStripTest, ThePageShownFollowsTheSelectedTabThroughChanges)
{
    // The values index the trace text: "1 2" is removeSelectedMiddle followed by actionLeft.
    enum Change {
        removeSelectedLast,
        removeSelectedMiddle,
        removeBeforeSelected,
        addBeforeSelected
    };
    enum Action { actionNone, actionRight, actionLeft, actionClickFirst };
    for (const Change change :
         {removeSelectedLast, removeSelectedMiddle, removeBeforeSelected, addBeforeSelected}) {
        for (const Action action : {actionNone, actionRight, actionLeft, actionClickFirst}) {
            SCOPED_TRACE(std::to_string(change) + " " + std::to_string(action));
            TabStrip strip;
            strip.resize(400, 200);
            QString page;
            // The page is set by Click alone, so a selection that moves without a Click leaves it
            // stale and fails the comparison below.
            QObject::connect(&strip, &TabStrip::Click, &strip,
                             [&] { page = strip.SelectedItem()->Key(); });
            for (const char *key : {"General", "Extended", "Support", "Trace"})
                strip.Tabs().Add(0, QString::fromUtf8(key), QString::fromUtf8(key));
            strip.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
            // Moves off General, which was selected silently, so that page is filled before the
            // change. Tab 4 is Trace and tab 3 is Support.
            strip.SetSelectedItem(&strip.Tabs().Item(change == removeSelectedLast ? 4 : 3));
            switch (change) {
            case removeSelectedLast:
                // The bar's own signal is held back during the removal; Remove raises Click itself
                // for the neighbour that takes over.
                strip.Tabs().Remove(4);
                break;
            case removeSelectedMiddle:
                strip.Tabs().Remove(3);
                break;
            case removeBeforeSelected:
                // Support stays selected but moves from 3 to 2. The page must stay Support
                // although the index changed.
                strip.Tabs().Remove(1);
                break;
            case addBeforeSelected:
                // Support moves from 3 to 4 and must stay selected.
                strip.Tabs().Add(1, QStringLiteral("Log"), QStringLiteral("Log"));
                break;
            }
            strip.Bar()->setFocus();
            switch (action) {
            case actionNone:
                break;
            // May have nowhere to go, as when the last tab was removed; page and selection must
            // still agree.
            case actionRight:
                QTest::keyClick(strip.Bar(), Qt::Key_Right);
                break;
            case actionLeft:
                QTest::keyClick(strip.Bar(), Qt::Key_Left);
                break;
            case actionClickFirst:
                QTest::mouseClick(strip.Bar(), Qt::LeftButton, {},
                                  strip.Bar()->tabRect(0).center());
                break;
            }
            ASSERT_NE(strip.SelectedItem(), nullptr);
            // Goes through the bar's index to catch a list and bar that are out of step.
            EXPECT_EQ(page, strip.Tabs().Item(strip.Bar()->currentIndex() + 1).Key());
            EXPECT_EQ(strip.SelectedItem()->Caption(),
                      strip.Bar()->tabText(strip.Bar()->currentIndex()));
        }
    }
}

TEST(TabStripTest, TabsAddedAfterTheStripWasSizedAreShown)
{
    TabStrip strip;
    strip.resize(300, 200);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    // The bar was last placed by a resize while it was empty, so only the placing done by Add
    // gives it room for these tabs.
    strip.Tabs().Add(0, QStringLiteral("General"), QStringLiteral("&General"));
    strip.Tabs().Add(0, QStringLiteral("Extended"), QStringLiteral("&Extended"));
    EXPECT_EQ(strip.Bar()->width(), 300);
    EXPECT_GE(strip.Bar()->height(), strip.Bar()->sizeHint().height());
    EXPECT_TRUE(strip.Bar()->tabRect(1).right() < strip.Bar()->width());
    // An empty rectangle would pass the check above, as its right edge is -1.
    EXPECT_FALSE(strip.Bar()->tabRect(1).isEmpty());
}

TEST(DateTimeInputTest, EachInputKeepsItsOwnPartOfAMoment)
{
    DateInput date;
    TimeInput time;
    // Watches the date input only, so one SetValue gives the count of 1 below.
    QSignalSpy changes(&date, &DateInput::Change);
    const QDateTime moment(QDate(2026, 12, 17), QTime(23, 45, 10));
    date.SetValue(moment);
    time.SetValue(moment);
    EXPECT_EQ(date.Value(), QDate(2026, 12, 17));
    EXPECT_EQ(date.DateTimeValue(), QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
    EXPECT_EQ(time.Value(), QTime(23, 45, 10));
    // The two halves together give back the whole moment, so neither input loses its part.
    EXPECT_EQ(QDateTime(date.Value(), time.Value()), moment);
    EXPECT_EQ(changes.count(), 1);
    date.SetValue(QDate()); // an invalid date changes nothing
    EXPECT_EQ(date.Value(), QDate(2026, 12, 17));
    date.SetEnabled(false);
    EXPECT_FALSE(date.Enabled());
}

TEST(SepLineTest, EtchedLineIsADarkAndALightLine)
{
    SepLine line;
    // As high as the style asks for, so the image holds just the line's own rows.
    line.resize(50, line.LineHeight());
    const QImage etched = line.grab().toImage();
    EXPECT_EQ(etched.height(), 2);
    EXPECT_NE(etched.pixelColor(10, 0), etched.pixelColor(10, 1));
    // The upper row is the dark one; rgb() compares the colours as 8-bit values.
    EXPECT_EQ(etched.pixelColor(10, 0).rgb(), line.palette().color(QPalette::Dark).rgb());
    line.SetStyle(sepSimple);
    EXPECT_EQ(line.LineHeight(), 1);
    EXPECT_EQ(line.sizeHint().height(), 1);
}

} // namespace
} // namespace platform::controls
