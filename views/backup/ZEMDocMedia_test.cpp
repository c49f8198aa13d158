#include "views/backup/BackupViewsTesting_p.h"
#include "views/backup/ZEMDocMedia.h"
#include "views/backup/frmPPGMedium.h"
#include "views/core/DateTimeText.h"

#include "objects/backup/Backup.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "controls/label/Label.h"
#include "platform/controls/ListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;
using platform::controls::ListItem;
using testing::Retype;
using testing::TypeIntoCell;
using testing::WhenPageOpens;

// A Windows server of release 7.6 with single, parallel, log, unknown-type and same-named
// media, and an old Unix server without tool types.
const char *const MediaProfile = R"(<zemsim>
  <server name="winsrv" release="7.6.00.12" os="WIN32">
    <instance name="DB1" state="ONLINE" param.MAXBACKUPDEVS="4">
      <operator name="dbm" password="dbm"/>
      <medium name="DATA" location="C:\backup\data" size="2560" overwrite="YES">
        <label file="1" label="DAT_000000001" pages="25000"/>
      </medium>
      <medium name="INC" location="C:\backup\inc" type="PAGES"/>
      <medium name="LOGPIPE" location="\\.\pipe\log" device="PIPE" type="LOG"/>
      <medium name="LOGFILE" location="C:\backup\log" type="LOG">
        <label file="5" label="LOG_000000005" pages="300"/>
      </medium>
      <medium name="ODD" location="C:\backup\odd" type="UNKNOWN"/>
      <medium name="PAR\P01" location="C:\backup\par1"/>
      <medium name="PAR\P02" location="C:\backup\par2"/>
      <medium name="PAR" location="C:\backup\single"/>
    </instance>
    <instance name="DB2" state="ONLINE" param.LOG_BACKUP_TO_PIPE="yes">
      <operator name="dbm" password="dbm"/>
      <medium name="LOGPIPE" location="\\.\pipe\log" device="PIPE" type="LOG"/>
      <medium name="NRW" location="\\.\tape1" device="NOREWIND" autoloader="YES"/>
      <medium name="PLOG\P01" location="C:\log\p1" type="LOG"/>
      <medium name="PLOG\P02" location="C:\log\p2" type="LOG"/>
    </instance>
  </server>
  <server name="unixold" release="7.1.00.20" os="UNIX">
    <instance name="OLD" state="ONLINE" param.BACKUP_BLOCK_CNT="16">
      <operator name="dbm" password="dbm"/>
    </instance>
  </server>
</zemsim>)";

class MediaViewTest : public testing::BackupViewTest
{
protected:
    MediaViewTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~MediaViewTest() override { QLocale::setDefault(m_locale); }
    QByteArray Profile() const override { return MediaProfile; }

