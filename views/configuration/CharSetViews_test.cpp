// The character-set views with their dialogs and grid editors, driven by keyboard and mouse
// against the simulator.

#include "assets/Resource.h"
#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "objects/configuration/MapcharSet.h"
#include "objects/configuration/MapcharSets.h"
#include "objects/configuration/TermcharSet.h"
#include "objects/configuration/TermcharSets.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/configuration/ZEMDocMapcharSets.h"
#include "views/configuration/ZEMDocTermcharSets.h"
#include "views/configuration/ctlMapChar.h"
#include "views/configuration/ctlTermChar.h"
#include "views/configuration/frmPPGMapcharSet.h"
#include "views/configuration/frmPPGTermcharSet.h"
#include "views/core/ZEMDocEventHandler.h"
#include "views/core/modGlobal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <ostream>

// GoogleTest finds PrintTo through the namespace of the argument's type, so the overloads must sit
// in Qt's own namespace, which these macros open when Qt is built with one. They make a failed
// comparison print readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A list of two rows prints as {GERMAN|ASCII|YES | LATIN|EBCDIC|NO}: blanks around the bar part
// the rows, bare bars part the columns.
inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{' << texts.join(u" | ").toStdString() << '}';
}
QT_END_NAMESPACE

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;

// The parameter of the suite: each test runs once per value.
struct Release
{
    // Points to a string literal, so copies of the struct can share it without owning it.
    const char *name;
    bool unicode; // the instance is a UNICODE instance
};

QByteArray Profile(const Release &release)
{
    // Both places are filled by a single arg call, which replaces them in one pass. A further
    // percent sign followed by a digit in the XML would be taken for a place as well.
    return uR"(<zemsim>
  <server name="localhost" release="%1">
    <instance name="DB1" state="ONLINE" unicode="%2">
      <operator name="dbm" password="dbm"/>
      <termcharset name="GERMAN" code="ASCII" state="ENABLED">
        <entry intern="C4" extern="8E" comment="AE"/>
      </termcharset>
      <mapcharset name="MAPA" code="ASCII"><entry intern="C4" map="4145"/></mapcharset>
    </instance>
  </server>
</zemsim>)"_s.arg(QString::fromLatin1(release.name), release.unicode ? u"YES"_s : u"NO"_s)
        .toUtf8();
}

// Runs script on the modal dialog that the action opens; a dialog the script leaves open is
// cancelled, so that a failed step cannot hang the test.
void WithModal(const std::function<void()> &action, const std::function<void(QDialog &)> &script)
{
    // The action blocks inside the dialog's own event loop, so the script cannot simply follow it.
    // A timer started beforehand fires within that loop and runs the script there.
    bool ran = false;
    auto *poll = new QTimer;
    poll->setInterval(5);
    // Counts the ticks that found no dialog. At 5 ms each, 2000 of them are at least ten seconds,
    // after which the polling gives up and ran stays false.
    int attempts = 0;
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++attempts > 2000)
                poll->stop();
            return;
        }
        // Stopped before the script runs: the waits in a script process events, and a timer still
        // running would start the script a second time inside itself.
        poll->stop();
        ran = true;
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        script(*dialog);
        // Also reached when an ASSERT in the script fails, since that returns only from the
        // script. Rejecting the dialog ends its event loop and lets the action return.
        if (dialog->isVisible())
            dialog->reject();
    });
    // The timer must run before the action, which returns only once the dialog is closed. Deleting
    // it afterwards drops the connection, whose lambda refers to locals of this function.
    poll->start();
    action();
    delete poll;
    EXPECT_TRUE(ran) << "no dialog opened";
}

