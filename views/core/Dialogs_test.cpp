// The state-change dialogs, the property-sheet frame and the folder routines.

#include "views/core/PropertySheet.h"
#include "views/core/frmOnlineUntil.h"
#include "views/core/frmShutdown.h"
#include "views/core/modScripting.h"

#include "platform/win/MsgBox.h"
#include "views/core/ViewTesting_p.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <utility>
#include <vector>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;
using testing::ModalHandler;

TEST(frmShutdownTest, EachAnswerSetsQuickAndCancel)
{
    struct Case
    {
        const char *name;
        std::function<void(frmShutdown &)> answer;
        bool quick;
        bool cancel;
    };
    // Enter must give the same result as OK, and Esc and the close box the same as Cancel.
    const Case cases[] = {
        {"OK", [](frmShutdown &d) { QTest::mouseClick(d.ButtonOK(), Qt::LeftButton); }, false, false},
        {"Enter", [](frmShutdown &d) { QTest::keyClick(&d, Qt::Key_Return); }, false, false},
        {"Quick", [](frmShutdown &d) { QTest::mouseClick(d.ButtonQuick(), Qt::LeftButton); }, true, false},
        {"Cancel", [](frmShutdown &d) { QTest::mouseClick(d.ButtonCancel(), Qt::LeftButton); }, false, true},
        {"Esc", [](frmShutdown &d) { QTest::keyClick(&d, Qt::Key_Escape); }, false, true},
        {"close box", [](frmShutdown &d) { d.close(); }, false, true},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.name);
        QString question;
        // Shutdown hands back its result only after the dialog is answered, so the handler has to
        // be ready before the call.
        ModalHandler<frmShutdown> handler([&](frmShutdown &dialog) {
            question = dialog.InfoLabel()->text();
            entry.answer(dialog);
        });
        // Both flags start as the opposite of what is expected, so a flag that Shutdown leaves
        // untouched fails: for OK both start as true and must come back as false.
        bool quick = !entry.quick;
        bool cancel = !entry.cancel;
        frmShutdown::Shutdown(u"host:DB1"_s, quick, cancel);
        EXPECT_TRUE(handler.Handled());
        EXPECT_EQ(quick, entry.quick);
        EXPECT_EQ(cancel, entry.cancel);
        // Only the question and the blank line after it are compared, so the text that follows can
        // change without touching this test.
        EXPECT_TRUE(question.startsWith(
            u"Are you sure you want to shut down the database instance 'host:DB1'?\r\n\r\n"_s));
    }
}

