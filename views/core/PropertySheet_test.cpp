// The keyboard path through every property page: where each opens and where Tab goes.

#include "views/core/PropertySheet.h"

#include "views/backup/frmPPGMedium.h"
#include "views/configuration/CharSetGrid.h"
#include "views/configuration/ctlMapChar.h"
#include "views/configuration/ctlTermChar.h"
#include "views/configuration/frmPPGMapcharSet.h"
#include "views/configuration/frmPPGParameter.h"
#include "views/configuration/frmPPGTermcharSet.h"
#include "views/configuration/frmPPGVolume.h"
#include "views/core/ViewTesting_p.h"

#include "controls/grid/Grid.h"
#include "objects/backup/Backup.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/configuration/MapcharSets.h"
#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"
#include "objects/configuration/TermcharSets.h"
#include "objects/configuration/Volume.h"
#include "objects/configuration/Volumes.h"
#include "platform/win/MsgBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;
using testing::ModalHandler;

// The cases further down depend on these names. Two DATA volumes exist where four are allowed, so
// a third can be added as DATA0003. PAR\P01 and PAR\P02 are asked for together as the parallel
// medium PAR, while DATA is a single one. GERMAN and MAPA are the existing character sets that get
// edited.
const char *const PagesProfile = R"(<zemsim>
  <server name="localhost" release="7.6.00.12" os="UNIX">
    <instance name="DB1" state="ONLINE" maxDataVolumes="4" maxLogVolumes="2" param.MAXBACKUPDEVS="2">
      <operator name="dbm" password="dbm"/>
      <volume class="DATA" number="1" location="/var/opt/zem/data/DB1/DAT_0001" size="64000"/>
      <volume class="DATA" number="2" location="/var/opt/zem/data/DB1/DAT_0002" size="64000"/>
      <volume class="LOG" number="1" location="/var/opt/zem/log/DB1/LOG_001" size="16000"/>
      <medium name="DATA" location="/backup/data" size="2560"/>
      <medium name="PAR\P01" location="/backup/par1"/>
      <medium name="PAR\P02" location="/backup/par2"/>
      <termcharset name="GERMAN" code="ASCII" state="ENABLED">
        <entry intern="C4" extern="8E" comment="AE"/>
      </termcharset>
      <mapcharset name="MAPA" code="ASCII"><entry intern="C4" map="4145"/></mapcharset>
    </instance>
  </server>
</zemsim>)";

class PropertyPagesTest : public testing::SimViewTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = PagesProfile;
        return options;
    }

    platform::win::ScriptedDialogs dialogs;
};