// Clicks a cell of a grid editor, which opens the editor there.
void ClickCell(CharSetGrid &editor, int row, int col)
{
    // Row 0 is the heading, so row 1 is the first entry. The cell is scrolled into view first
    // because visualRect gives viewport coordinates, and a click outside the visible part would
    // miss it. For the same reason the click goes to the viewport, not to the grid.
    platform::controls::FlexGrid *grid = editor.Grid();
    grid->scrollTo(grid->model()->index(row, col));
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Keys go to the edit box lying over the open cell, not to the grid. The box is asked for on each
// call, so a test can go on typing after the editor has moved.
void Key(CharSetGrid &editor, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(editor.EditBox(), key, modifiers);
}

// Sends the text as single key presses, so it passes through the editor's input handling as a
// user's typing would: "c1" typed into a code cell is stored as C1.
void Type(CharSetGrid &editor, const QString &text)
{
    QTest::keyClicks(editor.EditBox(), text);
}

// Turns each list row into one string to compare. The first column is the item's text, the others
// are its sub-items from 1 on, so three headers give text, SubItems(1) and SubItems(2), as in
// "GERMAN|ASCII|YES".
QStringList Rows(platform::controls::ListView *list)
{
    QStringList rows;
    for (int index = 1; index <= list->ListItems().Count(); ++index) {
        platform::controls::ListItem &item = list->ListItems().Item(index);
        QString row = item.Text();
        for (int col = 1; col < list->ColumnHeaders().Count(); ++col)
            row += u'|' + item.SubItems(col);
        rows << row;
    }
    return rows;
}

// Gives each test a simulator, a connected database, a command list and a window to host the view
// under test. The view is a local of the test and is destroyed before the window, so it leaves its
// parent by itself and is not deleted a second time.
class CharSetViewsTest : public zemsim::testing::SimulatorTest,
                         public ::testing::WithParamInterface<Release>
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = Profile(GetParam());
        return options;
    }

    void SetUp() override
    {
        // The base class comes first because Open needs the address of the running simulator.
        SimulatorTest::SetUp();
        modGlobal::SetResource(&m_resource);
        modGlobal::SetEventHandler(&m_events);
        // Both signals are noted in the order they arrive, so a test can ask which one came last.
        // The flag that comes with the completion is not recorded.
        QObject::connect(&m_events, &ZEMDocEventHandler::ActionBegin, &m_events,
                         [this] { m_relay << u"begin"_s; });
        QObject::connect(&m_events, &ZEMDocEventHandler::ActionComplete, &m_events,
                         [this](bool) { m_relay << u"complete"_s; });
        m_database = Open();
        m_window.resize(520, 360);
    }
    void TearDown() override
    {
        // Covers the extra reader sessions too. They are finished before the base class takes the
        // simulator down, and the globals are cleared before the members they point to are
        // destroyed.
        for (const auto &database : m_opened)
            database->CleanUp();
        modGlobal::SetEventHandler(nullptr);
        modGlobal::SetResource(nullptr);
        SimulatorTest::TearDown();
    }

    // Opens a further session to DB1 and keeps it for TearDown. The check is an EXPECT because an
    // ASSERT returns without a value, which a function with a result cannot do; a failed login
    // therefore still hands back the database.
    std::shared_ptr<zemobjects::Database> Open()
    {
        auto database = std::make_shared<zemobjects::Database>();
        database->SetName(Sim().Address() + u":DB1"_s);
        database->SetUserName(u"dbm"_s);
        database->SetPassword(u"dbm"_s);
        EXPECT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
        m_opened.push_back(database);
        return database;
    }

    // Hosts the view as the main window does and shows it.
    template<typename View>
    void Host(View &view)
    {
        // Adopting the view before the window is shown makes it appear together with the window,
        // with no show of its own.
        view.setParent(&m_window);
        view.setGeometry(0, 0, 520, 360);
        view.Init();
        view.SetDatabase(m_database);
        view.SetCommandList(m_commands);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        // Comes last, since reading and listing the sets needs the database and the command state
        // needs the list.
        view.Refresh();
    }
    // Reads the state from the same list the view was given in Host, so it shows what the view
    // last set for the command.
    bool CommandEnabled(qint32 key) const
    {
        return m_commands->CommandItems()->Item(key)->Enabled();
    }
    // Raises the click on the command list itself, so no menu or toolbar is needed. A command that
    // opens a dialog returns only when that is closed, so such clicks belong inside WithModal.
    void Click(qint32 key) { m_commands->EventItemClick(m_commands->CommandItems()->Item(key).get()); }

    zemassets::Resource m_resource;
    ZEMDocEventHandler m_events;
    QStringList m_relay;
    std::shared_ptr<zemcommands::CommandList> m_commands = std::make_shared<zemcommands::CommandList>();
    std::shared_ptr<zemobjects::Database> m_database;
    // Each database handed out by Open, m_database included.
    std::vector<std::shared_ptr<zemobjects::Database>> m_opened;
    QWidget m_window;
    // Takes the place of the message boxes: Answer sets the button for a coming question and Calls
    // records the boxes shown. The record is not cleared within a test, so the expected counts run
    // on from step to step.
    platform::win::ScriptedDialogs m_dialogs;
};

