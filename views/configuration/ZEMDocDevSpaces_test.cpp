// The volume view and its page against the simulator.

#include "views/configuration/ZEMDocDevSpaces.h"

#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"
#include "objects/configuration/Volume.h"
#include "objects/configuration/Volumes.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TabStrip.h"
#include "platform/testing/TestEnvironment.h"
#include "views/configuration/ZEMDocParametersTesting_p.h"
#include "views/configuration/frmPPGVolume.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;
using namespace zemobjects;
using platform::controls::ListItem;
using testing::ClickCancel;
using testing::ClickOK;
using testing::OnPage;

// Sizes count pages of 8 KB, so a data volume of 2000 pages shows as 16,000 KB and the log volume
// of 1000 pages as 8,000 KB. The first volume carries no type and is expected as File; the second
// has type R and is expected as Raw. Tests rely on that difference, because a new volume takes its
// proposed type from DATA0002.
const QString TwoDataVolumes
    = uR"(<volume class="DATA" number="1" location="/d/DAT_0001" size="2000"/>
      <volume class="DATA" number="2" location="/d/DAT_0002" type="R" size="2000"/>
      <volume class="LOG" number="1" location="/d/LOG_001" size="1000"/>)"_s;

// The parameter of each suite: the release the simulated server has and the state of its instance.
// The pointers refer to string literals in the suite lists, so nothing has to own them.
struct Setting
{
    const char *release;
    const char *state;
};

// Base of the volume fixtures. Options() turns the Setting of a run into the simulator's profile.
// A test calls Open() before it touches m_view or m_database, which are null until then.
class VolumeViewTest : public testing::ViewHostTest, public ::testing::WithParamInterface<Setting>
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        QString volumes = TwoDataVolumes;
        // Only releases before 7.4 get a SYS volume of their own, which is why the first test
        // expects three tabs there and two otherwise.
        if (Release() < u"7.4"_s)
            volumes += uR"(<volume class="SYS" number="1" location="/d/SYS_001"/>)"_s;
        options.profileXml
            = testing::InstanceProfile(Release(), QString::fromLatin1(GetParam().state), volumes);
        return options;
    }
    QString Release() const { return QString::fromLatin1(GetParam().release); }
    bool From760012() const { return Release() >= u"7.6.00.12"_s; }
    bool Online() const { return QString::fromLatin1(GetParam().state) == u"ONLINE"_s; }

    // Uses the caller's database, or opens DB1 when none is given. A failed ASSERT returns from
    // this helper only, so the test body still goes on, with the failure recorded.
    void Open(qint32 mode = zemVolumesModeDefault, std::shared_ptr<Database> database = {})
    {
        m_database = database ? database : OpenDB1();
        m_view = PlaceView<ZEMDocDevSpaces>(mode, m_database);
        ASSERT_TRUE(m_view->RefreshVolumes()) << zemobjects::testing::Error(m_database);
    }
    ListItem *Row(const QString &name) const { return m_view->List()->ListItems().Find(name); }
    // Does both halves of a user's click: it marks the row in the list and emits ItemClick for the
    // view. A missing row ends the helper before the null pointer is used.
    void Select(const QString &name)
    {
        ListItem *row = Row(name);
        ASSERT_NE(row, nullptr) << name.toStdString();
        m_view->List()->SetSelectedItem(row);
        emit m_view->List()->ItemClick(row);
    }
    // The volumes as another session reads them.
    std::shared_ptr<Volumes> VolumesElsewhere()
    {
        // A new session does not share the objects that m_database already holds, so a test can
        // tell a change on the server from one made only in the view's own objects. EXPECT is used
        // because ASSERT needs a function that returns void.
        const auto volumes = OpenDB1()->Volumes();
        EXPECT_TRUE(volumes->Refresh());
        return volumes;
    }

    std::shared_ptr<Database> m_database;
    ZEMDocDevSpaces *m_view = nullptr; // child of the host
};

class OnlineVolumeTest : public VolumeViewTest
{
    // The figures below are spelled as the C locale formats them.
    const platform::testing::FigureLocale m_figures;
};

