#pragma once

// What the tests of the backup views share: the simulator view test, scripted message boxes,
// the command list, and a way to act on a modal page once it is open.

#include "views/core/ViewTesting_p.h"

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "controls/grid/Grid.h"
#include "platform/win/MsgBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace zemviews::testing {

class BackupViewTest : public SimViewTest
{
protected:
    virtual QByteArray Profile() const = 0;
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = Profile();
        return options;
    }
    // The reply text of one command on a session of its own, "" when it failed.
    QString Run(const QString &command, const QString &instance, int server = 0)
    {
        Q_UNUSED(server);
        return Sim().RunCommand(command, instance, QStringLiteral("dbm,dbm")).value_or(QString());
    }
    void Click(qint32 key)
    {
        commands->EventItemClick(commands->CommandItems()->Item(key).get());
    }
    bool ItemEnabled(qint32 key) const { return commands->CommandItems()->Item(key)->Enabled(); }
    bool ItemVisible(qint32 key) const { return commands->CommandItems()->Item(key)->Visible(); }
    // The titles of the message boxes shown so far.
    std::vector<QString> Titles() const
    {
        std::vector<QString> titles;
        for (const auto &call : dialogs.Calls())
            titles.push_back(call.title);
        return titles;
    }

    platform::win::ScriptedDialogs dialogs;
    std::shared_ptr<zemcommands::CommandList> commands
        = std::make_shared<zemcommands::CommandList>();
};

// Runs the action on the modal page of type Page once it is shown; the test fails when none
// opens within ten seconds. The action must close the page.
template <class Page> void WhenPageOpens(std::function<void(Page &)> action)
{
    auto *timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, action] {
        auto *page = qobject_cast<Page *>(QApplication::activeModalWidget());
        if (page && page->isVisible()) {
            timer->stop();
            timer->deleteLater();
            QTest::qWait(0); // the page's first paint settles its focus
            action(*page);
        } else if (clock->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no page opened";
        }
    });
    timer->start(10);
}

// Types into a cell of a grid as a user does: enter the cell, replace its text.
inline void TypeIntoCell(zemgrid::Grid &grid, int row, int col, const QString &text)
{
    grid.SetRow(row);
    grid.SetCol(col);
    grid.EnterCell_();
    QLineEdit *editor = grid.txtSingle();
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
}

// Replaces the text of a box as a user does.
inline void Retype(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

} // namespace zemviews::testing