    void Open(const QString &instance = u"DB1"_s, int server = 0)
    {
        database = Connect(instance, server);
        view.Init();
        view.SetDatabase(database);
        view.SetCommandList(commands);
        view.resize(900, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.Refresh();
        for (const char *signal : {"NothingClick", "MediumClick", "MediumNew", "MediumEdit",
                                   "MediumDeleted", "MediumPropertiesOpen",
                                   "MediumPropertiesClose"}) {
            const QString name = QString::fromLatin1(signal);
            if (name == u"NothingClick")
                QObject::connect(&view, &ZEMDocMedia::NothingClick, &view,
                                 [this] { events.append(u"NothingClick"_s); });
        }
        QObject::connect(&view, &ZEMDocMedia::MediumClick, &view, [this](zemobjects::Medium *m) {
            events.append(u"MediumClick "_s + (m ? m->Name() : u"-"_s));
        });
        QObject::connect(&view, &ZEMDocMedia::MediumNew, &view, [this](zemobjects::Medium *m) {
            events.append(u"MediumNew "_s + (m ? m->Name() : u"-"_s));
        });
        QObject::connect(&view, &ZEMDocMedia::MediumEdit, &view, [this](zemobjects::Medium *m) {
            events.append(u"MediumEdit "_s + (m ? m->Name() : u"-"_s));
        });
        QObject::connect(&view, &ZEMDocMedia::MediumDeleted, &view,
                         [this](zemobjects::Medium *m) {
                             events.append(u"MediumDeleted "_s + (m ? m->Name() : u"-"_s));
                         });
        QObject::connect(&view, &ZEMDocMedia::MediumPropertiesOpen, &view,
                         [this] { events.append(u"PropertiesOpen"_s); });
        QObject::connect(&view, &ZEMDocMedia::MediumPropertiesClose, &view,
                         [this] { events.append(u"PropertiesClose"_s); });
    }
    QStringList RowKeys() const
    {
        QStringList keys;
        for (int index = 1; index <= view.lvwMedia()->ListItems().Count(); ++index)
            keys.append(view.lvwMedia()->ListItems().Item(index).Key());
        return keys;
    }
    ListItem &Row(const QString &key) { return view.lvwMedia()->ListItems().Item(key); }
    void Select(const QString &key)
    {
        ListItem &row = Row(key);
        view.lvwMedia()->SetSelectedItem(&row);
        emit view.lvwMedia()->ItemClick(&row);
    }
    // Renames the current row in place as a user does: the list's editor, a text, Enter.
    void RenameInPlace(const QString &text)
    {
        Click(cmdMediaRename);
        QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The row takes its new key once the list's edit is over.
        EXPECT_TRUE(QTest::qWaitFor([this, editor] {
            return (!editor || !editor->isVisible())
                   && (!view.SelectedMedium()
                       || RowKeys().contains(u"K0"_s + view.SelectedMedium()->Name()));
        }));
    }
    // The definition line the server holds, "" when it has none.
    QString Definition(const QString &name)
    {
        const QString reply = Run(u"backup_media_get \""_s + name + u'"', u"DB1"_s);
        return reply.startsWith(u"OK") ? reply : QString();
    }

    std::shared_ptr<zemobjects::Database> database;
    ZEMDocMedia view;
    QStringList events;

private:
    QLocale m_locale;
};

TEST_F(MediaViewTest, RefreshListsParallelMediaFirstWithTheirColumns)
{
    Open();
    EXPECT_EQ(RowKeys(), (QStringList{u"K1PAR"_s, u"K0DATA"_s, u"K0INC"_s, u"K0LOGPIPE"_s,
                                      u"K0LOGFILE"_s, u"K0ODD"_s, u"K0PAR"_s}));
    const ListItem &data = Row(u"K0DATA"_s);
    EXPECT_EQ(data.SubItems(1), uR"(C:\backup\data)"_s);
    EXPECT_EQ(data.SubItems(2), u"FILE"_s);
    EXPECT_EQ(data.SubItems(3), u"Complete Data"_s);
    EXPECT_EQ(data.SubItems(4), u" "_s);
    EXPECT_EQ(data.SubItems(6), u"20,480 KB"_s);
    EXPECT_EQ(data.SubItems(7), u"Yes"_s);
    EXPECT_EQ(data.SmallIcon(), 18);
    const QDateTime modified = database->Backup()->Media()->ItemByName(u"DATA"_s)->Modified(0);
    EXPECT_FALSE(DateTimeText(modified).isEmpty());
    EXPECT_EQ(data.SubItems(5), DateTimeText(modified)); // as the other views write a moment
    const ListItem &group = Row(u"K1PAR"_s);
    EXPECT_EQ(group.SubItems(1), uR"(C:\backup\par1, ...)"_s);
    EXPECT_EQ(group.SubItems(6), u" "_s);
    EXPECT_EQ(group.SmallIcon(), 31);
    EXPECT_EQ(Row(u"K0ODD"_s).SubItems(3), u"Unknown"_s);
    EXPECT_EQ(Row(u"K0INC"_s).SubItems(6), u" "_s);
    EXPECT_EQ(Row(u"K0LOGPIPE"_s).SmallIcon(), 17);

    Select(u"K1PAR"_s);
    ASSERT_NE(view.SelectedMedium(), nullptr);
    EXPECT_TRUE(view.SelectedMedium()->IsParallel());
    Select(u"K0PAR"_s);
    EXPECT_FALSE(view.SelectedMedium()->IsParallel());
    for (const qint32 key : {cmdMediaProperties, cmdMediaCopy, cmdMediaDelete, cmdMediaRename})
        EXPECT_TRUE(ItemEnabled(key));

    view.SetPreferredUnit(3);
    view.SetMode(zemMediaModeLog);
    view.Show();
    EXPECT_EQ(RowKeys(), (QStringList{u"K0LOGPIPE"_s, u"K0LOGFILE"_s, u"K0ODD"_s}));
    EXPECT_FALSE(ItemEnabled(cmdMediaNewParallel));
    EXPECT_TRUE(ItemEnabled(cmdMediaNewSingle));
    view.SetMode(zemMediaModeDefault);
    view.Show();
    EXPECT_EQ(Row(u"K0DATA"_s).SubItems(6), u"2,560 Pages"_s);
}

TEST_F(MediaViewTest, AnEmptyInstanceListsNothingAndOffersOnlyNew)
{
    Open(u"OLD"_s, 1);
    EXPECT_EQ(view.ItemCount(), 0);
    EXPECT_EQ(view.SelectedMedium(), nullptr);
    for (const qint32 key : {cmdMediaProperties, cmdMediaCopy, cmdMediaDelete, cmdMediaRename})
        EXPECT_FALSE(ItemEnabled(key));
    EXPECT_TRUE(ItemEnabled(cmdMediaNewSingle));
    events.clear();
    view.Refresh();
    EXPECT_EQ(events, QStringList{u"NothingClick"_s});
    EXPECT_TRUE(dialogs.Calls().empty());
}

TEST_F(MediaViewTest, NewFileMediumFollowsTheProposalsUntilALocationIsTyped)
{
    Open();
    events.clear();
    bool checked = false;
    WhenPageOpens<frmPPGMedium>([&](frmPPGMedium &page) {
        EXPECT_EQ(page.windowTitle(), u"Medium Properties - New Medium"_s);
        EXPECT_EQ(page.PageCount(), 2);
        EXPECT_EQ(page.txtLocation()->text(), u"DB1_COM"_s);
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        EXPECT_EQ(page.txtBlocksize()->text(), u"8"_s);
        EXPECT_EQ(page.cmbToolType()->count(), 4);
        page.cmbBackupType()->setCurrentIndex(1);
        EXPECT_EQ(page.txtLocation()->text(), u"DB1_INC"_s);
        page.cmbDeviceType()->setCurrentIndex(page.cmbDeviceType()->findText(u"Tape"_s));
        EXPECT_EQ(page.txtLocation()->text(), uR"(\\.\tape0)"_s);
        page.cmbDeviceType()->setCurrentIndex(page.cmbDeviceType()->findText(u"Pipe"_s));
        EXPECT_EQ(page.txtLocation()->text(), uR"(\\.\pipe\DB1)"_s);
        page.cmbDeviceType()->setCurrentIndex(page.cmbDeviceType()->findText(u"File"_s));
        EXPECT_EQ(page.txtLocation()->text(), u"DB1_INC"_s);
        // The OK rule of a single medium.
        Retype(page.txtName(), u"   "_s);
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        Retype(page.txtName(), u"NEW/FILE"_s);
        EXPECT_EQ(page.txtName()->text(), u"NEW_FILE"_s);
        EXPECT_TRUE(page.ButtonOK()->isEnabled());
        Retype(page.txtLocation(), u" "_s);
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        Retype(page.txtLocation(), uR"(D:\save\mine)"_s);
        EXPECT_TRUE(page.ButtonOK()->isEnabled());
        page.cmbBackupType()->setCurrentIndex(0);
        page.cmbDeviceType()->setCurrentIndex(page.cmbDeviceType()->findText(u"Tape"_s));
        EXPECT_EQ(page.txtLocation()->text(), uR"(D:\save\mine)"_s);
        page.cmbDeviceType()->setCurrentIndex(page.cmbDeviceType()->findText(u"File"_s));
        page.Tabs()->setCurrentIndex(1);
        Retype(page.txtSize(), u"100"_s);
        EXPECT_EQ(page.lblSizeVal(3)->text(), u"13"_s); // 12.5 pages shown rounded
        checked = true;
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
    });
    Click(cmdMediaNewSingle);
    ASSERT_TRUE(checked);
    EXPECT_EQ(events, (QStringList{u"PropertiesOpen"_s, u"MediumClick NEW_FILE"_s,
                                   u"MediumNew NEW_FILE"_s, u"PropertiesClose"_s}));
    EXPECT_EQ(view.SelectedMedium()->Name(), u"NEW_FILE"_s);
    const QString stored = Definition(u"NEW_FILE"_s);
    EXPECT_TRUE(stored.contains(uR"(D:\save\mine)"_s)) << stored.toStdString();
    EXPECT_TRUE(stored.contains(u"\tDATA\t12\t"_s)) << stored.toStdString(); // 100 KB: 12 pages
    EXPECT_TRUE(dialogs.Calls().empty());
}

TEST_F(MediaViewTest, NewParallelMediumProposesARowPerDeviceAndNeedsOneCompleteRow)
{
    Open();
    bool checked = false;
    WhenPageOpens<frmPPGMedium>([&](frmPPGMedium &page) {
        zemgrid::Grid &grid = *page.grdGeneral();
        EXPECT_EQ(page.SubMediumRows(), 4);
        EXPECT_EQ(page.cmbBackupType()->count(), 2); // no log backups on a parallel medium
        EXPECT_TRUE(page.txtLocation()->isHidden());
        for (int row = 1; row <= 4; ++row) {
            EXPECT_EQ(grid.TextMatrix(row, 0), u"P0"_s + QString::number(row));
            EXPECT_EQ(grid.TextMatrix(row, 1), u"DB1_COM_0"_s + QString::number(row));
        }
        page.cmbDeviceType()->setCurrentIndex(page.cmbDeviceType()->findText(u"Tape"_s));
        EXPECT_EQ(grid.TextMatrix(4, 1), uR"(\\.\tape3)"_s);
        page.cmbDeviceType()->setCurrentIndex(page.cmbDeviceType()->findText(u"Pipe"_s));
        EXPECT_EQ(grid.TextMatrix(2, 1), uR"(\\.\pipe\DB1_02)"_s);
        page.cmbDeviceType()->setCurrentIndex(page.cmbDeviceType()->findText(u"File"_s));
        EXPECT_EQ(grid.TextMatrix(1, 1), u"DB1_COM_01"_s);
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        Retype(page.txtName(), u"PGROUP"_s);
        EXPECT_TRUE(page.ButtonOK()->isEnabled());
        for (int row = 1; row <= 4; ++row)
            TypeIntoCell(grid, row, 1, QString());
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        TypeIntoCell(grid, 3, 1, u"E:\\p3"_s);
        EXPECT_TRUE(page.ButtonOK()->isEnabled());
        TypeIntoCell(grid, 3, 0, QString());
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        TypeIntoCell(grid, 1, 0, u"A/1"_s);
        EXPECT_EQ(grid.TextMatrix(1, 0), u"A_1"_s);
        TypeIntoCell(grid, 1, 1, u" e:\\P3 "_s);
        EXPECT_TRUE(page.ButtonOK()->isEnabled());
        // Row 3 still holds a location that equals row 1's.
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].prompt,
                  u"Specify for each parallel medium its own different location."_s);
        EXPECT_EQ(dialogs.Calls()[0].title, u"Error Creating Medium"_s);
        EXPECT_TRUE(page.isVisible());
        EXPECT_EQ(grid.TextMatrix(1, 1), u" e:\\P3 "_s);
        TypeIntoCell(grid, 3, 1, QString());
        TypeIntoCell(grid, 2, 1, u"E:\\p2"_s);
        checked = true;
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
    });
    Click(cmdMediaNewParallel);
    ASSERT_TRUE(checked);
    ASSERT_NE(view.SelectedMedium(), nullptr);
    EXPECT_EQ(view.SelectedMedium()->ParallelCount(), 2);
    EXPECT_TRUE(Row(u"K1PGROUP"_s).Text() == u"PGROUP"_s);
    EXPECT_FALSE(Definition(uR"(PGROUP\A_1)"_s).isEmpty());
    EXPECT_FALSE(Definition(uR"(PGROUP\P02)"_s).isEmpty());
    EXPECT_TRUE(Definition(uR"(PGROUP\P03)"_s).isEmpty());
}