TEST_P(OnlineVolumeTest, TheMainWindowListsUsedAndFreeSlotsAndGatesItsCommands)
{
    Open();
    EXPECT_EQ(m_view->Caption(), u"Configuration - Volumes"_s);
    EXPECT_EQ(m_view->TabStrip()->Tabs().Count(), Release() < u"7.4"_s ? 3 : 2);
    // Two used slots, DATA0001 and DATA0002, and two free ones, DATA0003 and DATA0004.
    ASSERT_EQ(m_view->List()->ListItems().Count(), 4);
    const ListItem *used = Row(u"DATA0002"_s);
    EXPECT_EQ(used->SmallIcon(), 89);
    // 2000 pages of 8 KB each.
    EXPECT_EQ(used->SubItems(1), u"16,000 KB"_s);
    EXPECT_EQ(used->SubItems(2), u"Raw"_s);
    EXPECT_EQ(used->SubItems(3), u"/d/DAT_0002"_s);
    const ListItem *free = Row(u"DATA0004"_s);
    // A free slot: the volume picture with the add emblem, not the badge of a broken volume.
    EXPECT_EQ(free->SmallIcon(), zemassets::zemResImg16DEVSPACE_DATA_NEW);
    EXPECT_EQ(free->SubItems(1), u" "_s);
    // The first row is selected after the fill.
    EXPECT_EQ(m_view->SelectedRow(), Row(u"DATA0001"_s));
    EXPECT_TRUE(ItemEnabled(cmdVolumeNew));
    EXPECT_TRUE(ItemEnabled(cmdVolumeProperties));
    EXPECT_EQ(ItemEnabled(cmdVolumeDelete), From760012());
    // A free slot has neither properties to show nor a volume to delete, so both commands go off
    // once it is selected.
    Select(u"DATA0004"_s);
    EXPECT_FALSE(ItemEnabled(cmdVolumeProperties));
    EXPECT_FALSE(ItemEnabled(cmdVolumeDelete));

    // Tabs count from 1, so the second one holds the log volumes: the used LOG001 and one free
    // slot.
    m_view->TabStrip()->SetSelectedItem(&m_view->TabStrip()->Tabs().Item(2));
    EXPECT_EQ(m_view->View(), zemVolumesViewLog);
    EXPECT_EQ(m_view->List()->ListItems().Count(), 2);
    EXPECT_EQ(Row(u"LOG001"_s)->SubItems(1), u"8,000 KB"_s);
}

// Walks one new volume through its whole way: the proposals of the page, the unit arithmetic, the
// row in the list, and at last the volume as another session reads it.
TEST_P(OnlineVolumeTest, ANewDataVolumeTakesTheProposalsAndGoesIntoTheInstance)
{
    Open();
    QSignalSpy added(m_view, &ZEMDocDevSpaces::DevSpaceAdd);
    QSignalSpy closed(m_view, &ZEMDocDevSpaces::DevSpacePropertiesClose);
    // The handler has to stand before the command runs, because the page opens and closes inside
    // Command(). Inside the lambda, the name page means the dialog; outside, it means the handler,
    // whose Seen() tells how often it ran.
    OnPage<frmPPGVolume> page([this](frmPPGVolume &page) {
        EXPECT_EQ(page.windowTitle(), u"Data Volume Properties - DATA0003"_s);
        // The proposals follow DATA0002: the same folder with the next number, the same 2000 pages
        // as 16000 KB, and the same raw type.
        EXPECT_EQ(page.LocationBox()->text(), u"/d/DAT_0003"_s);
        EXPECT_EQ(page.SizeBox()->text(), u"16000"_s);
        EXPECT_EQ(page.UnitList()->currentText(), u"KB"_s);
        EXPECT_EQ(page.SizeValue(3)->text(), u"2,000"_s);
        EXPECT_EQ(page.TypeList()->currentText(), u"Raw"_s);
        EXPECT_TRUE(page.TypeList()->isVisible());
        EXPECT_FALSE(page.MirrorLocationBox()->isVisible());
        // The limit label belongs to servers before 7.4 only.
        EXPECT_EQ(page.MaxSizeLabel()->isVisible(), Release() < u"7.4"_s);
        EXPECT_TRUE(page.ButtonOK()->isEnabled());
        // The number stays, its unit changes: 100 MB.
        page.SizeBox()->setText(u"100"_s);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the
        // signal is sent by hand. Without it the page would not learn of the new unit.
        page.UnitList()->setCurrentIndex(1);
        emit page.UnitList()->activated(1);
        EXPECT_EQ(page.SizeBox()->text(), u"100"_s);
        // 100 MB are 100 * 1024 = 102,400 KB, and 102,400 / 8 = 12,800 pages. The index of
        // SizeValue follows the unit list: 0 is KB and 3 is pages.
        EXPECT_EQ(page.SizeValue(0)->text(), u"102,400"_s);
        EXPECT_EQ(page.SizeValue(3)->text(), u"12,800"_s);
        // Neither an empty size nor zero can be saved. The valid number goes back in before OK,
        // and the unit is still MB.
        page.SizeBox()->clear();
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        page.SizeBox()->setText(u"0"_s);
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        page.SizeBox()->setText(u"100"_s);
        ClickOK(page);
    });
    ASSERT_TRUE(m_view->Command(cmdVolumeNew));
    ASSERT_EQ(page.Seen(), 1);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_dialogs.Calls().empty()) << m_dialogs.Calls().front().prompt.toStdString();
    ASSERT_EQ(added.size(), 1);
    // The outer front() is the first emission of the signal, the inner one its first argument.
    EXPECT_EQ(added.front().front().toString(), u"DATA0003"_s);
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(Row(u"DATA0003"_s)->SmallIcon(), 89);
    EXPECT_EQ(Row(u"DATA0003"_s)->SubItems(1), u"102,400 KB"_s);
    EXPECT_EQ(m_view->SelectedRow(), Row(u"DATA0003"_s));
    // The row alone would not prove a save, so location, type and pages are read again through
    // another session.
    const auto seen = VolumesElsewhere()->Item(u"DATA0003"_s);
    EXPECT_TRUE(seen->Exists());
    EXPECT_EQ(seen->Location(), u"/d/DAT_0003"_s);
    EXPECT_EQ(seen->DeviceType(), zemVolumeTypeRaw);
    EXPECT_EQ(seen->SizePages(), 12800);
}