// The steps build on each other and cannot be reordered. The count of message boxes shows the
// path: 1 after the refused delete, 3 after the failed one with its error box, 4 after the
// successful one and 5 after the name that is taken.
TEST_P(CharSetViewsTest, ATerminalSetIsCreatedEditedCopiedAndDeletedWithTheKeyboard)
{
    ZEMDocTermcharSets view;
    Host(view);
    platform::controls::ListView *list = view.lvwTermcharSets();
    // The columns are name, code type and whether the set is enabled.
    EXPECT_EQ(Rows(list), QStringList{u"GERMAN|ASCII|YES"_s});
    EXPECT_TRUE(CommandEnabled(cmdTermcharSetNew));
    EXPECT_FALSE(CommandEnabled(cmdTermcharSetDelete)); // no row remembered

    // New: the name first, then the grid; OK is ready with the first grid change.
    WithModal([&] { Click(cmdTermcharSetNew); }, [&](QDialog &dialog) {
        auto &page = static_cast<frmPPGTermcharSet &>(dialog);
        EXPECT_EQ(page.windowTitle(), u"Termcharset Properties - New Termcharset"_s);
        // Focus arrives only after events have been handled, so it is waited for rather than
        // checked at once.
        EXPECT_TRUE(QTest::qWaitFor([&page] { return page.txtName()->hasFocus(); }));
        QTest::keyClicks(page.txtName(), u"latin"_s);
        // A name without entries is not enough for a new set.
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        ctlTermChar &grid = *page.ctrTermChar();
        // The columns are intern code, external code and comment, numbered from 0.
        ClickCell(grid, 1, 0);
        Type(grid, u"41"_s);
        EXPECT_TRUE(page.ButtonOK()->isEnabled());
        Key(grid, Qt::Key_Right);
        Type(grid, u"c1"_s);
        Key(grid, Qt::Key_Right);
        Type(grid, u"letterA"_s);
        // From the comment in row 1, Down goes to row 2, Ctrl+Home back to the first cell and Down
        // again to row 2, now in column 0, where 42 starts the second entry.
        Key(grid, Qt::Key_Down);
        Key(grid, Qt::Key_Home, Qt::ControlModifier);
        Key(grid, Qt::Key_Down);
        Type(grid, u"42"_s);
        Key(grid, Qt::Key_Right);
        Type(grid, u"C2"_s); // the editor is still open on this cell when OK is pressed
        QTest::keyClick(page.cmbType(), Qt::Key_Down); // EBCDIC
        QTest::mouseClick(page.chkEnabled(), Qt::LeftButton);
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
        EXPECT_FALSE(page.isVisible());
    });
    // The new row shows the name as typed. The server holds it in capitals, so it is looked up as
    // LATIN below and the list shows LATIN once it has been read again.
    EXPECT_EQ(Rows(list), (QStringList{u"GERMAN|ASCII|YES"_s, u"latin|EBCDIC|YES"_s}));
    // An ASSERT, because the next check dereferences the row.
    ASSERT_NE(view.RememberedRow(), nullptr);
    EXPECT_EQ(view.RememberedRow()->Text(), u"latin"_s);
    EXPECT_TRUE(CommandEnabled(cmdTermcharSetDelete));

    // What the server holds, read on a session of its own.
    const auto reader = Open();
    ASSERT_TRUE(reader->TermcharSets()->Refresh()) << reader->LastError()->Text().toStdString();
    auto latin = reader->TermcharSets()->Item(u"LATIN"_s);
    QString comment, external, intern;
    ASSERT_TRUE(latin->GetCode(1, comment, external, intern));
    // The explicit QString gives a plain string to compare and print even where Qt's string
    // concatenation yields a builder object.
    EXPECT_EQ(QString(intern + u'|' + external + u'|' + comment), u"41|C1|letterA"_s);
    ASSERT_TRUE(latin->GetCode(2, comment, external, intern));
    EXPECT_EQ(QString(intern + u'|' + external), u"42|C2"_s);
    EXPECT_EQ(latin->CodeTypeStr(), u"EBCDIC"_s);

    // Properties with Enter: the name is locked, the grid has the focus on the first cell.
    view.Refresh();
    list->setFocus();
    list->SetSelectedItem(&list->ListItems().Item(u"LATIN"_s));
    // The click makes the view remember the row, on which commands such as delete depend.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(&list->ListItems().Item(u"LATIN"_s)).center());
    WithModal([&] { QTest::keyClick(list, Qt::Key_Return); }, [&](QDialog &dialog) {
        auto &page = static_cast<frmPPGTermcharSet &>(dialog);
        EXPECT_EQ(page.windowTitle(), u"Termcharset Properties - LATIN"_s);
        EXPECT_TRUE(page.txtName()->isReadOnly());
        ctlTermChar &grid = *page.ctrTermChar();
        // 128 entries and the heading row, which makes 128 the last row that can be edited.
        EXPECT_EQ(grid.Grid()->Rows(), 129);
        EXPECT_TRUE(QTest::qWaitFor([&grid] { return grid.EditBox()->hasFocus(); }));
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        Key(grid, Qt::Key_End, Qt::ControlModifier); // last row, comment column
        Type(grid, u"end"_s);
        Key(grid, Qt::Key_Left);                     // caret at the end: stays in the cell
        EXPECT_EQ(grid.EditedCol(), 2);
        EXPECT_EQ(grid.EditedRow(), 128);
        QTest::mouseClick(page.chkEnabled(), Qt::LeftButton); // disable
        // Fills the two codes of the row whose comment was typed before. Moving through its cells
        // must leave that comment as it was, which the check on column 2 proves.
        ClickCell(grid, 128, 0);
        Type(grid, u"7F"_s);
        Key(grid, Qt::Key_Right);
        Type(grid, u"FF"_s);
        EXPECT_EQ(grid.Grid()->TextMatrix(128, 2), u"end"_s);
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
    });
    EXPECT_EQ(Rows(list), (QStringList{u"GERMAN|ASCII|YES"_s, u"LATIN|EBCDIC|NO"_s}));

    // Copy: an empty name, the source's type and entries, Enabled cleared; ready once named.
    WithModal([&] { Click(cmdTermcharSetCopy); }, [&](QDialog &dialog) {
        auto &page = static_cast<frmPPGTermcharSet &>(dialog);
        EXPECT_EQ(page.txtName()->text(), u""_s);
        EXPECT_EQ(page.cmbType()->currentText(), u"EBCDIC"_s);
        EXPECT_FALSE(page.chkEnabled()->isChecked());
        // The last row is checked so that a copy that stops early would be noticed.
        EXPECT_EQ(page.ctrTermChar()->Grid()->TextMatrix(128, 2), u"end"_s);
        QTest::keyClicks(page.txtName(), u"LATIN2"_s);
        EXPECT_TRUE(page.ButtonOK()->isEnabled());
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
    });
    EXPECT_EQ(view.RememberedRow()->Text(), u"LATIN2"_s);

    // Delete: No sends nothing, Yes drops the set; Delete with Ctrl held does nothing.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(m_dialogs.Calls().empty());
    // The answer has to be set before the key press, because the question comes up while the key
    // is being handled.
    m_dialogs.Answer(platform::win::vbNo);
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(m_dialogs.Calls().size(), 1u);
    EXPECT_EQ(m_dialogs.Calls()[0].prompt,
              u"Are you sure you want to delete the termcharset 'LATIN2'?"_s);
    EXPECT_EQ(m_dialogs.Calls()[0].title, u"Confirm Termcharset Delete"_s);
    EXPECT_EQ(list->ListItems().Count(), 3);

    // A drop that fails keeps the row, and the next save alters the set instead of dropping it.
    ASSERT_TRUE(Sim().InjectFault(u"command=util_execute error=\"-24988,ERR_SQL:row locked\""_s));
    m_dialogs.Answer(platform::win::vbYes);
    Click(cmdTermcharSetDelete);
    // Two boxes more than before: the question answered with Yes and the error that reports the
    // failed drop.
    ASSERT_EQ(m_dialogs.Calls().size(), 3u);
    EXPECT_EQ(m_dialogs.Calls()[2].title, u"Error"_s);
    EXPECT_EQ(list->ListItems().Count(), 3);
    WithModal([&] { Click(cmdTermcharSetProperties); }, [&](QDialog &dialog) {
        auto &page = static_cast<frmPPGTermcharSet &>(dialog);
        QTest::mouseClick(page.chkEnabled(), Qt::LeftButton);
        EXPECT_TRUE(page.ButtonOK()->isEnabled()); // ticking Enabled is a change
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
        EXPECT_FALSE(page.isVisible());
    });
    // Reads the server again: LATIN2 with YES in the last column shows that the set survived the
    // failed drop and took the change.
    view.Refresh();
    EXPECT_EQ(Rows(list), (QStringList{u"GERMAN|ASCII|YES"_s, u"LATIN|EBCDIC|NO"_s,
                                       u"LATIN2|EBCDIC|YES"_s}));

    m_dialogs.Answer(platform::win::vbYes);
    // Refresh has read the list anew, so the row is clicked again before the delete.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(&list->ListItems().Item(u"LATIN2"_s)).center());
    Click(cmdTermcharSetDelete);
    EXPECT_EQ(Rows(list), (QStringList{u"GERMAN|ASCII|YES"_s, u"LATIN|EBCDIC|NO"_s}));
    // After a delete the remembered row follows the list's selection, so the next command does not
    // work on the row that is gone.
    EXPECT_EQ(view.RememberedRow(), list->SelectedItem());

    // A new set under the name just dropped replaces the stale entry.
    WithModal([&] { Click(cmdTermcharSetNew); }, [&](QDialog &dialog) {
        auto &page = static_cast<frmPPGTermcharSet &>(dialog);
        QTest::keyClicks(page.txtName(), u"LATIN2"_s);
        ClickCell(*page.ctrTermChar(), 1, 0);
        Type(*page.ctrTermChar(), u"30"_s);
        Key(*page.ctrTermChar(), Qt::Key_Right);
        Type(*page.ctrTermChar(), u"F0"_s);
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
        EXPECT_FALSE(page.isVisible());
    });
    EXPECT_EQ(list->ListItems().Count(), 3);
    view.Refresh();
    // Neither type nor Enabled was touched in the dialog, so the row shows the defaults of a new
    // set, ASCII and NO. That also tells it from the dropped LATIN2, which was EBCDIC.
    EXPECT_EQ(Rows(list),
              (QStringList{u"GERMAN|ASCII|YES"_s, u"LATIN|EBCDIC|NO"_s, u"LATIN2|ASCII|NO"_s}));
    ASSERT_EQ(m_dialogs.Calls().size(), 4u); // no error box on the way

    // The name of a set on the server is refused before anything is sent.
    WithModal([&] { Click(cmdTermcharSetNew); }, [&](QDialog &dialog) {
        auto &page = static_cast<frmPPGTermcharSet &>(dialog);
        // Small letters against GERMAN on the server: the comparison ignores case.
        QTest::keyClicks(page.txtName(), u"german"_s);
        ClickCell(*page.ctrTermChar(), 1, 0);
        Type(*page.ctrTermChar(), u"31"_s);
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
        // The refusal leaves the dialog open. WithModal cancels it after the script, and the list
        // keeps its three rows.
        EXPECT_TRUE(page.isVisible());
        ASSERT_EQ(m_dialogs.Calls().size(), 5u);
        EXPECT_EQ(m_dialogs.Calls()[4].title, u"Error Creating Termchar Set"_s);
    });
    EXPECT_EQ(list->ListItems().Count(), 3);
}