TEST_F(MediaViewTest, OldUnixReleaseProposesNoDevicesAndHintsByName)
{
    Open(u"OLD"_s, 1);
    bool checked = false;
    WhenPageOpens<frmPPGMedium>([&](frmPPGMedium &page) {
        EXPECT_EQ(page.txtName()->maxLength(), 8);
        EXPECT_EQ(page.txtBlocksize()->text(), u"16"_s);
        EXPECT_TRUE(page.cmbToolType()->isHidden());
        EXPECT_EQ(page.txtLocation()->text(), u"OLD_COM"_s);
        page.cmbDeviceType()->setCurrentIndex(page.cmbDeviceType()->findText(u"Tape"_s));
        EXPECT_EQ(page.txtLocation()->text(), QString());
        page.cmbDeviceType()->setCurrentIndex(page.cmbDeviceType()->findText(u"Pipe"_s));
        EXPECT_EQ(page.txtLocation()->text(), QString());
        Retype(page.txtName(), u"backup1"_s);
        EXPECT_TRUE(page.lblInfo()->Text().contains(u"Stovak"_s));
        Retype(page.txtName(), u"nsr"_s);
        EXPECT_TRUE(page.lblInfo()->Text().contains(u"NetWorker"_s));
        Retype(page.txtName(), u"plain"_s);
        EXPECT_TRUE(page.lblInfo()->Text().isEmpty());
        checked = true;
        QTest::mouseClick(page.ButtonCancel(), Qt::LeftButton);
    });
    events.clear();
    Click(cmdMediaNewSingle);
    ASSERT_TRUE(checked);
    EXPECT_EQ(events, (QStringList{u"PropertiesOpen"_s, u"PropertiesClose"_s}));
    EXPECT_EQ(view.ItemCount(), 0);
    EXPECT_EQ(database->Backup()->Media()->Count(), 0);

    // A parallel medium: typed tape locations go when the device type changes.
    checked = false;
    WhenPageOpens<frmPPGMedium>([&](frmPPGMedium &page) {
        zemgrid::Grid &grid = *page.grdGeneral();
        ASSERT_EQ(page.SubMediumRows(), 2);
        EXPECT_EQ(grid.TextMatrix(2, 1), u"OLD_COM_02"_s);
        page.cmbDeviceType()->setCurrentIndex(page.cmbDeviceType()->findText(u"Tape"_s));
        EXPECT_EQ(grid.TextMatrix(1, 1), QString());
        TypeIntoCell(grid, 1, 1, u"/dev/nst0"_s);
        TypeIntoCell(grid, 2, 1, u"/dev/nst1"_s);
        page.cmbDeviceType()->setCurrentIndex(page.cmbDeviceType()->findText(u"Pipe"_s));
        EXPECT_EQ(grid.TextMatrix(1, 1), QString());
        EXPECT_EQ(grid.TextMatrix(2, 0), u"P02"_s);
        page.cmbDeviceType()->setCurrentIndex(page.cmbDeviceType()->findText(u"File"_s));
        Retype(page.txtName(), u"TWOFILES1"_s);
        EXPECT_EQ(page.txtName()->text(), u"TWOFILES"_s);
        checked = true;
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
    });
    Click(cmdMediaNewParallel);
    ASSERT_TRUE(checked);
    EXPECT_TRUE(dialogs.Calls().empty());
    ASSERT_NE(view.SelectedMedium(), nullptr);
    EXPECT_EQ(view.SelectedMedium()->Location(1), u"OLD_COM_02"_s);
    EXPECT_EQ(view.SelectedMedium()->SubName(1), u"P02"_s);
}

