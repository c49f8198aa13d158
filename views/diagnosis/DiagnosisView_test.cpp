/*
 * Tests the frame through a small view with a list and three command entries, placed in a test
 * host before each test. The cases cover the split and its resizing, the stacking of the
 * information labels, the busy bracket with its command rules, and the persisted properties. The
 * host records relayed events, and the view records the command keys it is given.
 */
#include "views/diagnosis/DiagnosisView.h"

#include "controls/panes/SplitterBox.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ListView.h"
#include "platform/win/Twips.h"
#include "views/diagnosis/DiagnosisTestHost.h"
#include "views/diagnosis/DrawText.h"
#include "views/diagnosis/InfoPanel.h"

#include <gtest/gtest.h>

#include <QTest>

namespace zemviews {
namespace {

// A view on the frame: a main control beside the information panel, two commands of which
// the second is enabled only while something is marked.
class FrameView final : public DiagnosisView
{
public:
    FrameView()
    {
        // SplitPanels passes this name to the splitter box, so it has to be set before Init runs.
        main->setObjectName(QStringLiteral("lvwMain"));
        AttachList(main); // the core's list handling, inside the splitter box
    }
    QPixmap Picture() const override { return {}; }
    QString Caption() const override { return QStringLiteral("Frame"); }
    void Init() override { SplitPanels(main, QStringLiteral("FOR")); }
    // SetBusy(false) makes the core run UpdateCommands again with the new mark. It also reports a
    // completed action, which the event lists below count.
    void Mark(bool on)
    {
        marked = on;
        SetBusy(false);
    }

    platform::controls::ListView *main = new platform::controls::ListView(this);
    bool marked = false;
    QList<qint32> clicked;

protected:
    std::vector<ViewCommand> CommandTable() const override
    {
        // The separator takes index 1, which is why "&Drop" is command 2 in UpdateCommands and in
        // the tests.
        ViewCommand separator;
        separator.separator = true;
        return {{false, QStringLiteral("&Refresh"), 29}, separator, {false, QStringLiteral("&Drop"), 23}};
    }
    void UpdateCommands() override
    {
        SetCommandEnabled(0, true);
        SetCommandEnabled(2, marked);
    }
    void DispatchCommand(qint32 key) override { clicked << key; }
};

class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixes the scale at 15 twips to a pixel, so the 120 and 240 twips of the panel are 8 and
        // 16 pixels on every machine.
        platform::win::SetDpiOverride(96, 96);
        host.Place(view);
    }
    // Declared before the view, so the view is destroyed first.
    testing::DiagnosisTestHost host;
    FrameView view;
};