TEST_P(OnlineVolumeTest, AnExistingVolumeIsLockedWhileTheInstanceRuns)
{
    Open();
    // While the instance is online, size, unit, location and type are all fixed. The type appears
    // as text instead of a list, and OK stays disabled, so Cancel is the only button left to
    // press.
    OnPage<frmPPGVolume> page([](frmPPGVolume &page) {
        EXPECT_TRUE(page.SizeBox()->isReadOnly());
        EXPECT_FALSE(page.UnitList()->isEnabled());
        EXPECT_TRUE(page.LocationBox()->isReadOnly());
        EXPECT_TRUE(page.TypeText()->isVisible());
        EXPECT_FALSE(page.TypeList()->isVisible());
        EXPECT_EQ(page.TypeText()->text(), u"File"_s);
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        ClickCancel(page);
    });
    QSignalSpy closed(m_view, &ZEMDocDevSpaces::DevSpacePropertiesClose);
    Select(u"DATA0001"_s);
    m_view->Command(cmdVolumeProperties);
    EXPECT_EQ(page.Seen(), 1);
    EXPECT_EQ(closed.size(), 1);
}

TEST_P(OnlineVolumeTest, ADataVolumeIsDeletedOnlineFrom760012AfterAYes)
{
    Open();
    Select(u"DATA0002"_s);
    if (!From760012()) {
        EXPECT_FALSE(ItemEnabled(cmdVolumeDelete));
        return;
    }
    ASSERT_TRUE(ItemEnabled(cmdVolumeDelete));
    QSignalSpy deleted(m_view, &ZEMDocDevSpaces::DevSpaceDeleted);
    // The answer is set before the command, because the question is asked and answered inside
    // Command(). A No must leave the signal unsent and the row as it was.
    m_dialogs.Answer(platform::win::vbNo);
    m_view->Command(cmdVolumeDelete);
    ASSERT_EQ(m_dialogs.Calls().size(), 1u);
    EXPECT_EQ(m_dialogs.Calls()[0].title, u"Confirm Volume Delete"_s);
    EXPECT_EQ(m_dialogs.Calls()[0].prompt,
              u"Are you sure you want to delete the data volume 'DATA0002'?\r\n\r\n"
              u"The data contained in this volume is distributed to the other data volumes."_s);
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(Row(u"DATA0002"_s)->SmallIcon(), 89);

    m_dialogs.Answer(platform::win::vbYes);
    m_view->Command(cmdVolumeDelete);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted.front().front().toString(), u"DATA0002"_s);
    // In the default mode a deleted volume keeps its row, which turns into a free slot. The
    // installation mode drops the row instead.
    EXPECT_EQ(Row(u"DATA0002"_s)->SmallIcon(), zemassets::zemResImg16DEVSPACE_DATA_NEW); // free now
    EXPECT_FALSE(ItemEnabled(cmdVolumeDelete));     // one data volume is left
    EXPECT_FALSE(VolumesElsewhere()->Item(u"DATA0002"_s)->Exists());
}

