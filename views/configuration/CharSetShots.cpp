// Not part of the library: renders the character-set grid editors, views and pages with
// realistic entries (the views and pages on the simulator) to PNG files to look at.
// Usage: zemcharsetshots output-folder

#include "assets/Resource.h"
#include "commands/CommandList.h"
#include "objects/configuration/MapcharSet.h"
#include "objects/configuration/MapcharSets.h"
#include "objects/configuration/TermcharSet.h"
#include "objects/configuration/TermcharSets.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/ListView.h"
#include "simulator/testing/SimulatorProcess.h"
#include "views/configuration/ZEMDocMapcharSets.h"
#include "views/configuration/ZEMDocTermcharSets.h"
#include "views/configuration/ctlMapChar.h"
#include "views/configuration/ctlTermChar.h"
#include "views/configuration/frmPPGMapcharSet.h"
#include "views/configuration/frmPPGTermcharSet.h"
#include "views/core/ZEMDocEventHandler.h"
#include "views/core/modGlobal.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace {

using namespace Qt::StringLiterals;

bool Save(QWidget &widget, const QString &path)
{
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

// Each row holds intern code, extern code and comment, while SetCode takes them the other way
// round after the index. The first row therefore becomes SetCode(1, "A-uml", "8E", "C4").
zemobjects::TermcharSet GermanTermchars()
{
    zemobjects::TermcharSet set;
    const char *rows[][3] = {{"C4", "8E", "A-uml"}, {"D6", "99", "O-uml"}, {"DC", "9A", "U-uml"},
                             {"DF", "E1", "sharp s"}, {"E4", "84", "a-uml"}, {"F6", "94", "o-uml"},
                             {"FC", "81", "u-uml"}};
    // Entries of a set count from 1, not from 0.
    int index = 1;
    for (const auto &row : rows)
        set.SetCode(index++, QString::fromLatin1(row[2]), QString::fromLatin1(row[1]),
                    QString::fromLatin1(row[0]));
    return set;
}

// Each row pairs an intern code with the hex digits of its replacement, in the order SetCode takes
// them: C4 maps to 4145, the two characters "AE".
zemobjects::MapcharSet GermanMapchars()
{
    zemobjects::MapcharSet set;
    const char *rows[][2] = {{"C4", "4145"}, {"D6", "4F45"}, {"DC", "5545"}, {"DF", "7373"},
                             {"E4", "6165"}, {"F6", "6F65"}, {"FC", "7565"}, {"80", "4555"}};
    int index = 1;
    for (const auto &row : rows)
        set.SetCode(index++, QString::fromLatin1(row[0]), QString::fromLatin1(row[1]));
    return set;
}

// The simulated server's content. ShootViewsAndPages repeats the instance name, the operator and
// the set names GERMAN and DEFAULTMAP as literals, so a rename here has to be made there too.
const char *Profile = R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="PRODDB" state="ONLINE" unicode="YES">
      <operator name="dbm" password="dbm"/>
      <termcharset name="GERMAN" code="ASCII" state="ENABLED">
        <entry intern="C4" extern="8E" comment="A-uml"/><entry intern="D6" extern="99" comment="O-uml"/>
        <entry intern="DC" extern="9A" comment="U-uml"/><entry intern="DF" extern="E1" comment="sharp s"/>
      </termcharset>
      <termcharset name="HOST390" code="EBCDIC" state="DISABLED">
        <entry intern="41" extern="C1"/><entry intern="42" extern="C2"/>
      </termcharset>
      <termcharset name="NORDIC" code="ASCII" state="ENABLED"><entry intern="C5" extern="8F" comment="A-ring"/></termcharset>
      <mapcharset name="DEFAULTMAP" code="ASCII">
        <entry intern="C4" map="4145"/><entry intern="D6" map="4F45"/><entry intern="DC" map="5545"/>
        <entry intern="DF" map="7373"/><entry intern="E4" map="6165"/><entry intern="80" map="4555"/>
      </mapcharset>
      <mapcharset name="WIDEMAP" code="UNICODE"><entry intern="00C4" map="41450000"/></mapcharset>
    </instance>
  </server>
</zemsim>)";

// A grid editor filling a shown window of 300 by 260 pixels.
template<typename Editor>
Editor *HostEditor(QWidget &window)
{
    window.resize(300, 260);
    // The window is the parent and deletes the editor, so the returned pointer is good only as
    // long as the window lives.
    auto *editor = new Editor(&window);
    editor->setGeometry(0, 0, 300, 260);
    // The wait needs a shown window. Its result is dropped on purpose: after a timeout the picture
    // is still taken.
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    return editor;
}

// Renders the page prepared for its mode once it has been laid out and shown.
template<typename Page, typename Target, typename Source>
bool ShootPage(const std::shared_ptr<zemobjects::Database> &database, Target target,
               Source source, const QString &path)
{
    Page page;
    // The two arguments choose the mode: a target edits that set, a source alone starts a copy of
    // it, and two nulls start a new set. This comes before show, so the page appears already
    // filled.
    page.Prepare(database, std::move(target), std::move(source));
    page.show();
    (void)QTest::qWaitForWindowExposed(&page);
    // Handles what showing the page has queued, such as posted layout events and timers that are
    // due, so that the grab does not catch a half-finished page.
    QApplication::processEvents();
    const bool saved = Save(page, path);
    page.hide();
    return saved;
}

