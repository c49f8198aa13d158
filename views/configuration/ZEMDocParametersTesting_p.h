#pragma once

// Test helpers of the parameter and volume views: a host window on the simulator view test, a
// command list, scripted message boxes, and a way to act on a modal page while it is open.

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "objects/configuration/ConfigurationSimTesting_p.h"
#include "objects/session/Database.h"
#include "platform/win/MsgBox.h"
#include "views/core/PropertySheet.h"
#include "views/core/ViewTesting_p.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace zemviews::testing {

using namespace Qt::StringLiterals;

// A profile of one instance DB1 on a server of the release; extra goes into the instance.
inline QByteArray InstanceProfile(const QString &release, const QString &state,
                                  const QString &extra = {}, const QString &attributes = {},
                                  const QString &os = u"UNIX"_s)
{
    return uR"(<zemsim>
  <server name="localhost" release="%1" os="%5">
    <instance name="DB1" state="%2" maxDataVolumes="4" maxLogVolumes="2" %4>
      <operator name="dbm" password="dbm"/>
      %3
    </instance>
  </server>
</zemsim>)"_s.arg(release, state, extra, attributes, os)
        .toUtf8();
}

// A host for one view: the hidden state view that hands the library its references, the
// relay, a command list and scripted message boxes.
class ViewHostTest : public SimViewTest
{
protected:
    void SetUp() override
    {
        SimViewTest::SetUp();
        modGlobal::Main();
        m_host = std::make_unique<QWidget>();
        m_host->resize(760, 420);
        QObject::connect(&viewHost.relay, &ZEMDocEventHandler::ActionBegin, m_host.get(),
                         [this] { ++m_begins; });
        QObject::connect(&viewHost.relay, &ZEMDocEventHandler::ActionComplete, m_host.get(),
                         [this](bool) { ++m_completes; });
        m_commandList = std::make_shared<zemcommands::CommandList>();
    }
    void TearDown() override
    {
        m_host.reset();
        SimViewTest::TearDown();
    }

    // The database on DB1 as dbm, opened and with its state read.
    std::shared_ptr<zemobjects::Database> OpenDB1() { return Connect(u"DB1"_s); }
    // A view of type View in the host in the mode, bound to the database and the command list.
    template <class View> View *PlaceView(qint32 mode, std::shared_ptr<zemobjects::Database> database)
    {
        auto *view = new View(Host());
        view->SetMode(mode);
        view->Init();
        view->SetDatabase(std::move(database));
        view->SetCommandList(m_commandList);
        view->resize(Host()->size());
        Host()->show();
        return view;
    }
    bool ItemEnabled(qint32 key) const
    {
        return m_commandList->CommandItems()->Item(key)->Enabled();
    }
    bool ItemVisible(qint32 key) const
    {
        return m_commandList->CommandItems()->Item(key)->Visible();
    }
    QWidget *Host() const { return m_host.get(); }

    platform::win::ScriptedDialogs m_dialogs;
    std::shared_ptr<zemcommands::CommandList> m_commandList;
    int m_begins = 0;
    int m_completes = 0;

private:
    std::unique_ptr<QWidget> m_host;
};

// Runs action on the page of type Page as soon as it is shown modally; counts the pages seen.
// The action must close the page (OK that succeeds, Cancel or close()).
template <typename Page> class OnPage
{
public:
    explicit OnPage(std::function<void(Page &)> action) : m_action(std::move(action)) { Arm(); }
    ~OnPage() { m_timer.stop(); }
    int Seen() const { return m_seen; }

private:
    void Arm()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            auto *page = qobject_cast<Page *>(QApplication::activeModalWidget());
            if (!page || page == m_last.data())
                return;
            m_last = page;
            ++m_seen;
            m_action(*page);
            if (page->isVisible()) {
                ADD_FAILURE() << "the page stayed open";
                page->close();
            }
        });
        m_timer.start();
    }

    std::function<void(Page &)> m_action;
    QTimer m_timer;
    QPointer<Page> m_last;
    int m_seen = 0;
};

inline void ClickOK(PropertySheet &page)
{
    page.ButtonOK()->click();
}

inline void ClickCancel(PropertySheet &page)
{
    page.ButtonCancel()->click();
}

} // namespace zemviews::testing
