/*
 * Builds a test window on a simulated server: the XML profile defines the instances the simulator
 * plays, and the landscape file written from ConnectLandscape lists instances for the client. Open
 * writes and adjusts that file, then Reopen starts the application on it and clicks the first
 * folder, so that tests can look up instance rows afterwards. Open or Reopen has to run before the
 * helpers that take a window or read m_application. TearDown takes the application down before the
 * base fixture.
 */
#pragma once

// The window fixtures of the main window's tests, and the simulator landscape of the connect,
// state and session tests.

#include "client/app/AppTesting_p.h"
#include "client/mainwindow/MainWindowTesting_p.h"
#include "client/mainwindow/modDBColumns.h"
#include "commands/CommandItem.h"
#include "commands/CommandList.h"
#include "objects/session/TraceConsole.h"
#include "platform/controls/ListView.h"
#include "platform/testing/TestEnvironment.h"
#include "settings/Authorizations.h"
#include "settings/Settings.h"
#include "simulator/testing/SimulatorTest.h"

#include <QTreeWidget>

namespace zemclient::testing {

// The instances vary in release, state and fill level: R7601 and R7602 are one build step apart,
// FULLLOG is online with a full log, ADMFULL is in ADMIN with full data. For OFFIC the local node
// is the current one, while for MEMBER it is the standby and nodeA is current. ConnectLandscape
// names its instances itself, so one added here gets no entry from it until its name is added
// there too.
inline const char ConnectProfile[] = R"(<zemsim>
  <server name="localhost" release="7.6.00.12" instroot="/opt/zem/7.6.00">
    <instance name="PRODDB" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="FULLLOG" state="ONLINE" logFull="YES"><operator name="dbm" password="dbm"/></instance>
    <instance name="ADMFULL" state="ADMIN" dataFull="YES"><operator name="dbm" password="dbm"/></instance>
    <instance name="TYPED" state="ONLINE"><operator name="dbm" password="secret"/></instance>
    <instance name="OLD71" release="7.1.00.10" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="R73" release="7.3.00.10" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="R74ADM" release="7.4.03.30" state="ADMIN"><operator name="dbm" password="dbm"/></instance>
    <instance name="R75ADM" release="7.5.00.19" state="ADMIN"><operator name="dbm" password="dbm"/></instance>
    <instance name="R75ON" release="7.5.00.18" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="R7601" release="7.6.00.01" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="R7602" release="7.6.00.02" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="OFFIC" state="ONLINE"><operator name="dbm" password="dbm"/>
      <hotstandby official="localhost" current="127.0.0.1">
        <node number="1" name="127.0.0.1" state="ONLINE"/>
        <node number="2" name="nodeb" state="STANDBY"/>
      </hotstandby>
    </instance>
    <instance name="OFFDB" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="MEMBER" state="ONLINE"><operator name="dbm" password="dbm"/>
      <hotstandby official="HSVIRT" current="nodeA">
        <node number="1" name="nodeA" state="ONLINE"/>
        <node number="2" name="127.0.0.1" state="STANDBY"/>
      </hotstandby>
    </instance>
  </server>
</zemsim>)";

// Every instance of the profile, in the folder "Production"; all but TYPED with the stored
// logon dbm/dbm.
inline std::vector<LandscapeEntry> ConnectLandscape(const QString &address)
{
    std::vector<LandscapeEntry> entries;
    // The entry name is address, colon and instance, the same form that Name builds, so Entry and
    // Row can find it again.
    for (const char *name : {"PRODDB", "FULLLOG", "ADMFULL", "OLD71", "R73", "R74ADM", "R75ADM",
                             "R75ON", "R7601", "R7602", "MEMBER", "OFFDB"})
        entries.push_back({address + u':' + QLatin1StringView(name), QStringLiteral("Production"),
                           QString(), 0, true});
    // TYPED is added apart because its last flag is false: it has no stored logon, and its
    // password in the profile differs from the others.
    entries.push_back(
        {address + QStringLiteral(":TYPED"), QStringLiteral("Production"), QString(), 0, false});
    return entries;
}

// Keeps every traced line of a session.
class RecordingConsole final : public zemobjects::TraceConsole
{
public:
    // The console number is always 1 and AddLine ignores it, so the lines of several consoles
    // would end up in one list in call order.
    int OpenConsole() override { return 1; }
    void SetTitle(int, const QString &) override {}
    void SetFilename(int, const QString &) override {}
    void AddLine(int, const QString &text) override { lines << text; }
    void AddResult(int, const QString &) override {}
    QStringList lines;
};