// Renders the view hosted on the database once it has read its sets and select has run.
template<typename View>
bool ShootView(const std::shared_ptr<zemobjects::Database> &database, const QString &path,
               const std::function<void(View &)> &select)
{
    // Declared before the view, so it is destroyed after it.
    auto commands = std::make_shared<zemcommands::CommandList>();
    View view;
    view.resize(520, 300);
    // The order is the one Host in the view tests uses: Init, then database and command list, then
    // show, and Refresh last, when the view has all it needs to read and list the sets.
    view.Init();
    view.SetDatabase(database);
    view.SetCommandList(commands);
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);
    view.Refresh();
    // Runs after Refresh because a callback may pick a row by its index, which needs a filled
    // list.
    select(view);
    const bool saved = Save(view, path);
    // Takes the view off the command list and resets it while the list and the database still
    // exist.
    view.SetCommandList(nullptr);
    view.Reset();
    return saved;
}

// Starts a simulator, connects one database to it and lets the views and pages share that session.
// Without a simulator or a session nothing can be rendered, so both failures return at once; a
// picture that fails only clears ok.
bool ShootViewsAndPages(const QString &folder)
{
    zemsim::testing::ProcessOptions options;
    options.profileXml = Profile;
    zemsim::testing::SimulatorProcess simulator(options);
    if (!simulator.Start()) {
        std::printf("FAILED to start the simulator: %s\n", qPrintable(simulator.Error()));
        return false;
    }
    zemassets::Resource resource;
    zemviews::ZEMDocEventHandler relay;
    zemviews::modGlobal::SetResource(&resource);
    zemviews::modGlobal::SetEventHandler(&relay);
    auto database = std::make_shared<zemobjects::Database>();
    // The name is the server address and the instance joined by a colon; PRODDB must match the
    // instance in Profile.
    database->SetName(simulator.Address() + u":PRODDB"_s);
    database->SetUserName(u"dbm"_s);
    database->SetPassword(u"dbm"_s);
    if (!database->OpenSession(true)) {
        std::printf("FAILED to connect: %s\n", qPrintable(database->LastError()->Text()));
        return false;
    }
    // The &= operator evaluates its right side even when ok is already false, so one failed
    // picture does not keep the later ones from being written.
    bool ok = true;
    ok &= ShootView<zemviews::ZEMDocTermcharSets>(
        database, folder + u"/ZEMDocTermcharSets.png"_s, [](zemviews::ZEMDocTermcharSets &view) {
            // List items count from 1, so this selects the first set and the picture shows a
            // highlighted row.
            platform::controls::ListView *list = view.lvwTermcharSets();
            list->SetSelectedItem(&list->ListItems().Item(1));
        });
    ok &= ShootView<zemviews::ZEMDocMapcharSets>(database, folder + u"/ZEMDocMapcharSets.png"_s,
                                                 [](zemviews::ZEMDocMapcharSets &) {});
    const auto german = database->TermcharSets()->Item(u"GERMAN"_s);
    ok &= ShootPage<zemviews::frmPPGTermcharSet>(database, german, nullptr,
                                                 folder + u"/frmPPGTermcharSet-edit.png"_s);
    // Neither target nor source: the page for a new set.
    ok &= ShootPage<zemviews::frmPPGTermcharSet>(database, nullptr, nullptr,
                                                 folder + u"/frmPPGTermcharSet-new.png"_s);
    QString error;
    // Reads the mapping sets from the server before DEFAULTMAP is looked up by name.
    database->MapcharSets()->ReQuery(error);
    const auto map = database->MapcharSets()->Item(u"DEFAULTMAP"_s);
    ok &= ShootPage<zemviews::frmPPGMapcharSet>(database, map, nullptr,
                                                folder + u"/frmPPGMapcharSet-edit.png"_s);
    // No target but a source: the page for a copy of DEFAULTMAP.
    ok &= ShootPage<zemviews::frmPPGMapcharSet>(database, nullptr, map,
                                                folder + u"/frmPPGMapcharSet-copy.png"_s);
    // The session is finished before the simulator it talks to is stopped.
    database->CleanUp();
    // Both globals were given addresses of locals of this function, so they go back to null while
    // those still exist.
    zemviews::modGlobal::SetEventHandler(nullptr);
    zemviews::modGlobal::SetResource(nullptr);
    ok &= simulator.Stop();
    return ok;
}

} // namespace

// Without an argument the pictures go to the current directory. The exit code is 0 only if each
// picture was saved and the simulator started, connected and stopped without failure.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    bool ok = true;

    QWidget termWindow;
    auto *term = HostEditor<zemviews::ctlTermChar>(termWindow);
    term->Grid_Setup(GermanTermchars());
    // Two steps down from the first entry put the open cell editor on the third one, DC.
    QTest::keyClick(term->EditBox(), Qt::Key_Down);
    QTest::keyClick(term->EditBox(), Qt::Key_Down);
    ok &= Save(termWindow, folder + u"/ctlTermChar.png"_s);

    QWidget mapWindow;
    auto *map = HostEditor<zemviews::ctlMapChar>(mapWindow);
    // The grid takes this set by address, so it needs a named object rather than a temporary.
    const auto mapSet = GermanMapchars();
    map->Grid_Setup(&mapSet);
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(map->EditBox(), Qt::Key_Down);
    // The first Right takes the caret to the end of the intern code, the second leaves the cell
    // for the map code beside it.
    QTest::keyClick(map->EditBox(), Qt::Key_Right);
    QTest::keyClick(map->EditBox(), Qt::Key_Right);
    ok &= Save(mapWindow, folder + u"/ctlMapChar.png"_s);

    // Null sets the same grid up for a new set. The scroll value is held within the bar's range.
    map->Grid_Setup(nullptr);
    map->Grid()->verticalScrollBar()->setValue(100);
    ok &= Save(mapWindow, folder + u"/ctlMapChar-new-scrolled.png"_s);
    ok &= ShootViewsAndPages(folder);
    return ok ? 0 : 1;
}
