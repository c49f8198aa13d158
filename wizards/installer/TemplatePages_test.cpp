// The templates page on the "my templates" road, its properties dialog, the unattended run
// that meets an existing instance, and the creation mode and welcome pages.

#include "wizards/installer/InstallerWindowTesting_p.h"

#include "controls/label/Label.h"
#include "controls/label/LabelMarkup.h"
#include "settings/Medium.h"
#include "objects/session/Version.h"
#include "settings/Document.h"
#include "settings/InstallTemplate.h"
#include "settings/Media.h"
#include "settings/Volumes.h"
#include "views/backup/BackupViewsTesting_p.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/ctlWPGConfigType.h"
#include "wizards/installer/ctlWPGInstallMode.h"
#include "wizards/installer/ctlWPGState.h"
#include "wizards/installer/ctlWPGTemplates.h"
#include "wizards/installer/ctlWPGWelcome.h"
#include "wizards/installer/frmPPGInstallationTemplate.h"
#include "wizards/installer/modChecks.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTreeWidget>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zeminstaller {
namespace {

// Set for a run of this program as a child of a run as root that gives up root's file rights.
constexpr char UnprivilegedVariable[] = "ZEM_TEST_WITHOUT_FILE_RIGHTS";

// Root passes every file permission by three capabilities. Such a child drops them for its
// whole life, before any thread or window exists (threads take them from the one that starts
// them), and stays root otherwise, so that it still reaches the folders of its run.
const bool g_rootDropped = [] {
    // The result is false both when there is nothing to drop and when a system call fails.
    // RanWithoutRoot tells the two apart by looking at the variable again.
    if (qEnvironmentVariableIsEmpty(UnprivilegedVariable) || geteuid() != 0)
        return false;
    // Process id 0 means the calling thread. Version 3 of the interface describes the capabilities
    // in two words of 32 bits, hence the array of two.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    // The current sets are read first, so that only the three bits below change and the others are
    // written back as they were.
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        // The number selects a word and a bit in it: CAP_FOWNER is 3, which gives word 0 and the
        // bit 1 << 3, or 8.
        const __u32 bit = 1u << (capability % 32);
        __user_cap_data_struct &set = data[capability / 32];
        set.effective &= ~bit;
        // Clearing the effective set alone would not be enough, since a capability that is still
        // permitted can be raised again.
        set.permitted &= ~bit;
        set.inheritable &= ~bit;
    }
    return syscall(SYS_capset, &header, data) == 0;
}();