TEST(frmOnlineUntilTest, UntouchedInputsGiveTheMomentTheDialogOpened)
{
    ModalHandler<frmOnlineUntil> handler(
        [](frmOnlineUntil &dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
    // The result has no milliseconds, so it can lie before the true opening: opened at
    // 10:00:00.700, the dialog gives 10:00:00.000. Taking off a second keeps the lower bound below
    // that.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
    QDateTime until;
    EXPECT_TRUE(frmOnlineUntil::OnlineUntil(u"DB1"_s, until));
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_TRUE(handler.Handled());
    EXPECT_EQ(until.time().msec(), 0);
    EXPECT_GE(until, before);
    EXPECT_LE(until, after);
}

TEST(frmOnlineUntilTest, EscapeCancelsAndKeepsTheOpeningMoment)
{
    ModalHandler<frmOnlineUntil> handler([](frmOnlineUntil &dialog) {
        // The date is changed before Esc, so a result that took over the input would be 6 May 2030
        // and fail the last check.
        dialog.SetChosen(QDateTime(QDate(2030, 5, 6), QTime(7, 8, 9)));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QDateTime until;
    EXPECT_FALSE(frmOnlineUntil::OnlineUntil(u"DB1"_s, until));
    EXPECT_TRUE(handler.Handled());
    EXPECT_NE(until.date(), QDate(2030, 5, 6));
}

TEST(frmOnlineUntilTest, LongNameWrapsAndTheDialogGrowsBelowIt)
{
    testing::ViewHost host;
    frmOnlineUntil shortName;
    shortName.Prepare(u"DB1"_s, QDateTime::currentDateTime());
    frmOnlineUntil longName;
    longName.Prepare(u"a-rather-long-server-name.example:"_s + QString(60, u'X') + u" <b>"_s,
                     QDateTime::currentDateTime());
    // Comparing with the dialog for a short name avoids a fixed pixel height, which would depend
    // on the font.
    EXPECT_GT(longName.height(), shortName.height());
    for (const frmOnlineUntil *dialog : {&shortName, &longName}) {
        // In both dialogs the OK button has to start below the date input and end inside the
        // dialog, so a taller text must push the controls down and not cover them.
        EXPECT_GT(dialog->ButtonOK()->y(), dialog->DateInput()->geometry().bottom());
        EXPECT_LE(dialog->ButtonOK()->geometry().bottom(), dialog->height());
    }
}

// A page whose input decides whether OK closes it.
class TestSheet final : public PropertySheet
{
public:
    // Stands for the outcome of the page's checks. It starts as false, so OK leaves the sheet open
    // until a test changes it.
    bool accept = false;
    // Holds the reported positions, counted from 1, in the order of the switches.
    QList<qint32> switched;

protected:
    bool OKClicked() override { return accept; }
    void PageSwitched(qint32 position) override { switched.append(position); }
};

TEST(PropertySheetTest, ButtonStatesAndPages)
{
    TestSheet sheet;
    // isVisibleTo asks whether the button would show if the sheet did, so the sheet need not be
    // opened for these checks.
    EXPECT_FALSE(sheet.ButtonHelp()->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.ButtonApply()->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.ButtonOK()->isEnabled());
    sheet.SetButtonOKState(PropertySheet::ButtonDisabled);
    EXPECT_TRUE(sheet.ButtonOK()->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.ButtonOK()->isEnabled());
    // The result is a position counted from 1, not the tab index of Qt, which would be 0 for this
    // page.
    EXPECT_EQ(sheet.AddPage(new QWidget, u"&General"_s), 1);
    EXPECT_EQ(sheet.AddPage(new QWidget, u"&Extended"_s), 2);
    sheet.ShowPage(2);
    EXPECT_EQ(sheet.CurrentPage(), 2);
    // Only the last entry is compared, because adding the first page already makes it current and
    // reports a 1.
    EXPECT_EQ(sheet.switched.back(), 2);
    // The remaining page moves up from position 2 to 1, so tab index 0 must carry its caption
    // afterwards.
    sheet.RemovePage(1);
    sheet.RemovePage(7); // ignored
    EXPECT_EQ(sheet.PageCount(), 1);
    EXPECT_EQ(sheet.Tabs()->tabText(0), u"&Extended"_s);
}

TEST(PropertySheetTest, OKClosesOnlyWhenThePageAgreesAndEscCancels)
{
    TestSheet sheet;
    sheet.AddPage(new QWidget, u"&General"_s);
    sheet.show();
    QTest::mouseClick(sheet.ButtonOK(), Qt::LeftButton);
    EXPECT_TRUE(sheet.isVisible()); // the checks failed: stays open, still canceled
    EXPECT_TRUE(sheet.Canceled());
    sheet.accept = true;
    QTest::mouseClick(sheet.ButtonOK(), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_FALSE(sheet.Canceled());

    TestSheet other;
    other.show();
    // QDialog turns Esc into reject(), so this takes the same way as the Cancel button.
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_FALSE(other.isVisible());
    EXPECT_TRUE(other.Canceled());
}

TEST(ModScriptingTest, CreatesMissingLevelsAndUndoesThemKeepingFolderWithFiles)
{
    ASSERT_TRUE(modScripting::CreateFileSystem());
    QTemporaryDir root;
    QStringList created;
    // The folder is there already, so the call succeeds but lists nothing. The list names just the
    // levels the call made, which keeps folders from before out of the undo.
    EXPECT_TRUE(modScripting::CreateFolderPath(root.path(), created));
    EXPECT_TRUE(created.isEmpty());
    const QString deep = root.path() + u"/one/two/three"_s;
    ASSERT_TRUE(modScripting::CreateFolderPath(deep, created));
    // The levels run from the outermost to the deepest, without the root that existed before.
    EXPECT_EQ(created, (QStringList{root.path() + u"/one"_s, root.path() + u"/one/two"_s, deep}));
    EXPECT_TRUE(QDir(deep).exists());

    QFile keep(root.path() + u"/one/two/keep.txt"_s);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    // One byte in the middle level must keep that folder, and with it the one above, while the
    // empty third level goes.
    keep.write("x");
    // Closing writes out the buffered byte, so the file has its size on disk before the folders
    // are removed.
    keep.close();
    modScripting::RemoveCreatedFolders(created);
    EXPECT_FALSE(QDir(deep).exists());
    EXPECT_TRUE(QDir(root.path() + u"/one/two"_s).exists());
    EXPECT_TRUE(QFile::exists(keep.fileName()));
}

TEST(ModScriptingTest, AFolderGoesWhenItsSizeIsZeroAndStaysWhenItHoldsAByte)
{
    struct Case
    {
        const char *name;
        // Files below the folder, with their sizes; a name ending in "/" is a folder.
        std::vector<std::pair<QString, int>> entries;
        bool removed;
    };
    // The size of the content decides, not the number of entries: empty files, a hidden one and a
    // nested folder go along, but a single byte keeps the folder, even two levels down.
    const Case cases[] = {
        {"nothing", {}, true},
        {"empty files and folders",
         {{u"a.log"_s, 0}, {u".hidden"_s, 0}, {u"sub/"_s, 0}, {u"sub/b.log"_s, 0}},
         true},
        {"one byte", {{u"a.log"_s, 0}, {u"b.log"_s, 1}}, false},
        {"one byte deep down", {{u"sub/deeper/"_s, 0}, {u"sub/deeper/c.log"_s, 1}}, false},
    };
    ASSERT_TRUE(modScripting::CreateFileSystem());
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.name);
        QTemporaryDir root;
        const QString folder = root.path() + u"/made"_s;
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const auto &[name, size] : entry.entries) {
            const QString path = folder + u'/' + name;
            // Entries are made in the listed order, so a folder must come before the files in it,
            // as sub/ does before sub/b.log.
            if (name.endsWith(u'/')) {
                ASSERT_TRUE(QDir().mkpath(path));
                continue;
            }
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // For a size of 0 this writes nothing, but opening has already created the file. It is
            // closed when it goes out of scope, before the removal below.
            file.write(QByteArray(size, 'x'));
        }
        modScripting::RemoveCreatedFolders({folder});
        EXPECT_EQ(QDir(folder).exists(), !entry.removed);
    }
}

TEST(ModScriptingTest, FailureShowsTheErrorAndKeepsWhatItMade)
{
    platform::win::ScriptedDialogs dialogs;
    QTemporaryDir root;
    // A plain file stands where a folder would be needed, so creating a level below it fails
    // whatever rights the test runs with.
    QFile blocker(root.path() + u"/file"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QStringList created;
    EXPECT_FALSE(modScripting::CreateFolderPath(root.path() + u"/file/sub"_s, created));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error Occurred"_s);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.startsWith(u"Error "_s));
    // The level that failed must not be listed, or an undo would be told of a folder that was not
    // made.
    EXPECT_TRUE(created.isEmpty());
}

} // namespace
} // namespace zemviews
