/*
 * Checks that a message box opens under the default pointer and that the wait cursor returns once
 * it is answered. A recording dialog service answers in place of a user, which lets the test read
 * the pointer while the box counts as open.
 */
#include "common/modMsgBox.h"

#include "common/clsHourglass.h"
#include "platform/win/MsgBox.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <vector>

namespace zemcommon {
namespace {

using namespace platform::win;

// Answers every box with No and notes the pointer shown while it is open.
class PointerWatchingDialogs final : public DialogService
{
public:
    // The object is the dialog service for just its own lifetime, so it has to exist before the
    // first box is requested.
    PointerWatchingDialogs() { SetDialogService(this); }
    ~PointerWatchingDialogs() override { SetDialogService(nullptr); }

    int MsgBox(const QString &prompt, int buttons, const QString &title) override
    {
        calls.push_back({prompt, buttons, title});
        pointers.push_back(MousePointer());
        return vbNo;
    }

    std::vector<MsgBoxCall> calls;
    std::vector<int> pointers;
};

TEST(modMsgBoxTest, BoxSuspendsTheWaitCursor)
{
    PointerWatchingDialogs dialogs;
    Hourglass().Show();
    const int answer = modMsgBox::MsgBoxBreak(QStringLiteral("Save changes?"),
                                              vbYesNo | vbQuestion, QStringLiteral("Zemwork"));
    EXPECT_EQ(answer, vbNo);
    // Show is still in force here, so the hourglass must be back until Hide.
    EXPECT_EQ(MousePointer(), vbHourglass);
    Hourglass().Hide();
    EXPECT_EQ(MousePointer(), vbDefault);

    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].prompt, u"Save changes?");
    EXPECT_EQ(dialogs.calls[0].buttons, vbYesNo | vbQuestion);
    EXPECT_EQ(dialogs.calls[0].title, u"Zemwork");
    EXPECT_EQ(dialogs.pointers, std::vector<int>{vbDefault});
}

} // namespace
} // namespace zemcommon
