/*
 * Drives the main window with simulated mouse clicks and checks that leaving it raises no save
 * question when nothing worth saving has changed. Each case writes a document, changes its stored
 * window placement, starts the application on it, sorts the list, picks a row and chooses Exit.
 * Scripted dialogs stand in for message boxes and record the calls, so an unwanted question shows
 * up as a recorded prompt. The bytes of the file before and after the run must match.
 */
#include "client/mainwindow/frmZEM.h"

#include "client/mainwindow/ConnectTesting_p.h"
#include "platform/controls/ListView.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/win/MsgBox.h"
#include "settings/Document.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace zemclient {
namespace {

QByteArray FileText(const QString &path)
{
    // A file that cannot be opened reads as an empty array, so the caller gets no separate error.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Chooses File > Exit with the mouse, as a user does.
void ChooseExit(frmZEM *window)
{
    // The ASSERT macros return from this function only. The calling test runs on after a failure
    // here, and its own expectations then report that the window did not close.
    auto *bar = window->findChild<QMenuBar *>();
    ASSERT_TRUE(bar);
    QAction *file = nullptr;
    for (QAction *top : bar->actions())
        if (top->text() == QStringLiteral("&File"))
            file = top;
    ASSERT_TRUE(file);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
    QMenu *menu = nullptr;
    // The menu opens through the event loop, so its popup is awaited instead of being read
    // straight after the click.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        return menu != nullptr;
    }));
    for (QAction *action : menu->actions())
        if (action->text() == QStringLiteral("E&xit")) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            QCoreApplication::processEvents();
            return;
        }
    // An open popup would keep grabbing the mouse, so it is closed before the failure is reported.
    menu->close();
    FAIL() << "no Exit in the File menu";
}

class CloseQuestionTest : public testing::SimWindowTest
{
protected:
    static QString OwnFile() { return platform::testing::TestHome() + QStringLiteral("/Own.zem"); }
};

// A file whose placement the window cannot use opens at a fallback placement; that alone, a
// header sort and a row choice are nothing the document keeps, so Exit asks nothing.
TEST_F(CloseQuestionTest, ExitAfterASortAndARowChoiceAsksNothingAndKeepsTheFile)
{
    using Placement = std::function<void(zemsettings::Settings &)>;
    // Each case edits the settings before the window reads them. In the last one the left edge is
    // -5000 and the width 300, so the right edge lies at -4700, still left of the screens.
    const std::pair<const char *, Placement> cases[] = {
        {"the placement that was stored", [](zemsettings::Settings &) {}},
        {"no placement, as the demo writes it",
         [](zemsettings::Settings &settings) {
             settings.SetWindowWidth(-1);
             settings.SetWindowHeight(-1);
         }},
        {"a placement off every screen",
         [](zemsettings::Settings &settings) {
             settings.SetWindowLeft(-5000);
             settings.SetWindowWidth(300);
             settings.SetWindowHeight(200);
         }},
    };
    for (const auto &[name, placement] : cases) {
        SCOPED_TRACE(name);
        QFile::remove(OwnFile());
        ASSERT_TRUE(testing::WriteLandscape(OwnFile(), testing::DefaultLandscape(Sim().Address())));
        {
            zemsettings::Document document;
            ASSERT_TRUE(document.Load(OwnFile()));
            placement(*document.Configuration()->Settings());
            ASSERT_TRUE(document.Save(OwnFile()));
        }
        // Taken after the document has saved the file itself, so the comparison at the end sees
        // just what the window writes.
        const QByteArray before = FileText(OwnFile());
        platform::win::ScriptedDialogs dialogs;
        m_application = std::make_unique<Application>();
        frmZEM *window = testing::StartMainWindow(*m_application, OwnFile());
        ASSERT_TRUE(window);

        QTreeWidget *tree = window->Tree();
        QTreeWidgetItem *folder = tree->topLevelItem(0)->child(0);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(folder).center());
        platform::controls::ListView *list = window->DatabaseList();
        // Row 1 is clicked below, so the list needs at least two rows.
        ASSERT_GT(list->topLevelItemCount(), 1);
        QHeaderView *header = list->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(1)).center());
        ASSERT_TRUE(window->Context().Item());

        // Should a question come up after all, Cancel answers it. The window then stays open and
        // the wait below ends on the recorded call.
        dialogs.Answer(platform::win::vbCancel);
        ChooseExit(window);
        // The menu hands its click on once it has closed.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return window->CleanedUp() || !dialogs.Calls().empty(); }));
        EXPECT_TRUE(dialogs.Calls().empty()) << dialogs.Calls().front().prompt.toStdString();
        EXPECT_TRUE(window->CleanedUp());
        EXPECT_EQ(FileText(OwnFile()), before);
        m_application.reset();
    }
}

} // namespace
} // namespace zemclient
