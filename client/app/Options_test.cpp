// The options dialog: which tabs are written back, the default logons, columns and font.

#include "client/app/AppTesting_p.h"
#include "client/app/frmOptions.h"
#include "platform/codec/PasswordCodec.h"
#include "settings/Authorization.h"
#include "settings/Authorizations.h"
#include "settings/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace zemclient {
namespace {

// The main window's side, recorded.
class RecordingTarget final : public OptionsTarget
{
public:
    // The dialog reads its starting check marks from here and hands its result to ApplyColumns,
    // which replaces the same list. A test can therefore compare shown before and after OK.
    QList<int> ShownColumns() const override { return shown; }
    void ApplyColumns(const QList<int> &columns) override
    {
        shown = columns;
        ++applied;
    }
    void SetPreferredUnit(qint32 value) override { unit = value; }
    void SetProtocolFont(const QFont &value) override { font = value; }

    // Columns 0 to 4 start out shown, so list row 5 is the first one the dialog presents
    // unchecked.
    QList<int> shown{0, 1, 2, 3, 4};
    // Counts the calls, because an untouched list and a list applied unchanged look the same in
    // shown.
    int applied = 0;
    // -1 is no combo index, so a test can tell a unit that was not passed on from unit 0.
    qint32 unit = -1;
    QFont font;
};

// Fixture with a cleared document, its settings and a recording target. Each RunOK builds a new
// dialog, so whatever a second run shows has come through settings or target and not from leftover
// widgets.
class OptionsTest : public ::testing::Test
{
protected:
    OptionsTest()
    {
        document.Clear();
        settings = document.Configuration()->Settings();
    }
    // Opens the dialog, lets edit act on it, presses OK.
    void RunOK(const std::function<void(frmOptions &)> &edit)
    {
        frmOptions dialog;
        dialog.Prepare(settings, &target);
        edit(dialog);
        dialog.cmdOK->click();
        // A fatal assertion leaves only this helper; the calling test carries on with its next
        // statement.
        ASSERT_EQ(dialog.ResultCode(), 1);
    }