// Follows one new set from the choice of types to the codes on the server, with a clash of names
// on the way that must not lose the entries already typed.
TEST_P(CharSetViewsTest, AMappingSetIsCreatedWithItsNameCheckedAndItsCodesTyped)
{
    ZEMDocMapcharSets view;
    Host(view);
    platform::controls::ListView *list = view.lvwMapcharSets();
    EXPECT_EQ(Rows(list), QStringList{u"MAPA|ASCII"_s});

    WithModal([&] { Click(cmdMapcharSetNew); }, [&](QDialog &dialog) {
        auto &page = static_cast<frmPPGMapcharSet &>(dialog);
        EXPECT_EQ(page.windowTitle(), u"Mapchar Set Properties - New Mapchar Set"_s);
        QStringList types;
        for (int index = 0; index < page.cmbType()->count(); ++index)
            types << page.cmbType()->itemText(index);
        // UNICODE is offered as a code type only on a UNICODE instance, so the expected list
        // depends on the parameter.
        EXPECT_EQ(types, GetParam().unicode ? (QStringList{u"ASCII"_s, u"UNICODE"_s})
                                            : QStringList{u"ASCII"_s});
        EXPECT_EQ(page.cmbType()->currentText(), u"ASCII"_s);
        ctlMapChar &grid = *page.ctrMapchar();
        // 256 entries and the heading row, twice as many entries as in the terminal set grid.
        EXPECT_EQ(grid.Grid()->Rows(), 257);
        // A grid change first, then the name: OK follows the name.
        ClickCell(grid, 1, 0);
        Type(grid, u"41"_s);
        Key(grid, Qt::Key_Right);
        Type(grid, u"4142"_s); // hex to char
        EXPECT_EQ(grid.Grid()->TextMatrix(1, 2), u"AB"_s);
        // From the map code in row 1 to the one in row 2, then left to its intern code. The caret
        // stands at the start after a move, so a single Left leaves the cell.
        Key(grid, Qt::Key_Down);
        Key(grid, Qt::Key_Left);
        Type(grid, u"42"_s);
        Key(grid, Qt::Key_Right);
        Key(grid, Qt::Key_Right);
        // The text column feeds the map code: Z is 5A, and a single character is filled up with a
        // blank, 20, which gives 5A20.
        Type(grid, u"Z"_s); // char to hex
        EXPECT_EQ(grid.Grid()->TextMatrix(2, 1), u"5A20"_s);
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        // The blanks around the name count as little as its case: "  mapa " is still taken for
        // MAPA.
        QTest::keyClicks(page.txtName(), u"  mapa "_s);
        EXPECT_TRUE(page.ButtonOK()->isEnabled());

        // The name of a set that exists, in other letters: refused, the dialog stays.
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
        EXPECT_TRUE(page.isVisible());
        ASSERT_EQ(m_dialogs.Calls().size(), 1u);
        EXPECT_EQ(m_dialogs.Calls()[0].prompt,
                  u"A mapchar set with the name you specified already exists. Specify a "
                  u"different name."_s);
        EXPECT_EQ(m_dialogs.Calls()[0].title, u"Error Creating Mapchar Set"_s);
        EXPECT_TRUE(page.txtName()->hasFocus());
        // Selects the refused name so that typing replaces it instead of adding to it.
        page.txtName()->selectAll();
        QTest::keyClicks(page.txtName(), u"MAPB"_s);
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
        EXPECT_FALSE(page.isVisible());
    });
    EXPECT_EQ(Rows(list), (QStringList{u"MAPA|ASCII"_s, u"MAPB|ASCII"_s}));
    EXPECT_EQ(view.RememberedRow()->Text(), u"MAPB"_s);

    // A second session reads the set back, so the codes come from the server and not from the
    // objects the dialog has filled.
    const auto reader = Open();
    QString error;
    ASSERT_TRUE(reader->MapcharSets()->ReQuery(error)) << error.toStdString();
    const auto mapb = reader->MapcharSets()->Item(u"MAPB"_s);
    QString intern, mapCode;
    ASSERT_TRUE(mapb->GetCode(1, intern, mapCode));
    EXPECT_EQ(QString(intern + u'>' + mapCode), u"41>4142"_s);
    ASSERT_TRUE(mapb->GetCode(2, intern, mapCode));
    EXPECT_EQ(QString(intern + u'>' + mapCode), u"42>5A20"_s);
}

