#pragma once

// Test helpers of the index, statistics, trace and bad volume views.

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "objects/session/Database.h"
#include "objects/session/TraceConsole.h"
#include "platform/com/ObjectFactory.h"
#include "platform/controls/ListView.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/diagnosis/DiagnosisTestHost.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{' << texts.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace zemviews::testing {

// Runs act on the modal dialog of type Form as soon as it is open (checked every 10 ms, for
// 5 s at most).
template <typename Form> void WhenModalOpens(std::function<void(Form *)> act)
{
    auto *poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, act] {
        if (auto *form = qobject_cast<Form *>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            act(form);
        } else if (++*tries > 500) {
            poll->deleteLater();
        }
    });
    poll->start(10);
}

// Every command line a session writes to its trace console, passwords masked.
class CommandRecorder final : public zemobjects::TraceConsole
{
public:
    int OpenConsole() override { return 1; }
    void SetTitle(int, const QString &) override {}
    void SetFilename(int, const QString &) override {}
    void AddLine(int, const QString &text) override { lines.append(text); }
    void AddResult(int, const QString &) override {}

    // The lines that begin with the command word, in the order sent; Clear forgets them.
    QStringList Sent(const QString &word) const
    {
        QStringList sent;
        for (const QString &line : lines) {
            if (line == word || line.startsWith(word + u' '))
                sent.append(line.trimmed());
        }
        return sent;
    }
    void Clear() { lines.clear(); }

    QStringList lines;
};

// Records the commands of the open session of database from now on.
inline std::shared_ptr<CommandRecorder> RecordCommands(zemobjects::Database &database)
{
    auto recorder = std::make_shared<CommandRecorder>();
    platform::com::RegisterProgID<zemobjects::TraceConsole>(zemobjects::TraceConsoleProgID,
                                                            [recorder] { return recorder; });
    database.SetConsole(true);
    platform::com::UnregisterProgID(zemobjects::TraceConsoleProgID);
    return recorder;
}

// Starts the simulator with Profile(), opens a session on it, records its commands when asked
// and places and binds the view; the teardown unbinds the view and cleans it up.
template <typename View> class CatalogViewTest : public zemsim::testing::SimulatorTest
{
protected:
    explicit CatalogViewTest(bool recordCommands = false) : m_recordCommands(recordCommands) {}

    // The simulator's profile; its default one when empty.
    virtual QString Profile() const { return QString(); }
    // Runs before the view is placed.
    virtual void BeforePlace() {}

    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        const QString profile = Profile();
        if (!profile.isEmpty())
            options.profileXml = profile.toUtf8();
        return options;
    }
    void SetUp() override
    {
        SimulatorTest::SetUp();
        ASSERT_TRUE(host.Connect(Sim().Address())) << host.error.toStdString();
        if (m_recordCommands)
            sent = RecordCommands(*host.database);
        BeforePlace();
        host.Place(view);
        host.Bind(view);
    }
    void TearDown() override
    {
        host.Leave(view);
        view.CleanUp();
        SimulatorTest::TearDown();
    }
    bool Visible(qint32 key) { return host.commandList->CommandItems()->Item(key)->Visible(); }

    DiagnosisTestHost host;
    std::shared_ptr<CommandRecorder> sent; // with recordCommands
    View view;

private:
    bool m_recordCommands = false;
};

// A click on the row's text, as the user makes it.
inline void ClickRow(platform::controls::ListView *list, int index, bool twice = false)
{
    platform::controls::ListItem *item = &list->ListItems().Item(index);
    const QPoint at = list->visualItemRect(item).center();
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace zemviews::testing
