#include "views/diagnosis/ZEMDocShows.h"

#include "objects/configuration/Show.h"
#include "objects/session/Database.h"
#include "platform/controls/ListView.h"
#include "platform/controls/RichTextBox.h"
#include "platform/win/MsgBox.h"
#include "views/diagnosis/DiagnosisTestHost.h"
#include "views/diagnosis/ServerViewTesting_p.h"
#include "views/diagnosis/TextSearch.h"
#include "views/diagnosis/frmFind.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;

class ZEMDocShowsTest : public testing::ServerViewTest<ZEMDocShows>
{
protected:
    ZEMDocShowsTest()
        : ServerViewTest(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DB1" state="ONLINE">
      <operator name="dbm" password="dbm"/>
      <show name="IO">Volume  Reads  Writes
DAT_0001  120  40</show>
      <show name="TASKS">ID   UKT  TASK
T1   1    User</show>
      <show name="MYSHOW">own lines</show>
    </instance>
  </server>
</zemsim>)")
    {}
    QStringList Names() const { return testing::ColumnTexts(*view.lvwShows()); }
    void ClickRow(int position)
    {
        testing::ClickItem(*view.lvwShows(), view.lvwShows()->ListItems().Item(position));
    }
};

TEST_F(ZEMDocShowsTest, AShowIsOpenedFromTheSortedListAndReadAgainWithF5)
{
    host.Bind(view);
    EXPECT_EQ(Names(), (QStringList{u"IO"_s, u"TASKS"_s, u"MYSHOW"_s}));
    EXPECT_EQ(view.lvwShows()->ListItems().Item(3).SubItems(1), QString()); // unknown name
    EXPECT_FALSE(host.ItemEnabled(cmdShowsView));

    // Sorted by "Description" descending, the first row is TASKS ("Task list").
    auto &description = view.lvwShows()->ColumnHeaders().Item(2);
    emit view.lvwShows()->ColumnClick(&description);
    emit view.lvwShows()->ColumnClick(&description);
    ASSERT_EQ(Names().first(), u"TASKS"_s);
    ClickRow(1);
    EXPECT_TRUE(host.ItemEnabled(cmdShowsView));
    QSignalSpy captions(&view, &ZEMDocShows::CaptionChanged);
    host.Click(cmdShowsView);
    ASSERT_EQ(captions.count(), 1);
    EXPECT_EQ(captions.at(0).at(0).toString(), u"Check - Database Server - TASKS"_s);
    EXPECT_TRUE(view.txtShow()->isVisibleTo(&view));
    EXPECT_EQ(view.txtShow()->Text(), u"ID   UKT  TASK\nT1   1    User"_s);
    EXPECT_TRUE(Visible(cmdShowsFindNext));
    EXPECT_FALSE(Visible(cmdShowsView));

    view.txtShow()->SetSelStart(8);
    int f5 = 116;
    int none = 0;
    emit view.txtShow()->KeyDown(f5, none);
    EXPECT_EQ(view.txtShow()->SelStart(), 0);
    EXPECT_EQ(view.txtShow()->Text(), u"ID   UKT  TASK\nT1   1    User"_s);

    platform::win::ScriptedDialogs dialogs;
    QTemporaryDir folder;
    dialogs.AnswerFile(folder.filePath(u"tasks.txt"_s));
    host.Click(cmdShowsSaveAs);
    ASSERT_EQ(dialogs.FileCalls().size(), 1u);
    EXPECT_EQ(dialogs.FileCalls()[0].title, u"Save \"Check - Database Server\""_s);
    EXPECT_EQ(dialogs.FileCalls()[0].fileName, host.database->Servername2() + u"_DB1_TASKS.txt"_s);
    QFile saved(folder.filePath(u"tasks.txt"_s));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "ID   UKT  TASK\nT1   1    User");

    int escape = 27;
    emit view.txtShow()->KeyDown(escape, none);
    EXPECT_EQ(captions.at(1).at(0).toString(), u"Check - Database Server"_s);
    EXPECT_EQ(Names().first(), u"TASKS"_s); // the list as it was
    EXPECT_TRUE(Visible(cmdShowsView));
}

TEST_F(ZEMDocShowsTest, AnOfflineInstanceGivesAnEmptyTextAndAClearError)
{
    host.Bind(view);
    ClickRow(1);
    ASSERT_TRUE(host.database->OfflineDB(false));
    platform::win::ScriptedDialogs dialogs;
    host.Click(cmdShowsView);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(u"offline"_s)) << dialogs.Calls()[0].prompt.toStdString();
    EXPECT_EQ(view.txtShow()->Text(), QString());
    EXPECT_TRUE(view.txtShow()->isVisibleTo(&view)); // stays in text mode
}

TEST_F(ZEMDocShowsTest, ResetWhileAShowIsOpenReturnsToTheListAndShowListsWithoutReading)
{
    host.Bind(view);
    ClickRow(2);
    host.Click(cmdShowsView);
    QSignalSpy captions(&view, &ZEMDocShows::CaptionChanged);
    host.Leave(view);
    EXPECT_EQ(captions.count(), 0);
    EXPECT_EQ(view.OpenShow(), nullptr);
    EXPECT_TRUE(view.lvwShows()->isVisibleTo(&view));
    EXPECT_EQ(view.lvwShows()->ListItems().Count(), 0);

    // Show lists what was read before, even with the server gone.
    ASSERT_TRUE(Sim().InjectFault(u"command=show_list drop count=always"_s));
    host.commandList->CommandItems()->Clear();
    view.SetDatabase(host.database);
    view.SetCommandList(host.commandList);
    view.Show();
    EXPECT_EQ(Names(), (QStringList{u"IO"_s, u"TASKS"_s, u"MYSHOW"_s}));
}

