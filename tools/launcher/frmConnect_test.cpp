/*
 * Drives the real connect dialog the way a user would and checks what its data holds afterwards.
 * Most tests preset Data(), hand their clicks and key strokes to Answer, and then compare the
 * fields seen while the dialog was open with the values stored after it closed. Answer queues
 * those actions before Connect blocks in its modal loop, so they run against a visible dialog. The
 * OK rule and the interval text are static functions and are tested from tables without a dialog.
 */
#include "tools/launcher/frmConnect.h"

#include "platform/shell/Shell.h"
#include "tools/launcher/BrowseForFolder.h"
#include "tools/launcher/ProgramSearch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace zemlauncher {
namespace {

// Shows the dialog through Connect, lets the user act, and presses OK (or Cancel).
bool Answer(frmConnect &dialog, const std::function<void()> &act, bool ok = true)
{
    // The timer has to be set before Connect, which does not return until the dialog closes; the
    // zero delay fires once its event loop runs. Capturing by reference is sound because the click
    // inside the lambda is what ends Connect. click() does nothing on a disabled button, so with
    // ok set, act must leave OK enabled or Connect keeps waiting.
    QTimer::singleShot(0, &dialog, [&] {
        act();
        (ok ? dialog.cmdOK : dialog.cmdCancel)->click();
    });
    return dialog.Connect();
}

TEST(PeloxConnectTest, OkNeedsTheFieldsOfTheToolType)
{
    // The route checker needs just a server, while Zemwork accepts an empty server if database,
    // user and password are filled. Texts of blanks count as empty: the server "  " and the
    // password " " are both refused. The analyzer needs an output folder only together with a
    // server, so the server " " with no folder is allowed and "srv" with no folder is not.
    const struct
    {
        int type;
        const char *server, *database, *user, *password, *outDir;
        bool allowed;
    } cases[] = {
        {toolXProbe, "srv", "", "", "", "", true},
        {toolSqlProbe, "  ", "DB", "u", "p", "", false},
        {toolZemwork, "", "DB", "u", "p", "", true},
        {toolZemwork, "srv", "DB", "u", " ", "", false},
        {toolAnalyzer, "srv", "DB", "u", "p", "", false},
        {toolAnalyzer, "srv", "DB", "u", "p", "/out", true},
        {toolAnalyzer, " ", "DB", "u", "p", "", true},
        {toolQuerdesk, "srv", "", "u", "p", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.server << "|" << c.database << "|" << c.user << "|"
                                        << c.password << "|" << c.outDir);
        EXPECT_EQ(frmConnect::OkAllowed(c.type, QString::fromLatin1(c.server), QString::fromLatin1(c.database),
                                        QString::fromLatin1(c.user), QString::fromLatin1(c.password),
                                        QString::fromLatin1(c.outDir)),
                  c.allowed);
    }
}

TEST(PeloxConnectTest, TheIntervalInfoNamesHoursMinutesAndSeconds)
{
    // 3725 seconds are 1 * 3600 + 2 * 60 + 5. Parts that are zero are left out, so 7200 gives just
    // "2h " and 0 gives an empty text; each part that is present ends in a space.
    const std::pair<int, const char *> cases[] = {{3725, "1h 2m 5s "}, {60, "1m "}, {7200, "2h "}, {5, "5s "}, {0, ""}};
    for (const auto &[seconds, info] : cases)
        EXPECT_EQ(frmConnect::IntervalInfo(seconds), QString::fromLatin1(info)) << seconds;
}

TEST(PeloxConnectTest, ARouteStringLocksTheServerAndTheMainProgramAnswersTrimmed)
{
    frmConnect dialog;
    ConnectData &data = dialog.Data();
    data.ApplicationType = toolZemwork;
    // The route string takes precedence over the Server preset: it fills the server field, makes
    // it read-only and comes back as the Server answer.
    data.VARNRouter = QStringLiteral("/H/r1/H/s1");
    data.Server = QStringLiteral("ignored");
    data.User = QStringLiteral("dbm");
    // Taken while the dialog is open and checked after it has closed, because typing changes both
    // the OK state and possibly the focus.
    bool okEnabledAtStart = true;
    QWidget *focused = nullptr;
    ASSERT_TRUE(Answer(dialog, [&] {
        EXPECT_EQ(dialog.txtServer->text(), QStringLiteral("/H/r1/H/s1"));
        EXPECT_TRUE(dialog.txtServer->isReadOnly());
        EXPECT_FALSE(dialog.fraOptions->isVisible());
        EXPECT_FALSE(dialog.lblPasswordVisible->isVisible());
        okEnabledAtStart = dialog.cmdOK->isEnabled();
        focused = dialog.focusWidget();
        QTest::keyClicks(dialog.txtDatabase, QStringLiteral("DEMO"));
        // The blanks around the password are typed on purpose: the answer below is trimmed to
        // "dbm".
        QTest::keyClicks(dialog.txtPassword, QStringLiteral(" dbm "));
        EXPECT_TRUE(dialog.cmdOK->isEnabled());
    }));
    EXPECT_FALSE(okEnabledAtStart);
    // The route fills the server and the preset fills the user, which leaves the database as the
    // first field without text.
    EXPECT_EQ(focused, dialog.txtDatabase); // the first empty field
    EXPECT_EQ(data.Server, QStringLiteral("/H/r1/H/s1"));
    EXPECT_EQ(data.Database, QStringLiteral("DEMO"));
    EXPECT_EQ(data.Password, QStringLiteral("dbm"));
}

TEST(PeloxConnectTest, RouteCheckersNeedOnlyTheServerAndTakeTheirArguments)
{
    frmConnect dialog;
    dialog.Data().ApplicationType = toolXProbe;
    ASSERT_TRUE(Answer(dialog, [&] {
        EXPECT_FALSE(dialog.txtDatabase->isEnabled());
        EXPECT_FALSE(dialog.txtUser->isEnabled());
        EXPECT_FALSE(dialog.txtPassword->isEnabled());
        EXPECT_FALSE(dialog.cmdOK->isEnabled());
        // The server text alone switches OK on, as the other three fields are disabled for this
        // tool type.
        dialog.txtServer->setText(QStringLiteral("srv"));
        EXPECT_TRUE(dialog.cmdOK->isEnabled());
        dialog.txt5Arguments->setText(QStringLiteral("  -v 2 "));
    }));
    // The argument field is shared by tool types; for this one its trimmed text goes to
    // PingArguments and DCLArguments stays empty.
    EXPECT_EQ(dialog.Data().PingArguments, QStringLiteral("-v 2"));
    EXPECT_EQ(dialog.Data().DCLArguments, QString());
}

TEST(PeloxConnectTest, TheAnalyzerPanelPassesEveryChoiceAsMade)
{
    frmConnect dialog;
    ConnectData &data = dialog.Data();
    data.ApplicationType = toolAnalyzer;
    data.Server = QStringLiteral("srv");
    data.Database = QStringLiteral("DB1");
    data.User = QStringLiteral("dbm");
    data.Password = QStringLiteral("pw");
    data.DBAInterval = QStringLiteral("60");
    data.DBANumber = QStringLiteral("10");
    data.DBAOutLevel = QStringLiteral("1");
    // This preset is not shown in the config file field, and the answer after OK replaces it with
    // the field's empty text.
    data.DBAConfigFile = QStringLiteral("/inst/bin/zemanalyzer.cfg");
    ASSERT_TRUE(Answer(dialog, [&] {
        EXPECT_TRUE(dialog.lblPasswordVisible->isVisible());
        EXPECT_EQ(dialog.txt3ConfigFile->text(), QString());
        // The level text and the list index are the same number: "1" selects index 1, and choosing
        // index 0 answers "0".
        EXPECT_EQ(dialog.cmb3OutLevel->currentIndex(), 1);
        EXPECT_EQ(dialog.lbl3IntervalInfo->text(), QStringLiteral("1m "));
        EXPECT_FALSE(dialog.cmdOK->isEnabled()); // a server but no output folder
        dialog.txt3OutDir->setText(QStringLiteral(" /out "));
        EXPECT_TRUE(dialog.cmdOK->isEnabled());
        // Selecting all first makes the typed 0 replace the preset 10 instead of extending it to
        // 100. A lone 0 counts as no number, so the field and the answer become empty.
        dialog.txt3Number->selectAll();
        QTest::keyClicks(dialog.txt3Number, QStringLiteral("0"));
        EXPECT_EQ(dialog.txt3Number->text(), QString());
        dialog.cmb3OutLevel->setCurrentIndex(0);
        dialog.chk3ClearOut->setChecked(true);
    }));
    EXPECT_EQ(data.DBAConfigFile, QString());
    EXPECT_EQ(data.DBAInterval, QStringLiteral("60"));
    EXPECT_EQ(data.DBANumber, QString());
    EXPECT_EQ(data.DBAOutDir, QStringLiteral("/out"));
    EXPECT_EQ(data.DBAOutLevel, QStringLiteral("0"));
    EXPECT_TRUE(data.DBAClearOut);
}

// The interval and number fields as the user edits them: what each shows at once, and what
// OK answers.
TEST(PeloxConnectTest, AnEmptiedIntervalOrNumberShowsEmptyAtOnceAndAnswersNothing)
{
    // Both number fields get the same edit, and shown is the text expected in each right after it.
    // A null shown marks the untouched case, where the fields keep their different presets 5 and
    // 7. Non-digits are dropped, so "1x2-3" leaves 123, and input stops at five digits, so
    // "1234567" leaves 12345.
    const struct
    {
        const char *name;
        std::function<void(QLineEdit *)> edit;
        const char *shown;
    } cases[] = {
        {"cleared", [](QLineEdit *field) { field->selectAll(); QTest::keyClick(field, Qt::Key_Backspace); }, ""},
        {"a 0 typed over it", [](QLineEdit *field) { field->selectAll(); QTest::keyClicks(field, QStringLiteral("0")); }, ""},
        {"letters typed", [](QLineEdit *field) { field->selectAll(); QTest::keyClicks(field, QStringLiteral("1x2-3")); }, "123"},
        {"more than five digits", [](QLineEdit *field) { field->selectAll(); QTest::keyClicks(field, QStringLiteral("1234567")); }, "12345"},
        {"kept", [](QLineEdit *) {}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmConnect dialog;
        ConnectData &data = dialog.Data();
        // No server is preset, so the analyzer does not require an output folder and OK can be
        // pressed.
        data.ApplicationType = toolAnalyzer;
        data.Database = QStringLiteral("DB1");
        data.User = QStringLiteral("KORVAL");
        data.Password = QStringLiteral("pw");
        data.DBAInterval = QStringLiteral("5");
        data.DBANumber = QStringLiteral("7");
        QString interval, number, info;
        ASSERT_TRUE(Answer(dialog, [&] {
            c.edit(dialog.txt3Interval);
            c.edit(dialog.txt3Number);
            interval = dialog.txt3Interval->text();
            number = dialog.txt3Number->text();
            info = dialog.lbl3IntervalInfo->text();
            // Moving the focus proves that leaving a field does not alter its text again before OK
            // stores it.
            dialog.txt3OutDir->setFocus(); // the focus leaves both fields before OK
        }));
        const QString shown = c.shown ? QString::fromLatin1(c.shown) : QString();
        EXPECT_EQ(interval, c.shown ? shown : QStringLiteral("5"));
        EXPECT_EQ(number, c.shown ? shown : QStringLiteral("7"));
        // An emptied field converts to 0, for which IntervalInfo gives an empty text, so the same
        // expression serves the cleared cases too.
        EXPECT_EQ(info, c.shown ? frmConnect::IntervalInfo(shown.toInt()) : QStringLiteral("5s "));
        EXPECT_EQ(data.DBAInterval, interval);
        EXPECT_EQ(data.DBANumber, number);
    }
}

TEST(PeloxConnectTest, TheUpDownControlsStepTheirFieldAndDownToZeroEmptiesIt)
{
    frmConnect dialog;
    dialog.Data().ApplicationType = toolAnalyzer;
    dialog.Data().DBANumber = QStringLiteral("2");
    EXPECT_FALSE(Answer(dialog, [&] {
        const auto arrows = [&](const char *name) {
            return dialog.fraOptions->findChild<QWidget *>(QString::fromLatin1(name))->findChildren<QToolButton *>();
        };
        // In each list the first button steps up and the second steps down.
        const QList<QToolButton *> interval = arrows("upd3Interval");
        const QList<QToolButton *> number = arrows("updNumber");
        // A failed ASSERT leaves just this lambda, so Answer still presses Cancel and the dialog
        // closes.
        ASSERT_EQ(interval.size(), 2);
        ASSERT_EQ(number.size(), 2);
        // The interval has no preset, so the field starts empty and counts as 0: up gives 1, down
        // empties it, and a further down keeps it empty instead of going negative.
        interval[0]->click();
        EXPECT_EQ(dialog.txt3Interval->text(), QStringLiteral("1"));
        EXPECT_EQ(dialog.lbl3IntervalInfo->text(), QStringLiteral("1s "));
        interval[1]->click();
        EXPECT_EQ(dialog.txt3Interval->text(), QString());
        interval[1]->click();
        EXPECT_EQ(dialog.txt3Interval->text(), QString());
        number[0]->click();
        EXPECT_EQ(dialog.txt3Number->text(), QStringLiteral("3"));
    }, false));
}

TEST(PeloxConnectTest, ACancelledFolderChooserGivesItsStartFolderAndCancelAnswersNothing)
{
    QString asked;
    // The replacement chooser records the start folder it is offered and returns an empty text,
    // which stands for a cancelled choice.
    BrowseForFolder::SetChooser([&](const QString &, const QString &start) {
        asked = start;
        return QString();
    });
    frmConnect dialog;
    dialog.Data().ApplicationType = toolAnalyzer;
    dialog.Data().Server = QStringLiteral("srv");
    EXPECT_FALSE(Answer(dialog, [&] {
        auto *browse = dialog.fraOptions->findChild<QToolButton *>(QStringLiteral("cmd3OutDir"));
        ASSERT_NE(browse, nullptr);
        browse->click();
        EXPECT_EQ(dialog.txt3OutDir->text(), platform::shell::ProgramFolder());
    }, false));
    // The chooser outlives the dialog and refers to the local asked, so it must be removed before
    // this test returns.
    BrowseForFolder::SetChooser(nullptr);
    EXPECT_EQ(asked, platform::shell::ProgramFolder());
    // The field did receive the program folder, but Cancel does not carry field texts over into
    // Data().
    EXPECT_EQ(dialog.Data().DBAOutDir, QString());
}

} // namespace
} // namespace zemlauncher
