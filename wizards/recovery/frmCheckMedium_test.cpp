// The medium check dialog for a medium of the history that the server does not know.

#include "wizards/recovery/frmCheckMedium.h"

#include "assets/Resource.h"
#include "controls/label/Label.h"
#include "objects/backup/Medium.h"
#include "views/backup/BackupViewsTesting_p.h"
#include "wizards/recovery/WizardData.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <utility>

using namespace Qt::StringLiterals;

namespace zemrecovery {
namespace {

// Covers the branch in which the options stay hidden: the exact text, the result of either button
// and the three values the caller passed in.
TEST(frmCheckMediumTest, AMediumTheServerLacksIsOfferedForCreationWithoutOptions)
{
    zemassets::Resource resource;
    MediumDifference difference;
    // The existing definition stays null as well, which alone would already lead to the same
    // branch.
    difference.medium = std::make_shared<zemobjects::Medium>();
    difference.medium->SetName(u"LOG2"_s);
    difference.notExists = true;
    // Each button is tried with both starting values, because one starting value alone could not
    // show a write of that same value.
    for (const auto &[ok, start] : {std::pair{true, true}, std::pair{true, false},
                                    std::pair{false, true}, std::pair{false, false}}) {
        SCOPED_TRACE(testing::Message() << "OK " << ok << ", values at first " << start);
        frmCheckMedium dialog(&resource);
        QString text;
        bool optionsShown = true;
        // Registered before CheckMedium, since exec blocks until the dialog closes; the click at
        // the end is what closes it.
        zemviews::testing::WhenPageOpens<frmCheckMedium>([&](frmCheckMedium &shown) {
            text = shown.lblInfo->Text();
            // Read while the dialog is open, as a child of a hidden window is never visible. The
            // variable starts as true, so the check below fails if this code does not run.
            optionsShown = shown.optCreate->isVisible() || shown.optChange->isVisible()
                           || shown.optNothing->isVisible();
            QTest::mouseClick(ok ? shown.cmdOK : shown.cmdCancel, Qt::LeftButton);
        });
        // Set where the dialog would write the other value, whichever it writes.
        bool create = start, change = start, nothing = start;
        EXPECT_EQ(dialog.CheckMedium(difference, create, change, nothing), ok);
        EXPECT_EQ(text, u"<img 1><xm 12><ym 4><li>The specified medium 'LOG2' in the backup "
                        u"history was not found.<br>Choose OK to create the medium and continue "
                        u"recovery."_s);
        EXPECT_FALSE(optionsShown);
        // Without options the three values are not touched.
        EXPECT_EQ(create, start);
        EXPECT_EQ(change, start);
        EXPECT_EQ(nothing, start);
    }
}

} // namespace
} // namespace zemrecovery