TEST_F(MediaViewTest, RenameInPlaceRefusesEmptyTakenAndBadlyPrefixedNames)
{
    Open();
    Select(u"K0DATA"_s);
    RenameInPlace(u"  "_s);
    RenameInPlace(u"inc"_s);
    Select(u"K0LOGPIPE"_s);
    RenameInPlace(u"PIPELOG"_s);
    const auto &calls = dialogs.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].prompt, u"You must type a medium name."_s);
    EXPECT_EQ(calls[1].prompt, u"Can not rename medium 'DATA': A medium with the name you "
                               u"specified already exists. Specify a different name."_s);
    EXPECT_EQ(calls[2].prompt,
              u"Can not rename medium 'LOGPIPE': Invalid name for this device and backup "
              u"type.\r\nThe name must begin with BACK, ADSM or NSR.\r\nSpecify a different "
              u"name."_s);
    for (const auto &call : calls)
        EXPECT_EQ(call.title, u"Error Renaming Medium"_s);
    EXPECT_EQ(Row(u"K0DATA"_s).Text(), u"DATA"_s);
    EXPECT_EQ(Row(u"K0LOGPIPE"_s).Text(), u"LOGPIPE"_s);
    EXPECT_FALSE(Definition(u"LOGPIPE"_s).isEmpty());

    RenameInPlace(u"backLog"_s);
    EXPECT_EQ(RowKeys().count(u"K0backLog"_s), 1);
    EXPECT_FALSE(Definition(u"backLog"_s).isEmpty());
    EXPECT_TRUE(Definition(u"LOGPIPE"_s).isEmpty());
}