// Starts from the MAPA of the profile, whose single entry maps C4 to 4145, and changes that code
// through the text column.
TEST_P(CharSetViewsTest, AMappingSetIsEditedCopiedAndDeleted)
{
    ZEMDocMapcharSets view;
    Host(view);
    platform::controls::ListView *list = view.lvwMapcharSets();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(&list->ListItems().Item(1)).center());
    ASSERT_NE(view.RememberedRow(), nullptr);
    EXPECT_EQ(m_relay.back(), u"complete"_s); // the click relays the end of a busy state

    WithModal([&] { Click(cmdMapcharSetProperties); }, [&](QDialog &dialog) {
        auto &page = static_cast<frmPPGMapcharSet &>(dialog);
        EXPECT_EQ(page.windowTitle(), u"Mapchar Set Properties - MAPA"_s);
        ctlMapChar &grid = *page.ctrMapchar();
        EXPECT_EQ(grid.Grid()->TextMatrix(1, 2), u"AE"_s);
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        // A Right inside a filled cell first goes to the end of its text, so each of the two
        // filled cells takes two presses to cross.
        Key(grid, Qt::Key_Right); // caret to the end of "C4"
        Key(grid, Qt::Key_Right);
        Key(grid, Qt::Key_Right); // caret to the end of "4145"
        Key(grid, Qt::Key_Right); // Ext. ASCII of row 1
        EXPECT_EQ(grid.EditedCol(), 2);
        grid.EditBox()->clear();
        // The typed character has the code C4 in Latin-1. Filled up with a blank it becomes the
        // map code C420.
        Type(grid, u"\u00C4"_s);
        EXPECT_EQ(grid.Grid()->TextMatrix(1, 1), u"C420"_s);
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
        EXPECT_FALSE(page.isVisible());
    });

    WithModal([&] { Click(cmdMapcharSetCopy); }, [&](QDialog &dialog) {
        auto &page = static_cast<frmPPGMapcharSet &>(dialog);
        EXPECT_EQ(page.windowTitle(), u"Mapchar Set Properties - New Mapcharset"_s);
        // The copy already shows the code saved a moment ago, with no Refresh in between.
        EXPECT_EQ(page.ctrMapchar()->Grid()->TextMatrix(1, 1), u"C420"_s);
        QTest::keyClicks(page.txtName(), u"MAPC"_s);
        EXPECT_TRUE(page.ButtonOK()->isEnabled()); // a copy counts as changed
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
    });
    EXPECT_EQ(Rows(list), (QStringList{u"MAPA|ASCII"_s, u"MAPC|ASCII"_s}));

    m_dialogs.Answer(platform::win::vbYes);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete); // MAPC, the new row
    ASSERT_EQ(m_dialogs.Calls().size(), 1u);
    EXPECT_EQ(m_dialogs.Calls()[0].prompt,
              u"Are you sure you want to delete the mapcharset 'MAPC'?"_s);
    EXPECT_EQ(Rows(list), QStringList{u"MAPA|ASCII"_s});
    // The deleted row must not stay remembered; the view takes the row the list has selected
    // instead.
    EXPECT_EQ(view.RememberedRow(), list->SelectedItem());

    // F5 reads the server again: MAPA was altered, MAPC is gone.
    QTest::keyClick(list, Qt::Key_F5);
    EXPECT_EQ(Rows(list), QStringList{u"MAPA|ASCII"_s});
    QString intern, mapCode;
    // Read through the view's own database, whose sets F5 has just brought up to date.
    ASSERT_TRUE(m_database->MapcharSets()->Item(u"MAPA"_s)->GetCode(1, intern, mapCode));
    EXPECT_EQ(mapCode, u"C420"_s);
}

INSTANTIATE_TEST_SUITE_P(Releases, CharSetViewsTest,
                         ::testing::Values(Release{"7.4.03.05", false},
                                           Release{"7.6.00.12", true}),
                         [](const ::testing::TestParamInfo<Release> &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the version with its dots cannot be used as it is.
                             return info.param.unicode ? std::string("R760012Unicode")
                                                       : std::string("R7403");
                         });

} // namespace
} // namespace zemviews
