// The state window: shown beside the wizard, centred on its owner, with the text it is given.

#include "wizards/recovery/frmState.h"

#include "controls/label/Label.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace zemrecovery {
namespace {

TEST(frmStateTest, ShowStateShowsTheTextModelesslyCentredOnTheOwner)
{
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    frmState state(&owner);
    state.ShowState(u"<b>Reading the medium ...</b>"_s);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&state));
    EXPECT_TRUE(state.isVisible());
    EXPECT_FALSE(state.isModal());
    EXPECT_EQ(state.lblState->Text(), u"<b>Reading the medium ...</b>"_s);
    EXPECT_FALSE(state.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(state.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    const QPoint centre = owner.frameGeometry().center();
    EXPECT_LE((state.frameGeometry().center() - centre).manhattanLength(), 2);
    // A second text replaces the first.
    state.ShowState(u"Done."_s);
    EXPECT_EQ(state.lblState->Text(), u"Done."_s);
}

} // namespace
} // namespace zemrecovery