TEST_F(MediaViewTest, LogBackupsToPipesLetAPipeMediumTakeAnyName)
{
    Open(u"DB2"_s);
    Select(u"K0LOGPIPE"_s);
    RenameInPlace(u"PIPELOG"_s);
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_EQ(view.SelectedMedium()->Name(), u"PIPELOG"_s);
}

TEST_F(MediaViewTest, TypesTheListsDoNotOfferStayAsStored)
{
    Open(u"DB2"_s);
    for (const QString &key : {u"K0NRW"_s, u"K1PLOG"_s}) {
        SCOPED_TRACE(key.toStdString());
        Select(key);
        WhenPageOpens<frmPPGMedium>([&](frmPPGMedium &page) {
            QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
        });
        Click(cmdMediaProperties);
    }
    EXPECT_TRUE(dialogs.Calls().empty());
    const QString tape = Run(u"backup_media_get \"NRW\""_s, u"DB2"_s);
    EXPECT_TRUE(tape.contains(u"\tNOREWIND\t"_s)) << tape.toStdString();
    EXPECT_TRUE(tape.contains(u"\tYES\t"_s)) << tape.toStdString(); // the autoloader
    const QString log = Run(u"backup_media_get \"PLOG\\P02\""_s, u"DB2"_s);
    EXPECT_TRUE(log.contains(u"\tLOG\t"_s)) << log.toStdString();
}

TEST_F(MediaViewTest, RenameInPlaceReplacesSlashesAndTakesAChangeOfCase)
{
    Open();
    Select(u"K0DATA"_s);
    RenameInPlace(u" da/ta\\1 "_s);
    EXPECT_EQ(view.SelectedMedium()->Name(), u"da_ta_1"_s);
    EXPECT_EQ(RowKeys().at(1), u"K0da_ta_1"_s);
    RenameInPlace(u"DA_TA_1"_s);
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_EQ(Row(u"K0DA_TA_1"_s).Text(), u"DA_TA_1"_s);
    EXPECT_TRUE(Definition(u"DA_TA_1"_s).contains(u"DA_TA_1\t"_s));
    // A name the server cannot take is refused by the object library; nothing changes.
    RenameInPlace(u"A\"B"_s);
    ASSERT_EQ(dialogs.Calls().size(), 1u) << RowKeys().join(u',').toStdString();
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.startsWith(u"-24100 "_s));
    EXPECT_EQ(Row(u"K0DA_TA_1"_s).Text(), u"DA_TA_1"_s);
}