// Gives the rectangle in window coordinates, so that fields nested in different containers can be
// compared with each other.
QRect PlaceIn(const QWidget *widget, const QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Labels a widget in failure messages by its class and object name: a QLineEdit named txtName
// reads "QLineEdit txtName". Null is allowed and reads "(none)", because the focus can be nowhere.
std::string NameOf(const QWidget *widget)
{
    if (!widget)
        return "(none)";
    const QString name = widget->objectName();
    const QString text = QString::fromLatin1(widget->metaObject()->className())
                         + (name.isEmpty() ? QString() : u' ' + name);
    return text.toStdString();
}

// Tabs from the tab bar once round the shown page: its fields, then the buttons, then back.
QList<QWidget *> WalkPage(PropertySheet &sheet, int position)
{
    QTabBar *tabBar = sheet.Tabs()->tabBar();
    sheet.ShowPage(position);
    // Starting on the tab bar makes the first Tab land on the first field, and coming back to the
    // tab bar marks the full circle.
    tabBar->setFocus(Qt::TabFocusReason);
    QList<QWidget *> walk;
    // The limit ends the walk when the focus chain loops without reaching the tab bar. The last
    // entry is then another widget, which ExpectReadingOrder reports.
    for (int step = 0; step < 40; ++step) {
        // The key goes to whichever widget has the focus now, since that changes with every step.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        walk.append(focus);
        // The stop is appended before this test, so a complete walk ends with the tab bar itself.
        // A lost focus ends it as well, as there is no widget left to send the next key to.
        if (focus == tabBar || !focus)
            break;
    }
    return walk;
}

// The page's own fields come first, in reading order, then the usable buttons, then the tabs.
void ExpectReadingOrder(PropertySheet &sheet, int position)
{
    SCOPED_TRACE("page " + std::to_string(position));
    // Positions count from 1, the indexes of QTabWidget from 0.
    QWidget *page = sheet.Tabs()->widget(position - 1);
    const QList<QWidget *> walk = WalkPage(sheet, position);
    ASSERT_FALSE(walk.isEmpty());
    // A failed ASSERT leaves just this function; the caller goes on with the next page.
    ASSERT_EQ(walk.last(), sheet.Tabs()->tabBar()) << "Tab does not come round to the tabs";
    QList<QWidget *> buttons;
    // The order of this list is the order in which Tab has to visit the buttons. Hidden and
    // disabled ones are left out because they take no focus.
    for (QPushButton *button : {sheet.ButtonOK(), sheet.ButtonCancel(), sheet.ButtonApply(),
                                sheet.ButtonHelp()}) {
        if (button->isVisible() && button->isEnabled())
            buttons.append(button);
    }
    // The walk consists of the fields, the buttons and one final tab bar. With 6 stops and two
    // usable buttons, 6 - 1 - 2 = 3 stops are fields, and the buttons must stand at 3 and 4.
    const qsizetype fieldCount = walk.size() - 1 - buttons.size();
    // Without this check a page whose fields are all skipped would pass the loop below with
    // nothing compared.
    ASSERT_GE(fieldCount, 1) << "no field of the page is reached";
    EXPECT_EQ(walk.mid(fieldCount, buttons.size()), buttons) << "the buttons follow the fields";
    for (qsizetype at = 0; at < fieldCount; ++at) {
        SCOPED_TRACE(NameOf(walk.at(at)));
        EXPECT_TRUE(page->isAncestorOf(walk.at(at))) << "a field of another place";
        if (at == 0)
            continue;
        const QRect before = PlaceIn(walk.at(at - 1), &sheet);
        const QRect here = PlaceIn(walk.at(at), &sheet);
        // Two fields share a row when their vertical extents overlap, even if their tops differ:
        // 10 to 30 and 12 to 32 do, because 12 < 30 and 10 < 32. A field from 40 to 60 is in a
        // later row than the first, because 40 < 30 fails.
        const bool sameRow = here.top() < before.bottom() && before.top() < here.bottom();
        // Going up means lying wholly above the previous field; a few pixels of offset within a
        // row are tolerated.
        EXPECT_FALSE(here.bottom() < before.top()) << "goes up after " << NameOf(walk.at(at - 1));
        // Left to right is demanded within a row alone, since the first field of the next row
        // normally lies further left.
        EXPECT_FALSE(sameRow && here.left() < before.left())
            << "goes left after " << NameOf(walk.at(at - 1));
    }
    // Every field a user can reach with the mouse is on the way.
    for (QWidget *child : page->findChildren<QWidget *>()) {
        // A widget with a focus proxy hands the focus on, so it can't appear in the walk itself,
        // and the parts of such a widget are left out too. The mask accepts Qt::StrongFocus, which
        // contains the TabFocus bit, and drops Qt::ClickFocus, which does not.
        if (child->isVisible() && child->isEnabled() && !child->focusProxy()
            && (child->focusPolicy() & Qt::TabFocus) == Qt::TabFocus
            && !child->parentWidget()->focusProxy()) {
            EXPECT_TRUE(walk.contains(child)) << NameOf(child) << " is never reached";
        }
    }
}

// One way of opening a property page. As open blocks while the page is up, first is called from
// within it, by the handler that the test installs beforehand.
struct PageCase
{
    const char *name;
    // Opens the page modally; it returns when the page has closed.
    std::function<void(const std::shared_ptr<zemobjects::Database> &)> open;
    // The field that has the focus when the page opens.
    std::function<QWidget *(PropertySheet &)> first;
};

// Wraps a picker for one page class into the common signature of PageCase::first. Page must be the
// class that the case opens, because the result of the cast is used directly. It is named at the
// call since it can't be deduced from a lambda.
template <class Page> std::function<QWidget *(PropertySheet &)> First(QWidget *(*pick)(Page &))
{
    return [pick](PropertySheet &sheet) { return pick(*qobject_cast<Page *>(&sheet)); };
}

// Loads the media before looking one up. A failed load is reported but doesn't stop the lookup, so
// callers check the result before they open a page with it.
std::shared_ptr<zemobjects::Medium> MediumNamed(zemobjects::Database &database,
                                                const QString &name, bool parallel)
{
    const auto media = database.Backup()->Media();
    EXPECT_TRUE(media->OpenMedia(true));
    return media->ItemByName(name, parallel);
}

// The refresh fills the collection that Item then searches; its failure is reported and the lookup
// still runs.
std::shared_ptr<zemobjects::Volume> VolumeNamed(zemobjects::Database &database, const QString &name)
{
    EXPECT_TRUE(database.Volumes()->Refresh());
    return database.Volumes()->Item(name);
}

std::shared_ptr<zemobjects::Parameter> ParameterNamed(zemobjects::Database &database,
                                                      const QString &name)
{
    EXPECT_TRUE(database.Parameters()->RefreshParams());
    return database.Parameters()->Item(name);
}

// The same page class appears several times because its first field depends on the mode: a new
// medium starts in its name, an existing single one in its location and an existing parallel one
// in the grid. The cases run in this order on one shared database.
const PageCase PageCases[] = {
    {"new single medium",
     [](const std::shared_ptr<zemobjects::Database> &database) {
         zemobjects::Database &db = *database;
         std::shared_ptr<zemobjects::Medium> medium;
         // The temporary page lives until the end of the statement, which suffices because the
         // call returns after the page has closed. The third argument separates this case from the
         // parallel one below.
         frmPPGMedium().NewMedium(&db, medium, false, 0, false, 0);
     },
     First<frmPPGMedium>([](frmPPGMedium &page) -> QWidget * { return page.txtName(); })},
    {"new parallel medium",
     [](const std::shared_ptr<zemobjects::Database> &database) {
         zemobjects::Database &db = *database;
         std::shared_ptr<zemobjects::Medium> medium;
         frmPPGMedium().NewMedium(&db, medium, true, 0, false, 0);
     },
     First<frmPPGMedium>([](frmPPGMedium &page) -> QWidget * { return page.txtName(); })},
    {"single medium",
     [](const std::shared_ptr<zemobjects::Database> &database) {
         zemobjects::Database &db = *database;
         auto medium = MediumNamed(db, u"DATA"_s, false);
         QString newName;
         // ASSERT returns from the lambda without opening a page, so the test's check of Handled
         // fails for this case too.
         ASSERT_TRUE(medium);
         frmPPGMedium().EditMedium(&db, medium, newName, 0, false, 0);
     },
     First<frmPPGMedium>([](frmPPGMedium &page) -> QWidget * { return page.txtLocation(); })},
    {"parallel medium",
     [](const std::shared_ptr<zemobjects::Database> &database) {
         zemobjects::Database &db = *database;
         auto medium = MediumNamed(db, u"PAR"_s, true);
         QString newName;
         ASSERT_TRUE(medium);
         frmPPGMedium().EditMedium(&db, medium, newName, 0, false, 0);
     },
     First<frmPPGMedium>([](frmPPGMedium &page) -> QWidget * { return page.grdGeneral(); })},
    {"copied medium",
     [](const std::shared_ptr<zemobjects::Database> &database) {
         zemobjects::Database &db = *database;
         auto medium = MediumNamed(db, u"DATA"_s, false);
         ASSERT_TRUE(medium);
         frmPPGMedium().CopyMedium(&db, medium, 0, false, 0);
     },
     First<frmPPGMedium>([](frmPPGMedium &page) -> QWidget * { return page.txtName(); })},
    {"parameter with a free value",
     [](const std::shared_ptr<zemobjects::Database> &database) {
         zemobjects::Database &db = *database;
         frmPPGParameter().EditParameter(db, ParameterNamed(db, u"MAXUSERTASKS"_s));
     },
     First<frmPPGParameter>([](frmPPGParameter &page) -> QWidget * { return page.NewValueBox(); })},
    {"parameter with a value list",
     [](const std::shared_ptr<zemobjects::Database> &database) {
         zemobjects::Database &db = *database;
         frmPPGParameter().EditParameter(db, ParameterNamed(db, u"DATE_TIME_FORMAT"_s));
     },
     First<frmPPGParameter>([](frmPPGParameter &page) -> QWidget * { return page.NewValueList(); })},
    {"parameter that cannot change",
     [](const std::shared_ptr<zemobjects::Database> &database) {
         zemobjects::Database &db = *database;
         // There is no new value to enter for this parameter, so the focus is expected in the name
         // box.
         frmPPGParameter().EditParameter(db, ParameterNamed(db, u"_PAGE_SIZE"_s));
     },
     First<frmPPGParameter>([](frmPPGParameter &page) -> QWidget * { return page.NameBox(); })},
    {"new volume",
     [](const std::shared_ptr<zemobjects::Database> &database) {
         zemobjects::Database &db = *database;
         // This is a statement of its own so that the volumes are refreshed before DATA0003 is
         // looked up. As arguments of one call, the two would have no fixed order.
         auto previous = VolumeNamed(db, u"DATA0002"_s);
         frmPPGVolume().AddVolume(db, db.Volumes()->Item(u"DATA0003"_s), previous, 0, 1);
     },
     First<frmPPGVolume>([](frmPPGVolume &page) -> QWidget * { return page.SizeBox(); })},
    {"volume",
     [](const std::shared_ptr<zemobjects::Database> &database) {
         zemobjects::Database &db = *database;
         frmPPGVolume().EditVolume(db, VolumeNamed(db, u"DATA0001"_s), nullptr, 0, 1);
     },
     First<frmPPGVolume>([](frmPPGVolume &page) -> QWidget * { return page.SizeBox(); })},
    {"new termchar set",
     [](const std::shared_ptr<zemobjects::Database> &database) {
         std::shared_ptr<zemobjects::TermcharSet> set;
         frmPPGTermcharSet().NewTermcharSet(database, set);
     },
     First<frmPPGTermcharSet>([](frmPPGTermcharSet &page) -> QWidget * { return page.txtName(); })},
    {"termchar set",
     [](const std::shared_ptr<zemobjects::Database> &database) {
         // The sets are read before Item looks for GERMAN among them.
         EXPECT_TRUE(database->TermcharSets()->Refresh());
         auto set = database->TermcharSets()->Item(u"GERMAN"_s);
         frmPPGTermcharSet().EditTermcharSet(database, set);
     },
     First<frmPPGTermcharSet>(
         [](frmPPGTermcharSet &page) -> QWidget * { return page.ctrTermChar()->EditBox(); })},
    {"new mapchar set",
     [](const std::shared_ptr<zemobjects::Database> &database) {
         std::shared_ptr<zemobjects::MapcharSet> set;
         frmPPGMapcharSet().NewMapcharSet(database, set);
     },
     First<frmPPGMapcharSet>([](frmPPGMapcharSet &page) -> QWidget * { return page.txtName(); })},
    {"mapchar set",
     [](const std::shared_ptr<zemobjects::Database> &database) {
         QString error;
         EXPECT_TRUE(database->MapcharSets()->ReQuery(error)) << error.toStdString();
         auto set = database->MapcharSets()->Item(u"MAPA"_s);
         frmPPGMapcharSet().EditMapcharSet(database, set);
     },
     First<frmPPGMapcharSet>(
         [](frmPPGMapcharSet &page) -> QWidget * { return page.ctrMapchar()->EditBox(); })},
};

TEST_F(PropertyPagesTest, EveryPageOpensInItsFirstFieldAndTabsThroughTheFieldsBeforeTheButtons)
{
    const auto database = Connect(u"DB1"_s);
    for (const PageCase &entry : PageCases) {
        SCOPED_TRACE(entry.name);
        // The handler has to exist before open is called, because open blocks. Its timer fires in
        // the event loop of the modal page and runs this lambda there.
        ModalHandler<PropertySheet> handler([&entry](PropertySheet &sheet) {
            QWidget *first = entry.first(sheet);
            ASSERT_NE(first, nullptr);
            // The focus may also sit in a child of the expected field, as with a grid or another
            // composite control.
            const auto focusIsOnFirst = [first] {
                QWidget *focus = QApplication::focusWidget();
                return focus && (focus == first || first->isAncestorOf(focus));
            };
            // The focus can arrive after the page has become visible, hence a wait of up to 2
            // seconds. It comes before the walks, which move the focus themselves.
            EXPECT_TRUE(QTest::qWaitFor(focusIsOnFirst, 2000))
                << "opens in " << NameOf(QApplication::focusWidget());
            for (int position = 1; position <= sheet.PageCount(); ++position)
                ExpectReadingOrder(sheet, position);
            // Closing the page ends its modal loop and lets open return; Cancel does so without
            // running the page's save.
            sheet.ButtonCancel()->click();
        });
        entry.open(database);
        // If no page came up, none of the checks above ran, and the case would pass without this
        // line.
        EXPECT_TRUE(handler.Handled());
    }
}

} // namespace
} // namespace zemviews