// The simulator on Profile() before each test; the application closed after it.
class SimWindowTest : public zemsim::testing::SimulatorTest
{
protected:
    // Options reads this through the virtual call, so a derived fixture picks another profile by
    // overriding this method alone.
    virtual const char *Profile() const { return DefaultProfile; }

    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = Profile();
        return options;
    }

    void TearDown() override
    {
        // A test that never opened a window has no application to hide.
        if (m_application)
            m_application->HideForm();
        m_application.reset();
        // The registered application no longer exists after the reset, so the registration is
        // cleared too. The base TearDown comes last, which keeps the base fixture up until the
        // application is gone.
        SetTheApplication(nullptr);
        zemsim::testing::SimulatorTest::TearDown();
    }

    std::unique_ptr<Application> m_application;
};

class WindowTest : public SimWindowTest
{
protected:
    const char *Profile() const override { return ConnectProfile; }

    static QString OwnFile()
    {
        return platform::testing::TestHome() + QStringLiteral("/Landscape.zem");
    }

    // Writes the landscape (edit changes the document first) and starts the window on it.
    frmZEM *Open(const std::function<void(zemsettings::Document &)> &edit = {})
    {
        EXPECT_TRUE(WriteLandscape(OwnFile(), ConnectLandscape(Sim().Address())));
        zemsettings::Document document;
        EXPECT_TRUE(document.Load(OwnFile()));
        // Every column shown, in logical order.
        QStringList shown;
        // Gives one "1" per column, joined by commas: three columns would give "1,1,1".
        for (int column = 0; column < modDBColumns::ColumnCount; ++column)
            shown << QStringLiteral("1");
        document.Configuration()->Settings()->SetDBListColVisible(shown.join(u','));
        // edit runs after the column default and before the save, so it can change the entries as
        // well as hide columns again.
        if (edit)
            edit(document);
        EXPECT_TRUE(document.Save(OwnFile()));
        return Reopen(OwnFile());
    }

    frmZEM *Reopen(const QString &path)
    {
        // The new Application is constructed before the assignment below destroys the old one, so
        // the old form is hidden first.
        if (m_application)
            m_application->HideForm();
        m_application = std::make_unique<Application>();
        frmZEM *window = StartMainWindow(*m_application, path);
        EXPECT_NE(window, nullptr);
        if (window) {
            // Takes the first child of the first root item, so the landscape needs at least one
            // folder. NodeClick is called directly because making an item current is not a mouse
            // click.
            QTreeWidgetItem *folder = window->Tree()->topLevelItem(0)->child(0);
            window->Tree()->setCurrentItem(folder);
            window->NodeClick(folder);
        }
        return window;
    }

    QString Name(const QString &instance) { return Sim().Address() + u':' + instance; }

    // The returned pointer does not own the entry, and m_application has to exist.
    zemsettings::Database *Entry(const QString &instance)
    {
        return m_application->Configuration()->GetDatabase(Name(instance)).get();
    }

    // Rows are keyed by "DB" and the full name, as in "DBhost:PRODDB" for the address "host".
    platform::controls::ListItem *Row(frmZEM *window, const QString &instance)
    {
        return window->DatabaseList()->ListItems().Find(QStringLiteral("DB") + Name(instance));
    }

    platform::controls::ListItem *Select(frmZEM *window, const QString &instance)
    {
        // Without a row nothing is focused or clicked, and Connect then reports false without
        // sending its command.
        auto *item = Row(window, instance);
        if (!item)
            return nullptr;
        window->FocusSetType(3);
        window->DatabaseList()->setCurrentItem(item);
        window->DatabaseListItemClick(item);
        return item;
    }

    // Selects and connects through the Connect command; true when connected.
    bool Connect(frmZEM *window, const QString &instance)
    {
        if (!Select(window, instance))
            return false;
        // LibDB is read straight after Command returns, so a connect that finished later would not
        // count.
        window->Command(32);
        return window->Context().LibDB() != nullptr;
    }

    QString Cell(frmZEM *window, const QString &instance, int column)
    {
        auto *item = Row(window, instance);
        // A hidden column is reported before a missing row, so "<hidden>" does not tell whether
        // the instance is listed.
        const qint32 index = modDBColumns::GetSubItemIndex(column);
        if (index < 0)
            return QStringLiteral("<hidden>");
        return item ? item->SubItems(index) : QStringLiteral("<no row>");
    }

    static bool On(frmZEM *window, qint32 key)
    {
        // The key has to exist in the main command list, since the result of Item is used
        // directly.
        return window->CmlMain()->CommandItems()->Item(key)->Enabled();
    }
};

} // namespace zemclient::testing