TEST_P(OnlineVolumeTest, ALocationOfAnotherVolumeIsRefused)
{
    Open();
    OnPage<frmPPGVolume> page([this](frmPPGVolume &page) {
        // The text differs from the location of DATA0001 in case and in the spaces around it, yet
        // must count as the same: the comparison ignores both.
        page.LocationBox()->setText(u" /D/dat_0001 "_s);
        ClickOK(page);
        // A refusal keeps the page open, so the user can correct the location; the focus goes back
        // to that box.
        ASSERT_TRUE(page.isVisible());
        ASSERT_EQ(m_dialogs.Calls().size(), 1u);
        EXPECT_EQ(m_dialogs.Calls()[0].title, u"Add/Edit Volume"_s);
        EXPECT_EQ(m_dialogs.Calls()[0].prompt,
                  u"Device/File already used for volume 'DATA0001'. Please specify a unique "
                  u"device/file for each volume."_s);
        EXPECT_EQ(page.focusWidget(), page.LocationBox());
        page.close(); // the close box cancels as well
    });
    QSignalSpy added(m_view, &ZEMDocDevSpaces::DevSpaceAdd);
    m_view->Command(cmdVolumeNew);
    EXPECT_EQ(page.Seen(), 1);
    EXPECT_TRUE(added.empty());
    // The refused location must not have reached the slot, neither through OK nor through the
    // close that follows.
    EXPECT_FALSE(m_database->Volumes()->Item(u"DATA0003"_s)->Exists());
}

TEST_P(OnlineVolumeTest, AChangedParameterFileLetsNoVolumeBeAdded)
{
    Open();
    // The parameter is changed in a second session and no restart follows, so the view has to find
    // out about the change when the command is given.
    const auto other = OpenDB1();
    ASSERT_TRUE(other->Parameters()->OpenParams(zemPGGeneral));
    ASSERT_TRUE(other->Parameters()->Item(u"MAXUSERTASKS"_s)->Save(u"60"_s));
    ASSERT_TRUE(other->Parameters()->CloseParams());
    QSignalSpy opened(m_view, &ZEMDocDevSpaces::DevSpacePropertiesOpen);
    // This handler is not expected to run. It would close a page that opened against expectation,
    // which would otherwise wait for input; Seen() stays 0 and the open signal is not sent.
    OnPage<frmPPGVolume> page([](frmPPGVolume &page) { ClickCancel(page); });
    m_view->Command(cmdVolumeNew);
    EXPECT_EQ(page.Seen(), 0);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(m_dialogs.Calls().size(), 1u);
    EXPECT_EQ(m_dialogs.Calls()[0].title, u"Parameter File Is Changed"_s);
    EXPECT_EQ(m_dialogs.Calls()[0].prompt,
              u"You can not add volumes now, the parameter file is changed.\r\n"
              u"Stop and then restart database instance to get the new parameters active."_s);
}

TEST_P(OnlineVolumeTest, EnterOpensAVolumeOrAddsOneAndHeadersKeepTheSlotOrder)
{
    Open();
    QStringList titles;
    OnPage<frmPPGVolume> page([&titles](frmPPGVolume &page) {
        titles << page.windowTitle();
        ClickCancel(page);
    });
    Select(u"DATA0002"_s);
    m_view->List()->setFocus();
    QTest::keyClick(m_view->List(), Qt::Key_Return);
    // DATA0004 is selected, but Enter on a free slot adds the next volume in order. The title
    // therefore names DATA0003, the first free slot, and not the selected one.
    Select(u"DATA0004"_s);
    QTest::keyClick(m_view->List(), Qt::Key_Return);
    // The key must neither ask for a delete nor open a page: the titles stay at two and no dialog
    // is recorded.
    QTest::keyClick(m_view->List(), Qt::Key_Delete); // not a key of this view
    EXPECT_EQ(titles, (QStringList{u"Data Volume Properties - DATA0002"_s,
                                   u"Data Volume Properties - DATA0003"_s}));
    EXPECT_TRUE(m_dialogs.Calls().empty());
    // A header click that sorted the list could bring DATA0004 to the top. First and last row are
    // checked to show that the slots stay in order.
    emit m_view->List()->ColumnClick(&m_view->List()->ColumnHeaders().Item(1));
    EXPECT_EQ(m_view->List()->ListItems().Item(1).Key(), u"DATA0001"_s);
    EXPECT_EQ(m_view->List()->ListItems().Item(4).Key(), u"DATA0004"_s);
}