TEST_F(MediaViewTest, CopyRefusesTheSourceNameThenAddsTheCopy)
{
    Open();
    Select(u"K0DATA"_s);
    bool checked = false;
    WhenPageOpens<frmPPGMedium>([&](frmPPGMedium &page) {
        EXPECT_EQ(page.PageCount(), 2);
        EXPECT_EQ(page.txtName()->text(), u"DATA"_s);
        EXPECT_EQ(page.txtLocation()->text(), uR"(C:\backup\data)"_s);
        EXPECT_TRUE(page.chkOverwrite()->isChecked());
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].title, u"Error Creating Medium"_s);
        EXPECT_EQ(page.CurrentPage(), 1);
        Retype(page.txtName(), u"DATA2"_s);
        checked = true;
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
    });
    events.clear();
    Click(cmdMediaCopy);
    ASSERT_TRUE(checked);
    EXPECT_EQ(events, (QStringList{u"PropertiesOpen"_s, u"MediumClick DATA2"_s,
                                   u"MediumNew DATA2"_s, u"PropertiesClose"_s}));
    EXPECT_TRUE(Definition(u"DATA2"_s).contains(uR"(C:\backup\data)"_s));
    EXPECT_TRUE(Definition(u"DATA2"_s).contains(u"\tYES\t"_s));
    EXPECT_FALSE(Definition(u"DATA"_s).isEmpty());
}

TEST_F(MediaViewTest, DeleteAsksAndLeavesTheSameNamedGroup)
{
    Open();
    Select(u"K0PAR"_s);
    dialogs.Answer(platform::win::vbNo);
    Click(cmdMediaDelete);
    EXPECT_TRUE(RowKeys().contains(u"K0PAR"_s));
    dialogs.Answer(platform::win::vbYes);
    events.clear();
    Click(cmdMediaDelete);
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[1].prompt, u"Are you sure you want to delete the medium 'PAR'?"_s);
    EXPECT_EQ(dialogs.Calls()[1].title, u"Confirm Medium Delete"_s);
    EXPECT_FALSE(RowKeys().contains(u"K0PAR"_s));
    EXPECT_TRUE(RowKeys().contains(u"K1PAR"_s));
    EXPECT_TRUE(events.contains(u"MediumDeleted PAR"_s));
    EXPECT_TRUE(Definition(u"PAR"_s).isEmpty());
    EXPECT_FALSE(Definition(uR"(PAR\P01)"_s).isEmpty());
}

TEST_F(MediaViewTest, UnknownBackupTypeIsConfirmedAndSavedBeforeThePageOpens)
{
    Open();
    Select(u"K0ODD"_s);
    dialogs.Answer(platform::win::vbCancel);
    events.clear();
    Click(cmdMediaProperties);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(Definition(u"ODD"_s).contains(u"\tUNKNOWN\t"_s));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Unknown Backup Type"_s);

    dialogs.Answer(platform::win::vbOK);
    WhenPageOpens<frmPPGMedium>([&](frmPPGMedium &page) {
        EXPECT_EQ(page.windowTitle(), u"Medium Properties - ODD"_s);
        EXPECT_TRUE(Definition(u"ODD"_s).contains(u"\tDATA\t"_s));
        QTest::mouseClick(page.ButtonCancel(), Qt::LeftButton);
    });
    Click(cmdMediaProperties);
    EXPECT_EQ(events, (QStringList{u"PropertiesOpen"_s, u"PropertiesClose"_s}));
    EXPECT_EQ(Row(u"K0ODD"_s).SubItems(3), u"Complete Data"_s);
}

TEST_F(MediaViewTest, TextsThatCannotBeSentAreRefusedOnThePageWithTheInputKept)
{
    Open();
    bool checked = false;
    WhenPageOpens<frmPPGMedium>([&](frmPPGMedium &page) {
        Retype(page.txtName(), u"A\"B"_s);
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
        Retype(page.txtName(), u"AB"_s);
        Retype(page.txtLocation(), u"C:\\x\"y"_s);
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
        EXPECT_EQ(page.txtLocation()->text(), u"C:\\x\"y"_s);
        Retype(page.txtLocation(), u"C:\\xy"_s);
        page.cmbDeviceType()->setCurrentIndex(page.cmbDeviceType()->findText(u"Tape"_s));
        page.txtOSCommand()->setText(u"mt \"rewind"_s);
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
        EXPECT_EQ(page.CurrentPage(), 2);
        EXPECT_TRUE(page.isVisible());
        EXPECT_EQ(database->Backup()->Media()->ItemByName(u"AB"_s, false), nullptr);
        page.txtOSCommand()->setText(u"mt rewind"_s);
        checked = true;
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
    });
    Click(cmdMediaNewSingle);
    ASSERT_TRUE(checked);
    ASSERT_EQ(dialogs.Calls().size(), 3u);
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              u"The medium name must not hold a double quote or a line break."_s);
    EXPECT_EQ(dialogs.Calls()[1].prompt,
              u"The location must not hold a double quote or a line break."_s);
    EXPECT_EQ(dialogs.Calls()[2].prompt,
              u"The OS command must not hold a double quote or a line break."_s);
    EXPECT_TRUE(Definition(u"AB"_s).contains(u"mt rewind"_s));
}