// Root may write everything: as root the test runs again in a child without root's file
// rights. True when the child ran, its result reported here.
bool RanWithoutRoot(const char *test)
{
    // An ordinary user is already bound by file permissions, so the caller goes on with the test
    // itself.
    if (geteuid() != 0)
        return false;
    // In the child this function must not reach the code below, or each child would start another.
    // If the rights were dropped, false lets the test body run. If not, the failure is recorded
    // and true makes the caller return, because the body would prove nothing with root's rights.
    if (!qEnvironmentVariableIsEmpty(UnprivilegedVariable)) {
        if (g_rootDropped)
            return false;
        ADD_FAILURE() << "the child could not give up root's file rights";
        return true;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(UnprivilegedVariable), u"1"_s);
    child.setProcessEnvironment(environment);
    // With both channels merged, the messages below show everything the child printed.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter limits the child to the one test named by the caller, so the name must be the
    // full "Suite.Test" form.
    child.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter="_s + QString::fromLatin1(test)});
    // Waits at most three minutes.
    EXPECT_TRUE(child.waitForFinished(180000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code alone is not enough: a filter that matches nothing also ends with 0, but then
    // the output reports 0 tests.
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test."_s)) << output.toStdString();
    return true;
}

// A template that an unattended run may take: local, complete, data and log volumes.
void FillTemplate(zemsettings::InstallTemplate &tpl, const QString &name)
{
    // The values are the ones the tests expect in the summary and the dialog: "Sales instance" is
    // compared word for word, and the tutorial is on so that its row can be unchecked.
    tpl.SetDescription(u"Sales instance"_s);
    tpl.SetDatabaseName(name);
    tpl.SetZEMUsername(u"ZEM"_s);
    tpl.SetZEMPassword(u"Zem9pw"_s);
    tpl.SetDBAUsername(u"DBADMIN"_s);
    tpl.SetDBAPassword(u"Dba9pw"_s);
    tpl.SetInstanceType(zemsettings::intInstanceTypeOLTP);
    tpl.SetParamInitMode(zemsettings::intParamInitModeInit);
    tpl.SetInstallMode(zemsettings::intInstallModeInstall);
    tpl.SetLoadTutorial(true);
    tpl.Volumes()->Add(zemsettings::intVolumeClassData, u"${INDEPDATA}/${DBNAME}/data/D1"_s,
                       zemsettings::intVolumeDeviceTypeFile, 32768);
    tpl.Volumes()->Add(zemsettings::intVolumeClassLog, u"${INDEPDATA}/${DBNAME}/log/L1"_s,
                       zemsettings::intVolumeDeviceTypeFile, 6400);
}

// Returns the result of saving, so that the tests can stop at once when a file could not be
// prepared.
bool WriteTemplate(const QString &path, const QString &name)
{
    zemsettings::Document document;
    FillTemplate(*document.InstallTemplate(), name);
    return document.Save(path);
}

// Runs the whole wizard window against the simulated server, with one template folder beside the
// program and one among the user's documents. Tests write their files first and then call
// OpenTemplates, which walks to the page and sets the page pointer.
class TemplatesPageTest : public testing::InstallerWindowTest
{
protected:
    void SetUp() override
    {
        InstallerWindowTest::SetUp();
        ASSERT_TRUE(m_documents.isValid());
        // Set before the wizard starts, so that it looks for the user's templates in the temporary
        // folder.
        qputenv("XDG_DOCUMENTS_DIR", m_documents.path().toLocal8Bit());
        m_programTemplates = ProgramFolder() + u"/Templates"_s;
        m_userTemplates = m_documents.path() + u"/plx/ZEM"_s;
        // Both folders are made here, so the tests can write into them directly.
        ASSERT_TRUE(QDir().mkpath(m_programTemplates) && QDir().mkpath(m_userTemplates));
    }
    void TearDown() override
    {
        // The environment belongs to the whole process; left in place, the variable would point
        // later tests at a folder that is gone.
        qunsetenv("XDG_DOCUMENTS_DIR");
        InstallerWindowTest::TearDown();
    }

    // Welcome, "my templates", the templates page.
    void OpenTemplates()
    {
        // A failed assertion in here leaves only this helper, which is why the tests wrap the call
        // in ASSERT_NO_FATAL_FAILURE.
        Start();
        ASSERT_TRUE(Next());
        auto *type = static_cast<ctlWPGConfigType *>(Form()->Page(2));
        // Clicked near the left edge, on the indicator, because the middle of a wide radio button
        // may not react.
        QTest::mouseClick(type->optType[2], Qt::LeftButton, {}, QPoint(8, type->optType[2]->height() / 2));
        ASSERT_TRUE(Next());
        ASSERT_EQ(Shown(), 6);
        page = Form()->pgcTemplates;
    }
    QStringList Entries() const
    {
        QStringList names;
        for (int row = 0; row < page->lvwTemplates->count(); ++row)
            names.append(page->lvwTemplates->item(row)->text());
        return names;
    }
    void Select(int row)
    {
        // The row must exist. An item view takes its mouse events on the viewport, and
        // visualItemRect gives coordinates in that same widget.
        QListWidgetItem *item = page->lvwTemplates->item(row);
        QTest::mouseClick(page->lvwTemplates->viewport(), Qt::LeftButton, {},
                          page->lvwTemplates->visualItemRect(item).center());
    }

    QString m_programTemplates;
    QString m_userTemplates;
    // Null until OpenTemplates has reached the page.
    ctlWPGTemplates *page = nullptr;

private:
    // Created anew for each test and deleted with it.
    QTemporaryDir m_documents;
};

// Checks which files are taken up, in which order, and that the summary and the loaded template
// follow the selection.
TEST_F(TemplatesPageTest, ListsTheTemplateFilesOfBothFoldersAndSummarisesTheSelectedOne)
{
    ASSERT_TRUE(WriteTemplate(m_programTemplates + u"/Alpha.dbi"_s, u"ALPHA"_s));
    // The ending in capitals checks that case does not matter. The text file after it holds a
    // valid template too, so only its name can keep it out of the list.
    ASSERT_TRUE(WriteTemplate(m_programTemplates + u"/Beta.DBI"_s, u"BETA"_s));
    ASSERT_TRUE(WriteTemplate(m_programTemplates + u"/notes.txt"_s, u"NOTES"_s));
    ASSERT_TRUE(WriteTemplate(m_userTemplates + u"/Gamma.dbi"_s, u"GAMMA"_s));
    ASSERT_NO_FATAL_FAILURE(OpenTemplates());
    EXPECT_EQ(Frame()->HeaderTitle(), u"Select Template"_s);
    EXPECT_EQ(Entries(), (QStringList{u"Alpha"_s, u"Beta"_s, u"Gamma"_s}));
    // The first entry is selected without a click.
    EXPECT_EQ(page->SelectedPath(), m_programTemplates + u"/Alpha.dbi"_s);
    const QString summary = page->lblInfo->Text();
    EXPECT_TRUE(summary.startsWith(u"<b>Sales instance</b><br>"_s)) << summary.toStdString();
    EXPECT_TRUE(summary.contains(u"Database instance:"_s) && summary.contains(u"ALPHA"_s));
    // The mask has ten stars for a password of six characters, so it does not give away the
    // length.
    EXPECT_TRUE(summary.contains(u"Zemwork operator:"_s) && summary.contains(u"ZEM, **********"_s));
    EXPECT_FALSE(summary.contains(u"Zem9pw"_s));
    EXPECT_TRUE(page->chkUnattended->isEnabled());
    EXPECT_EQ(Frame()->ButtonNextState(), zempagehost::wbsEnabled);

    // Row 2 is the only file of the user's folder, since the program's files come first.
    Select(2);
    EXPECT_TRUE(page->lblInfo->Text().contains(u"GAMMA"_s));
    // Next loads the selected file into the engine and goes on to the name page.
    ASSERT_TRUE(Next());
    EXPECT_EQ(Shown(), 7);
    EXPECT_EQ(app->Data()->Template()->DatabaseName(), u"GAMMA"_s);
    EXPECT_FALSE(app->Data()->InstallUnattended());
}

// Runs copy, properties and delete one after the other on the same files, so each part needs the
// state the previous one left.
TEST_F(TemplatesPageTest, CopyPropertiesAndDeleteWorkOnTheSelectedFile)
{
    ASSERT_TRUE(WriteTemplate(m_programTemplates + u"/Alpha.dbi"_s, u"ALPHA"_s));
    ASSERT_NO_FATAL_FAILURE(OpenTemplates());
    // Copy to a file of the user's folder: a new entry, selected.
    const QString copy = m_userTemplates + u"/Copy.dbi"_s;
    // The file box opens while the action is triggered, so its answer has to be queued before.
    dialogs.AnswerFile(copy);
    page->ToolButton(2)->trigger();
    ASSERT_EQ(dialogs.FileCalls().size(), 1u);
    EXPECT_EQ(dialogs.FileCalls()[0].title, u"Copy Template"_s);
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(Entries(), (QStringList{u"Alpha"_s, u"Copy"_s}));
    EXPECT_EQ(page->SelectedPath(), copy);

    // Properties: the tutorial row unchecked, OK, then the question answered Yes.
    zemviews::testing::WhenPageOpens<frmPPGInstallationTemplate>(
        [](frmPPGInstallationTemplate &dialog) {
            EXPECT_EQ(dialog.windowTitle(), u"Installation Template Properties - Copy"_s);
            // OK stays disabled until something differs from the template.
            EXPECT_FALSE(dialog.ButtonOK()->isEnabled());
            const auto rows = dialog.lvwGeneral->findItems(u"Load Tutorial"_s, Qt::MatchExactly);
            ASSERT_EQ(rows.size(), 1);
            rows[0]->setCheckState(0, Qt::Unchecked);
            EXPECT_TRUE(dialog.ButtonOK()->isEnabled());
            QTest::mouseClick(dialog.ButtonOK(), Qt::LeftButton);
        });
    // This answers the question that follows OK. The handler for the dialog and this answer must
    // both be in place before the trigger, which does not return until the dialog is closed.
    dialogs.Answer(platform::win::vbYes);
    page->ToolButton(5)->trigger();
    ASSERT_FALSE(dialogs.Calls().empty());
    EXPECT_EQ(dialogs.Calls().back().prompt,
              u"Are you sure you want to modify the information in the template '"_s + copy
                  + u"'?"_s);
    // Read from the file into a new document, which proves that the change reached the disk and
    // not only the page.
    zemsettings::Document reread;
    ASSERT_TRUE(reread.Load(copy));
    EXPECT_FALSE(reread.InstallTemplate()->LoadTutorial());
    // The summary must be renewed as well, without a new selection.
    EXPECT_FALSE(page->lblInfo->Text().contains(u"Load tutorial:"_s));

    // Delete asks, removes the file and the entry.
    dialogs.Answer(platform::win::vbYes);
    page->ToolButton(3)->trigger();
    EXPECT_EQ(dialogs.Calls().back().title, u"Confirm Delete"_s);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(Entries(), (QStringList{u"Alpha"_s}));

    // Deleting the last entry empties the summary and leaves nothing to go on with.
    dialogs.Answer(platform::win::vbYes);
    // Nothing is clicked in between: after the first deletion the remaining entry is the selected
    // one.
    page->ToolButton(3)->trigger();
    EXPECT_TRUE(Entries().isEmpty());
    EXPECT_TRUE(page->lblInfo->Text().isEmpty());
    EXPECT_FALSE(page->ToolButton(2)->isEnabled());
    EXPECT_EQ(Frame()->ButtonNextState(), zempagehost::wbsVisible);
}

// Tries three files: one that is read-only, one in a folder that is read-only, and one that may be
// deleted. A refused deletion must keep both file and entry and show an error.
TEST_F(TemplatesPageTest, DeleteLeavesATemplateTheFileSystemProtectsFromWriting)
{
    // Root's rights would let every deletion through. As root the body runs in a child, and this
    // process only reports the result.
    if (RanWithoutRoot("TemplatesPageTest.DeleteLeavesATemplateTheFileSystemProtectsFromWriting"))
        return;
    const QString readOnlyFile = m_programTemplates + u"/Alpha.dbi"_s;
    const QString inReadOnlyFolder = m_userTemplates + u"/Gamma.dbi"_s;
    const QString deletable = m_programTemplates + u"/Zeta.dbi"_s;
    for (const QString &path : {readOnlyFile, inReadOnlyFolder, deletable})
        ASSERT_TRUE(WriteTemplate(path, u"ALPHA"_s));
    // On Unix, removing a file needs write permission for its folder, not for the file. The
    // refusal expected here therefore has to come from a check of the file itself.
    ASSERT_TRUE(QFile::setPermissions(readOnlyFile,
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Kept so that the guard below can put them back. Without that the temporary folder could not
    // be emptied, and a failed assertion may leave the test at any point.
    const QFile::Permissions folderPermissions = QFile::permissions(m_userTemplates);
    // Read and execute let the page list the folder and open its files; without write permission
    // no entry can be removed.
    ASSERT_TRUE(QFile::setPermissions(m_userTemplates, QFile::ReadOwner | QFile::ExeOwner));
    const auto restore
        = qScopeGuard([&] { QFile::setPermissions(m_userTemplates, folderPermissions); });
    ASSERT_NO_FATAL_FAILURE(OpenTemplates());
    ASSERT_EQ(Entries(), (QStringList{u"Alpha"_s, u"Zeta"_s, u"Gamma"_s}));

    struct Case
    {
        int row;
        QString path;
        bool deleted;
        QStringList entries;
    };
    // The rows refer to the list as it was opened. The two refusals leave it unchanged, and the
    // deletion comes last because it moves Gamma from row 2 to row 1.
    const Case cases[] = {
        {0, readOnlyFile, false, {u"Alpha"_s, u"Zeta"_s, u"Gamma"_s}},
        {2, inReadOnlyFolder, false, {u"Alpha"_s, u"Zeta"_s, u"Gamma"_s}},
        {1, deletable, true, {u"Alpha"_s, u"Gamma"_s}},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.path.toStdString());
        Select(entry.row);
        ASSERT_EQ(page->SelectedPath(), entry.path);
        ASSERT_TRUE(page->ToolButton(3)->isEnabled());
        // The record of boxes grows through all rounds, so each round counts from here.
        const size_t before = dialogs.Calls().size();
        dialogs.Answer(platform::win::vbYes);
        page->ToolButton(3)->trigger();
        EXPECT_EQ(QFile::exists(entry.path), !entry.deleted);
        EXPECT_EQ(Entries(), entry.entries);
        // A deletion opens one box, the question. A refusal opens two, the question and then the
        // error.
        ASSERT_EQ(dialogs.Calls().size(), before + (entry.deleted ? 1 : 2));
        EXPECT_EQ(dialogs.Calls()[before].title, u"Confirm Delete"_s);
        if (!entry.deleted) {
            EXPECT_EQ(dialogs.Calls().back().prompt,
                      u"Error: Can't delete installation template '%1'."_s.arg(entry.path));
            // After a refusal the same entry is still selected.
            EXPECT_EQ(page->SelectedPath(), entry.path);
        }
    }
}

// A file that cannot be read is still listed, but Next must not lead past it.
TEST_F(TemplatesPageTest, ADamagedTemplateKeepsThePageOnEveryNext)
{
    QFile damaged(m_programTemplates + u"/Broken.dbi"_s);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("<not a template");
    // Closed now, so that the bytes are on the disk before the wizard reads the file.
    damaged.close();
    ASSERT_NO_FATAL_FAILURE(OpenTemplates());
    const std::size_t shownBefore = dialogs.Calls().size();
    ASSERT_GE(shownBefore, 1u); // the summary could not be read
    // The second attempt checks that a failed load is not remembered as done, which would let the
    // next click through.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        Frame()->ClickButton(zempagehost::wbtNext);
        EXPECT_EQ(Shown(), 6);
        EXPECT_EQ(dialogs.Calls().back().prompt,
                  u"Error: Cannot load template '"_s + damaged.fileName() + u"'."_s);
    }
}

// TAKEN is the instance in the simulated profile, so the run has to stop at its name check. The
// refusal appears on the progress page and not in a box.
TEST_F(TemplatesPageTest, AnUnattendedRunRefusesAnExistingInstanceOnTheProgressPage)
{
    ASSERT_TRUE(WriteTemplate(m_userTemplates + u"/Taken.dbi"_s, u"TAKEN"_s));
    ASSERT_NO_FATAL_FAILURE(OpenTemplates());
    ASSERT_TRUE(page->chkUnattended->isEnabled());
    QTest::mouseClick(page->chkUnattended, Qt::LeftButton);
    // Checking the box swaps the buttons: Next disappears and the user button becomes Start.
    EXPECT_EQ(Frame()->ButtonNextState(), zempagehost::wbsHidden);
    EXPECT_EQ(Frame()->ButtonUserCaption(), u"&Start"_s);
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 23);
    ctlWPGState *progress = Form()->pgcState;
    const QString name = app->Data()->Template()->Name();
    // The expected text is built by the same function the checks use and passed through Literal,
    // since an instance name may hold characters that the label would read as markup.
    EXPECT_EQ(progress->lblInfo->Text(),
              u"<img 1><xm 12><ym 4><li>"_s
                  + zemlabel::LabelMarkup::Literal(modChecks::InstanceExistsUnattendedText(name)));
    EXPECT_FALSE(progress->lblInfo->isHidden());
    EXPECT_TRUE(progress->lvwState->isHidden());
    // The list is hidden behind the notice but still holds its rows.
    EXPECT_EQ(progress->Rows().value(0), u"Checking the database instance name ... ERROR"_s);
    EXPECT_EQ(Frame()->ButtonBackState(), zempagehost::wbsEnabled);
    EXPECT_EQ(Frame()->ButtonNextState(), zempagehost::wbsVisible);
    // The existing instance must survive the refused run.
    EXPECT_TRUE(InstanceListed(u"TAKEN"_s));
    // Back returns to the templates.
    ASSERT_TRUE(Back());
    EXPECT_EQ(Shown(), 6);
}

} // namespace
} // namespace zeminstaller