// In this mode the view edits only the mirror of existing log volumes. OK writes the mirror into
// the volume object, the row and CompleteMirroredLog() follow from there, and the server keeps its
// old state.
TEST_P(OnlineVolumeTest, TheMirroredLogPageGivesMirrorsOnlyToTheObjects)
{
    Open(zemVolumesModeLogMode);
    EXPECT_EQ(m_view->Caption(), u"Configuration - Log volumes"_s);
    EXPECT_FALSE(m_view->TabStrip()->isVisible());
    EXPECT_FALSE(ItemVisible(cmdVolumeNew));
    EXPECT_FALSE(ItemVisible(cmdVolumeDelete));
    EXPECT_TRUE(ItemVisible(cmdVolumeProperties));
    // The free log slot that the default mode lists is left out here.
    ASSERT_EQ(m_view->List()->ListItems().Count(), 1);
    // A question mark stands in the mirror columns until a mirror location is set, and as long as
    // it does the log is not complete.
    EXPECT_EQ(Row(u"LOG001"_s)->SubItems(4), u"?"_s);
    EXPECT_EQ(Row(u"LOG001"_s)->SubItems(5), u"?"_s);
    EXPECT_FALSE(m_view->CompleteMirroredLog());
    OnPage<frmPPGVolume> page([](frmPPGVolume &page) {
        EXPECT_TRUE(page.LocationBox()->isReadOnly());
        EXPECT_TRUE(page.MirrorLocationBox()->isVisible());
        // The proposal has no folder, only a name with the number of the log volume. It is enough
        // to enable OK without any input.
        EXPECT_EQ(page.MirrorLocationBox()->text(), u"LOG_M_001"_s);
        EXPECT_EQ(page.MirrorTypeList()->currentText(), u"File"_s);
        ASSERT_TRUE(page.ButtonOK()->isEnabled());
        ClickOK(page);
    });
    Select(u"LOG001"_s);
    m_view->Command(cmdVolumeProperties);
    ASSERT_EQ(page.Seen(), 1);
    EXPECT_EQ(Row(u"LOG001"_s)->SubItems(4), u"LOG_M_001"_s);
    EXPECT_EQ(Row(u"LOG001"_s)->SubItems(5), u"File"_s);
    EXPECT_TRUE(m_view->CompleteMirroredLog());
    // Nothing went to the server.
    EXPECT_TRUE(VolumesElsewhere()->Item(u"LOG001"_s)->MirroredLocation().isEmpty());
}

// Needs neither simulator nor host, because the three properties can be set, written and read
// without a database.
TEST(VolumeViewPropertiesTest, TheBagKeepsModeViewAndUnit)
{
    platform::com::PropertyBag bag;
    {
        // The first view is gone before the second reads, so the bag is the only way the values
        // can pass from one to the other.
        ZEMDocDevSpaces view;
        view.SetMode(zemVolumesModeInit);
        view.SetView(zemVolumesViewLog);
        view.SetPreferredUnit(3);
        view.WriteProperties(bag);
    }
    ZEMDocDevSpaces view;
    view.ReadProperties(bag);
    EXPECT_EQ(view.Mode(), zemVolumesModeInit);
    EXPECT_EQ(view.View(), zemVolumesViewLog);
    EXPECT_EQ(view.PreferredUnit(), 3);
    // The log view is chosen, but the caption turns to log volumes with the log mode, not with the
    // view.
    EXPECT_EQ(view.Caption(), u"Configuration - Volumes"_s);
}

// Servers before 7.4 limit the size of the data volumes.
class OlderServerVolumeTest : public VolumeViewTest
{
};