TEST_F(FrameTest, InitPutsTheInformationPanelLeftOfTheMainControlAndCleanUpUnsplits)
{
    ASSERT_NE(view.SplitterBox(), nullptr);
    ASSERT_NE(view.picInfo(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.SplitterBox()->geometry(), view.rect());
    EXPECT_EQ(view.SplitterBox()->Panels()->Item(QStringLiteral("INF"))->ControlName(),
              QStringLiteral("picInfo"));
    EXPECT_EQ(view.SplitterBox()->Panels()->Item(QStringLiteral("FOR"))->ControlName(),
              QStringLiteral("lvwMain"));
    const QRect info = view.picInfo()->geometry();
    const QRect main = view.main->geometry();
    EXPECT_LT(info.right(), main.left());
    // The bar is left out of the sum, so the share is 20 of 100; the tolerance absorbs rounding to
    // whole pixels.
    EXPECT_NEAR(double(info.width()) / (info.width() + main.width()), 0.2, 0.02);

    host.window.resize(900, 500);
    // No events are processed after this, so the expectations need resizeEvent to do its work
    // within the call.
    view.resize(900, 500);
    EXPECT_EQ(view.SplitterBox()->size(), QSize(900, 500));
    EXPECT_EQ(view.main->parentWidget(), view.SplitterBox());
    EXPECT_GT(view.main->x(), view.picInfo()->geometry().right());
    EXPECT_EQ(view.main->height(), 500);
    view.CleanUp();
    EXPECT_FALSE(view.SplitterBox()->IsSplit());
}

TEST_F(FrameTest, InformationLabelsStackWithTheirGapsAndSkipHiddenOnes)
{
    InfoPanel *panel = view.picInfo();
    DrawText *first = panel->AddLabel();
    DrawText *second = panel->AddLabel(120);
    DrawText *third = panel->AddLabel(240);
    // Long enough to wrap at the 134 pixels that a 150 pixel panel leaves for a label.
    first->SetCaption(QStringLiteral("Indexes that the optimizer does not use any more can be dropped."));
    second->SetCaption(QStringLiteral("Second"));
    third->SetCaption(QStringLiteral("Third"));
    panel->resize(150, 400);
    EXPECT_EQ(first->geometry().topLeft(), QPoint(8, 16));
    EXPECT_EQ(first->width(), 150 - 16);
    EXPECT_GT(first->Height(), first->fontMetrics().height()); // wrapped
    EXPECT_EQ(second->y(), first->y() + first->Height() + 8);
    EXPECT_EQ(third->y(), second->y() + second->Height() + 16);
    second->hide();
    // With the second label hidden, its height and its 8 pixel gap both drop out, and the third
    // keeps its own 16.
    EXPECT_EQ(third->y(), first->y() + first->Height() + 16);
    // 10 - 16 would be negative, so the width is held at 0.
    panel->resize(10, 400);
    EXPECT_EQ(first->width(), 0);
}

TEST_F(FrameTest, BusyBracketRelaysAndAppliesTheEnablingRulesOnlyWithACommandList)
{
    // Without a command list the events are still relayed, but the view stays enabled.
    view.SetBusy(true);
    view.SetBusy(false);
    EXPECT_EQ(host.events, (QStringList{"ActionBegin", "ActionComplete(False)"}));
    EXPECT_TRUE(view.isEnabled());

    host.Bind(view);
    host.events.clear();
    view.SetBusy(true);
    EXPECT_FALSE(view.isEnabled());
    EXPECT_FALSE(host.ItemEnabled(0));
    // Ends the bracket opened above. The later Mark(false) has no begin of its own, hence two
    // completions after one ActionBegin.
    view.Mark(true);
    EXPECT_TRUE(view.isEnabled());
    EXPECT_TRUE(host.ItemEnabled(2));
    view.Mark(false);
    EXPECT_FALSE(host.ItemEnabled(2));
    EXPECT_EQ(host.events, (QStringList{"ActionBegin", "ActionComplete(False)",
                                        "ActionComplete(False)"}));
    host.Click(0);
    host.Click(2); // disabled: the list does not raise it
    EXPECT_EQ(view.clicked, (QList<qint32>{0}));

    view.SetCommandList(nullptr); // the items stay; binding them again fails in the list
    // The count of three includes the separator.
    EXPECT_EQ(host.commandList->CommandItems()->Count(), 3);
    EXPECT_ANY_THROW(view.SetCommandList(host.commandList));
    host.Leave(view);
}

TEST_F(FrameTest, PropertiesAreReadAndWrittenWithTheirDefaults)
{
    platform::com::PropertyBag bag;
    // An empty bag yields the defaults.
    view.ReadProperties(bag);
    EXPECT_EQ(view.Appearance(), 1);
    EXPECT_EQ(view.BorderStyle(), 0);
    EXPECT_TRUE(view.Enabled());
    bag.WriteProperty(QStringLiteral("BorderStyle"), 1);
    // Text where a number is expected: Appearance keeps its 1, while BorderStyle from the same bag
    // is still taken over.
    bag.WriteProperty(QStringLiteral("Appearance"), QStringLiteral("flat"));
    view.ReadProperties(bag);
    EXPECT_EQ(view.BorderStyle(), 1);
    EXPECT_EQ(view.Appearance(), 1);
    platform::com::PropertyBag written;
    view.WriteProperties(written);
    EXPECT_EQ(written.ReadProperty(QStringLiteral("BorderStyle")).toInt(), 1);
    EXPECT_FALSE(written.Contains(QStringLiteral("Appearance"))); // the default is not stored
}

} // namespace
} // namespace zemviews