// The default shows, with a task list of more than a megabyte of text.
class LongShowTest : public testing::ServerViewTest<ZEMDocShows>
{
protected:
    LongShowTest()
        : ServerViewTest(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DB1" state="ONLINE" taskLines="16000">
      <operator name="dbm" password="dbm"/>
    </instance>
  </server>
</zemsim>)")
    {}
};

TEST_F(LongShowTest, ALongShowFillsTheBoxWithItsBeginningAndALineSayingSoAndSavesWhole)
{
    host.Bind(view);
    ASSERT_EQ(view.lvwShows()->ListItems().Item(2).Text(), u"TASKS"_s);
    testing::ClickItem(*view.lvwShows(), view.lvwShows()->ListItems().Item(2));
    host.Click(cmdShowsView);
    ASSERT_NE(view.OpenShow(), nullptr);
    const QString whole = platform::controls::NormalizeLineBreaks(view.OpenShow()->Text());
    ASSERT_GT(whole.size(), ZEMDocShows::ShownTextLimit);
    const qsizetype lines = whole.count(u'\n') + (whole.endsWith(u'\n') ? 0 : 1);

    const QString shown = view.txtShow()->Text();
    EXPECT_LE(shown.size(), ZEMDocShows::ShownTextLimit + 200);
    const QString last = shown.section(u'\n', -1);
    const qsizetype shownLines = shown.count(u'\n');
    EXPECT_EQ(last, u"[The text has %1 lines; the first %2 are shown. \"Save As\" saves the whole text.]"_s
                        .arg(QLocale().toString(lines), QLocale().toString(shownLines)));
    EXPECT_TRUE(whole.startsWith(shown.left(shown.size() - last.size() - 1))); // whole lines
    EXPECT_EQ(view.txtShow()->SelStart(), 0);

    platform::win::ScriptedDialogs dialogs;
    QTemporaryDir folder;
    dialogs.AnswerFile(folder.filePath(u"tasks.txt"_s));
    host.Click(cmdShowsSaveAs);
    QFile saved(folder.filePath(u"tasks.txt"_s));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), whole.toUtf8());
    EXPECT_TRUE(dialogs.Calls().empty());
}

TEST_F(LongShowTest, CopyAndFindTakeTheWholeLongShowAndAMatchPastThePartShowsItsLines)
{
    host.Bind(view);
    testing::ClickItem(*view.lvwShows(), view.lvwShows()->ListItems().Item(2));
    host.Click(cmdShowsView);
    ASSERT_NE(view.OpenShow(), nullptr);
    const QString whole = platform::controls::NormalizeLineBreaks(view.OpenShow()->Text());
    platform::controls::RichTextBox &box = *view.txtShow();
    ASSERT_FALSE(box.Text().contains(u"T15999 "_s)); // past the first part

    // Copy without a selection.
    QGuiApplication::clipboard()->clear();
    host.Click(cmdShowsCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), whole);

    // From the closing line, Find goes on past the part; F3 goes on, and from the end of the
    // text it starts again at the top.
    const qsizetype partLines = box.Text().count(u'\n');
    const auto lineOf = [](const QString &text, qsizetype position) {
        const qsizetype start = text.lastIndexOf(u'\n', position) + 1;
        return text.mid(start, text.indexOf(u'\n', start) - start);
    };
    struct Step
    {
        bool fromEnd;   // Ctrl+End first
        bool find;      // else F3
        qsizetype line; // of the whole text, from 0
        QString notice;
    };
    const QString lines = QLocale().toString(16001);
    const QString later
        = u"lines %1 to %2 are shown."_s.arg(QLocale().toString(partLines + 1), lines);
    const Step steps[] = {
        {true, true, partLines, later},
        {false, false, partLines + 1, later},
        {true, false, 1, u"the first %1 are shown."_s.arg(QLocale().toString(partLines))},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.line);
        if (step.fromEnd)
            QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        if (step.find) {
            testing::WhenFindOpens([](frmFind *dialog) {
                dialog->txtFind->setText(u"User"_s);
                QTest::mouseClick(dialog->cmdFind, Qt::LeftButton);
            });
            host.Click(cmdShowsFind);
        } else {
            QTest::keyClick(&box, Qt::Key_F3);
        }
        EXPECT_EQ(box.SelText(), u"User"_s);
        EXPECT_EQ(lineOf(box.Text(), box.SelStart()), whole.section(u'\n', step.line, step.line));
        const QString notice = box.Text().section(u'\n', -1);
        EXPECT_TRUE(notice.startsWith(u"[The text has %1 lines;"_s.arg(lines)))
            << notice.toStdString();
        EXPECT_TRUE(notice.contains(step.notice)) << notice.toStdString();
    }
}

TEST(ZEMDocShowsNames, SaveNamesLeaveOutLocalAndRouteServers)
{
    zemobjects::Database local;
    local.SetName(u"DB1"_s);
    EXPECT_EQ(ZEMDocShows::SaveName(local, u"IO"_s), u"DB1_IO.txt"_s);
    zemobjects::Database routed;
    routed.SetName(u"/H/gate/H/host:DB1"_s);
    EXPECT_EQ(ZEMDocShows::SaveName(routed, u"IO"_s), u"DB1_IO.txt"_s);
    zemobjects::Database remote;
    remote.SetName(u"host:DB1"_s);
    EXPECT_EQ(ZEMDocShows::SaveName(remote, u"T/C"_s), u"host_DB1_T_C.txt"_s);
}

} // namespace
} // namespace zemviews