TEST_P(OlderServerVolumeTest, AboveTheLimitTheSizeIsRefused)
{
    Open();
    OnPage<frmPPGVolume> page([this](frmPPGVolume &page) {
        ASSERT_TRUE(page.MaxSizeLabel()->isVisible());
        // The limit is asked from the volumes object and not written as a number, so the test
        // holds for whatever room the simulator leaves.
        const qint32 maximum = m_database->Volumes()->LeftNewDataPages();
        EXPECT_EQ(page.MaxSizeLabel()->text(), u"Max. %1 Pages"_s.arg(maximum));
        // Index 3 switches the size to pages. The limit is counted in pages too, so maximum + 1 is
        // the smallest size that must be refused.
        page.UnitList()->setCurrentIndex(3);
        emit page.UnitList()->activated(3);
        page.SizeBox()->setText(QString::number(maximum + 1));
        ClickOK(page);
        ASSERT_EQ(m_dialogs.Calls().size(), 1u);
        EXPECT_EQ(m_dialogs.Calls()[0].title, u"Add/Edit Volume"_s);
        // The message groups the digits by the current locale, while the label above shows the
        // plain number. This fixture sets no locale, so the expected text is built with QLocale as
        // well.
        EXPECT_EQ(m_dialogs.Calls()[0].prompt, u"Maximum size for volume is "_s
                                                   + QLocale().toString(double(maximum), 'f', 0)
                                                   + u" Pages !"_s);
        EXPECT_TRUE(page.isVisible());
        ClickCancel(page);
    });
    m_view->Command(cmdVolumeNew);
    EXPECT_EQ(page.Seen(), 1);
    // Nothing was written into the slot.
    EXPECT_TRUE(m_database->Volumes()->Item(u"DATA0003"_s)->Location().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Releases, OlderServerVolumeTest,
                         ::testing::Values(Setting{"7.3.00.25", "ONLINE"}));

INSTANTIATE_TEST_SUITE_P(Releases, OnlineVolumeTest,
                         ::testing::Values(Setting{"7.3.00.25", "ONLINE"},
                                           Setting{"7.4.04.05", "ONLINE"},
                                           Setting{"7.6.00.12", "ONLINE"}));

class OfflineVolumeTest : public VolumeViewTest
{
    // The figures below are spelled as the C locale formats them.
    const platform::testing::FigureLocale m_figures;
};

// In the installation mode volumes form an unbroken sequence: only the last can go, and a new one
// takes the next number. Emptying the list therefore leads back to DATA0001.
TEST_P(OfflineVolumeTest, TheInstallationWizardDeletesTheLastRowAndAddsFromTheFirstName)
{
    Open(zemVolumesModeInit);
    ASSERT_EQ(m_view->List()->ListItems().Count(), 2); // only existing volumes
    Select(u"DATA0001"_s);
    EXPECT_FALSE(ItemEnabled(cmdVolumeDelete)); // not the last row
    QSignalSpy deleted(m_view, &ZEMDocDevSpaces::DevSpaceDeleted);
    // The order matters: DATA0001 becomes the last row, and so can be deleted, only after DATA0002
    // is gone.
    for (const QString &name : {u"DATA0002"_s, u"DATA0001"_s}) {
        Select(name);
        ASSERT_TRUE(ItemEnabled(cmdVolumeDelete)) << name.toStdString();
        m_view->Command(cmdVolumeDelete);
        EXPECT_EQ(Row(name), nullptr);
    }
    EXPECT_TRUE(m_dialogs.Calls().empty()); // no question in this mode
    EXPECT_EQ(deleted.size(), 2);
    // Without a data volume the step of the wizard is not finished; one new volume makes it
    // complete again.
    EXPECT_FALSE(m_view->Complete());

    // New is offered whatever the state.
    ASSERT_TRUE(ItemEnabled(cmdVolumeNew));
    OnPage<frmPPGVolume> page([](frmPPGVolume &page) {
        // No volume is left to copy from, so the location has no folder, the type falls back to
        // File and the size is empty, which keeps OK disabled.
        EXPECT_EQ(page.LocationBox()->text(), u"DAT_0001"_s);
        EXPECT_EQ(page.TypeList()->currentText(), u"File"_s);
        EXPECT_TRUE(page.SizeBox()->text().isEmpty());
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        page.SizeBox()->setText(u"8000"_s);
        ASSERT_TRUE(page.ButtonOK()->isEnabled());
        ClickOK(page);
    });
    m_view->Command(cmdVolumeNew);
    ASSERT_EQ(page.Seen(), 1);
    ASSERT_EQ(m_view->List()->ListItems().Count(), 1);
    EXPECT_EQ(m_view->List()->ListItems().Item(1).Key(), u"DATA0001"_s);
    EXPECT_TRUE(m_view->Complete());
    const auto seen = VolumesElsewhere()->Item(u"DATA0001"_s);
    EXPECT_EQ(seen->Location(), u"DAT_0001"_s);
    // 8000 KB / 8 KB = 1000 pages.
    EXPECT_EQ(seen->SizePages(), 1000);
}

TEST_P(OfflineVolumeTest, AnOfflineInstanceLetsTheLocationOfAVolumeChange)
{
    Open();
    OnPage<frmPPGVolume> page([](frmPPGVolume &page) {
        // Offline in the default mode, the location opens for editing while the size stays fixed.
        // OK waits until something has changed.
        EXPECT_TRUE(page.SizeBox()->isReadOnly());
        EXPECT_FALSE(page.LocationBox()->isReadOnly());
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        page.LocationBox()->setText(u"/e/DAT_0001"_s);
        ASSERT_TRUE(page.ButtonOK()->isEnabled());
        ClickOK(page);
    });
    EXPECT_FALSE(ItemEnabled(cmdVolumeNew)); // adding needs an online instance
    Select(u"DATA0001"_s);
    m_view->Command(cmdVolumeProperties);
    ASSERT_EQ(page.Seen(), 1);
    EXPECT_EQ(Row(u"DATA0001"_s)->SubItems(3), u"/e/DAT_0001"_s);
    EXPECT_EQ(VolumesElsewhere()->Item(u"DATA0001"_s)->Location(), u"/e/DAT_0001"_s);
}

// Only the type is changed here. Saving must keep the stored 2000 pages instead of computing them
// from the figure in the size box: a rounded 0.0153 GB, for example, would come to about 2005
// pages.
TEST_P(OfflineVolumeTest, AnUntouchedSizeInAnotherUnitKeepsItsPages)
{
    Open(zemVolumesModeInit);
    m_view->SetPreferredUnit(2); // GB: 2000 pages are 0.0152587890625 GB
    OnPage<frmPPGVolume> page([](frmPPGVolume &page) {
        EXPECT_EQ(page.SizeValue(3)->text(), u"2,000"_s);
        // Index 1 is Raw. As with the units, activated has to be emitted by hand after the index
        // is set.
        page.TypeList()->setCurrentIndex(1);
        emit page.TypeList()->activated(1);
        ASSERT_TRUE(page.ButtonOK()->isEnabled());
        ClickOK(page);
    });
    Select(u"DATA0001"_s);
    m_view->Command(cmdVolumeProperties);
    ASSERT_EQ(page.Seen(), 1);
    const auto seen = VolumesElsewhere()->Item(u"DATA0001"_s);
    EXPECT_EQ(seen->DeviceType(), zemVolumeTypeRaw);
    EXPECT_EQ(seen->SizePages(), 2000);
}

INSTANTIATE_TEST_SUITE_P(Releases, OfflineVolumeTest,
                         ::testing::Values(Setting{"7.4.04.05", "OFFLINE"},
                                           Setting{"7.6.00.12", "OFFLINE"}));

// A Windows server knows files only.
class WindowsVolumeTest : public VolumeViewTest
{
protected:
    // The same volumes as elsewhere, but on a WIN32 server. DATA0002 stays raw in the profile,
    // although the page does not offer that type here; the test below needs this conflict.
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml
            = testing::InstanceProfile(Release(), u"ONLINE"_s, TwoDataVolumes, {}, u"WIN32"_s);
        return options;
    }
};

