// The backup template dialog against the simulator: a double click on a medium chooses it.

#include "wizards/installer/frmMedia.h"

#include "assets/Resource.h"
#include "objects/backup/Backup.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/configuration/ConfigurationSimTesting_p.h"
#include "objects/session/Database.h"
#include "platform/controls/ListView.h"
#include "views/backup/BackupViewsTesting_p.h"
#include "views/backup/ZEMDocMedia.h"
#include "views/backup/frmPPGMedium.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace zeminstaller {
namespace {

// Opens the dialog on a simulated instance with two media, double-clicks the second and expects
// GetMedium to return it. GetMedium blocks in a modal loop, so both the timer that watches for a
// property page and the callback that does the clicking are set up before the call and run inside
// that loop.
class frmMediaTest : public zemobjects::testing::SimDatabasesTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DB1" state="ONLINE">
      <operator name="dbm" password="dbm"/>
      <medium name="FIRST" location="/backup/first"/>
      <medium name="SECOND" location="/backup/second"/>
    </instance>
  </server>
</zemsim>)");
        return options;
    }
    zemassets::Resource resource;
};

TEST_F(frmMediaTest, ADoubleClickedMediumIsChosenAsWithOK)
{
    const auto database = Opened(NewDatabase(u"DB1"_s, u"dbm,dbm"_s));
    // The wizard reads the media before it offers the dialog.
    ASSERT_TRUE(database->Backup()->Media()->OpenMedia(true));
    frmMedia dialog(&resource);
    // Had the double click opened the property page, this sees it and closes it again.
    int sheetsOpened = 0;
    // The timer also fires inside nested modal loops. A property page that opened would otherwise
    // block the test; here it is counted and closed, and the count must end at 0.
    QTimer sheetWatch;
    QObject::connect(&sheetWatch, &QTimer::timeout, &sheetWatch, [&sheetsOpened] {
        auto *sheet = qobject_cast<zemviews::frmPPGMedium *>(QApplication::activeModalWidget());
        if (sheet && sheet->isVisible()) {
            ++sheetsOpened;
            sheet->close();
        }
    });
    sheetWatch.start(5);
    zemviews::testing::WhenPageOpens<frmMedia>([&](frmMedia &shown) {
        auto *list = shown.docMedia->lvwMedia();
        const auto found = list->findItems(u"SECOND"_s, Qt::MatchExactly, 0);
        if (found.size() != 1) {
            ADD_FAILURE() << "no row SECOND";
            // Without this the dialog would stay open and GetMedium would not return.
            shown.reject();
            return;
        }
        // The row's rectangle is in viewport coordinates, which is why the clicks go to the
        // viewport and not to the list.
        const QPoint at = list->visualItemRect(found.front()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // Still visible means the double click chose nothing. Rejecting turns that into a false
        // result instead of a hanging test.
        if (shown.isVisible())
            shown.reject();
    });
    // Starts out null, so nothing is preselected and SECOND can only come from the clicks.
    std::shared_ptr<zemobjects::Medium> medium;
    EXPECT_TRUE(dialog.GetMedium(database, 0, u"Choose the medium."_s, medium));
    EXPECT_EQ(sheetsOpened, 0);
    ASSERT_TRUE(medium);
    EXPECT_EQ(medium->Name(), u"SECOND"_s);
}

} // namespace
} // namespace zeminstaller
