#pragma once

// Test helpers of the engine: the step list as the progress page keeps it, the events, a local
// simulated server and a host for pages.

#include "controls/pagehost/Framework.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/core/modScripting.h"
#include "wizards/installer/Wizard.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{' << texts.join(u" | ").toStdString() << '}';
}
QT_END_NAMESPACE

namespace zeminstaller::testing {

// Every announcement closes the row before it with " OK" or " ERROR"; a text adds a row.
struct EventLog
{
    explicit EventLog(Wizard &wizard)
    {
        QObject::connect(&wizard, &Wizard::InstallStateChange, &wizard,
                         [this](QString &text, bool &error) {
                             if (!rows.isEmpty() && !closed)
                                 rows.last() += error ? u" ERROR" : u" OK";
                             closed = text.isEmpty();
                             if (!text.isEmpty())
                                 rows.append(text);
                             if (onStep)
                                 onStep(text);
                         });
        QObject::connect(&wizard, &Wizard::InstallError, &wizard,
                         [this](QString &text) { errors.append(text); });
        QObject::connect(&wizard, &Wizard::InstallCanceled, &wizard, [this] { ++canceled; });
    }

    QStringList rows;
    QStringList errors;
    int canceled = 0;
    bool closed = false;
    std::function<void(const QString &)> onStep;
};

// A local server that "<Local>" reaches, with an independent data folder for the profile and
// a program folder of the test's own. A derived SetUp returns on HasFatalFailure().
class LocalServerTest : public zemsim::testing::SimulatorTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_indep.isValid());
        ASSERT_TRUE(m_programFolder.isValid());
        SimulatorTest::SetUp();
        // The program makes its file-system object at start.
        ASSERT_TRUE(zemviews::modScripting::CreateFileSystem());
        qputenv("ZEM_DEFAULT_PORT", QByteArray::number(Sim().Port()));
    }
    void TearDown() override
    {
        qunsetenv("ZEM_DEFAULT_PORT");
        SimulatorTest::TearDown();
    }

    bool InstanceListed(const QString &name)
    {
        const auto reply = Sim().RunCommand(QStringLiteral("db_enum"));
        return reply && reply->contains(u'\n' + name + u'\t');
    }
    QString IndepPath() const { return m_indep.path(); }
    QString ProgramFolder() const { return m_programFolder.path(); }

private:
    QTemporaryDir m_indep;
    QTemporaryDir m_programFolder;
};

// The wizard and a 640x420 window with its frame, for pages to show in.
template <typename Base> class PageHostTest : public Base
{
protected:
    void ShowHost()
    {
        host.resize(640, 420);
        framework = new zempagehost::Framework(&host);
        framework->setGeometry(0, 0, 640, 420);
        host.show();
    }
    int Next() const { return framework->ButtonNextState(); }

    Wizard wizard;
    QWidget host;
    zempagehost::Framework *framework = nullptr;
};

} // namespace zeminstaller::testing