TEST_P(WindowsVolumeTest, TheTypeIsShownAsTextAndATypeNotOfferedIsNoChoice)
{
    Open();
    // DATA0003 follows DATA0002, a raw volume, which this server does not offer.
    {
        OnPage<frmPPGVolume> page([](frmPPGVolume &page) {
            EXPECT_FALSE(page.TypeList()->isVisible());
            EXPECT_TRUE(page.TypeText()->isVisible());
            // With a single type to choose from, the page shows text instead of a list. The
            // proposed raw type is not in the list, so the text stays empty and OK is disabled.
            EXPECT_EQ(page.TypeList()->count(), 1);
            EXPECT_TRUE(page.TypeText()->text().isEmpty());
            EXPECT_FALSE(page.ButtonOK()->isEnabled());
            ClickCancel(page);
        });
        m_view->Command(cmdVolumeNew);
        EXPECT_EQ(page.Seen(), 1);
    }

    // The block above has ended its page handler, so the second handler alone answers the next
    // page.
    Select(u"DATA0001"_s);
    OnPage<frmPPGVolume> existing([](frmPPGVolume &page) {
        EXPECT_EQ(page.TypeText()->text(), u"File"_s);
        ClickCancel(page);
    });
    m_view->Command(cmdVolumeProperties);
    EXPECT_EQ(existing.Seen(), 1);
}

INSTANTIATE_TEST_SUITE_P(Releases, WindowsVolumeTest,
                         ::testing::Values(Setting{"7.6.00.12", "ONLINE"}));

// An instance on this computer: its locations are folders here, unless written as a Windows
// server writes them.
class LocalVolumeTest : public VolumeViewTest
{
protected:
    // Opens DB1 under a name that starts with <Local> and carries the simulator's port, which
    // makes IsLocal() true. The name is set before the session is opened.
    std::shared_ptr<Database> OpenLocal()
    {
        auto database = NewDatabase(u"DB1"_s, u"dbm,dbm"_s);
        database->SetName(u"<Local>:%1:DB1"_s.arg(Sim().Port()));
        return Opened(database, true);
    }
};