TEST_F(MediaViewTest, AFailedSaveKeepsThePageOpenAndACancelLeavesNoMediumBehind)
{
    Open();
    const qint32 before = database->Backup()->Media()->Count();
    WhenPageOpens<frmPPGMedium>([&](frmPPGMedium &page) {
        Retype(page.txtName(), u"LATER"_s);
        ASSERT_TRUE(Sim().InjectFault(u"command=backup_media_put error=\"-24920,ERR_MEDIUM:disk not ready\""_s));
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
        EXPECT_TRUE(page.isVisible());
        EXPECT_EQ(page.txtName()->text(), u"LATER"_s);
        // A second OK works on the medium the first one made.
        ASSERT_TRUE(Sim().InjectFault(u"command=backup_media_put error=\"-24920,ERR_MEDIUM:disk not ready\""_s));
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
        EXPECT_EQ(database->Backup()->Media()->Count(), before + 1);
        QTest::mouseClick(page.ButtonCancel(), Qt::LeftButton);
    });
    Click(cmdMediaNewSingle);
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error while Save Medium"_s);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.startsWith(u"-24920 "_s));
    EXPECT_EQ(database->Backup()->Media()->Count(), before);
    EXPECT_EQ(database->Backup()->Media()->ItemByName(u"LATER"_s, false), nullptr);
    EXPECT_FALSE(RowKeys().contains(u"K0LATER"_s));

    WhenPageOpens<frmPPGMedium>([&](frmPPGMedium &page) {
        Retype(page.txtName(), u"LATER"_s);
        ASSERT_TRUE(Sim().InjectFault(u"command=backup_media_put error=\"-24920,ERR_MEDIUM:disk not ready\""_s));
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
    });
    Click(cmdMediaNewSingle);
    EXPECT_EQ(database->Backup()->Media()->Count(), before + 1);
    EXPECT_TRUE(RowKeys().contains(u"K0LATER"_s));
    EXPECT_FALSE(Definition(u"LATER"_s).isEmpty());
}

TEST_F(MediaViewTest, EditSavesUnderTheOldNameAndTheViewRenames)
{
    Open();
    Select(u"K0DATA"_s);
    WhenPageOpens<frmPPGMedium>([&](frmPPGMedium &page) {
        EXPECT_EQ(page.windowTitle(), u"Medium Properties - DATA"_s);
        EXPECT_EQ(page.PageCount(), 3);
        Retype(page.txtName(), u"inc"_s);
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
        EXPECT_TRUE(page.isVisible());
        Retype(page.txtName(), u"data"_s); // another case of its own name: no rename
        page.chkOverwrite()->setChecked(false);
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
    });
    events.clear();
    Click(cmdMediaProperties);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, u"A medium with the name you specified already exists. "
                                         u"Specify a different name."_s);
    // A change of case alone is saved with the definition.
    EXPECT_EQ(events, (QStringList{u"PropertiesOpen"_s, u"MediumEdit data"_s,
                                   u"PropertiesClose"_s}));
    EXPECT_TRUE(Definition(u"DATA"_s).contains(u"\tNO\t"_s));
    EXPECT_EQ(Row(u"K0DATA"_s).SubItems(7), QString());

    WhenPageOpens<frmPPGMedium>([&](frmPPGMedium &page) {
        Retype(page.txtName(), u"DATANEW"_s);
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
    });
    Click(cmdMediaProperties);
    EXPECT_TRUE(RowKeys().contains(u"K0DATANEW"_s));
    EXPECT_EQ(view.SelectedMedium()->Name(), u"DATANEW"_s);
    EXPECT_TRUE(Definition(u"DATA"_s).isEmpty());
    EXPECT_FALSE(Definition(u"DATANEW"_s).isEmpty());
}