namespace zeminstaller {
namespace {

// Exercises the properties dialog alone, without wizard or server. The template is declared before
// the dialog and so outlives it.
class TemplateDialogTest : public ::testing::Test
{
protected:
    zemsettings::InstallTemplate tpl;
    frmPPGInstallationTemplate dialog{nullptr};

    // Gives null when no row has exactly this label; the tests use the result directly only for
    // rows that the filled template produces.
    QTreeWidgetItem *Row(const QString &label) const
    {
        const auto rows = dialog.lvwGeneral->findItems(label, Qt::MatchExactly);
        return rows.isEmpty() ? nullptr : rows.front();
    }
    QStringList Labels() const
    {
        QStringList labels;
        for (int row = 0; row < dialog.lvwGeneral->topLevelItemCount(); ++row)
            labels.append(dialog.lvwGeneral->topLevelItem(row)->text(0));
        return labels;
    }
};

// A field that is empty or switched off gets no row at all. Here the system password is missing
// and the tutorial is off, so neither label is in the list.
TEST_F(TemplateDialogTest, RowsFollowTheFilledFieldsAndHidePasswords)
{
    FillTemplate(tpl, u"SALES"_s);
    tpl.SetSYSUsername(u"root"_s); // no system password
    tpl.SetLoadTutorial(false);
    // Added after the data and the log volume, so it is the third entry, index 2 in the volume
    // list.
    tpl.Volumes()->Add(zemsettings::intVolumeClassSys, u"/sys/S1"_s,
                       zemsettings::intVolumeDeviceTypeFile, 1000);
    dialog.FillFor(u"Sales"_s, &tpl);
    EXPECT_EQ(Labels(), (QStringList{u"Database Name"_s, u"System User"_s, u"ZEM User"_s,
                                     u"ZEM Password"_s, u"DBA User"_s, u"DBA Password"_s,
                                     u"Parameter Init Mode"_s, u"Instance Type"_s}));
    EXPECT_EQ(Row(u"ZEM Password"_s)->text(1), u"**********"_s);
    const QTreeWidgetItem *system = dialog.lvwVolumes->topLevelItem(2);
    // Two columns stay empty for a system volume, although it was added with a device type and a
    // size.
    EXPECT_EQ(system->text(1), QString());
    EXPECT_EQ(system->text(3), QString());
    EXPECT_FALSE(dialog.ButtonOK()->isEnabled());
}

// Unchecking a row marks it for removal, but the template changes only when OK is clicked.
TEST_F(TemplateDialogTest, UncheckedRowsAreDroppedOnlyByOK)
{
    FillTemplate(tpl, u"SALES"_s);
    for (const char16_t *name : {u"M1", u"M2", u"M3", u"M4"})
        tpl.Media()->Add(QString::fromUtf16(name), u"/backup/"_s + QString::fromUtf16(name),
                         zemsettings::intMediumDeviceTypeFile,
                         zemsettings::intMediumBackupTypeComplete);
    dialog.FillFor(u"Sales"_s, &tpl);
    // The mode row takes the instance type with it; checking it again does not.
    Row(u"Parameter Init Mode"_s)->setCheckState(0, Qt::Unchecked);
    // The dependency works in one direction: unchecking the mode unchecks the type, and the type
    // has to be checked again by hand.
    EXPECT_EQ(Row(u"Instance Type"_s)->checkState(0), Qt::Unchecked);
    Row(u"Parameter Init Mode"_s)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Row(u"Instance Type"_s)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(dialog.ButtonOK()->isEnabled());
    Row(u"Instance Type"_s)->setCheckState(0, Qt::Checked);
    EXPECT_FALSE(dialog.ButtonOK()->isEnabled()); // everything as it was
    // A description that differs by blanks only is no change either.
    dialog.txtDescription->setPlainText(u"  Sales instance "_s);
    EXPECT_FALSE(dialog.ButtonOK()->isEnabled());

    Row(u"Instance Type"_s)->setCheckState(0, Qt::Unchecked);
    // Indexes 1 and 2 are M2 and M3. Two neighbours are dropped because removing by position
    // shifts the rest: once M2 is gone, M3 sits in its place and could be missed.
    dialog.lvwMedia->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    dialog.lvwMedia->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    // Changed behind the dialog's back, so that the OLTP expected below can only have been written
    // by OK and is not simply the value from FillTemplate.
    tpl.SetInstanceType(zemsettings::intInstanceTypeOLAP);
    zemviews::testing::WhenPageOpens<frmPPGInstallationTemplate>(
        [](frmPPGInstallationTemplate &shown) { QTest::mouseClick(shown.ButtonOK(), Qt::LeftButton); });
    // The dialog is shown as the checks left it.
    dialog.exec();
    EXPECT_FALSE(dialog.Canceled());
    // The mode row was checked again, so its value stays.
    EXPECT_EQ(tpl.ParamInitMode(), zemsettings::intParamInitModeInit);
    EXPECT_EQ(tpl.InstanceType(), zemsettings::intInstanceTypeOLTP);
    ASSERT_EQ(tpl.Media()->Count(), 2);
    // The media collection counts from 1, unlike the rows of the dialog.
    EXPECT_EQ(tpl.Media()->Item(1)->Name(), u"M1"_s);
    EXPECT_EQ(tpl.Media()->Item(2)->Name(), u"M4"_s);
    EXPECT_EQ(tpl.Description(), u"Sales instance"_s);
}

// Both ways of leaving the dialog must discard the changes.
TEST_F(TemplateDialogTest, CancelAndTheCloseBoxLeaveTheTemplateUntouched)
{
    FillTemplate(tpl, u"SALES"_s);
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        // A new dialog for each round, so that the second does not start with the row the first
        // one unchecked.
        frmPPGInstallationTemplate edit(nullptr);
        // Registered before EditTemplate, which returns only after the dialog has been closed.
        zemviews::testing::WhenPageOpens<frmPPGInstallationTemplate>(
            [closeBox](frmPPGInstallationTemplate &shown) {
                // The first row is the database name. If the change were applied, the name checked
                // below would no longer be SALES.
                shown.lvwGeneral->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
                if (closeBox)
                    shown.close();
                else
                    QTest::mouseClick(shown.ButtonCancel(), Qt::LeftButton);
            });
        EXPECT_FALSE(edit.EditTemplate(u"Sales"_s, &tpl));
        EXPECT_EQ(tpl.DatabaseName(), u"SALES"_s);
    }
}

} // namespace
} // namespace zeminstaller