TEST_P(LocalVolumeTest, MissingFoldersAreCreatedOnAYesAndRemovedOnCancel)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Open(zemVolumesModeDefault, OpenLocal());
    ASSERT_TRUE(m_database->IsLocal());
    const QString top = folder.filePath(u"new"_s);
    const QString sub = top + u"/sub"_s;
    // Lets the server refuse the new volume, so that the page stays open after it has created the
    // folders. The first OK does not get that far, because its folder question is answered with
    // No.
    ASSERT_TRUE(Sim().InjectFault(u"command=db_adddevice error=\"-24000,ERR:disk full\""_s));
    OnPage<frmPPGVolume> page([&](frmPPGVolume &page) {
        page.LocationBox()->setText(sub + u"/DAT_0003"_s);
        m_dialogs.Answer(platform::win::vbNo);
        ClickOK(page);
        ASSERT_EQ(m_dialogs.Calls().size(), 1u);
        EXPECT_EQ(m_dialogs.Calls()[0].title, u"Folder Not Found"_s);
        EXPECT_FALSE(QDir(top).exists());
        m_dialogs.Answer(platform::win::vbYes);
        ClickOK(page); // the folders come, the save fails
        // One question from the first OK, then a second question and the error message from the
        // second OK.
        ASSERT_EQ(m_dialogs.Calls().size(), 3u);
        EXPECT_EQ(m_dialogs.Calls()[2].title, u"Error while Save Volume"_s);
        EXPECT_TRUE(QDir(sub).exists());
        // The folders are noted from the outermost inwards. Cancel has to take them away in
        // reverse, since sub lies inside top.
        EXPECT_EQ(page.CreatedFolders(), (QStringList{top, sub}));
        ClickCancel(page);
    });
    m_view->Command(cmdVolumeNew);
    ASSERT_EQ(page.Seen(), 1);
    EXPECT_FALSE(QDir(sub).exists());
    EXPECT_FALSE(QDir(top).exists());
}

TEST_P(LocalVolumeTest, AFolderThatHoldsAFileStaysAfterCancel)
{
    QTemporaryDir folder;
    Open(zemVolumesModeDefault, OpenLocal());
    const QString top = folder.filePath(u"new"_s);
    const QString sub = top + u"/sub"_s;
    ASSERT_TRUE(Sim().InjectFault(u"command=db_adddevice error=\"-24000,ERR:disk full\""_s));
    OnPage<frmPPGVolume> page([&](frmPPGVolume &page) {
        page.LocationBox()->setText(sub + u"/DAT_0003"_s);
        m_dialogs.Answer(platform::win::vbYes);
        ClickOK(page);
        // The file appears after the page has created both folders. Cancel may then remove only
        // sub, which is still empty; deleting top as well would lose the file.
        QFile file(top + u"/keep.txt"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data");
        file.close();
        ClickCancel(page);
    });
    m_view->Command(cmdVolumeNew);
    ASSERT_EQ(page.Seen(), 1);
    EXPECT_FALSE(QDir(sub).exists());
    EXPECT_TRUE(QFile::exists(top + u"/keep.txt"_s));
}

TEST_P(LocalVolumeTest, ServerFormAndRelativeLocationsAskNothing)
{
    // A Windows server's path, and one the server takes from its run directory, name no folder
    // here: nothing is asked and nothing is created in the program's working folder.
    Open(zemVolumesModeDefault, OpenLocal());
    QTemporaryDir working;
    const QString previous = QDir::currentPath();
    // A relative location would be created below the current folder, so an empty temporary one is
    // made current and checked for entries at the end.
    QDir::setCurrent(working.path());
    const QString locations[] = {u"C:\\new\\sub\\DAT_0003"_s, u"new/sub/DAT_0004"_s};
    // Each pass adds a volume in the next free slot: the Windows path goes to DATA0003, the
    // relative one to DATA0004. Size and type stay as proposed.
    for (const QString &location : locations) {
        SCOPED_TRACE(location.toStdString());
        OnPage<frmPPGVolume> page([&location](frmPPGVolume &page) {
            page.LocationBox()->setText(location);
            ClickOK(page);
        });
        m_view->Command(cmdVolumeNew);
        ASSERT_EQ(page.Seen(), 1);
    }
    // The old folder is made current again before the temporary one is deleted at the end of the
    // test.
    QDir::setCurrent(previous);
    EXPECT_TRUE(m_dialogs.Calls().empty());
    EXPECT_TRUE(QDir(working.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // Both locations are kept exactly as typed, without being turned into paths of this computer.
    EXPECT_EQ(m_database->Volumes()->Item(u"DATA0003"_s)->Location(), locations[0]);
    EXPECT_EQ(m_database->Volumes()->Item(u"DATA0004"_s)->Location(), locations[1]);
}

INSTANTIATE_TEST_SUITE_P(Releases, LocalVolumeTest,
                         ::testing::Values(Setting{"7.6.00.12", "ONLINE"}));

} // namespace
} // namespace zemviews