    zemsettings::Document document;
    std::shared_ptr<zemsettings::Settings> settings;
    RecordingTarget target;
};

// Pressing OK with just the first tab seen must leave the columns, logons and font alone. The unit
// is written to the settings and also passed to the target.
TEST_F(OptionsTest, OKWithoutOtherTabsWritesOnlyTheUnit)
{
    settings->SetPreferredUnit(2);
    RunOK([](frmOptions &dialog) { EXPECT_EQ(dialog.cmbPreferredUnit->currentText(), u"GB"); });
    EXPECT_EQ(settings->PreferredUnit(), 2);
    EXPECT_EQ(target.unit, 2);
    EXPECT_EQ(target.applied, 0);
    EXPECT_EQ(settings->Authorizations()->Count(), 0);
    EXPECT_EQ(settings->ProtocolFontSize(), QStringLiteral("10"));

    // Cancel must drop edits on a visited tab too: the unit stays 2 although the combo went to 3,
    // and the typed logon creates no entries.
    frmOptions cancelled;
    cancelled.Prepare(settings, &target);
    cancelled.cmbPreferredUnit->setCurrentIndex(3);
    cancelled.tabOptions->setCurrentIndex(2);
    cancelled.txtUsername[0]->setText(QStringLiteral("dbm"));
    cancelled.cmdCancel->click();
    EXPECT_EQ(settings->PreferredUnit(), 2);
    EXPECT_EQ(settings->Authorizations()->Count(), 0);
}

TEST_F(OptionsTest, ControlTabSwitchesTheTabsWhereverTheFocusIs)
{
    frmOptions dialog;
    dialog.Prepare(settings, &target);
    dialog.show();
    // Key events go to QApplication::focusWidget(), which is null unless a window of the
    // application is active, so the dialog is activated before the focus is set.
    QApplication::setActiveWindow(&dialog);
    dialog.cmbPreferredUnit->setFocus();
    ASSERT_EQ(dialog.tabOptions->currentIndex(), 0);
    // The key is sent to the focused control and not to the tab widget, so the dialog has to catch
    // it there. With four tabs the index runs 0, 1, 2, 3 and back to 0.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(dialog.tabOptions->currentIndex(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(dialog.tabOptions->currentIndex(), 0); // round to the first
    // Shift with Tab arrives in Qt as Key_Backtab. Going back from tab 0 wraps to tab 3.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialog.tabOptions->currentIndex(), 3);
    dialog.cmdCancel->click();
}

TEST_F(OptionsTest, DefaultLogonsAreStoredEncodedKeptOrDeleted)
{
    const QString file = testing::Home() + QStringLiteral("/options.zem");
    RunOK([](frmOptions &dialog) {
        dialog.tabOptions->setCurrentIndex(2);
        EXPECT_TRUE(dialog.txtUsername[0]->isReadOnly()) << "unchecked rows are locked";
        // click() acts like the user and emits clicked; setChecked() would emit only toggled.
        dialog.chkAuthorization[0]->click();
        EXPECT_FALSE(dialog.txtUsername[0]->isReadOnly());
        // The blanks around both texts are there to be trimmed: the name is stored as "dbm" and
        // the password as "s3cret!".
        dialog.txtUsername[0]->setText(QStringLiteral(" dbm "));
        dialog.txtPassword[0]->setText(QStringLiteral(" s3cret! "));
        dialog.txtUsername[1]->setText(QStringLiteral("half")); // no password: not stored
        dialog.chkASave->setChecked(true);
    });
    const auto logons = settings->Authorizations();
    // Dialog rows count from 0 and Item from 1, so row 0 is Item(1). All three rows get an entry,
    // the incomplete one with an empty name and not enabled.
    ASSERT_EQ(logons->Count(), 3);
    EXPECT_TRUE(logons->Item(1)->Enabled());
    EXPECT_FALSE(logons->Item(2)->Enabled());
    EXPECT_EQ(logons->Item(1)->Username(), QStringLiteral("dbm"));
    EXPECT_NE(logons->Item(1)->Password(), QStringLiteral("s3cret!"));
    EXPECT_EQ(platform::codec::PasswordCodec().Decode(logons->Item(1)->Password()),
              QStringLiteral("s3cret!"));
    EXPECT_TRUE(logons->Item(2)->Username().isEmpty());
    EXPECT_TRUE(logons->SaveUserPwd());
    ASSERT_TRUE(document.Save(file));
    EXPECT_FALSE(testing::ReadAll(file).contains("s3cret!")) << "no password in clear";

    // Shown decoded; clearing one field keeps the logon, clearing both deletes it.
    RunOK([](frmOptions &dialog) {
        dialog.tabOptions->setCurrentIndex(2);
        EXPECT_EQ(dialog.txtUsername[0]->text(), QStringLiteral("dbm"));
        EXPECT_EQ(dialog.txtPassword[0]->text(), QStringLiteral("s3cret!"));
        dialog.txtPassword[0]->clear();
    });
    EXPECT_EQ(logons->Item(1)->Username(), QStringLiteral("dbm"));
    // Row 0 was saved with a name but no password; the earlier pair stays as it was instead of
    // being half overwritten.
    EXPECT_FALSE(logons->Item(1)->Password().isEmpty());
    RunOK([](frmOptions &dialog) {
        dialog.tabOptions->setCurrentIndex(2);
        dialog.txtUsername[0]->clear();
        dialog.txtPassword[0]->clear();
        dialog.chkAuthorization[0]->click(); // unchecked: locked, texts kept
        EXPECT_TRUE(dialog.txtPassword[0]->isReadOnly());
    });
    // Deleting blanks the entry in place: Item(1) can still be read through the collection fetched
    // before the dialogs ran.
    EXPECT_TRUE(logons->Item(1)->Username().isEmpty());
    EXPECT_TRUE(logons->Item(1)->Password().isEmpty());
    EXPECT_FALSE(logons->Item(1)->Enabled());
}

// Starting from 0 1 2 3 4, moving row 3 up gives 0 1 3 2 4, hiding row 1 removes column 1, and
// showing the last row appends 15. The target thus receives 0, 3, 2, 4, 15, in list order.
TEST_F(OptionsTest, ColumnsFollowTheListAndTheNameColumnStays)
{
    RunOK([](frmOptions &dialog) {
        dialog.tabOptions->setCurrentIndex(1);
        QListWidget *list = dialog.lvwColumns;
        ASSERT_EQ(list->count(), 16);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Name"));
        EXPECT_EQ(list->item(5)->text(), QStringLiteral("Data Cache Hit Rate"));
        EXPECT_EQ(list->item(5)->checkState(), Qt::Unchecked);
        list->item(0)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked) << "Name cannot be unchecked";
        list->setCurrentRow(0);
        EXPECT_FALSE(dialog.cmdHide->isEnabled());
        EXPECT_FALSE(dialog.cmdUp->isEnabled());
        list->setCurrentRow(3); // Log
        dialog.cmdUp->click();
        // The selection travels with the moved row, so pressing Up again would move the same
        // column.
        EXPECT_EQ(list->currentRow(), 2);
        list->setCurrentRow(1); // State
        dialog.cmdHide->click();
        list->setCurrentRow(15); // Systemname
        EXPECT_FALSE(dialog.cmdDown->isEnabled());
        dialog.cmdShow->click();
    });
    EXPECT_EQ(target.applied, 1);
    EXPECT_EQ(target.shown, (QList<int>{0, 3, 2, 4, 15}));
}

TEST_F(OptionsTest, ProtocolFontSizeIsRoundedAndABadStoredSizeReadsAsTen)
{
    settings->SetProtocolFontSize(QStringLiteral("abc"));
    const struct
    {
        double chosen;
        // Halves go to the even neighbour: 10.5 becomes 10, where rounding up would give 11, and
        // 11.5 becomes 12.
        const char *stored;
    } cases[] = {{10.5, "10"}, {11.5, "12"}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.stored);
        RunOK([&entry](frmOptions &dialog) {
            dialog.tabOptions->setCurrentIndex(3);
            // Only the first pass meets the unreadable size "abc"; by the second one the first OK
            // has stored "10" and the new font name.
            if (entry.chosen == 10.5) {
                EXPECT_EQ(dialog.txtFont->text(), QStringLiteral("Courier New (10)"));
            }
            QFont font(QStringLiteral("Monospace"));
            font.setPointSizeF(entry.chosen);
            // Hands over the font directly, so no font chooser has to be opened and answered.
            dialog.ApplyChosenFont(font);
        });
        EXPECT_EQ(settings->ProtocolFontSize(), QString::fromLatin1(entry.stored));
        EXPECT_EQ(settings->ProtocolFontName(), QStringLiteral("Monospace"));
        // The target must get the rounded size as well, in step with the stored text.
        EXPECT_EQ(target.font.pointSize(), QString::fromLatin1(entry.stored).toInt());
    }
}

} // namespace
} // namespace zemclient