TEST_F(MediaViewTest, LabelTabReadsTheChosenSubMediumOrTheLogFile)
{
    Open();
    Select(u"K0DATA"_s);
    WhenPageOpens<frmPPGMedium>([&](frmPPGMedium &page) {
        EXPECT_TRUE(page.cmbReadLabel()->isHidden());
        EXPECT_TRUE(page.txtFileNumber()->isHidden());
        page.ShowPage(3);
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(page.cmdReadLabel(), Qt::LeftButton);
            ASSERT_EQ(page.lvwLabel()->ListItems().Count(), 12);
        }
        QStringList names;
        for (int index = 1; index <= 12; ++index)
            names.append(page.lvwLabel()->ListItems().Item(index).Text());
        EXPECT_EQ(names, (QStringList{u"Label"_s, u"Date/Time"_s, u"Server"_s, u"Database"_s,
                                      u"Device/File"_s, u"Page Count"_s, u"Devices used"_s,
                                      u"Is consistent"_s, u"Log Page"_s, u"Last Savepoint"_s,
                                      u"Version"_s, u"Identifier"_s}));
        EXPECT_EQ(page.lvwLabel()->ListItems().Item(1).SubItems(1), u"DAT_000000001"_s);
        EXPECT_EQ(page.lvwLabel()->ListItems().Item(8).SubItems(1), u"True"_s);
        QTest::mouseClick(page.ButtonCancel(), Qt::LeftButton);
    });
    Click(cmdMediaProperties);

    Select(u"K0LOGFILE"_s);
    WhenPageOpens<frmPPGMedium>([&](frmPPGMedium &page) {
        EXPECT_FALSE(page.txtFileNumber()->isHidden());
        page.ShowPage(3);
        for (const QString &number : {QString(), u"0"_s}) {
            page.txtFileNumber()->setText(number);
            QTest::mouseClick(page.cmdReadLabel(), Qt::LeftButton);
            EXPECT_EQ(page.lvwLabel()->ListItems().Count(), 0);
        }
        page.txtFileNumber()->setText(u"5"_s);
        QTest::mouseClick(page.cmdReadLabel(), Qt::LeftButton);
        ASSERT_EQ(page.lvwLabel()->ListItems().Count(), 13);
        EXPECT_EQ(page.lvwLabel()->ListItems().Item(1).SubItems(1), u"LOG_000000005"_s);
        EXPECT_EQ(page.lvwLabel()->ListItems().Item(8).Text(), u"From Page"_s);
        EXPECT_EQ(page.lvwLabel()->ListItems().Item(11).Text(), u"Last Commit"_s);
        QTest::mouseClick(page.ButtonCancel(), Qt::LeftButton);
    });
    Click(cmdMediaProperties);
    EXPECT_EQ(view.SelectedMedium()->FileNumber(), 0);
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, u"No valid log file number."_s);
    EXPECT_EQ(dialogs.Calls()[1].title, u"No Valid Number"_s);

    Select(u"K1PAR"_s);
    WhenPageOpens<frmPPGMedium>([&](frmPPGMedium &page) {
        ASSERT_EQ(page.cmbReadLabel()->count(), 2);
        EXPECT_EQ(page.cmbReadLabel()->itemText(1), uR"(P02 - C:\backup\par2)"_s);
        EXPECT_EQ(page.grdGeneral()->TextMatrix(3, 0), u"P03"_s);
        page.ShowPage(3);
        page.cmbReadLabel()->setCurrentIndex(1);
        QTest::mouseClick(page.cmdReadLabel(), Qt::LeftButton);
        EXPECT_EQ(page.lvwLabel()->ListItems().Count(), 0);
        QTest::mouseClick(page.ButtonCancel(), Qt::LeftButton);
    });
    Click(cmdMediaProperties);
    ASSERT_EQ(dialogs.Calls().size(), 3u);
    EXPECT_EQ(dialogs.Calls()[2].title, u"Error while Read Label"_s);
}

// The visible entries of the popup menu that the right click opens; the menu is closed.
QStringList PopupAfterRightClick(QWidget *viewport, const QPoint &point)
{
    QStringList shown;
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &shown] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer->stop();
        timer->deleteLater();
        for (QAction *action : menu->actions()) {
            if (action->isVisible() && !action->isSeparator())
                shown.append(action->text());
        }
        menu->close();
    });
    timer->start(10);
    QTest::mousePress(viewport, Qt::RightButton, {}, point);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, point);
    return shown;
}

TEST_F(MediaViewTest, RightClicksOfferNewOnEmptySpaceAndEverythingOnARow)
{
    Open();
    QWidget *viewport = view.lvwMedia()->viewport();
    const QRect first = view.lvwMedia()->visualItemRect(&Row(u"K1PAR"_s));
    const QStringList outside
        = PopupAfterRightClick(viewport, QPoint(first.center().x(), viewport->height() - 3));
    ASSERT_EQ(outside.size(), 2) << outside.join(u'|').toStdString();
    EXPECT_TRUE(outside[0].contains(u"New Parallel Medium"_s));
    const QStringList onRow = PopupAfterRightClick(viewport, first.center());
    EXPECT_EQ(onRow.size(), 6) << onRow.join(u'|').toStdString();

    // A double click on empty space opens nothing; Enter on a row opens its page.
    events.clear();
    QTest::mouseDClick(viewport, Qt::LeftButton, {},
                       QPoint(first.center().x(), viewport->height() - 3));
    EXPECT_TRUE(events.isEmpty());
    Select(u"K0INC"_s);
    bool opened = false;
    WhenPageOpens<frmPPGMedium>([&](frmPPGMedium &page) {
        opened = page.windowTitle() == u"Medium Properties - INC"_s;
        QTest::mouseClick(page.ButtonCancel(), Qt::LeftButton);
    });
    QTest::keyClick(view.lvwMedia(), Qt::Key_Return);
    EXPECT_TRUE(opened);
}

} // namespace
} // namespace zemviews
